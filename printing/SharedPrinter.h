// The program's one printer and the font the report is drawn in; both live until the end.
#pragma once

class QFont;
class QPrinter;
class QWidget;

namespace sparvik {

QPrinter& Printer();  // made on first use, so start-up never touches the printing system
const QFont& PrinterFont();
void SetPrinterFont(const QFont& font);
// Forgets the chosen font, as a restart of the program does: the default is back, and the font
// dialog starts from its first font again.
void ResetPrinterFont();

void PrintFont1(QWidget* parent);     // the font dialog; assigns the printer font on OK only
void PrinterSetup1(QWidget* parent);  // chooses the printer and its settings for later jobs

}  // namespace sparvik
