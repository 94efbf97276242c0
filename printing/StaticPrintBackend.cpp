// printBackend() where the printer is linked in (the tests and the benchmarks): no module to
// open, the same backend.
#include <QString>

#include "app/UnfinishedFile.h"
#include "printing/PrintBackend.h"
#include "printing/SystemPrinter.h"
#include "ui/Modal.h"

namespace sparvik {

PrintBackend& printBackend() { return systemPrinter(); }

void reportPrintError(QWidget* parent, const QString& text) {
  modalSeam().errorReport(parent, text);
}

void noteUnfinishedFile(const char* path) noexcept { setUnfinishedFile(path); }

}  // namespace sparvik
