// The program's one printer and its font. Both are made on first use and kept until the end;
// neither is stored in the settings.
#include "printing/SharedPrinter.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>
#include <memory>
#include <optional>

#include "ui/Modal.h"

namespace sparvik {

namespace {

std::unique_ptr<QPrinter>& printerSlot() {
  static std::unique_ptr<QPrinter> printer;
  return printer;
}

// The font the report is drawn in; unset until the user confirms one.
std::optional<QFont>& chosenFont() {
  static std::optional<QFont> font;
  return font;
}

// The font dialog's own font: the last font confirmed in it, as it came back.
std::optional<QFont>& dialogFont() {
  static std::optional<QFont> font;
  return font;
}

// Where the font dialog starts before anything was confirmed: the general font at 13 pixels,
// not the printer's default, which the user never chose.
QFont firstDialogFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPixelSize(13);
  return font;
}

// The printer draws at its own resolution; a font measured in screen pixels would shrink there,
// so it is held in points, which keep their size on any device.
QFont inPoints(QFont font) {
  if (font.pointSizeF() <= 0 && font.pixelSize() > 0) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
    font.setPointSizeF(font.pixelSize() * 72.0 / dpi);
  }
  return font;
}

}  // namespace

QPrinter& sharedPrinter() {
  std::unique_ptr<QPrinter>& printer = printerSlot();
  if (!printer) printer = std::make_unique<QPrinter>();
  return *printer;
}

const QFont& printerFont() {
  std::optional<QFont>& font = chosenFont();
  // The results are right-aligned in ten-character fields, so the columns only line up in a
  // fixed-pitch font: that is the default.
  if (!font) font = inPoints(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  return *font;
}

void setPrinterFont(const QFont& font) { chosenFont() = inPoints(font); }

void resetPrinterFont() {
  chosenFont().reset();
  dialogFont().reset();
}

void choosePrinterFont(QWidget* parent) {
  // The dialog starts from the last confirmed font; a cancel leaves everything as it was.
  const std::optional<QFont> font =
      modalSeam().fontDialog(parent, dialogFont().value_or(firstDialogFont()));
  if (!font) return;
  dialogFont() = *font;
  setPrinterFont(*font);
}

void setUpPrinter(QWidget* parent) {
  // The setup works on the shared printer itself, so later jobs start from what was chosen; the
  // font is ours, not the printer's, and so survives a change of printer.
  modalSeam().printerSetupDialog(parent, sharedPrinter());
}

}  // namespace sparvik
