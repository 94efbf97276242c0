// The printing module's one exported function; everything else in it is hidden.
#include <QString>

#include "printing/PrintBackend.h"
#include "printing/SystemPrinter.h"

namespace sparvik {

namespace {
// Null until the entry function accepts a caller. Only the pointer is kept, so the caller's table
// must outlive every later report through it.
const PrintHost* host = nullptr;
}  // namespace

void reportPrintError(QWidget* parent, const QString& text) {
  if (host != nullptr && host->errorReport != nullptr) host->errorReport(parent, text);
}

void noteUnfinishedFile(const char* path) noexcept {
  if (host != nullptr && host->unfinishedFile != nullptr) host->unfinishedFile(path);
}

}  // namespace sparvik

extern "C" __attribute__((visibility("default"))) sparvik::PrintBackend* sparvik_print_backend(
    int version, const sparvik::PrintHost* given) {
  // Checked before the table is stored or read, since another version's PrintHost could be laid
  // out differently; a refused call leaves host unchanged.
  if (version != sparvik::kPrintBackendVersion || given == nullptr) return nullptr;
  sparvik::host = given;
  return &sparvik::systemPrinter();
}
