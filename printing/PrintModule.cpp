// printBackend() for the program: Qt's print support and what it needs are loaded and relocated
// only when the user first prints, not at every start (see docs/ARCHITECTURE.md, Printing).
#include "printing/PrintModule.h"

#include <dlfcn.h>

#include <QString>
#include <QWidget>
#include <algorithm>
#include <stdexcept>
#include <string>
#include <system_error>

#include "app/UnfinishedFile.h"
#include "ui/Modal.h"

namespace sparvik {

namespace {

void hostErrorReport(QWidget* parent, const QString& text) {
  modalSeam().errorReport(parent, text);
}

constexpr PrintHost kHost{&hostErrorReport, &setUnfinishedFile};

}  // namespace

std::vector<std::filesystem::path> printModulePlaces() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || !exe.is_absolute()) return {};
  const std::filesystem::path dir = exe.parent_path();
  return {dir / SPARVIK_PRINT_MODULE,
          (dir / SPARVIK_BIN_TO_PRINTDIR / SPARVIK_PRINT_MODULE).lexically_normal()};
}

PrintBackend& openPrintModule(const std::filesystem::path& path) {
  const std::string where = path.string();
  // Kept open for the life of the program, even when it turns out not to be ours: its
  // initialisers have run, and unloading a library that links Qt is not safe.
  void* module = dlopen(where.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* why = dlerror();
    throw std::runtime_error("Unable to load the printing module: " +
                             std::string(why != nullptr ? why : where.c_str()));
  }
  const auto entry = reinterpret_cast<PrintBackendEntry>(dlsym(module, kPrintBackendEntry));
  if (entry == nullptr)
    throw std::runtime_error("Unable to load the printing module " + where + ": it has no " +
                             kPrintBackendEntry);
  PrintBackend* backend = entry(kPrintBackendVersion, &kHost);
  if (backend == nullptr)
    throw std::runtime_error("Unable to load the printing module " + where +
                             ": it belongs to another version of Sparvik");
  return *backend;
}

PrintBackend& printBackend() {
  static PrintBackend* backend = nullptr;
  if (backend == nullptr) {
    const std::vector<std::filesystem::path> places = printModulePlaces();
    std::error_code ec;
    const auto found = std::find_if(places.begin(), places.end(), [&ec](const auto& place) {
      return std::filesystem::is_regular_file(place, ec);
    });
    if (found == places.end()) {
      std::string looked;
      for (const std::filesystem::path& place : places)
        looked += (looked.empty() ? "" : " or ") + place.string();
      throw std::runtime_error("Unable to print: the printing module " +
                               std::string(SPARVIK_PRINT_MODULE) + " is not installed" +
                               (looked.empty() ? std::string() : " (no " + looked + ")"));
    }
    backend = &openPrintModule(*found);
  }
  return *backend;
}

}  // namespace sparvik
