#include "app/list_file_watch.h"
#include "app/main_window.h"

#include "list/birth_list_document.h"

#include <QDir>
#include <QFileInfo>

namespace kvarelon {

namespace {

bool SamePath(const QString& a, const QString& b) {
    return !a.isEmpty() && !b.isEmpty() &&
           QDir::cleanPath(QFileInfo(a).absoluteFilePath()) ==
               QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

} // namespace

// Two copies of the program may have the same list open: the one that saves second would write
// its list over the other's additions without a word. So a file that is no longer what the list
// last read or wrote is only written over when the user says so.
bool TfmBior::MayOverwriteList(const QString& path) {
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
    if (toolkit_.AskQuestion(this, question.arg(shown)))
        return true;
    if (!removed &&
        toolkit_.AskQuestion(this, QStringLiteral("Список не сохранён.\rОткрыть файл\r%1\r"
                                                  "в том виде, в каком он сейчас записан?\r"
                                                  "Изменения в списке будут потеряны.")
                                       .arg(shown)))
        OpenOtherVersion();
    return false;
}

void TfmBior::OpenOtherVersion() {
    const TListLoadResult loaded = list_.Revert();
    if (!loaded.Status.Ok()) {
        toolkit_.ShowMessage(
            this, QStringLiteral("Не удалось прочитать файл дат рождения\r%1\r(%2).\r"
                                 "Список остался прежним.")
                      .arg(QDir::toNativeSeparators(list_.FileName()), loaded.Status.Reason()));
        return;
    }
    listWatch_->Rearm();
    UpdateSaveItems();
}

} // namespace kvarelon
