// The printer behind PrintBackend: Qt's QPrinter, its print dialogs and the text file drawn on
// it. These files make up the printing module (sparvik-print), which the program opens when it
// first prints; the tests link them directly.
#pragma once

#include <QString>

#include "printing/PrintBackend.h"

class QPrinter;
class QWidget;

namespace sparvik {

// The printer's own side of the backend, one for the process.
PrintBackend& systemPrinter();

// The printer itself, made on first use, so start-up never touches the printing system. The
// program reaches it through printBackend().
QPrinter& sharedPrinter();

// The application error report, as the program shows it. Defined by what links these files:
// the module's entry point hands it on to the program, a static build calls the modal seam.
void reportPrintError(QWidget* parent, const QString& text);

// Names the partial file of the report being written, null once it is renamed or removed, so
// that the program, ended at once by a second signal, removes it. Defined as reportPrintError is.
void noteUnfinishedFile(const char* path) noexcept;

}  // namespace sparvik
