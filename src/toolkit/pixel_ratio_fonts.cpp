#include "toolkit/pixel_ratio_fonts.h"

#include "platform/fonts.h"

#include <QEvent>
#include <QFont>
#include <QVariant>
#include <QWidget>

namespace kvarelon {

namespace {

// Where a widget keeps the font it was given, for a screen of ratio 1.
constexpr char GivenFontProperty[] = "kvarelonGivenFont";

class TPixelRatioFonts : public QObject {
public:
    explicit TPixelRatioFonts(QWidget& window) : QObject(&window), window_(window) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A show event comes before the window is first painted; the screen change follows
        // the window to a screen of another ratio.
        if (watched == &window_ &&
            (event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal))
            Apply(window_.devicePixelRatioF());
        return false;
    }

private:
    void Apply(qreal ratio) {
        if (qFuzzyCompare(ratio, appliedRatio_))
            return;
        appliedRatio_ = ratio;
        // A widget without a font of its own takes its parent's. A window among the children
        // (a dialog opened from this one) follows its own screen, with its widgets.
        QList<QWidget*> widgets{&window_};
        for (QWidget* widget : window_.findChildren<QWidget*>()) {
            if (widget->testAttribute(Qt::WA_SetFont) && widget->window() == &window_)
                widgets.append(widget);
        }
        // Every font given is kept before any is changed: a new font of the window reaches
        // its widgets' fonts at once.
        for (QWidget* widget : widgets) {
            if (!widget->property(GivenFontProperty).isValid())
                widget->setProperty(GivenFontProperty, widget->font());
        }
        for (QWidget* widget : widgets)
            Refont(*widget, ratio);
    }

    static void Refont(QWidget& widget, qreal ratio) {
        QFont font = FontForPixelRatio(widget.property(GivenFontProperty).value<QFont>(), ratio);
        // What a widget's own font leaves open it takes from the window's font; the stand-in's
        // narrowing and hinting must not reach a face that was not replaced (a bold label in
        // Arial's stand-in would come out condensed).
        font.setStretch(font.stretch());
        font.setHintingPreference(font.hintingPreference());
        widget.setFont(font);
    }

    QWidget& window_;
    qreal appliedRatio_ = 1.0;
};

} // namespace

void FollowDevicePixelRatio(QWidget& window) {
    new TPixelRatioFonts(window);
}

} // namespace kvarelon
