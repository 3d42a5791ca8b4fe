#include "app/family_window.h"
#include "app/list_file_watch.h"
#include "app/main_window.h"

#include "dialogs/dialogs.h"
#include "list/birth_list_document.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include <utility>

namespace kvarelon {

namespace {

const QString DroppedLinesMessage =
    QStringLiteral("  в открываемом файле\rнекоторые строки содержат некорректные данные.\r"
                   "Такие строки не будут показываться в списке.");

// "what\rpath\r(reason).\rconsequence": the file on a line of its own, since paths are long.
QString FileProblemMessage(const QString& what, const QString& path, const TFailure& failure,
                           const QString& consequence) {
    return what + QLatin1Char('\r') + path + QStringLiteral("\r(") + failure.Reason() +
           QStringLiteral(").\r") + consequence;
}

} // namespace

void TfmBior::UpdateSaveItems() {
    const bool modified = list_.Modified();
    saveFile_->setEnabled(modified);
    saveFileAs_->setEnabled(modified);
    NoteListState();
}

void TfmBior::SetListStatus(const QString& text) {
    listStatus_->setText(text);
    listStatus_->adjustSize();
    familyDays_->setEnabled(!list_.FileName().isEmpty());
}

void TfmBior::OpenFileClick() {
    // A failed save of the changed list ends the command, so that the unsaved list is not
    // replaced by another one.
    if (!SaveChangesCheck())
        return;
    LoadListFile();
}

void TfmBior::OpenListFile(const QString& path) {
    // Unlike the dialog, which asks before it takes a new name, a name given to the program
    // must name a file that is there.
    if (!QFileInfo::exists(path)) {
        toolkit_.ShowMessage(
            this,
            QStringLiteral("Файл дат рождения не найден:\r%1").arg(QDir::toNativeSeparators(path)));
        return;
    }
    argumentPath_ = path;
    OpenFileClick();
    argumentPath_.clear();
}

void TfmBior::LoadListFile() {
    // A file named on the command line takes the place of the dialog's answer.
    QString path = std::exchange(argumentPath_, QString());
    if (path.isEmpty()) {
        openD.Title = QStringLiteral("выберите файл дат рождения");
        openD.FilterIndex = 2;
        openD.FileName.clear();
        if (!toolkit_.ExecuteFileDialog(this, openD)) {
            list_.Detach();
            SetListStatus(QStringLiteral("список не выбран"));
            return;
        }
        path = openD.FileName;
    }

    // The open dialog has asked before accepting a name that does not exist: such a list
    // starts empty. The list, its file name and its status change only once the whole file
    // has been read; a file that cannot be read leaves everything as it was, so that a later
    // save cannot write the old list over it.
    const TListLoadResult loaded = list_.Load(path);
    if (!loaded.Status.Ok()) {
        const QString what = loaded.CreateFailed
                                 ? QStringLiteral("Не удалось создать файл дат рождения")
                                 : QStringLiteral("Не удалось прочитать файл дат рождения");
        toolkit_.ShowMessage(this, FileProblemMessage(what, path, loaded.Status,
                                                      QStringLiteral("Список остался прежним.")));
        return;
    }
    listWatch_->Rearm();
    if (loaded.LinesDropped)
        toolkit_.ShowMessage(this, DroppedLinesMessage);
    SetListStatus(QStringLiteral("список: ") + list_.FileName());
    NoteListState();
}

void TfmBior::SaveFileClick() {
    RunSaveFile();
}

void TfmBior::SaveFileAsClick() {
    RunSaveFileAs();
}

TfmBior::TSaveOutcome TfmBior::RunSaveFile() {
    if (list_.FileName().isEmpty()) {
        if (!toolkit_.ExecuteFileDialog(this, SaveD))
            return TSaveOutcome::Cancelled;
        return SaveUnderChosenName();
    }
    if (!MayOverwriteList(list_.FileName()) || !WriteList(list_.FileName()))
        return TSaveOutcome::Failed;
    saveFile_->setEnabled(false);
    NoteListState();
    return TSaveOutcome::Saved;
}

TfmBior::TSaveOutcome TfmBior::RunSaveFileAs() {
    if (!toolkit_.ExecuteFileDialog(this, SaveD))
        return TSaveOutcome::Cancelled;
    return SaveUnderChosenName();
}

TfmBior::TSaveOutcome TfmBior::SaveUnderChosenName() {
    const QString path = SaveD.FileName;
    // The list takes the new name only once it has been written there; after a failure it
    // still belongs to the file the status line names.
    if (!MayOverwriteList(path) || !WriteList(path))
        return TSaveOutcome::Failed;
    SetListStatus(QStringLiteral("список: ") + list_.FileName());
    saveFile_->setEnabled(false);
    NoteListState();
    return TSaveOutcome::Saved;
}

bool TfmBior::WriteList(const QString& path) {
    const TFailure written = list_.Save(path);
    if (written.Ok()) {
        // The save may have put a new file in place of the one watched.
        listWatch_->Rearm();
        return true;
    }
    toolkit_.ShowMessage(
        this, FileProblemMessage(QStringLiteral("Не удалось сохранить файл дат рождения"), path,
                                 written, QStringLiteral("Изменения в списке не сохранены.")));
    return false;
}

bool TfmBior::SaveChangesCheck() {
    if (!list_.Modified())
        return true;
    const bool save = toolkit_.ShowModal(SavePromptDialog()) == QDialog::Accepted;
    saveAnswer_ = save;
    // "Сохранить" runs through its menu item, so only while the item is enabled. A save
    // abandoned in the save dialog lets the caller go on; a save that failed does not.
    if (save && saveFile_->isEnabled())
        return RunSaveFile() != TSaveOutcome::Failed;
    return true;
}

bool TfmBior::FormClose() {
    // The window stays open only when saving the changed list failed.
    if (!SaveChangesCheck())
        return false;
    KeepOrDropRecovery();
    return true;
}

} // namespace kvarelon
