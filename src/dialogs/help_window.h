#pragma once

#include "dialogs/help_texts.h"

#include <QDialog>

class QTextBrowser;

namespace kvarelon {

// A help topic in a window of its own beside the main window: resizable, the text scrolls,
// and it stays open while the user goes on with the chart.
class THelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit THelpWindow(QWidget* parent);

    // Shows the topic, raising the window if it is open already.
    void ShowTopic(THelpTopic topic);

    QTextBrowser* Text() const { return text_; }

private:
    QTextBrowser* text_ = nullptr;
};

} // namespace kvarelon
