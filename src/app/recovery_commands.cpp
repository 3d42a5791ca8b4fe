#include "app/main_window.h"

#include "dialogs/dialogs.h"
#include "list/birth_list_document.h"
#include "list/list_file.h"
#include "list/recovery_copy.h"

#include <QAction>
#include <QDir>

namespace kvarelon {

void TfmBior::AttachRecovery(TRecoveryCopy& copy) {
    recovery_ = &copy;
    // Every change of the list reaches the copy at once, also while a dialog is still open.
    const auto note = [this] { NoteListState(); };
    connect(&list_, &TBirthListDocument::EntriesReset, this, note);
    connect(&list_, &TBirthListDocument::EntriesSorted, this, note);
    connect(&list_, &TBirthListDocument::EntryInserted, this, note);
    connect(&list_, &TBirthListDocument::EntryRemoved, this, note);
    connect(&list_, &TBirthListDocument::ModifiedChanged, this, note);
    connect(&list_, &TBirthListDocument::FileNameChanged, this, note);
    // The connections only report later changes, so this call covers a list that is already
    // modified when the copy is attached.
    NoteListState();
}

void TfmBior::NoteListState() {
    if (recovery_ == nullptr)
        return;
    if (list_.Modified())
        recovery_->ListChanged(list_.FileName(), list_.FileBytes());
    else
        recovery_->ListSavedOrDiscarded();
}

void TfmBior::KeepOrDropRecovery() {
    if (recovery_ == nullptr)
        return;
    // Unsaved changes alone do not keep the copy: with saveAnswer_ false it is dropped just as for
    // an unmodified list.
    if (list_.Modified() && saveAnswer_)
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
                                 .arg(QDir::toNativeSeparators(copyPath), read.Status.Reason()));
        return false;
    }
    list_.RestoreUnsaved(listPath, std::move(read.Contents));
    SetListStatus(listPath.isEmpty() ? QStringLiteral("список не выбран")
                                     : QStringLiteral("список: ") + listPath);
    // The copy now belongs to this run: written again at once under this run's name.
    UpdateSaveItems();
    // Each run's copy has a name of its own: the one taken back goes once this run's is written.
    if (recovery_ != nullptr && recovery_->WriteNow() && recovery_->CopyPath(listPath) != copyPath)
        RemoveRecoveryCopy(copyPath);
    return true;
}

} // namespace kvarelon
