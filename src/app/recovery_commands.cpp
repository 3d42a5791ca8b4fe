#include "app/main_window.h"

#include "dialogs/dialogs.h"
#include "list/birth_list.h"
#include "list/list_file.h"
#include "list/recovery_copy.h"

#include <QAction>
#include <QDir>

namespace kvarelon {

void TfmBior::AttachRecovery(TRecoveryCopy& copy) {
    recovery_ = &copy;
    NoteListState();
}

void TfmBior::NoteListState() {
    if (recovery_ == nullptr)
        return;
    if (state_.ListModified == 1)
        recovery_->ListChanged(state_.ListFileName, ListFileBytes(Dialog3().List().Entries()));
    else
        recovery_->ListSavedOrDiscarded();
}

void TfmBior::KeepOrDropRecovery() {
    if (recovery_ == nullptr)
        return;
    if (state_.ListModified == 1 && state_.SaveConfirmed == 1)
        recovery_->WriteNow();
    else
        recovery_->ListSavedOrDiscarded();
}

bool TfmBior::RestoreUnsavedList(const QString& listPath, const QString& copyPath) {
    TListReadResult read = ReadListFile(copyPath);
    if (!read.Status.Ok()) {
        toolkit_.ShowMessage(this,
                             QStringLiteral("Не удалось прочитать несохраненный список\r%1\r"
                                            "(%2).")
                                 .arg(QDir::toNativeSeparators(copyPath), read.Status.Reason));
        return false;
    }
    state_.ListFileName = listPath;
    Dialog3().ReplaceEntries(std::move(read.Contents.Lines));
    state_.ListModified = 1;
    SetListStatus(listPath.isEmpty() ? QStringLiteral("список не выбран")
                                     : QStringLiteral("список: ") + listPath);
    // The copy now belongs to this run: written again at once under this run's name.
    UpdateSaveItems();
    if (recovery_ != nullptr) {
        recovery_->WriteNow();
        if (recovery_->CopyPath(listPath) != copyPath)
            RemoveRecoveryCopy(copyPath);
    }
    return true;
}

} // namespace kvarelon
