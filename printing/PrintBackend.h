// What the program asks of the printer. The printer itself (Qt's print support and the print
// system behind it) lives in a module of its own, opened when the program first prints: a start
// that never prints never loads it. Nothing here needs Qt's print support headers; the printer
// is only handed on, from the backend to the modal seam and back.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <string>
#include <vector>

class QPrinter;
class QWidget;

namespace sparvik {

class PrintBackend {
 public:
  // The program's one printer, made on first use and kept until the end.
  virtual QPrinter& printer() = 0;
  // The system print dialog and the printer setup on that printer; true when confirmed.
  virtual bool printDialog(QWidget* parent, QPrinter& printer) = 0;
  virtual bool printerSetupDialog(QWidget* parent, QPrinter& printer) = 0;
  // The title of the next job, which the print dialog names a suggested PDF file after.
  virtual void setJobTitle(const QString& title) = 0;
  // Prints the lines as one document on the printer in the font and colour given, as many
  // copies as the print dialog asked for. Throws std::runtime_error when the printer cannot
  // start the document or fails on the way; the document is then abandoned.
  virtual void printLines(const std::vector<std::string>& lines, const QFont& font,
                          const QColor& colour) = 0;

 protected:
  ~PrintBackend() = default;
};

// What the printing module needs of the program: it links nothing of it.
struct PrintHost {
  // The application error report (caption "Sparvik", stop icon, OK).
  void (*errorReport)(QWidget* parent, const QString& text);
  // Names the partial file of the report being written (null: none), which the program removes
  // should it be ended at once.
  void (*unfinishedFile)(const char* path) noexcept;
};

// The backend, the module opened on the first call. Throws std::runtime_error when the module
// is missing or is not this program's, so the guard round a print command reports it.
PrintBackend& printBackend();

// The module's one exported function: the backend when the module was built for this
// interface version, otherwise null.
inline constexpr int kPrintBackendVersion = 2;
inline constexpr char kPrintBackendEntry[] = "sparvik_print_backend";
using PrintBackendEntry = PrintBackend* (*)(int version, const PrintHost* host);

}  // namespace sparvik
