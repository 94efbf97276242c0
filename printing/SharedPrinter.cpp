// The program's printer font, and the commands that reach the printer through its backend. The
// font is made on first use and kept until the end; it is not stored in the settings.
#include "printing/SharedPrinter.h"

#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <algorithm>
#include <cmath>
#include <optional>

#include "printing/PrintBackend.h"
#include "ui/FixedFont.h"
#include "ui/Modal.h"

namespace sparvik {

namespace {

// The font the report is drawn in; unset until the user confirms one.
std::optional<QFont>& chosenFont() {
  static std::optional<QFont> font;
  return font;
}

QColor& chosenColour() {
  static QColor colour = Qt::black;
  return colour;
}

// The widest line of the report, in characters: the return loss table, its names and three
// results in their ten-character fields with their units.
constexpr int kWidestReportLine = 74;
// The narrower printable width of A4 and Letter portrait, with half-inch margins, in points.
constexpr qreal kPrintableWidth = 210.0 / 25.4 * 72.0 - 72.0;
constexpr qreal kDefaultPointSize = 10;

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

QFont reportFontFrom(QFont font) {
  // Measured at a large pixel size, the advance per em holds on any device.
  QFont probe = font;
  probe.setPixelSize(1000);
  const qreal perEm = QFontMetricsF(probe).horizontalAdvance(QLatin1Char('0')) / 1000.0;
  qreal size = kDefaultPointSize;
  if (perEm > 0)
    size = std::min(size, std::floor(kPrintableWidth / (kWidestReportLine * perEm) * 10) / 10);
  font.setPointSizeF(size);
  return font;
}

const QFont& printerFont() {
  std::optional<QFont>& font = chosenFont();
  // The results are right-aligned in ten-character fields, so the columns only line up in a
  // fixed-pitch font: that is the default.
  if (!font) font = reportFontFrom(systemFixedPitchFont());
  return *font;
}

const QColor& printerColour() { return chosenColour(); }

void setPrinterFont(const QFont& font, const QColor& colour) {
  chosenFont() = inPoints(font);
  chosenColour() = colour;
}

void resetPrinterFont() {
  chosenFont().reset();
  chosenColour() = Qt::black;
}

QString reportTitle(const QDateTime& when) {
  // The print dialog offers a PDF file named after the title, so the title keeps to what every
  // file system takes: no colon (a FAT stick and an SMB share refuse one) and no dot, which Qt
  // would read as the start of an extension and cut the seconds off.
  return QStringLiteral("Sparvik report ") + when.toString(QStringLiteral("yyyy-MM-dd hh-mm-ss"));
}

void choosePrinterFont(QWidget* parent) {
  // The dialog opens on the font the report prints in, so confirming it untouched changes
  // nothing; after a choice that is the chosen font. A cancel leaves everything as it was.
  const std::optional<FontChoice> choice =
      modalSeam().fontDialog(parent, FontChoice{printerFont(), printerColour()});
  if (!choice) return;
  setPrinterFont(choice->font, choice->colour);
}

void setUpPrinter(QWidget* parent) {
  // The setup works on the shared printer itself, so later jobs start from what was chosen; the
  // font is ours, not the printer's, and so survives a change of printer.
  PrintBackend& backend = printBackend();
  // Titled as a report would be, so a PDF file chosen here is offered by a report's name, not
  // Qt's "print.pdf".
  backend.setJobTitle(reportTitle(QDateTime::currentDateTime()));
  modalSeam().printerSetupDialog(parent, backend.printer());
}

// The modal seam's real print dialogs are the printer's, in the printing module.
bool ModalSeam::printDialog(QWidget* parent, QPrinter& printer) {
  return printBackend().printDialog(parent, printer);
}

bool ModalSeam::printerSetupDialog(QWidget* parent, QPrinter& printer) {
  return printBackend().printerSetupDialog(parent, printer);
}

}  // namespace sparvik
