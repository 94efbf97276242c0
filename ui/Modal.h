// Every modal thing the program shows goes through this one seam, so a test can answer it
// without a dialog ever waiting on screen.
#pragma once

#include <QFont>
#include <QString>
#include <optional>

class QDialog;
class QPrinter;
class QWidget;

namespace sparvik {

class ModalSeam {
 public:
  virtual ~ModalSeam() = default;
  // Shows one of our dialogs modally; returns its result (QDialog::Accepted or Rejected).
  virtual int execDialog(QDialog& dialog);
  // The application error report: caption "Sparvik", the text, stop icon, OK.
  virtual void errorReport(QWidget* parent, const QString& text);
  // The confirmation dialog: caption "Confirm", Yes and No, Yes the default, Escape answers No.
  virtual bool confirm(QWidget* parent, const QString& text);
  // The system print dialog on the shared printer; true when the user confirmed it.
  virtual bool printDialog(QWidget* parent, QPrinter& printer);
  // The printer setup dialog on the shared printer; true when the user confirmed it.
  virtual bool printerSetupDialog(QWidget* parent, QPrinter& printer);
  // The font dialog, starting from initial; the chosen font when the user confirmed it.
  virtual std::optional<QFont> fontDialog(QWidget* parent, const QFont& initial);
};

ModalSeam& modalSeam();
// Tests install a double (not owned); nullptr brings back the real dialogs.
void setModalSeam(ModalSeam* seam);

}  // namespace sparvik
