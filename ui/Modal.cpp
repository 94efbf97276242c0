// The real modal things behind the seam; tests swap in a double with setModalSeam.
#include "ui/Modal.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <iterator>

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
  SystemPrintDialog dialog(printer, parent, SystemPrintDialog::Use::Print);
  return dialog.exec() == QDialog::Accepted;
}

bool ModalSeam::printerSetupDialog(QWidget* parent, QPrinter& printer) {
  SystemPrintDialog dialog(printer, parent, SystemPrintDialog::Use::Setup);
  return dialog.exec() == QDialog::Accepted;
}

std::optional<FontChoice> ModalSeam::fontDialog(QWidget* parent, const FontChoice& initial) {
  FontColourDialog dialog(parent, initial);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.choice();
}

PrinterOutput::PrinterOutput(const QPrinter& printer)
    : format(printer.outputFormat()),
      fileName(printer.outputFileName()),
      printerName(printer.printerName()) {}

void PrinterOutput::restore(QPrinter& printer) const {
  if (format == QPrinter::PdfFormat) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
  } else if (!printerName.isEmpty()) {
    printer.setPrinterName(printerName);
  }
}

SystemPrintDialog::SystemPrintDialog(QPrinter& printer, QWidget* parent, Use use)
    : PrinterOutput(printer), QPrintDialog(&printer, parent) {
  restore(printer);
  // The dialog's own fields were set from the printer as Qt left it: they show the chosen output
  // again (the PDF entry itself is picked on show, from the printer's format).
  if (format == QPrinter::PdfFormat && !fileName.isEmpty()) {
    if (auto* file = findChild<QLineEdit*>(QStringLiteral("filename"))) file->setText(fileName);
  } else if (auto* list = findChild<QComboBox*>(QStringLiteral("printers"));
             list != nullptr && !printerName.isEmpty() && list->findText(printerName) >= 0) {
    list->setCurrentIndex(list->findText(printerName));
  }
  setObjectName(use == Use::Setup ? QStringLiteral("printerSetupDialog")
                                  : QStringLiteral("printDialog"));
  // Printing to a PDF file stays on offer in the setup too: without it, a confirmed setup would
  // drop the output file the print dialog remembers.
  // No page range and no collation: the report is always printed whole, and copies that the
  // program draws itself (a PDF file) come collated.
  setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
  if (use == Use::Setup) setWindowTitle(QStringLiteral("Printer Setup"));
  if (auto* buttons = findChild<QDialogButtonBox*>()) {
    if (use == Use::Setup)
      if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
        ok->setText(QStringLiteral("OK"));
    // Our check runs before Qt's own, which would open the file to see whether it is writable.
    disconnect(buttons, &QDialogButtonBox::accepted, this, nullptr);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { checkAndAccept(); });
  }
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    auto* none = new QLabel(
        QStringLiteral("No printer is installed. Reports can still be printed to a PDF file."),
        this);
    none->setObjectName(QStringLiteral("NoPrinterNote"));
    none->setWordWrap(true);
    if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertWidget(0, none);
  }
}

void SystemPrintDialog::setVisible(bool visible) {
  QPrintDialog::setVisible(visible);
  // Qt shows the page range on every show (CUPS could pick the pages, a PDF file cannot); the
  // report is always printed whole, so the range is not offered. Nor is the reverse page order,
  // which neither the PDF file nor Qt's CUPS engine carries out.
  if (visible)
    for (const char* unused : {"gbPrintRange", "reverse"})
      if (auto* widget = findChild<QWidget*>(QLatin1String(unused))) widget->hide();
}

void SystemPrintDialog::done(int result) {
  // Choosing a printer in the list already sets it on the printer; a cancel takes that back.
  if (result != QDialog::Accepted) restore(*printer());
  QPrintDialog::done(result);
}

void SystemPrintDialog::checkAndAccept() {
  const auto* file = findChild<QLineEdit*>(QStringLiteral("filename"));
  if (file != nullptr && file->isEnabled()) {
    QString path = file->text();
    if (QDir::isRelativePath(path)) path = QDir::homePath() + QDir::separator() + path;
    const QFileInfo info(path);
    if (info.exists() && !info.isFile() && !info.isDir()) {
      modalSeam().errorReport(
          this, QStringLiteral("%1 is not a regular file.\nPlease choose a different file name.")
                    .arg(file->text()));
      return;
    }
  }
  // Qt's own checks (a folder, a file it cannot write, one that is there already) and accept.
  if (!QMetaObject::invokeMethod(this, "_q_checkFields")) accept();
}

namespace {

struct BasicColour {
  const char* name;
  QRgb rgb;
};

// The sixteen basic colours of the classic font dialog.
constexpr BasicColour kBasicColours[] = {
    {"Black", 0x000000},  {"Maroon", 0x800000},  {"Green", 0x008000}, {"Olive", 0x808000},
    {"Navy", 0x000080},   {"Purple", 0x800080},  {"Teal", 0x008080},  {"Gray", 0x808080},
    {"Silver", 0xc0c0c0}, {"Red", 0xff0000},     {"Lime", 0x00ff00},  {"Yellow", 0xffff00},
    {"Blue", 0x0000ff},   {"Fuchsia", 0xff00ff}, {"Aqua", 0x00ffff},  {"White", 0xffffff}};

QIcon swatch(const QColor& colour) {
  QPixmap pixmap(16, 16);
  pixmap.fill(colour);
  QPainter painter(&pixmap);
  painter.setPen(Qt::gray);
  painter.drawRect(0, 0, 15, 15);
  return QIcon(pixmap);
}

}  // namespace

FontColourDialog::FontColourDialog(QWidget* parent, const FontChoice& initial)
    : QDialog(parent), initial_(initial) {
  setObjectName(QStringLiteral("fontDialog"));
  setWindowTitle(QStringLiteral("Font"));
  // Qt's own font dialog, embedded: its lists, sizes and effects (underline, strike-out).
  fonts = new QFontDialog(this);
  fonts->setWindowFlags(Qt::Widget);
  fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
  fonts->setSizeGripEnabled(false);
  if (QLayout* inner = fonts->layout()) inner->setContentsMargins(0, 0, 0, 0);
  fonts->setCurrentFont(initial.font);
  colours = new QComboBox(this);
  colours->setObjectName(QStringLiteral("Colours"));
  colours->setAccessibleName(QStringLiteral("Colour"));
  for (const BasicColour& basic : kBasicColours) {
    const QColor colour = QColor::fromRgb(basic.rgb);
    colours->addItem(swatch(colour), QLatin1String(basic.name), colour);
  }
  const int at = colours->findData(initial.colour);
  if (at < 0) {
    // A colour not among the basic ones stays selectable, so an untouched dialog keeps it.
    colours->addItem(swatch(initial.colour), initial.colour.name(), initial.colour);
    colours->setCurrentIndex(colours->count() - 1);
  } else {
    colours->setCurrentIndex(at);
  }
  // What the embedded dialog makes of the initial font; only a font other than that is a choice.
  shownFont_ = fonts->currentFont();
  // The sample shows the text in the chosen colour too.
  auto showColour = [this] {
    if (auto* sample = fonts->findChild<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit"))) {
      QPalette palette = sample->palette();
      palette.setColor(QPalette::Text, colours->currentData().value<QColor>());
      sample->setPalette(palette);
    }
  };
  connect(colours, &QComboBox::currentIndexChanged, this, showColour);
  showColour();

  auto* colourRow = new QFormLayout;
  colourRow->addRow(QStringLiteral("&Colour:"), colours);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* form = new QVBoxLayout(this);
  form->addWidget(fonts);
  form->addLayout(colourRow);
  form->addWidget(buttons);
}

FontChoice FontColourDialog::choice() const {
  FontChoice chosen = initial_;
  if (const QFont font = fonts->currentFont(); font != shownFont_) chosen.font = font;
  chosen.colour = colours->currentData().value<QColor>();
  return chosen;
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
