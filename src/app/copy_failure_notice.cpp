/*
 * Holds the text of the latest failure until the window can show it. A reported failure and the
 * window's activation both lead to Tell, which shows the text or leaves it pending. The copy owns
 * the notice, as its QObject parent, so the two end together.
 */
#include "app/copy_failure_notice.h"

#include "list/recovery_copy.h"
#include "toolkit/toolkit.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QWidget>

#include <utility>

namespace kvarelon {

TCopyFailureNotice::TCopyFailureNotice(QWidget& window, TToolkit& toolkit, TRecoveryCopy& copy)
    : QObject(&copy), window_(window), toolkit_(toolkit) {
    connect(&copy, &TRecoveryCopy::WriteFailed, this, [this](const TFailure& failure) {
        pending_ = MessageOf(failure);
        Tell();
    });
    window_.installEventFilter(this);
}

QString TCopyFailureNotice::MessageOf(const TFailure& failure) {
    return QStringLiteral("изменения не защищены от сбоя: копия списка не записана в\r%1\r(%2)."
                          "\rСохраните список, чтобы не потерять их.")
        .arg(QDir::toNativeSeparators(failure.Path), failure.Reason());
}

void TCopyFailureNotice::Tell() {
    if (pending_.isEmpty() || showing_ || !window_.isActiveWindow() ||
        QApplication::activeModalWidget() != nullptr)
        return;
    showing_ = true;
    // Emptied before the box opens, so that the activation when it closes finds nothing to repeat;
    // showing_ holds back a second box meanwhile.
    toolkit_.ShowMessage(&window_, std::exchange(pending_, QString()));
    showing_ = false;
}

bool TCopyFailureNotice::eventFilter(QObject* watched, QEvent* event) {
    // What failed while a dialog was up or another window was in front is told once the
    // window is back.
    if (watched == &window_ && event->type() == QEvent::WindowActivate && !pending_.isEmpty())
        Tell();
    return QObject::eventFilter(watched, event);
}

} // namespace kvarelon
