#include "dialogs/fixed_dialog.h"

#include "dialogs/field_labels.h"
#include "platform/fonts.h"
#include "toolkit/pixel_ratio_fonts.h"
#include "toolkit/toolkit.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace kvarelon {

TFixedDialog::TFixedDialog(const QString& objectName, const QString& caption, QSize clientSize)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(objectName);
    setWindowTitle(caption);
    setFixedSize(clientSize);
    setSizeGripEnabled(false);
    setFont(DialogFont());
    FollowDevicePixelRatio(*this);
}

QFont TFixedDialog::DialogFont(int pixelHeight, TFaceStyle style) {
    const QString face = QStringLiteral("MS Sans Serif");
    QFont font = MakeFont(face, 11, style.Bold);
    const QString family = QFontInfo(font).family();
    // A style the installed family does not have is not drawn reliably: Qt leaves the glyphs of
    // the stand-in (a face of bitmaps) regular when asked for bold or italic.
    bool hasBold = false;
    bool hasItalic = false;
    for (const QString& faceStyle : QFontDatabase::styles(family)) {
        hasBold = hasBold || QFontDatabase::weight(family, faceStyle) >= QFont::DemiBold;
        hasItalic = hasItalic || QFontDatabase::italic(family, faceStyle);
    }
    const bool drawable = (!style.Bold || hasBold) && (!style.Italic || hasItalic);
    if (!drawable)
        font = MakeFont(QStringLiteral("Arial"), 11, style.Bold);
    font.setPixelSize(pixelHeight);
    font.setItalic(style.Italic);
    font.setUnderline(style.Underline);
    return font;
}

void TFixedDialog::setVisible(bool visible) {
    if (visible && !isVisible()) {
        NameLabelsAfterFields(this);
        // Moving the dialog also keeps Qt from placing it over the window that is active. Once
        // the window manager has framed it, it is centred again with its real outer size.
        PlaceWithFrame(*this, [this] {
            const QRect screenArea = screen()->geometry();
            const QSize outer = OuterSize(*this);
            SetOuterPosition(*this, screenArea.x() + (screenArea.width() - outer.width()) / 2,
                             screenArea.y() + (screenArea.height() - outer.height()) / 2);
        });
    }
    QDialog::setVisible(visible);
}

QLabel* TFixedDialog::AddLabel(const char* name, const QString& text, QRect place) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QFrame* TFixedDialog::AddBevel(const char* name, QRect place) {
    auto* bevel = new QFrame(this);
    bevel->setObjectName(QString::fromLatin1(name));
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(place);
    bevel->lower();
    return bevel;
}

QPushButton* TFixedDialog::AddButton(const char* name, const QString& text, QRect place) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    return button;
}

void TFixedDialog::SetDefaultButton(QPushButton* button) {
    defaultButton_ = button;
    button->setDefault(true);
}

void TFixedDialog::SetCancelButton(QPushButton* button) {
    cancelButton_ = button;
}

void TFixedDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (cancelButton_ != nullptr && cancelButton_->isEnabled())
            cancelButton_->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFixedDialog::closeEvent(QCloseEvent* event) {
    if (closeBoxCancels_ && isVisible() && cancelButton_ != nullptr && cancelButton_->isEnabled()) {
        cancelButton_->click();
        // The cancel handler hides the dialog; one that keeps it up keeps the window open.
        event->setAccepted(!isVisible());
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace kvarelon
