#include "app/recovery_offer.h"

#include "app/file_commands.h"
#include "app/main_window.h"

#include <QDir>

#include <algorithm>

namespace kvarelon {

QString RecoveryQuestion(const TFoundCopy& copy) {
    const QString when = copy.Written.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    if (copy.ListPath.isEmpty()) {
        return QStringLiteral("Найден несохраненный список дат рождения без имени файла, "
                              "измененный %1.\rВосстановить?")
            .arg(when);
    }
    return QStringLiteral("Найден несохраненный список дат рождения\r%1,\rизмененный %2.\r"
                          "Восстановить?")
        .arg(QDir::toNativeSeparators(copy.ListPath), when);
}

void OfferRecoveryCopies(TfmBior& window, TToolkit& toolkit, const QString& folder) {
    std::vector<TFoundCopy> copies = FindRecoveryCopies(folder);
    std::reverse(copies.begin(), copies.end());
    for (const TFoundCopy& copy : copies) {
        if (toolkit.AskQuestion(&window, RecoveryQuestion(copy))) {
            if (window.Files().RestoreUnsavedList(copy.ListPath, copy.CopyPath))
                return;
            continue;
        }
        RemoveRecoveryCopy(copy.CopyPath);
    }
}

} // namespace kvarelon
