// The real modal things behind the seam; tests swap in a double with setModalSeam.
#include "ui/Modal.h"

#include <QDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace sparvik {

int ModalSeam::execDialog(QDialog& dialog) { return dialog.exec(); }

void ModalSeam::errorReport(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Sparvik"), text, QMessageBox::Ok, parent);
  box.setObjectName(QStringLiteral("ErrorReport"));
  box.exec();
}

bool ModalSeam::confirm(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text,
                  QMessageBox::Yes | QMessageBox::No, parent);
  box.setObjectName(QStringLiteral("Confirm"));
  // The captions carry their access letters whatever the platform theme would choose.
  box.button(QMessageBox::Yes)->setText(QStringLiteral("&Yes"));
  box.button(QMessageBox::No)->setText(QStringLiteral("&No"));
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

bool ModalSeam::printDialog(QWidget* parent, QPrinter& printer) {
  QPrintDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

bool ModalSeam::printerSetupDialog(QWidget* parent, QPrinter& printer) {
  // Choosing the printer and its settings is what the print dialog does; the pages and copies
  // chosen here are not used, so they are not offered.
  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle(QStringLiteral("Printer Setup"));
  dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
  return dialog.exec() == QDialog::Accepted;
}

std::optional<QFont> ModalSeam::fontDialog(QWidget* parent, const QFont& initial) {
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, initial, parent);
  if (!ok) return std::nullopt;
  return font;
}

namespace {
ModalSeam* installed = nullptr;
}  // namespace

ModalSeam& modalSeam() {
  static ModalSeam real;
  return installed != nullptr ? *installed : real;
}

void setModalSeam(ModalSeam* seam) { installed = seam; }

}  // namespace sparvik
