/*
 * Drives the window's PDF export and print commands through their menu actions and inspects the
 * pages they make. Answers for the file and print dialogs are queued in a fake toolkit before an
 * action is triggered, and the toolkit's counters, messages and captured pages are checked
 * afterwards. Finished pages are examined from outside with poppler's command line tools, which
 * must be installed for these tests to pass. The last test uses a real QPrinter instead, to reach
 * the messages for a printer that cannot start.
 */
#include "app/main_window.h"
#include "support/chart_case.h"
#include "support/fake_toolkit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kvarelon {
namespace {

// What one of poppler's tools prints about a PDF file.
QString Poppler(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    // A tool that is absent, takes over 30 seconds or exits with an error gives this marker text.
    // It matches none of the expected output, so the caller's check fails and shows which tool was
    // at fault.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(tool);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The page checks that poppler can make: one A4 landscape page, the captions as text, and no
// picture embedded (the chart is drawn as vectors).
void ExpectChartPage(const QString& path) {
    const QString info = Poppler(QStringLiteral("pdfinfo"), {path});
    // The newline after the 1 keeps a count such as 10 from matching.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))))
        << info.toStdString();
    // A4 landscape is 297 x 210 mm; at 72 points to 25.4 mm that is 841.9 x 595.3, rounded to 842
    // x 595.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+842 x 595 pts"))))
        << info.toStdString();
    // The "-" sends the extracted text to standard output, where Poppler() reads it. Captions
    // drawn as outlines or as part of a picture would not be found here.
    const QString text = Poppler(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    for (const QString& word : {QStringLiteral("Клён"), QStringLiteral("15.3.1980г__10ч"),
                                QStringLiteral("январь"), QStringLiteral("-физич.")})
        EXPECT_TRUE(text.contains(word)) << word.toStdString() << " in " << text.toStdString();
    const QStringList images = Poppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path})
                                   .split(u'\n', Qt::SkipEmptyParts);
    // The header is a line of titles and a line of dashes; each embedded picture would add a row
    // and make the count larger than 2.
    EXPECT_EQ(images.size(), 2) << images.join(u'\n').toStdString(); // the header only
}

class PageCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        window_ = std::make_unique<TfmBior>(state_, toolkit_);
        window_->show();
        // The size is set and its events are handled before the chart is shown, so each test
        // starts from the same window layout.
        SetOuterSize(*window_, QSize(800, 540));
        QApplication::processEvents();
        window_->Chart().Show(KlyonBiorhythm());
    }

    void Click(const char* name) {
        QAction* item = window_->findChild<QAction*>(QString::fromLatin1(name));
        // A failed ASSERT leaves only Click, not the test that called it; it does prevent the null
        // action from being triggered.
        ASSERT_NE(item, nullptr) << name;
        item->trigger();
    }

    QTemporaryDir folder_;
    TFakeToolkit toolkit_;
    TChartState state_;
    // Declared last so that it is destroyed first, while the state and toolkit it was given still
    // exist.
    std::unique_ptr<TfmBior> window_;
};

TEST_F(PageCommandsTest, OutputMenuEndsWithThePageItems) {
    QMenu* output = window_->findChild<QMenu*>(QStringLiteral("outputMenu"));
    ASSERT_NE(output, nullptr);
    QStringList captions;
    for (const QAction* item : output->actions())
        captions << item->text().remove(QLatin1Char('&'));
    ASSERT_GE(captions.size(), 4);
    // Mnemonic marks are stripped above, so a changed shortcut letter does not matter. Only the
    // first four captions are compared, and more items may follow them.
    EXPECT_EQ(captions.mid(0, 4),
              (QStringList{QStringLiteral("в формат BMP"), QStringLiteral("в формат JPEG"),
                           QStringLiteral("в формат PDF"), QStringLiteral("Печать...")}));
}

TEST_F(PageCommandsTest, PdfFileHoldsTheChartOnOneA4LandscapePage) {
    const QString path = folder_.filePath(QStringLiteral("chart"));
    // The answer must be queued before the click, because the command asks for the file name while
    // the action is being triggered.
    toolkit_.FileAnswers.push_back(path);
    Click("exportPdf");
    ASSERT_EQ(toolkit_.FileDialogsShown.size(), 1u);
    EXPECT_EQ(toolkit_.FileDialogsShown.front().Kind, TFileDialog::TKind::Save);
    EXPECT_EQ(toolkit_.Messages,
              std::vector<QString>{QStringLiteral("картинка сохранена в pdf-формате!")});
    // A name typed without an extension gets ".pdf".
    ASSERT_TRUE(QFile::exists(path + QStringLiteral(".pdf")));
    ExpectChartPage(path + QStringLiteral(".pdf"));
}

TEST_F(PageCommandsTest, PrintedPageHoldsTheChart) {
    toolkit_.PrintAnswers.push_back(true);
    Click("printPicture");
    EXPECT_EQ(toolkit_.PrintDialogsShown, 1);
    ASSERT_EQ(toolkit_.PrintedPages.size(), 1u);
    const QString path = folder_.filePath(QStringLiteral("printed.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(toolkit_.PrintedPages.front());
    // Closing writes out the buffered bytes; pdfinfo and the other tools are separate processes
    // and read only what is on disk.
    file.close();
    ExpectChartPage(path);
}

TEST_F(PageCommandsTest, CancelledDialogsWriteAndPrintNothing) {
    // An empty answer stands for a cancelled file dialog, as false does for the print dialog
    // below.
    toolkit_.FileAnswers.push_back(std::nullopt);
    Click("exportPdf");
    toolkit_.PrintAnswers.push_back(false);
    Click("printPicture");
    EXPECT_EQ(toolkit_.FileDialogsShown.size(), 1u);
    EXPECT_EQ(toolkit_.PrintDialogsShown, 1);
    EXPECT_TRUE(toolkit_.PrintedPages.empty());
    EXPECT_TRUE(toolkit_.Messages.empty());
    EXPECT_TRUE(QDir(folder_.path()).isEmpty());
}

// A print dialog confirmed on a printer that writes its page to a PDF file, as a printer that
// fails at its start is hard to come by.
class TPdfPrinterToolkit : public TFakeToolkit {
public:
    QString OutputFile;

    // Returns true even when the printer could not start, since it reports only that the dialog
    // was confirmed. A failure therefore has to be noticed by the paint callback, which is handed
    // the printer.
    bool ExecutePrintDialog(QWidget*,
                            const std::function<void(QPagedPaintDevice&)>& paint) override {
        ++PrintDialogsShown;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // Set before paint is called, because the output file is opened when painting on the
        // printer begins.
        printer.setOutputFileName(OutputFile);
        paint(printer);
        return true;
    }
};

TEST(PrintingOnAPrinter, APrinterThatCannotStartSaysWhy) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString printed = folder.filePath(QStringLiteral("page.pdf"));
    // Each row pairs an output path with the exact messages expected: a folder that does not
    // exist, a folder that exists but refuses new files, and a writable folder, which must give no
    // message.
    const struct {
        QString OutputFile;
        std::vector<QString> Messages;
    } rows[] = {
        {folder.filePath(QStringLiteral("missing/page.pdf")),
         {QStringLiteral("картинка не напечатана:\rнет папки ") +
          folder.filePath(QStringLiteral("missing"))}},
        // Nobody, not even the superuser, may create files in /sys.
        {QStringLiteral("/sys/kvarelon-page.pdf"),
         {QStringLiteral("картинка не напечатана:\rнет прав на запись в папку /sys")}},
        {printed, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.OutputFile.toStdString());
        // A new toolkit and window for each row, so the dialog count and the messages of one row
        // do not carry over to the next.
        TPdfPrinterToolkit toolkit;
        toolkit.OutputFile = row.OutputFile;
        TChartState state;
        TfmBior window(state, toolkit);
        window.show();
        SetOuterSize(window, QSize(800, 540));
        QApplication::processEvents();
        // Only a chart is worth a page.
        TChartContent shown;
        shown.ChartMode = TChartMode::cmBiorhythm;
        shown.Year = 2009;
        shown.BioBirth = {1980, 3, 15, 0};
        window.Chart().Show(shown);
        window.findChild<QAction*>(QStringLiteral("printPicture"))->trigger();
        EXPECT_EQ(toolkit.PrintDialogsShown, 1);
        EXPECT_EQ(toolkit.Messages, row.Messages);
    }
    // The printer that could start printed the page.
    EXPECT_TRUE(Poppler(QStringLiteral("pdfinfo"), {printed}).contains(QStringLiteral("Pages:")));
}

} // namespace
} // namespace kvarelon
