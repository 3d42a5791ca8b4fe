// The help topics: their copy in the manual page says the same, word for word, and the
// theory gives the periods the charts compute with.
#include "dialogs/help_texts.h"
#include "rhythm/calendar.h"
#include "support/test_paths.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace kvarelon {
namespace {

constexpr THelpTopic Topics[] = {THelpTopic::Theory, THelpTopic::PictureSize,
                                 THelpTopic::PictureColours};

QString Collapsed(QString text) {
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    return text.simplified();
}

// The manual page's text as a reader sees it, less its layout requests: the words of the
// headings and paragraphs, one space between words.
QString ManualText() {
    QFile file(SourcePath(QStringLiteral("data/kvarelon.1")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList words;
    static const QRegularExpression heading(QStringLiteral(R"re(^\.(SS|B) "?(.*?)"?$)re"));
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = heading.match(line);
        if (match.hasMatch())
            words << match.captured(2);
        else if (!line.startsWith(QLatin1Char('.')))
            words << line;
    }
    return Collapsed(words.join(QLatin1Char(' ')));
}

TEST(HelpTexts, TheManualPageHoldsEveryParagraphOfEveryTopic) {
    const QString manual = ManualText();
    ASSERT_FALSE(manual.isEmpty());
    for (const THelpTopic topic : Topics) {
        QTextDocument document;
        document.setHtml(HelpText(topic));
        const QStringList paragraphs = document.toPlainText().split(QLatin1Char('\n'));
        EXPECT_GT(paragraphs.size(), 5);
        for (const QString& paragraph : paragraphs) {
            const QString text = Collapsed(paragraph);
            if (!text.isEmpty()) {
                EXPECT_TRUE(manual.contains(text)) << text.toStdString();
            }
        }
    }
}

TEST(HelpTexts, TheTheoryGivesThePeriodsOfTheCharts) {
    const QString theory = HelpText(THelpTopic::Theory);
    // The periods as the Russian text writes them, with a decimal comma.
    const char* periods[] = {"23,688437", "28,426124", "33,163812"};
    for (int rhythm = 1; rhythm <= 3; ++rhythm) {
        EXPECT_TRUE(theory.contains(QString::fromLatin1(periods[rhythm - 1])));
        EXPECT_EQ(QString::number(RhythmPeriods[rhythm - 1], 'f', 6).replace(u'.', u','),
                  QString::fromLatin1(periods[rhythm - 1]));
    }
    EXPECT_TRUE(theory.contains(QStringLiteral("не имеет научного подтверждения")));
}

} // namespace
} // namespace kvarelon
