/*
 * Turns found recovery copies into text and shows them in a window where the user decides what
 * becomes of them. The text functions build on each other: details begin with the written line,
 * which gets its head count from PeopleCount, and a list row joins place and details. The
 * constructor reads the copies once and keeps no reference to them, so the outcome is an answer
 * plus a row number that indexes the vector passed in. The buttons all end in Finish, which stores
 * the answer before it closes the window.
 */
#include "dialogs/recovery_copies_dialog.h"

#include "list/recovery_words.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace kvarelon {

namespace {

QString WaitingText(int waiting, bool more) {
    if (more) {
        return QStringLiteral("В папке есть и другие копии (не меньше %1): они будут предложены "
                              "при следующих запусках программы.")
            .arg(waiting);
    }
    // The verb is part of the counted phrase because it changes with the number too: 1 gives
    // "копия ждет", 3 "копии ждут", 5 "копий ждут".
    return QStringLiteral("Ещё %1 %2 следующего запуска программы.")
        .arg(waiting)
        .arg(RussianCountWord(waiting, "копия ждет", "копии ждут", "копий ждут"));
}

} // namespace

QString PeopleCount(qsizetype people) {
    return QStringLiteral("%1 %2").arg(people).arg(
        RussianCountWord(people, "человек", "человека", "человек"));
}

QString RecoveryCopyPlace(const TFoundCopy& copy) {
    if (copy.ListPath.isEmpty())
        return QStringLiteral("список без имени файла");
    // Without a RealPath both strings come from ListPath, so they compare equal and a single path
    // is shown.
    const QString real =
        QDir::toNativeSeparators(copy.RealPath.isEmpty() ? copy.ListPath : copy.RealPath);
    const QString named = QDir::toNativeSeparators(copy.ListPath);
    if (real == named)
        return real;
    // One arg call with both paths fills the markers in a single pass; chained calls would also
    // replace a "%2" that happened to occur in the first path.
    return QStringLiteral("%1 (по ссылке %2)").arg(real, named);
}

QString RecoveryCopyWritten(const TFoundCopy& copy) {
    return QStringLiteral("последнее изменение %1, в нем %2")
        .arg(copy.Written.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
             PeopleCount(copy.People));
}

// Each optional part brings its own leading line break, so the text never ends in an empty line.
QString RecoveryCopyDetails(const TFoundCopy& copy) {
    QString details = RecoveryCopyWritten(copy);
    if (copy.Damaged)
        details += QLatin1Char('\n') + RecoveryCopyDamage(copy);
    if (const QString difference = RecoveryCopyDifference(copy); !difference.isEmpty())
        details += QLatin1Char('\n') + difference;
    if (copy.ListChangedSince)
        details += QStringLiteral("\nфайл списка с тех пор изменён другой программой");
    return details;
}

// Buttons on the right of the rows, from the top; the waiting copies are counted under the rows.
TRecoveryCopiesDialog::TRecoveryCopiesDialog(const std::vector<TFoundCopy>& copies, int waiting,
                                             bool more)
    : TFixedDialog(QStringLiteral("RecoveryCopiesDialog"), QStringLiteral("Несохраненные списки"),
                   QSize(640, 360)) {
    headingLabel = AddLabel("headingLabel",
                            QStringLiteral("Найдены несохраненные списки дат рождения, которые "
                                           "остались от прежних запусков программы.\nКаждый "
                                           "восстановленный список откроется в своем окне."),
                            QRect(8, 8, 624, 36));
    headingLabel->setWordWrap(true);
    copiesList = new QListWidget(this);
    copiesList->setObjectName(QStringLiteral("copiesList"));
    copiesList->setGeometry(8, 52, 480, 256);
    copiesList->setAccessibleName(QStringLiteral("несохраненные списки"));
    copiesList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    copiesList->setSpacing(2);
    // Rows keep the order of the vector: row 2 is copies[2], which is what makes Row usable as an
    // index.
    for (const TFoundCopy& copy : copies)
        copiesList->addItem(RecoveryCopyPlace(copy) + QLatin1Char('\n') +
                            RecoveryCopyDetails(copy));
    if (!copies.empty())
        copiesList->setCurrentRow(0);
    waitingLabel =
        AddLabel("waitingLabel", waiting > 0 || more ? WaitingText(waiting, more) : QString(),
                 QRect(8, 316, 480, 36));
    waitingLabel->setWordWrap(true);
    // The five mnemonics (В, У, Е, И, П) differ; if two buttons shared one, the key would only
    // move the focus between them.
    restoreButton =
        AddButton("restoreButton", QStringLiteral("&Восстановить"), QRect(500, 52, 132, 33));
    removeButton = AddButton("removeButton", QStringLiteral("&Удалить"), QRect(500, 93, 132, 33));
    restoreAllButton = AddButton("restoreAllButton", QStringLiteral("восстановить вс&е"),
                                 QRect(500, 150, 132, 33));
    removeAllButton =
        AddButton("removeAllButton", QStringLiteral("удал&ить все"), QRect(500, 191, 132, 33));
    laterButton = AddButton("laterButton", QStringLiteral("&Позже"), QRect(500, 275, 132, 33));
    SetDefaultButton(restoreButton);
    // Escape and the close box put the question off: nothing is taken back or removed.
    SetCancelButton(laterButton);
    SetCloseBoxCancels();
    setTabOrder(copiesList, restoreButton);
    setTabOrder(restoreButton, removeButton);
    setTabOrder(removeButton, restoreAllButton);
    setTabOrder(restoreAllButton, removeAllButton);
    setTabOrder(removeAllButton, laterButton);
    copiesList->setFocus();

    const auto follow = [this] {
        const bool chosen = copiesList->currentRow() >= 0;
        restoreButton->setEnabled(chosen);
        removeButton->setEnabled(chosen);
    };
    // The current row was set before the signal is connected, so the first state is set by hand;
    // with no copies the row is -1 and both single-copy buttons start disabled.
    follow();
    connect(copiesList, &QListWidget::currentRowChanged, this, follow);
    // The activated item is not passed on, since Row reads the list's current row.
    connect(copiesList, &QListWidget::itemActivated, this,
            [this] { Finish(TCopiesAnswer::Restore); });
    connect(restoreButton, &QPushButton::clicked, this, [this] { Finish(TCopiesAnswer::Restore); });
    connect(removeButton, &QPushButton::clicked, this, [this] { Finish(TCopiesAnswer::Remove); });
    connect(restoreAllButton, &QPushButton::clicked, this,
            [this] { Finish(TCopiesAnswer::RestoreAll); });
    connect(removeAllButton, &QPushButton::clicked, this,
            [this] { Finish(TCopiesAnswer::RemoveAll); });
    connect(laterButton, &QPushButton::clicked, this, [this] { Finish(TCopiesAnswer::Later); });
}

int TRecoveryCopiesDialog::Row() const {
    return copiesList->currentRow();
}

void TRecoveryCopiesDialog::Finish(TCopiesAnswer answer) {
    // Stored before done, whose signals may lead a receiver to read Answer at once.
    answer_ = answer;
    done(answer == TCopiesAnswer::Later ? QDialog::Rejected : QDialog::Accepted);
}

} // namespace kvarelon
