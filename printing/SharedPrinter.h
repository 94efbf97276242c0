// The font the report is drawn in, kept until the end, and the commands that reach the printer.
#pragma once

#include <QColor>

class QDateTime;
class QFont;
class QString;
class QWidget;

namespace sparvik {

const QFont& printerFont();  // until one is chosen, reportFontFrom the system's fixed-pitch font
// The report's default font made from a fixed-pitch one: its family at a size of its own, not the
// desktop's (an 18-point desktop font wrapped the widest lines mid-value), 10 points or less so
// that the widest report line fits the printable width of A4 and Letter portrait.
QFont reportFontFrom(QFont fixedPitch);
const QColor& printerColour();
void setPrinterFont(const QFont& font, const QColor& colour = Qt::black);
// Forgets the chosen font and colour, as a restart of the program does: the default font in black
// is back, and the font dialog opens on it again.
void resetPrinterFont();

// The title every report's print job carries: print systems name and keep jobs apart by it (a
// PDF printer makes its file name from it), so it tells the moment of printing too.
QString reportTitle(const QDateTime& when);

void choosePrinterFont(QWidget* parent);  // the font dialog; assigns the printer font on OK only
void setUpPrinter(QWidget* parent);       // chooses the printer and its settings for later jobs

}  // namespace sparvik
