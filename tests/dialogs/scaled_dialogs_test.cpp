// Run at scale 1 and again with QT_SCALE_FACTOR set (see CMakeLists.txt): the fonts of every
// control of the four dialogs, shown on the screen, against the same dialogs never shown, whose
// fonts are the ones they were given.

#include "dialogs/dialogs.h"
#include "list/birth_list_document.h"
#include "support/fake_toolkit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace kvarelon {
namespace {

struct TDialogSet {
    TFakeToolkit Toolkit;
    TBirthListDocument List;
    TDialogs Dialogs{Toolkit, List};

    TDialogSet() {
        Dialogs.BiorhythmDialog.SetTargetYear(2026);
        Dialogs.CompatibilityDialog.SetTargetYear(2026);
    }

    QList<QDialog*> All() {
        return {&Dialogs.BiorhythmDialog, &Dialogs.CompatibilityDialog, &Dialogs.ListChooserDialog,
                &Dialogs.SavePromptDialog};
    }
};

// The text as it is drawn: a mnemonic's mark is not (the dialogs' captions hold no "&&").
QString TextOf(const QWidget& control) {
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return QString(label->text()).remove(u'&');
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return QString(button->text()).remove(u'&');
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control))
        return edit->displayText();
    return {};
}

bool IsBitmapFace(const QFont& font) {
    const QFontInfo info(font);
    return !QFontDatabase::isSmoothlyScalable(info.family(), info.styleName());
}

TEST(ScaledDialogs, EveryControlsTextScalesWithTheScreenAndKeepsItsWidth) {
    TDialogSet given;
    TDialogSet shown;
    const QList<QDialog*> givenDialogs = given.All();
    const QList<QDialog*> shownDialogs = shown.All();
    int replaced = 0;
    int kept = 0;
    for (qsizetype d = 0; d < shownDialogs.size(); ++d) {
        QDialog& dialog = *shownDialogs[d];
        dialog.show();
        const qreal ratio = dialog.devicePixelRatioF();
        QList<QWidget*> before = givenDialogs[d]->findChildren<QWidget*>();
        QList<QWidget*> after = dialog.findChildren<QWidget*>();
        before.prepend(givenDialogs[d]);
        after.prepend(&dialog);
        ASSERT_EQ(before.size(), after.size());
        for (qsizetype i = 0; i < after.size(); ++i) {
            const QWidget& was = *before[i];
            const QWidget& is = *after[i];
            ASSERT_EQ(was.objectName(), is.objectName());
            SCOPED_TRACE(dialog.objectName().toStdString() + "/" + is.objectName().toStdString() +
                         " at ratio " + std::to_string(ratio));
            if (ratio == 1.0 || !IsBitmapFace(was.font())) {
                // At scale 1 nothing changes; a scalable face stays as it was given, also
                // where it inherits from a dialog whose face was replaced.
                EXPECT_EQ(is.font(), was.font()) << is.font().toString().toStdString();
                ++kept;
                continue;
            }
            EXPECT_FALSE(IsBitmapFace(is.font())) << is.font().toString().toStdString();
            EXPECT_EQ(is.font().underline(), was.font().underline());
            const QString text = TextOf(is);
            if (!text.isEmpty()) {
                // The tolerance of tests/platform/fonts_test.cpp.
                const int expected = QFontMetrics(was.font()).horizontalAdvance(text);
                const int seen = QFontMetrics(is.font()).horizontalAdvance(text);
                EXPECT_LE(std::abs(seen - expected), 2 + expected * 25 / 1000)
                    << text.toStdString() << ": " << expected << " px given, " << seen;
                EXPECT_EQ(QFontMetrics(is.font()).height(), QFontMetrics(was.font()).height());
            }
            ++replaced;
        }
        dialog.hide();
    }
    const qreal ratio = shownDialogs.first()->devicePixelRatioF();
    if (ratio == 1.0) {
        EXPECT_EQ(replaced, 0);
    } else {
        // The regular texts, the fields and the list are many; the bold and italic ones few.
        EXPECT_GT(replaced, 40);
        EXPECT_GT(kept, 5);
    }
}

} // namespace
} // namespace kvarelon
