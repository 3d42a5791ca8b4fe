#include "toolkit/printer_failure.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kvarelon {
namespace {

TEST(PrinterFailure, APrinterWithoutAFileIsNotReady) {
    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    QPdfWriter device(&buffer);
    EXPECT_TRUE(PrinterFailure(device, true).Ok());
    const TFailure refused = PrinterFailure(device, false);
    EXPECT_EQ(refused.Kind, TFailureKind::PrinterNotReady);
    EXPECT_EQ(refused.Reason(), QStringLiteral("принтер не готов к печати"));
}

// A printer that writes a PDF file names what stops the file, and the look at the file leaves
// nothing behind.
TEST(PrinterFailure, APdfPrinterNamesWhatStopsItsFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("page.pdf")));
    const struct {
        QString OutputFile;
        QString Reason;
    } rows[] = {
        {folder.filePath(QStringLiteral("missing/page.pdf")),
         QStringLiteral("нет папки ") + folder.filePath(QStringLiteral("missing"))},
        {folder.filePath(QStringLiteral("page.pdf")),
         QStringLiteral("по этому пути находится папка, а не файл")},
        // Nobody, not even the superuser, may create files in /sys.
        {QStringLiteral("/sys/kvarelon-page.pdf"),
         QStringLiteral("нет прав на запись в папку /sys")},
        // Nothing stops the file: the printer failed for a reason of its own.
        {folder.filePath(QStringLiteral("fine.pdf")), QStringLiteral("ошибка ввода-вывода")},
    };
    for (const auto& row : rows) {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(row.OutputFile);
        EXPECT_EQ(PrinterFailure(printer, false).Reason(), row.Reason)
            << row.OutputFile.toStdString();
    }
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("fine.pdf"))));
}

} // namespace
} // namespace kvarelon
