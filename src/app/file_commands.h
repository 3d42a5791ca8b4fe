#pragma once

#include "app/recent_lists.h"
#include "app/settings_store.h"
#include "toolkit/toolkit.h"

#include <QObject>
#include <QString>

class QAction;
class QMimeData;
class QWidget;

namespace kvarelon {

class TBirthListDocument;
class TListFileWatch;
class TRecoveryCopy;
class TWindowDialogs;
struct TFoundCopy;

// All files and the list files: the filters of the list's save dialog, and the first ones of
// its open dialog (and of the picture dialogs shaped as it).
QString ListFileFilters();

// The list file that a drop onto the window brings: one local file named *.brm (in any letter
// case) that is a plain file. Empty for anything else: several files, a folder, a file of
// another kind, a web address, text.
QString DroppedListFile(const QMimeData& data);

// The commands of "Файл" on the run's birth-date list: "Открыть" (also of a file given to the
// program), "Сохранить", "Сохранить как..." and "Выход", the question whether to save a
// changed list before it is replaced or the window closes, the watch on the list's file with
// the questions before writing over a file changed outside, and the recovery copy of an
// unsaved list. They own the list files' dialogs; the list status they report, the window
// shows.
class TFileCommands : public QObject {
    Q_OBJECT
public:
    // window: the parent of the dialogs and messages, closed by "Выход".
    TFileCommands(QWidget& window, TBirthListDocument& list, TToolkit& toolkit,
                  TWindowDialogs& dialogs);
    ~TFileCommands() override;

    // The menu items "Сохранить" and "Сохранить как...", which the commands enable; disabled
    // until the list changes.
    void AttachSaveItems(QAction& saveFile, QAction& saveFileAs);

    void OpenFileClick();
    // Opens a list file given to the program (a double-click on a *.brm file), one of
    // "Недавние списки" or one dropped on the window, as "Открыть" would after the dialog: the
    // save-changes check, then the file is read.
    void OpenListFile(const QString& path);
    void SaveFileClick();
    void SaveFileAsClick();
    void QuitClick();
    // "Отменить …" and "Повторить …": the list's last edit undone, or the last undone one
    // redone.
    void UndoClick();
    void RedoClick();

    // The list files last opened or saved, newest first, ten at most: "Недавние списки".
    // Kept in store from now on (until then, for the window's life only).
    void AttachSettings(TSettingsStore& store) { recent_.SetStore(store); }
    QStringList RecentListFiles() const { return recent_.Files(); }

    // Both save items enabled while the list is changed, disabled otherwise: after each input
    // dialog, in which the list may have changed.
    void UpdateSaveItems();

    // The window is closing: the save-changes check, and the recovery copy kept or dropped.
    // False when the window must stay open (the prompt was cancelled, or saving the changed
    // list failed).
    bool MayClose();

    // An unsaved list is kept in copy from now on: written a moment after each change, removed
    // once it is saved or the change is given up.
    void AttachRecovery(TRecoveryCopy& copy);
    // Takes the list of a recovery copy back as an unsaved change of the list file it names
    // (none: a list without a file), which the user has been shown; the copy becomes this run's
    // own. False, with a message, when the copy cannot be read.
    bool RestoreUnsavedList(const TFoundCopy& copy);

signals:
    // The list status line's text.
    void ListStatusChanged(const QString& text);

private:
    void LoadListFile();
    // False when the calling command must end: the prompt was cancelled, or the save it
    // started failed.
    bool SaveChangesCheck();
    // How a save command ended: written, abandoned in the save dialog, or failed to write.
    enum class TSaveOutcome { Saved, Cancelled, Failed };
    TSaveOutcome RunSaveFile();
    TSaveOutcome SaveUnderChosenName();
    // Saves the list to path, which it then belongs to, unmodified; on a failure says why and
    // returns false.
    bool WriteList(const QString& path);
    // Whether a save to path may write over the list's file as it is now on disk; when the user
    // says no, the list stays unsaved (or takes that file's entries, if asked to).
    bool MayOverwriteList(const QString& path);
    void OpenOtherVersion();
    // Tells the recovery copy whether the list is unsaved now, and what it holds.
    void NoteListState();

    QWidget& window_;
    TBirthListDocument& list_;
    TToolkit& toolkit_;
    TWindowDialogs& dialogs_;
    // The list files' open dialog, which also offers the picture files' filters, and their save
    // dialog.
    TFileDialog listOpenDialog_;
    TFileDialog listSaveDialog_;
    TListFileWatch* watch_ = nullptr; // owned by the window
    QAction* saveFile_ = nullptr;
    QAction* saveFileAs_ = nullptr;
    QString argumentPath_; // a list file named on the command line, while it is opened
    TRecoveryCopy* recovery_ = nullptr;
    bool saveAnswer_ = false;        // the save prompt's last answer: save the changed list
    TMemorySettings windowSettings_; // until settings are attached
    TRecentLists recent_{windowSettings_};
};

} // namespace kvarelon
