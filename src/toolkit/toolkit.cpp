/*
 * Carries out the program's modal dialogs with Qt Widgets, converts between a window's inner and
 * outer rectangles, and puts off loading one style icon. The dialog calls block until they are
 * answered, and those that fill a caller's settings or colour write to them only after the user
 * accepts. The window functions all take the frame from WindowFrame, which falls back to a fixed
 * guess; PlaceWithFrame therefore places a window at once and leaves an event filter on it to
 * place it again when the real frame appears. The icon part wraps the application's style and
 * hands out an icon engine that asks the wrapped style on first use.
 */
#include "toolkit/toolkit.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QIconEngine>
#include <QMessageBox>
#include <QPageLayout>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QStyleOption>

namespace kvarelon {

namespace {

// Left, top, right, bottom; the top is an 8-pixel border plus a 23-pixel caption.
constexpr QMargins ClassicFrame{8, 31, 8, 8};

// "Description|pattern|..." into Qt's "Description (pattern)" entries.
QStringList QtFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    // Parts are taken in pairs, and a last description without a pattern is dropped. "Text
    // (*.txt)|*.txt;*.log" gives "Text (*.txt *.log)": the name before the bracket stays, and the
    // bracket is rebuilt from the pattern with spaces, which Qt expects between patterns.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        // Descriptions already naming their pattern in brackets are kept as they are.
        result << (description.contains(QLatin1Char('('))
                       ? description.left(description.indexOf(QLatin1Char('('))).trimmed() +
                             QStringLiteral(" (") + patterns + QLatin1Char(')')
                       : description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return result;
}

} // namespace

QString MessageText(const QString& text) {
    // Works on a copy and swaps one character for one, so a carriage return followed by a line
    // feed would give two line breaks.
    return QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

QSize TQtToolkit::ScreenSize() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, 800 x 600 stands in so that callers still get a usable size.
    return screen ? screen->size() : QSize(800, 600);
}

QDate TQtToolkit::CurrentDate() const {
    return QDate::currentDate();
}

void TQtToolkit::ShowMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Кварелон"), MessageText(text),
                    QMessageBox::Ok, parent);
    // Messages name files and people: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool TQtToolkit::AskQuestion(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Кварелон"), MessageText(text),
                    QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    // Escape and the close box count as a click on this button, so clickedButton() below is then
    // no and the answer is false.
    box.setEscapeButton(no);
    box.exec();
    // Buttons added with a role have no standard code for exec() to return, so the answer is read
    // by comparing pointers.
    return box.clickedButton() == yes;
}

int TQtToolkit::ShowModal(QDialog& dialog) {
    return dialog.exec();
}

// Fills a QFileDialog from settings, then runs it until a name passes the existence questions or
// the user cancels. FileName and FilterIndex are written back only on success, so a cancelled
// dialog leaves settings as they were.
bool TQtToolkit::ExecuteFileDialog(QWidget* parent, TFileDialog& settings) {
    const bool open = settings.Kind == TFileDialog::TKind::Open;
    // Qt's own dialog titles itself when it is given no title, the desktop's (GTK's under
    // GNOME's theme) shows only the title it is given: both get the title Qt's own would have.
    QString title = settings.Title;
    if (title.isEmpty())
        title = open ? QFileDialog::tr("Open") : QFileDialog::tr("Save As");
    QFileDialog dialog(parent, title);
    dialog.setOption(QFileDialog::DontUseNativeDialog, false);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // An open dialog with the create prompt accepts names of files that do not exist yet.
    dialog.setFileMode(open && !settings.CreatePrompt ? QFileDialog::ExistingFile
                                                      : QFileDialog::AnyFile);
    const QStringList filters = QtFilters(settings.Filter);
    dialog.setNameFilters(filters);
    // FilterIndex counts from 1; 0 or a number beyond the list leaves the dialog's own initial
    // filter selected.
    if (settings.FilterIndex >= 1 && settings.FilterIndex <= filters.size())
        dialog.selectNameFilter(filters[settings.FilterIndex - 1]);
    if (!settings.FileName.isEmpty())
        dialog.selectFile(settings.FileName);
    // Where the program asks about replacing a file itself, the dialog does not ask too.
    if (settings.OverwritePrompt)
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // "*.txt" becomes "txt". "*.*" loses "*." first and then the remaining "*", which leaves
    // nothing, so no suffix is set.
    const QString ext = QString(settings.DefaultExt).remove(QStringLiteral("*.")).remove('*');
    if (!ext.isEmpty())
        dialog.setDefaultSuffix(ext);
    QString chosen;
    // Each turn runs the same dialog object again, so a declined question returns the user to it
    // with its settings kept. Only cancelling the dialog, or an empty selection, ends the loop
    // without a file.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        // The name as it will be written: the dialog has added the default extension.
        chosen = dialog.selectedFiles().constFirst();
        if (QFileInfo::exists(chosen)) {
            // No question here: a save dialog has already asked by itself, as DontConfirmOverwrite
            // is set only together with OverwritePrompt.
            if (!settings.OverwritePrompt)
                break;
            QMessageBox question(QMessageBox::Question, settings.Title,
                                 QStringLiteral("Файл «%1» уже существует.\nЗаменить его?")
                                     .arg(QDir::toNativeSeparators(chosen)),
                                 QMessageBox::Yes | QMessageBox::No, parent);
            question.setTextFormat(Qt::PlainText);
            if (question.exec() == QMessageBox::Yes)
                break;
            continue;
        }
        // A name that does not exist yet is fine for saving; only an open dialog with CreatePrompt
        // has to ask about it.
        if (!open || !settings.CreatePrompt)
            break;
        // Declining to create the file goes back to the dialog, as the classic one does.
        QMessageBox question(QMessageBox::Question, settings.Title,
                             QStringLiteral("Файл «%1» не существует.\nСоздать его?").arg(chosen),
                             QMessageBox::Yes | QMessageBox::No, parent);
        question.setTextFormat(Qt::PlainText);
        if (question.exec() == QMessageBox::Yes)
            break;
    }
    settings.FileName = chosen;
    // Back to counting from 1. A filter not found in the list gives -1 + 1 = 0, which the check
    // before selectNameFilter skips at the next use.
    settings.FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return true;
}

bool TQtToolkit::ExecuteColorDialog(QWidget* parent, TColor& colour) {
    const QColor chosen =
        QColorDialog::getColor(QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)), parent);
    // getColor returns an invalid colour when the user cancels; colour then keeps its old value.
    if (!chosen.isValid())
        return false;
    colour = Rgb(chosen.red(), chosen.green(), chosen.blue());
    return true;
}

bool FrameReported(const QWidget& window) {
    // The offscreen platform reports a made-up 2-pixel frame: no real frame either.
    if (!window.isVisible() || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return false;
    // frameGeometry() includes the window manager's frame and geometry() does not, so equal
    // rectangles mean that no frame is known.
    return window.frameGeometry() != window.geometry();
}

QMargins WindowFrame(const QWidget& window) {
    if (!FrameReported(window))
        return ClassicFrame;
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    // Each margin is the distance from the outer edge to the inner one, subtracted so that it
    // comes out positive. right() and bottom() are inclusive in both rectangles, so no correction
    // by 1 is needed.
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                    frame.right() - inner.right(), frame.bottom() - inner.bottom());
}

namespace {

// Waits, as a child of a top-level window, for the window manager to frame it, then places
// the window again.
class TFrameWait : public QObject {
public:
    // Being a child of the window, the filter is deleted with it, which keeps the window_
    // reference valid. PlaceWithFrame finds it by the object name; the class has no Q_OBJECT and
    // so no meta-object of its own to be told apart by.
    TFrameWait(QWidget& window, std::function<void()> place)
        : QObject(&window), window_(window), place_(std::move(place)) {
        setObjectName(QStringLiteral("FrameWait"));
        window.installEventFilter(this);
    }

    // An empty function ends the waiting: the filter stays installed but does nothing until it is
    // given another place.
    void Replace(std::function<void()> place) { place_ = std::move(place); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && place_) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Paint:
            case QEvent::WindowActivate:
            case QEvent::ActivationChange:
                if (FrameReported(window_)) {
                    // place moves and resizes the window, which sends Move and Resize events back
                    // into this filter. place_ is therefore emptied before the call, or it would
                    // run again inside itself. The local copy also keeps the function alive should
                    // it call PlaceWithFrame and so replace place_. The explicit nullptr is needed
                    // because a moved-from std::function may hold anything.
                    const std::function<void()> place = std::move(place_);
                    place_ = nullptr;
                    place();
                }
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& window_;
    std::function<void()> place_;
};

} // namespace

void PlaceWithFrame(QWidget& window, std::function<void()> place) {
    place();
    auto* wait =
        window.findChild<TFrameWait*>(QStringLiteral("FrameWait"), Qt::FindDirectChildrenOnly);
    // Where the platform reports no frame at all the classic frame stays for good.
    const bool waits =
        !FrameReported(window) && QGuiApplication::platformName() != QLatin1String("offscreen");
    if (!waits) {
        // An older place may still be waiting; left there, it would run later and undo the
        // placement just made.
        if (wait)
            wait->Replace(nullptr);
        return;
    }
    // One filter serves the window for its whole life and is loaded again here, even after it has
    // fired.
    if (wait)
        wait->Replace(std::move(place));
    else
        new TFrameWait(window, std::move(place));
}

QSize OuterSize(const QWidget& window) {
    const QMargins frame = WindowFrame(window);
    return window.size().grownBy(frame);
}

void SetOuterSize(QWidget& window, QSize outer) {
    const QMargins frame = WindowFrame(window);
    // The reverse of OuterSize: with the classic frame, 416 x 339 outside gives 400 x 300 inside.
    // An outer size smaller than the frame, say 10 x 10, would give -6 x -29 and is raised to 1 x
    // 1.
    window.resize(outer.shrunkBy(frame).expandedTo(QSize(1, 1)));
}

void SetOuterPosition(QWidget& window, int left, int top) {
    // QWidget::move places the frame's top-left corner.
    window.move(left, top);
}

bool TQtToolkit::ExecutePrintDialog(QWidget* parent,
                                    const std::function<void(QPagedPaintDevice&)>& paint) {
    QPrinter printer(QPrinter::HighResolution);
    // The layout is set before the dialog is made, so that the dialog starts from A4 landscape
    // with 10 mm margins.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                      QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The printer is local to this call, so paint must finish its drawing before it returns and
    // must not keep the reference.
    paint(printer);
    return true;
}

namespace {

// An icon of the style's, asked for only when something draws or measures it.
class TLazyStyleIcon : public QIconEngine {
public:
    TLazyStyleIcon(QPointer<QStyle> style, QStyle::StandardPixmap which,
                   Qt::LayoutDirection direction)
        : style_(std::move(style)), which_(which), direction_(direction) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Loaded().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return Loaded().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Loaded().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Loaded().availableSizes(mode, state);
    }
    // The styles' overflow icons are never empty; saying so keeps a size query from loading.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("kvarelon_lazy_style_icon"); }
    // The copy takes the loaded icon along if there is one; otherwise it loads its own when first
    // used.
    QIconEngine* clone() const override { return new TLazyStyleIcon(*this); }

private:
    const QIcon& Loaded() {
        // A separate flag, not a test of icon_, marks the fetch as done, so a style that returns
        // an empty icon is not asked again.
        if (!loaded_) {
            QStyleOption option;
            option.direction = direction_;
            QStyle* style = style_ ? style_.data() : QApplication::style();
            icon_ = style->standardIcon(which_, &option, nullptr);
            loaded_ = true;
        }
        return icon_;
    }

    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    Qt::LayoutDirection direction_;
    bool loaded_ = false;
    QIcon icon_;
};

class TLazyMenuBarIconsStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (which != SP_ToolBarHorizontalExtensionButton)
            return QProxyStyle::standardIcon(which, option, widget);
        // The only thing the style takes from the option or the widget is the direction.
        const Qt::LayoutDirection direction = option   ? option->direction
                                              : widget ? widget->layoutDirection()
                                                       : QGuiApplication::layoutDirection();
        // The engine gets the base style, not this one, which would only answer with another lazy
        // icon. QIcon takes ownership of the engine.
        return QIcon(new TLazyStyleIcon(QPointer<QStyle>(baseStyle()), which, direction));
    }
};

} // namespace

void UseLazyMenuBarIcons() {
    // The name is read while the old style still exists: setStyle deletes that one and takes
    // ownership of the new. QProxyStyle creates its base style afresh from the name.
    QApplication::setStyle(new TLazyMenuBarIconsStyle(QApplication::style()->name()));
}

} // namespace kvarelon
