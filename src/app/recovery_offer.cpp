/*
 * Turns the result of a folder scan into offers to the user and carries out the answers. One sound
 * copy with nothing else waiting gets a yes-or-no question, while other results go through a
 * dialog shown in a loop until the list is empty or one answer settles it. Both ways share one
 * offer object, which remembers whether the main window already holds a restored list and so
 * decides where the next copy goes. A copy sent elsewhere travels as a path in the environment of
 * a detached process, and the last function is the receiving end, which checks the path before
 * restoring.
 */
#include "app/recovery_offer.h"

#include "app/file_commands.h"
#include "app/main_window.h"
#include "dialogs/recovery_copies_dialog.h"
#include "list/recovery_words.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <utility>

namespace kvarelon {

namespace {

// One offer at start-up: what it took back and removed.
class TOffer {
public:
    TOffer(TfmBior& window, TToolkit& toolkit, const TRestoreElsewhere& elsewhere)
        : window_(window), toolkit_(toolkit), elsewhere_(elsewhere) {}

    // Into this window first, into runs of their own after that.
    void TakeBack(const TFoundCopy& copy) {
        if (!restoredHere_) {
            // The flag records success, not the attempt: if the first copy cannot be restored, the
            // next one is tried in this window again.
            restoredHere_ = window_.Files().RestoreUnsavedList(copy);
            return;
        }
        // An empty function tests false and would throw if called, so without a starter the code
        // goes straight to the message.
        if (elsewhere_ && elsewhere_(copy))
            return;
        toolkit_.ShowMessage(&window_,
                             QStringLiteral("Не удалось запустить программу для несохраненного "
                                            "списка\r%1.\rЕго копия осталась и будет предложена "
                                            "при следующем запуске.")
                                 .arg(RecoveryCopyPlace(copy)));
    }

    void Remove(const std::vector<TFoundCopy>& copies) {
        QStringList kept;
        for (const TFoundCopy& copy : copies) {
            // A failed removal does not stop the loop; the places of the copies that stay are
            // gathered for a single message at the end.
            if (!RemoveRecoveryCopy(copy.CopyPath))
                kept << RecoveryCopyPlace(copy);
        }
        if (!kept.isEmpty()) {
            toolkit_.ShowMessage(&window_, QStringLiteral("Другая запущенная копия программы "
                                                          "держит копию несохраненного списка\r"
                                                          "%1;\rона не удалена.")
                                               .arg(kept.join(QStringLiteral(";\r"))));
        }
    }

    // A damaged copy is taken back only once the user has read what is wrong with it.
    bool MayTakeDamaged(const TFoundCopy& copy) {
        return toolkit_.AskQuestion(
            &window_, QStringLiteral("Несохраненный список\r%1:\r%2.\rВосстановить то, что из "
                                     "копии удалось прочитать?\rОстальные ее строки будут "
                                     "потеряны.")
                          .arg(RecoveryCopyPlace(copy), RecoveryCopyDamage(copy)));
    }

    bool MayTakeAllDamaged(const std::vector<TFoundCopy>& copies) {
        QStringList damaged;
        for (const TFoundCopy& copy : copies) {
            if (copy.Damaged)
                damaged << RecoveryCopyPlace(copy) + QStringLiteral(": ") +
                               RecoveryCopyDamage(copy);
        }
        // With nothing damaged there is nothing to ask, and the caller restores every copy
        // whatever is returned here.
        if (damaged.isEmpty())
            return true;
        return toolkit_.AskQuestion(
            &window_, QStringLiteral("Среди несохраненных списков есть поврежденные копии:\r%1."
                                     "\rВосстановить и их (то, что из них удалось прочитать)?\r"
                                     "«Нет»: поврежденные копии останутся.")
                          .arg(damaged.join(QStringLiteral(";\r"))));
    }

    void InWindow(std::vector<TFoundCopy> copies, int waiting, bool more) {
        while (!copies.empty()) {
            TRecoveryCopiesDialog dialog(copies, waiting, more);
            // Passing the dialog's own flags keeps it a separate window; setParent without them
            // would embed it in the main window as a plain child.
            dialog.setParent(&window_, dialog.windowFlags());
            toolkit_.ShowModal(dialog);
            // A negative row, meaning no selection, falls back to the first copy. The row must
            // stay below the number of copies.
            const auto chosen = copies.begin() + std::max(dialog.Row(), 0);
            switch (dialog.Answer()) {
            case TCopiesAnswer::Later:
                return;
            case TCopiesAnswer::RemoveAll:
                Remove(copies);
                return;
            case TCopiesAnswer::RestoreAll: {
                // Asked once, before anything is restored. With three copies, the second damaged
                // and the answer no, the first goes into this window, the second is skipped and
                // the third goes to another run.
                const bool damaged = MayTakeAllDamaged(copies);
                for (const TFoundCopy& copy : copies) {
                    if (!copy.Damaged || damaged)
                        TakeBack(copy);
                }
                return;
            }
            case TCopiesAnswer::Remove:
                Remove({*chosen});
                copies.erase(chosen);
                break;
            case TCopiesAnswer::Restore:
                if (!chosen->Damaged || MayTakeDamaged(*chosen)) {
                    // Restoring comes before erasing, because erase invalidates the iterator.
                    TakeBack(*chosen);
                    copies.erase(chosen);
                }
                // Leaves only the switch, so the dialog opens again with the remaining copies. A
                // refused damaged copy is still among them.
                break;
            }
        }
    }

private:
    TfmBior& window_;
    TToolkit& toolkit_;
    // Held by reference, so the function must outlive the offer; it does, since the offer is a
    // local of the call that receives it.
    const TRestoreElsewhere& elsewhere_;
    bool restoredHere_ = false;
};

} // namespace

QString RecoveryQuestion(const TFoundCopy& copy) {
    // Each form brings its own leading space or line break, because the question puts %1 directly
    // after a word.
    const QString place = copy.ListPath.isEmpty() ? QStringLiteral(" без имени файла")
                                                  : QStringLiteral("\r") + RecoveryCopyPlace(copy);
    const QString changed = copy.ListChangedSince
                                ? QStringLiteral("Файл списка с тех пор изменён другой программой: "
                                                 "перед сохранением будет задан вопрос.\r")
                                : QString();
    QString difference = RecoveryCopyDifference(copy);
    // An empty difference stays empty and adds no stray full stop. Otherwise "a\nb" becomes
    // "a;\rb.\r".
    if (!difference.isEmpty())
        difference =
            difference.replace(QLatin1Char('\n'), QStringLiteral(";\r")) + QStringLiteral(".\r");
    // One arg call with all four texts fills the markers in a single pass, so a "%2" inside a file
    // path is not taken for a marker.
    return QStringLiteral("Найден несохраненный список дат рождения%1,\r%2.\r%3%4Восстановить?")
        .arg(place, RecoveryCopyWritten(copy), difference, changed);
}

void OfferRecoveryCopies(TfmBior& window, TToolkit& toolkit, const QString& folder,
                         const TRestoreElsewhere& elsewhere) {
    const TRecoveryScan scan = ScanRecoveryFolder(folder);
    if (scan.Copies.empty())
        return;
    // Newest first.
    std::vector<TFoundCopy> copies(scan.Copies.rbegin(), scan.Copies.rend());
    TOffer offer(window, toolkit, elsewhere);
    if (copies.size() == 1 && !copies.front().Damaged && scan.Left == 0 && !scan.More) {
        if (toolkit.AskQuestion(&window, RecoveryQuestion(copies.front())))
            offer.TakeBack(copies.front());
        else
            offer.Remove(copies);
        return;
    }
    offer.InWindow(std::move(copies), scan.Left, scan.More);
}

bool StartRunForCopy(const QString& program, const TFoundCopy& copy) {
    QProcess run;
    run.setProgram(program);
    // The given environment replaces the inherited one entirely, so it starts as a copy of this
    // process's and gains one variable.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(GivenCopyVariable), copy.CopyPath);
    run.setProcessEnvironment(environment);
    // True means only that the process started, not that it has restored the copy.
    return run.startDetached();
}

void RestoreGivenCopy(TfmBior& window, TToolkit& toolkit, const QString& copyPath,
                      const QString& folder) {
    // Only a copy of the copies' folder, and only one the scan would offer.
    std::optional<TFoundCopy> found;
    // The copy must lie directly in the folder: for folder /r, the path /r/sub/c has parent
    // /r/sub, is not looked at and ends in the message below.
    if (QFileInfo(copyPath).absoluteDir() == QDir(folder))
        found = LookAtRecoveryCopy(copyPath);
    if (!found) {
        toolkit.ShowMessage(&window, QStringLiteral("Несохраненный список не восстановлен: его "
                                                    "копии\r%1\rуже нет (ее восстановила или "
                                                    "удалила другая копия программы).")
                                         .arg(QDir::toNativeSeparators(copyPath)));
        return;
    }
    window.Files().RestoreUnsavedList(*found);
}

} // namespace kvarelon
