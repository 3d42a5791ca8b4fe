#include "toolkit/printer_failure.h"

#include "platform/file_errors.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>

#include <cerrno>

namespace kvarelon {

namespace {

// What stops a file from being written. The printer does not tell the system's error, so the
// file is opened once more to learn it; a file that this creates is removed again.
TFailure FileFailure(const QString& path) {
    const bool existed = QFileInfo::exists(path);
    QFile probe(path);
    errno = 0;
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Append))
        return DiagnoseFileFailure(path, TFileAccess::Write, errno);
    probe.close();
    if (!existed)
        probe.remove();
    return DiagnoseFileFailure(path, TFileAccess::Write, 0);
}

} // namespace

TFailure PrinterFailure(QPagedPaintDevice& device, bool painted) {
    auto* const printer = dynamic_cast<QPrinter*>(&device);
    if (painted && (printer == nullptr || printer->printerState() != QPrinter::Error))
        return {};
    if (printer != nullptr && printer->outputFormat() == QPrinter::PdfFormat &&
        !printer->outputFileName().isEmpty())
        return FileFailure(printer->outputFileName());
    return Failed(TFailureKind::PrinterNotReady);
}

} // namespace kvarelon
