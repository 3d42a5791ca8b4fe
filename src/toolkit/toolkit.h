#pragma once

#include "platform/colour.h"

#include <QDate>
#include <QMargins>
#include <QSize>
#include <QString>

#include <functional>

class QDialog;
class QPagedPaintDevice;
class QWidget;

namespace kvarelon {

// Settings of an open or save file dialog that live as long as the window owning it
// (the program changes the title and filter index between uses).
struct TFileDialog {
    enum class TKind { Open, Save };
    TKind Kind = TKind::Open;
    QString Title;
    QString Filter;      // "Description|pattern|Description|pattern..."
    int FilterIndex = 1; // 1-based
    QString FileName;    // preset before Execute, the chosen path after it
    QString DefaultExt;  // added by the dialog to a name typed without one; "*.*" adds nothing
    bool CreatePrompt = false; // ask before accepting a file that does not exist
    // Ask before accepting a file that exists (the open dialog is borrowed for writing).
    bool OverwritePrompt = false;
};

// Everything that would block a test or depends on the machine: the screen, the clock,
// modal dialogs, file and colour dialogs, message boxes. Tests replace it.
class TToolkit {
public:
    virtual ~TToolkit() = default;

    virtual QSize ScreenSize() const = 0;
    virtual QDate CurrentDate() const = 0;

    // A modal box with the text and one OK button; a carriage return starts a new line.
    virtual void ShowMessage(QWidget* parent, const QString& text) = 0;
    // A modal box with the text and the buttons "Да" (the default) and "Нет"; true for "Да".
    // Closing it by its close box answers "Нет".
    virtual bool AskQuestion(QWidget* parent, const QString& text) = 0;
    // Shows the dialog modally and returns when it has been closed.
    virtual int ShowModal(QDialog& dialog) = 0;
    // True when a file was chosen; then dialog.FileName holds its path.
    virtual bool ExecuteFileDialog(QWidget* parent, TFileDialog& dialog) = 0;
    // Opens a colour dialog showing colour; true when confirmed, then colour holds the choice.
    virtual bool ExecuteColorDialog(QWidget* parent, TColor& colour) = 0;
    // Shows the platform's print dialog for an A4 landscape page; when the user confirms, paint
    // draws the page on the chosen printer. True when the user confirmed (whether the page got
    // through is for paint to find out), false when the dialog was cancelled.
    virtual bool ExecutePrintDialog(QWidget* parent,
                                    const std::function<void(QPagedPaintDevice&)>& paint) = 0;
};

// The real toolkit over Qt Widgets.
class TQtToolkit : public TToolkit {
public:
    QSize ScreenSize() const override;
    QDate CurrentDate() const override;
    void ShowMessage(QWidget* parent, const QString& text) override;
    bool AskQuestion(QWidget* parent, const QString& text) override;
    int ShowModal(QDialog& dialog) override;
    bool ExecuteFileDialog(QWidget* parent, TFileDialog& dialog) override;
    bool ExecuteColorDialog(QWidget* parent, TColor& colour) override;
    bool ExecutePrintDialog(QWidget* parent,
                            const std::function<void(QPagedPaintDevice&)>& paint) override;
};

// Message texts keep the carriage returns the program writes; Qt wants line feeds.
QString MessageText(const QString& text);

// The frame around a top-level window: borders and caption (a main window's menu bar lies
// inside the window's own geometry). Where the window system reports no frame (offscreen, or an X
// server without a window manager) the classic frame is assumed: 8-pixel borders and a 23-pixel
// caption, 16 x 39 pixels in all. A window manager's frame is known only once it has framed the
// shown window; before that the classic frame is assumed too.
QMargins WindowFrame(const QWidget& window);
// True once the window system has reported the real frame of the shown window.
bool FrameReported(const QWidget& window);
QSize OuterSize(const QWidget& window);
void SetOuterSize(QWidget& window, QSize outer);
void SetOuterPosition(QWidget& window, int left, int top);

// Runs place, which sets the window's outer size and position from the frame it finds. While
// the real frame is not known yet, place runs once more as soon as the window manager has
// framed the window, so that the outer rectangle is the one asked for whatever frame the
// window manager draws. A later call replaces a place still waiting.
void PlaceWithFrame(QWidget& window, std::function<void()> place);

// Makes the application's style a thin layer over the one Qt chose (the desktop's, or the one
// given with -style) that differs in one thing only: the icon of a menu bar's overflow button,
// which shows only when the titles do not fit, is read from its image files when it is first
// drawn instead of while the menu bar is made (reading it starts Qt's image plugins). Call
// once, after the application and before the first widget is made.
void UseLazyMenuBarIcons();

} // namespace kvarelon
