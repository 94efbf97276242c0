// The printer the program prints on, its dialogs and its documents.
#include "printing/SystemPrinter.h"

#include <QPrinter>
#include <algorithm>
#include <memory>

#include "printing/PrinterTextFile.h"
#include "printing/SystemPrintDialog.h"

namespace sparvik {

namespace {

class SystemPrinter final : public PrintBackend {
 public:
  QPrinter& printer() override { return sharedPrinter(); }

  bool printDialog(QWidget* parent, QPrinter& printer) override {
    SystemPrintDialog dialog(printer, parent, SystemPrintDialog::Use::Print);
    return dialog.exec() == QDialog::Accepted;
  }

  bool printerSetupDialog(QWidget* parent, QPrinter& printer) override {
    SystemPrintDialog dialog(printer, parent, SystemPrintDialog::Use::Setup);
    return dialog.exec() == QDialog::Accepted;
  }

  void setJobTitle(const QString& title) override { sharedPrinter().setDocName(title); }

  void printLines(const std::vector<std::string>& lines, const QFont& font,
                  const QColor& colour) override {
    QPrinter& printer = sharedPrinter();
    // Should the printer fail half way, the file abandons the document as it goes out of scope
    // (the engine cancels the job where it can, and the printer is freed in any case).
    PrinterTextFile file(printer, font, colour);
    file.open();
    // A print system makes the copies itself; a PDF file gets them drawn, each from a new page.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    for (int copy = 0; copy < copies; ++copy) {
      if (copy > 0) file.write("\f");
      for (const std::string& line : lines) file.writeLine(line);
    }
    file.close();
  }
};

}  // namespace

QPrinter& sharedPrinter() {
  static std::unique_ptr<QPrinter> printer;
  if (!printer) printer = std::make_unique<QPrinter>();
  return *printer;
}

PrintBackend& systemPrinter() {
  static SystemPrinter printer;
  return printer;
}

}  // namespace sparvik
