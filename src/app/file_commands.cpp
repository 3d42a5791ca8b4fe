#include "app/file_commands.h"

#include "app/copy_failure_notice.h"
#include "app/list_file_watch.h"
#include "app/window_dialogs.h"
#include "dialogs/save_prompt_dialog.h"
#include "list/birth_list_document.h"
#include "list/list_file.h"
#include "list/recovery_copy.h"
#include "platform/export_formats.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <utility>

namespace kvarelon {

namespace {

// The lines the reader could not take stay in the list, each before the entry it stood before,
// and every save writes them back.
const QString DroppedLinesMessage =
    QStringLiteral("  в открываемом файле\rнекоторые строки содержат некорректные данные.\r"
                   "Такие строки не будут показываться в списке,\r"
                   "но при сохранении останутся в файле без изменений.");

// The file kept changing while it was read: the list holds one reading of it, and its stamp
// makes the next save ask.
const QString ChangedWhileReadMessage =
    QStringLiteral("Файл дат рождения\r%1\rменялся, пока его читали: в списке то, что было "
                   "прочитано.\rПеред сохранением будет задан вопрос, записать ли список "
                   "поверх файла.");

// "what\rpath\r(reason).\rconsequence": the file on a line of its own, since paths are long.
QString FileProblemMessage(const QString& what, const QString& path, const TFailure& failure,
                           const QString& consequence) {
    return what + QLatin1Char('\r') + path + QStringLiteral("\r(") + failure.Reason() +
           QStringLiteral(").\r") + consequence;
}

bool SamePath(const QString& a, const QString& b) {
    return !a.isEmpty() && !b.isEmpty() &&
           QDir::cleanPath(QFileInfo(a).absoluteFilePath()) ==
               QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

} // namespace

QString ListFileFilters() {
    return QStringLiteral("Все файлы (*.*)|*.*|Файлы \"имя-дата рожд.\" (*.brm)|*.brm");
}

QString DroppedListFile(const QMimeData& data) {
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return {};
    const QString path = urls.front().toLocalFile();
    if (!path.endsWith(QLatin1String(".brm"), Qt::CaseInsensitive) || !QFileInfo(path).isFile())
        return {};
    return path;
}

TFileCommands::TFileCommands(QWidget& window, TBirthListDocument& list, TToolkit& toolkit,
                             TWindowDialogs& dialogs)
    : window_(window), list_(list), toolkit_(toolkit), dialogs_(dialogs),
      watch_(new TListFileWatch(window, list, toolkit)) {
    listOpenDialog_.Kind = TFileDialog::TKind::Open;
    listOpenDialog_.DefaultExt = QStringLiteral("*.*");
    listOpenDialog_.Filter =
        ListFileFilters() + QLatin1Char('|') + ExportFilters(TExportDialog::Borrowed);
    listOpenDialog_.FilterIndex = 2;
    listOpenDialog_.CreatePrompt = true;
    listOpenDialog_.Title = QStringLiteral("Выберите файл  \"имя - дата рождения\"");
    listSaveDialog_.Kind = TFileDialog::TKind::Save;
    listSaveDialog_.Filter = ListFileFilters();
    listSaveDialog_.FilterIndex = 2;
}

TFileCommands::~TFileCommands() = default;

void TFileCommands::AttachSaveItems(QAction& saveFile, QAction& saveFileAs) {
    saveFile_ = &saveFile;
    saveFileAs_ = &saveFileAs;
    UpdateSaveItems();
}

void TFileCommands::UpdateSaveItems() {
    const bool modified = list_.Modified();
    saveFile_->setEnabled(modified);
    saveFileAs_->setEnabled(modified);
    NoteListState();
}

void TFileCommands::OpenFileClick() {
    // A cancelled prompt or a failed save of the changed list ends the command, so that the
    // unsaved list is not replaced by another one.
    if (!SaveChangesCheck())
        return;
    LoadListFile();
}

void TFileCommands::OpenListFile(const QString& path) {
    // Unlike the dialog, which asks before it takes a new name, a name given to the program
    // must name a file that is there.
    if (!QFileInfo::exists(path)) {
        toolkit_.ShowMessage(
            &window_,
            QStringLiteral("Файл дат рождения не найден:\r%1").arg(QDir::toNativeSeparators(path)));
        return;
    }
    argumentPath_ = path;
    OpenFileClick();
    argumentPath_.clear();
}

void TFileCommands::LoadListFile() {
    // A file named on the command line takes the place of the dialog's answer.
    QString path = std::exchange(argumentPath_, QString());
    if (path.isEmpty()) {
        listOpenDialog_.Title = QStringLiteral("выберите файл дат рождения");
        listOpenDialog_.FilterIndex = 2;
        listOpenDialog_.FileName.clear();
        if (!toolkit_.ExecuteFileDialog(&window_, listOpenDialog_)) {
            list_.Detach();
            emit ListStatusChanged(QStringLiteral("список не выбран"));
            return;
        }
        path = listOpenDialog_.FileName;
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
        toolkit_.ShowMessage(&window_,
                             FileProblemMessage(what, path, loaded.Status,
                                                QStringLiteral("Список остался прежним.")));
        return;
    }
    watch_->Rearm();
    recent_.Note(path);
    if (loaded.LinesDropped)
        toolkit_.ShowMessage(&window_, DroppedLinesMessage);
    if (loaded.ChangedWhileRead)
        toolkit_.ShowMessage(&window_, ChangedWhileReadMessage.arg(QDir::toNativeSeparators(path)));
    emit ListStatusChanged(QStringLiteral("список: ") + list_.FileName());
    NoteListState();
}

void TFileCommands::SaveFileClick() {
    RunSaveFile();
}

void TFileCommands::SaveFileAsClick() {
    if (toolkit_.ExecuteFileDialog(&window_, listSaveDialog_))
        SaveUnderChosenName();
}

void TFileCommands::QuitClick() {
    window_.close();
}

// The save items follow the mark at once: the edit may take the list back to its file.
void TFileCommands::UndoClick() {
    list_.Undo();
    UpdateSaveItems();
}

void TFileCommands::RedoClick() {
    list_.Redo();
    UpdateSaveItems();
}

TFileCommands::TSaveOutcome TFileCommands::RunSaveFile() {
    if (list_.FileName().isEmpty()) {
        if (!toolkit_.ExecuteFileDialog(&window_, listSaveDialog_))
            return TSaveOutcome::Cancelled;
        return SaveUnderChosenName();
    }
    if (!MayOverwriteList(list_.FileName()) || !WriteList(list_.FileName()))
        return TSaveOutcome::Failed;
    saveFile_->setEnabled(false);
    NoteListState();
    return TSaveOutcome::Saved;
}

TFileCommands::TSaveOutcome TFileCommands::SaveUnderChosenName() {
    const QString path = listSaveDialog_.FileName;
    // The list takes the new name only once it has been written there; after a failure it
    // still belongs to the file the status line names.
    if (!MayOverwriteList(path) || !WriteList(path))
        return TSaveOutcome::Failed;
    emit ListStatusChanged(QStringLiteral("список: ") + list_.FileName());
    saveFile_->setEnabled(false);
    NoteListState();
    return TSaveOutcome::Saved;
}

bool TFileCommands::WriteList(const QString& path) {
    const TFailure written = list_.Save(path);
    if (written.Ok()) {
        // The save may have put a new file in place of the one watched.
        watch_->Rearm();
        recent_.Note(path);
        return true;
    }
    toolkit_.ShowMessage(
        &window_, FileProblemMessage(QStringLiteral("Не удалось сохранить файл дат рождения"), path,
                                     written, QStringLiteral("Изменения в списке не сохранены.")));
    return false;
}

bool TFileCommands::SaveChangesCheck() {
    if (!list_.Modified())
        return true;
    const TSaveAnswer answer =
        TSavePromptDialog::AnswerOf(toolkit_.ShowModal(dialogs_.SavePrompt()));
    // "Отмена" (Escape, the close box) goes back: the list stays as it is, changed.
    if (answer == TSaveAnswer::Cancel)
        return false;
    const bool save = answer == TSaveAnswer::Save;
    saveAnswer_ = save;
    // "Сохранить" runs through its menu item, so only while the item is enabled. A save
    // abandoned in the save dialog lets the caller go on; a save that failed does not.
    if (save && saveFile_->isEnabled())
        return RunSaveFile() != TSaveOutcome::Failed;
    return true;
}

bool TFileCommands::MayClose() {
    // The window stays open when the prompt was cancelled or saving the changed list failed;
    // the recovery copy stays too.
    if (!SaveChangesCheck())
        return false;
    // The copy goes when the list was saved or the user answered "Нет", and stays when a save
    // was abandoned in the save dialog.
    if (recovery_ != nullptr) {
        if (list_.Modified() && saveAnswer_)
            recovery_->WriteNow();
        else
            recovery_->ListSavedOrDiscarded();
    }
    return true;
}

// Two copies of the program may have the same list open: the one that saves second would write
// its list over the other's additions without a word. So a file that is no longer what the list
// last read or wrote is only written over when the user says so.
bool TFileCommands::MayOverwriteList(const QString& path) {
    if (!SamePath(path, list_.FileName()) || !list_.FileChangedOnDisk())
        return true;
    const QString shown = QDir::toNativeSeparators(path);
    const bool removed = !QFileInfo::exists(path);
    const QString question =
        removed ? QStringLiteral("Файл дат рождения\r%1\rудалён другой программой.\r"
                                 "Записать список в этот файл снова?")
                : QStringLiteral("Файл дат рождения\r%1\rизменён другой программой после того, "
                                 "как список был открыт или сохранён.\r"
                                 "Записать список поверх него?");
    if (toolkit_.AskQuestion(&window_, question.arg(shown)))
        return true;
    if (!removed &&
        toolkit_.AskQuestion(&window_, QStringLiteral("Список не сохранён.\rОткрыть файл\r%1\r"
                                                      "в том виде, в каком он сейчас записан?\r"
                                                      "Изменения в списке будут потеряны.")
                                           .arg(shown)))
        OpenOtherVersion();
    return false;
}

void TFileCommands::OpenOtherVersion() {
    const TListLoadResult loaded = list_.Revert();
    if (!loaded.Status.Ok()) {
        toolkit_.ShowMessage(
            &window_, QStringLiteral("Не удалось прочитать файл дат рождения\r%1\r(%2).\r"
                                     "Список остался прежним.")
                          .arg(QDir::toNativeSeparators(list_.FileName()), loaded.Status.Reason()));
        return;
    }
    watch_->Rearm();
    UpdateSaveItems();
}

void TFileCommands::AttachRecovery(TRecoveryCopy& copy) {
    recovery_ = &copy;
    // A copy that cannot be written is told in the window, besides standard error.
    new TCopyFailureNotice(window_, toolkit_, copy);
    // Every change of the list reaches the copy at once, also while a dialog is still open.
    const auto note = [this] { NoteListState(); };
    connect(&list_, &TBirthListDocument::EntriesReset, this, note);
    connect(&list_, &TBirthListDocument::EntriesSorted, this, note);
    connect(&list_, &TBirthListDocument::EntryInserted, this, note);
    connect(&list_, &TBirthListDocument::EntryRemoved, this, note);
    connect(&list_, &TBirthListDocument::ModifiedChanged, this, note);
    connect(&list_, &TBirthListDocument::FileNameChanged, this, note);
    NoteListState();
}

void TFileCommands::NoteListState() {
    if (recovery_ == nullptr)
        return;
    // The copy says what the file held when the list last read or wrote it, so that the next
    // run tells by the bytes, not by the file's time, whether another program changed it since.
    if (list_.Modified())
        recovery_->ListChanged(list_.FileName(), list_.FileBytes(),
                               list_.FileStamp() ? list_.FileStamp()->Sha256 : QByteArray(),
                               list_.Format());
    else
        recovery_->ListSavedOrDiscarded();
}

bool TFileCommands::RestoreUnsavedList(const TFoundCopy& copy) {
    // The copy itself, never a file a link in the copies' folder leads to, in the format its
    // side file records: the list is saved the way it was.
    TListReadResult read = ReadRecoveryCopy(copy.CopyPath);
    if (!read.Status.Ok()) {
        toolkit_.ShowMessage(
            &window_, QStringLiteral("Не удалось прочитать несохраненный список\r%1\r"
                                     "(%2).")
                          .arg(QDir::toNativeSeparators(copy.CopyPath), read.Status.Reason()));
        return false;
    }
    list_.RestoreUnsaved(copy.ListPath, std::move(read.Contents), copy.ListChangedSince);
    emit ListStatusChanged(copy.ListPath.isEmpty() ? QStringLiteral("список не выбран")
                                                   : QStringLiteral("список: ") + copy.ListPath);
    // The copy now belongs to this run: written again at once under this run's name.
    UpdateSaveItems();
    // Each run's copy has a name of its own: the one taken back goes once this run's is written.
    if (recovery_ != nullptr && recovery_->WriteNow() &&
        recovery_->CopyPath(copy.ListPath) != copy.CopyPath)
        RemoveRecoveryCopy(copy.CopyPath);
    return true;
}

} // namespace kvarelon
