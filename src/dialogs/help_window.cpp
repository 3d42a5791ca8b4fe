#include "dialogs/help_window.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace kvarelon {

THelpWindow::THelpWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("helpWindow"));
    setModal(false);
    setSizeGripEnabled(true);
    resize(560, 480);

    text_ = new QTextBrowser(this);
    text_->setObjectName(QStringLiteral("helpText"));
    text_->setOpenLinks(false);
    // A caret that the arrow keys move, so that a screen reader reads line by line and a
    // selection can be made without the mouse.
    text_->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Закрыть"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(buttons);
}

void THelpWindow::ShowTopic(THelpTopic topic) {
    setWindowTitle(HelpTitle(topic));
    text_->setAccessibleName(HelpTitle(topic));
    text_->setHtml(HelpText(topic));
    show();
    // show() does nothing to a window already visible, so it is also brought forward and given
    // focus.
    raise();
    activateWindow();
}

} // namespace kvarelon
