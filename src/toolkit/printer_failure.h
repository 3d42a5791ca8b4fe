#pragma once

#include "platform/failure.h"

class QPagedPaintDevice;

namespace kvarelon {

// Why a page did not reach a printer; Ok() when it did. painted tells whether the painter
// opened on the device. A printer that writes a PDF file names what stops that file; any other
// printer that refused the page is not ready.
TFailure PrinterFailure(QPagedPaintDevice& device, bool painted);

} // namespace kvarelon
