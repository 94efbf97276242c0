// Every modal thing the program shows goes through this one seam, so a test can answer it
// without a dialog ever waiting on screen.
#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QString>
#include <optional>

class QComboBox;
class QFontDialog;
class QPrinter;
class QWidget;

namespace sparvik {

// What the font dialog chooses: the font and the colour the text is drawn in.
struct FontChoice {
  QFont font;
  QColor colour = Qt::black;
  bool operator==(const FontChoice&) const = default;
};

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
  // This one and the printer setup are the printer's own dialogs: they are defined with the
  // printer (printing/SharedPrinter.cpp), which opens the printing module for them.
  virtual bool printDialog(QWidget* parent, QPrinter& printer);
  // The printer setup dialog on the shared printer; true when the user confirmed it.
  virtual bool printerSetupDialog(QWidget* parent, QPrinter& printer);
  // The font dialog, starting from initial; the chosen font and colour when the user confirmed.
  virtual std::optional<FontChoice> fontDialog(QWidget* parent, const FontChoice& initial);
};

// The font dialog with the colour the report is printed in, which Qt's font dialog lacks: one of
// the sixteen basic colours. While the user changes nothing, the choice is the initial one as it
// came, so confirming an untouched dialog changes nothing.
class FontColourDialog : public QDialog {
 public:
  FontColourDialog(QWidget* parent, const FontChoice& initial);
  FontChoice choice() const;

  QFontDialog* fonts = nullptr;
  QComboBox* colours = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  FontChoice initial_;
  QFont shownFont_;
};

ModalSeam& modalSeam();
// Tests install a double (not owned); nullptr brings back the real dialogs.
void setModalSeam(ModalSeam* seam);

}  // namespace sparvik
