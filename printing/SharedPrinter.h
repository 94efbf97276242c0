// The program's one printer and the font the report is drawn in; both live until the end.
#pragma once

class QFont;
class QPrinter;
class QWidget;

namespace sparvik {

QPrinter& sharedPrinter();  // made on first use, so start-up never touches the printing system
const QFont& printerFont();
void setPrinterFont(const QFont& font);
// Forgets the chosen font, as a restart of the program does: the default is back, and the font
// dialog starts from its first font again.
void resetPrinterFont();

void choosePrinterFont(QWidget* parent);  // the font dialog; assigns the printer font on OK only
void setUpPrinter(QWidget* parent);       // chooses the printer and its settings for later jobs

}  // namespace sparvik
