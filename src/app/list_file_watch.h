#pragma once

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>

#include <optional>

class QWidget;

namespace kvarelon {

class TBirthListDocument;
class TToolkit;

// Tells the user when another program changes or removes the list's file while the list is
// open. It watches the file and its folder (an editor that saves by renaming a new file over the
// old one leaves no file to watch), says so once per version of the file it sees, waits for the
// window to become active to say it, and keeps quiet about the program's own saves.
class TListFileWatch : public QObject {
    Q_OBJECT
public:
    TListFileWatch(QWidget& window, TBirthListDocument& list, TToolkit& toolkit);

    // Watches the list's file again: after the list was read or written, or took another name.
    void Rearm();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A notice of the watcher: of the file itself (written), or of a name in its folder. The
    // looks a burst of notices asks for are taken as one, once the notices that came so far
    // have been handled.
    void Notice(bool fileWritten);
    void Check();
    void Announce();

    QWidget& window_;
    TBirthListDocument& list_;
    TToolkit& toolkit_;
    QFileSystemWatcher watcher_;
    // The version of the file last told about (its hash, empty when it was gone); none while
    // the file is what the list last read or wrote.
    std::optional<QByteArray> told_;
    bool pending_ = false; // a change seen while the window was not active
    bool lookQueued_ = false;
    bool fileWritten_ = false; // a notice of the file itself came since the last look
    bool showing_ = false;
};

} // namespace kvarelon
