#pragma once

#include <QDialog>
#include <QFont>
#include <QRect>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;

namespace kvarelon {

// How a control's text differs from the regular dialog face.
struct TFaceStyle {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
};

// The look shared by the program's dialogs: a fixed-size frame with the given caption and
// client size, centred on the screen when shown, the dialog face ("MS Sans Serif", 15 pixels
// high; on a scaled screen its scalable stand-in, see FollowDevicePixelRatio), and controls
// placed at fixed client coordinates.
//
// Escape clicks the dialog's cancel button, so its click handler runs. Closing the window by
// its close box only hides the dialog and runs no handler, unless the dialog asks for the close
// box to act as its cancel button (SetCloseBoxCancels).
class TFixedDialog : public QDialog {
    Q_OBJECT
public:
    TFixedDialog(const QString& objectName, const QString& caption, QSize clientSize);

    // The dialog face at the given pixel height and style. Where the installed face has no bold
    // or italic of its own, Arial (or its metric twin) is used for that style instead, so that
    // a bold control does look bold.
    static QFont DialogFont(int pixelHeight = 15, TFaceStyle style = {});

    // Centres the dialog's outer frame on its screen each time it is shown, and names the
    // labels of fields after them (NameLabelsAfterFields).
    void setVisible(bool visible) override;

protected:
    // place: left, top, width and height in pixels of the client area.
    QLabel* AddLabel(const char* name, const QString& text, QRect place);
    // A sunken frame drawn beneath the controls around a group of them.
    QFrame* AddBevel(const char* name, QRect place);
    QPushButton* AddButton(const char* name, const QString& text, QRect place);
    // The button that Enter presses when the focus is not on another button.
    void SetDefaultButton(QPushButton* button);
    QPushButton* DefaultButton() const { return defaultButton_; }
    // The button that Escape presses.
    void SetCancelButton(QPushButton* button);
    // The close box (and the window manager's close request) presses the cancel button too.
    void SetCloseBoxCancels() { closeBoxCancels_ = true; }

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPushButton* defaultButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    bool closeBoxCancels_ = false;
};

} // namespace kvarelon
