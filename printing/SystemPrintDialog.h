// The system print dialog as the program shows it, for printing and for the printer setup.
// Part of the printing module (see PrintBackend.h).
#pragma once

#include <QPoint>
#include <QPrintDialog>
#include <QPrinter>
#include <QString>

namespace sparvik {

// Where a printer prints to: a PDF file, or a queue by name.
struct PrinterOutput {
  explicit PrinterOutput(const QPrinter& printer);
  void restore(QPrinter& printer) const;
  QPrinter::OutputFormat format;
  QString fileName;
  QString printerName;
};

// The system print dialog as the program shows it. It offers what the report honours: no page
// range and no reverse order (the report is always printed whole, in order); it refuses an
// output file that is no regular file before Qt probes it (Qt's probe opens it, and a FIFO blocks
// that until something reads it); and it says so when no printer is installed, printing to a PDF
// file staying possible. As the printer setup its confirm button reads "OK" and it asks nothing
// about overwriting the file: it prints nothing, and the print dialog asks when it does. The
// chooser behind the button beside the file name fits the screen.
// Qt's dialog makes the first printer the printer's own as it is built, dropping a chosen PDF
// file or queue; this one notes the output first (its base) and puts it back, and again on a
// cancel.
class SystemPrintDialog : private PrinterOutput, public QPrintDialog {
 public:
  enum class Use { Print, Setup };
  SystemPrintDialog(QPrinter& printer, QWidget* parent, Use use);
  void setVisible(bool visible) override;
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  // The dialogs Qt opens over this one (the printer properties) fit the screen too.
  void childEvent(QChildEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void checkAndAccept();
  // Where Qt offers a folder for the PDF file, the file in it named after the job.
  void offerFileByTitle(const QPrinter& printer);
  bool fileIsFitForSetup(const QString& path);
  // The output file chosen with the button beside its name, as Qt's own button chooses it.
  void chooseOutputFile();
  // A dialog Qt made over this one, fitted to the screen as it shows.
  void watchOwnDialog(QDialog& dialog);

  Use use_;
  // Where the dialog stood before showing its options moved it, and where that put it.
  bool movedAside_ = false;
  QPoint movedFrom_;
  QPoint movedTo_;
};

}  // namespace sparvik
