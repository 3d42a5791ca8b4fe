#pragma once

#include "dialogs/fixed_dialog.h"
#include "list/recovery_scan.h"

#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace kvarelon {

// "1 человек", "3 человека", "5 человек".
QString PeopleCount(qsizetype people);

// Where a found copy's list belongs, as the user is to see it before it is bound there: the
// real path a save would write (and the path the copy names, where a link leads from it to the
// real one), or "список без имени файла".
QString RecoveryCopyPlace(const TFoundCopy& copy);

// When a found copy was last changed and how many people it holds ("последнее изменение
// 05.03.2026 14:02:07, в нем 3 человека").
QString RecoveryCopyWritten(const TFoundCopy& copy);

// What the offer says of a found copy, after its place, a line each: when it was written and
// how many people it holds, whether it is damaged ("копия повреждена: прочитано 2 человека из
// 4 строк") and whether another program changed its list file since.
QString RecoveryCopyDetails(const TFoundCopy& copy);

// What the user answered in the copies window.
enum class TCopiesAnswer {
    Later,      // "Позже", Escape, the close box: every copy stays for a later run
    Restore,    // the chosen copy taken back
    Remove,     // the chosen copy removed
    RestoreAll, // "восстановить все"
    RemoveAll,  // "удалить все"
};

// "Несохраненные списки": the recovery copies that earlier runs left, one row each (its place
// on the first line, its details on the next), newest first, with the copies that wait for a
// later run counted below. The answer is the button that closed it and, for one copy, its row.
class TRecoveryCopiesDialog : public TFixedDialog {
    Q_OBJECT
public:
    // waiting: copies in the folder that are not shown (more: perhaps more than that).
    TRecoveryCopiesDialog(const std::vector<TFoundCopy>& copies, int waiting, bool more);

    TCopiesAnswer Answer() const { return answer_; }
    // The row the answer is about (Restore, Remove).
    int Row() const;

    QLabel* headingLabel = nullptr;
    QListWidget* copiesList = nullptr;
    QLabel* waitingLabel = nullptr;
    QPushButton* restoreButton = nullptr;
    QPushButton* removeButton = nullptr;
    QPushButton* restoreAllButton = nullptr;
    QPushButton* removeAllButton = nullptr;
    QPushButton* laterButton = nullptr;

private:
    void Finish(TCopiesAnswer answer);

    TCopiesAnswer answer_ = TCopiesAnswer::Later;
};

} // namespace kvarelon
