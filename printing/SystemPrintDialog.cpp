// The system print dialog: what the report honours, a chosen output kept, a non-file refused.
#include "printing/SystemPrintDialog.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QChildEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include "printing/SystemPrinter.h"
#include "ui/ScreenFit.h"

namespace sparvik {

namespace {
// Marks a dialog Qt made over the print dialog once it is watched for its showing.
constexpr const char* kFittedOwnDialog = "sparvikFittedOverPrintDialog";

// Qt's file chooser keeps a size of its own wherever it opens: 624 × 412 passed the edges of
// an 800 × 600 screen at a scale of 1.5, its Save and Cancel buttons out of reach. This one is
// no larger than the screen leaves it, and stands on it.
class FittedFileDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

 protected:
  void showEvent(QShowEvent* event) override {
    QFileDialog::showEvent(event);
    if (event->spontaneous()) return;
    if (const QScreen* where = screenOf(*this)) {
      const QSize room = roomWithin(where->availableGeometry(), windowFrame(*this));
      // A screen smaller still than its least size (320 × 240 at a scale of 2) squeezes it a
      // little rather than leave it past the edge.
      setMinimumSize(minimumSize().boundedTo(room));
      resize(size().boundedTo(room));
    }
    keepOnScreen(*this);
  }
};

// Puts everything of a dialog above its row of buttons into a part that scrolls where the
// screen is too small for the dialog; none where the dialog has no such layout.
ScrollingPart* scrollAboveButtons(QDialog& dialog) {
  auto* box = qobject_cast<QBoxLayout*>(dialog.layout());
  if (box == nullptr) return nullptr;
  // Made inside the dialog, so the controls keep the focus Qt gave them as they move.
  auto* contents = new QWidget(&dialog);
  auto* column = new QVBoxLayout(contents);
  column->setContentsMargins(0, 0, 0, 0);
  for (int at = 0; at < box->count();) {
    QWidget* part = box->itemAt(at)->widget();
    if (part == nullptr || qobject_cast<QDialogButtonBox*>(part) != nullptr) {
      ++at;
      continue;
    }
    delete box->takeAt(at);
    column->addWidget(part);
  }
  auto* part = new ScrollingPart(contents, &dialog);
  box->insertWidget(0, part);
  return part;
}
}  // namespace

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
    : PrinterOutput(printer), QPrintDialog(&printer, parent), use_(use) {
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
  // Qt's printer properties, made with the dialog for the printer it starts on and again for
  // each printer chosen, is taller than a small screen (557 px at 800 × 600 at a scale of 1.5,
  // and at 1280 × 800 too, its OK and Cancel past the bottom edge): it fits the screen as well.
  for (QDialog* own : findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) watchOwnDialog(*own);
  // Qt's button beside the file name reads "..."; a screen reader would say just that.
  if (auto* browse = findChild<QAbstractButton*>(QStringLiteral("fileBrowser"))) {
    browse->setAccessibleName(QStringLiteral("Choose the output file"));
    disconnect(browse, &QAbstractButton::clicked, nullptr, nullptr);
    connect(browse, &QAbstractButton::clicked, this, [this] { chooseOutputFile(); });
  }
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    auto* none = new QLabel(
        QStringLiteral("No printer is installed. Reports can still be printed to a PDF file."),
        this);
    none->setObjectName(QStringLiteral("NoPrinterNote"));
    none->setWordWrap(true);
    if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertWidget(0, none);
  }
  // Everything above the buttons scrolls on a screen too small for the dialog (a large scale
  // factor, or its options shown), so that the buttons stay on the screen.
  if (ScrollingPart* part = scrollAboveButtons(*this)) {
    // Qt's Options button shows or hides the options and resizes the dialog before the part has
    // heard of it: the dialog is fitted again after it, still inside the screen. Moved to keep
    // its options on the screen, it goes back where it stood once they are hidden again, unless
    // the user has moved it meanwhile.
    if (auto* buttons = findChild<QDialogButtonBox*>())
      for (QAbstractButton* button : buttons->buttons())
        if (buttons->buttonRole(button) == QDialogButtonBox::ResetRole)
          connect(button, &QAbstractButton::released, this, [this, part] {
            const QPoint before = pos();
            fitToScreen(*this, *part);
            const bool back = movedAside_ && before == movedTo_;
            if (back) move(movedFrom_);
            keepOnScreen(*this);
            movedAside_ = !back && pos() != before;
            movedFrom_ = before;
            movedTo_ = pos();
          });
  }
}

void SystemPrintDialog::childEvent(QChildEvent* event) {
  QPrintDialog::childEvent(event);
  // One made later (another printer chosen) is looked at once it is whole, as it is polished.
  if (event->type() == QEvent::ChildPolished)
    if (auto* dialog = qobject_cast<QDialog*>(event->child())) watchOwnDialog(*dialog);
}

void SystemPrintDialog::watchOwnDialog(QDialog& dialog) {
  if (qobject_cast<QFileDialog*>(&dialog) != nullptr || dialog.property(kFittedOwnDialog).toBool())
    return;
  dialog.setProperty(kFittedOwnDialog, true);
  // Before it shows, so the part shows with it.
  scrollAboveButtons(dialog);
  dialog.installEventFilter(this);
}

bool SystemPrintDialog::eventFilter(QObject* watched, QEvent* event) {
  auto* dialog = qobject_cast<QDialog*>(watched);
  if (dialog != nullptr && event->type() == QEvent::Show &&
      !static_cast<QShowEvent*>(event)->spontaneous()) {
    // Fitted before Qt centres it over this dialog; kept on the screen once it has.
    if (auto* part = dialog->findChild<ScrollingPart*>()) fitToScreen(*dialog, *part);
    QMetaObject::invokeMethod(
        dialog, [dialog] { keepOnScreen(*dialog); }, Qt::QueuedConnection);
  }
  return QPrintDialog::eventFilter(watched, event);
}

void SystemPrintDialog::showEvent(QShowEvent* event) {
  if (!event->spontaneous())
    if (auto* part = findChild<ScrollingPart*>()) fitToScreen(*this, *part);
  QPrintDialog::showEvent(event);  // placed over the window that opened it
  // Qt keeps the frame's left edge on the screen but lets its right border pass the edge.
  if (!event->spontaneous()) keepOnScreen(*this);
}

void SystemPrintDialog::setVisible(bool visible) {
  QPrintDialog::setVisible(visible);
  // Qt shows the page range on every show (CUPS could pick the pages, a PDF file cannot); the
  // report is always printed whole, so the range is not offered. Nor is the reverse page order,
  // which neither the PDF file nor Qt's CUPS engine carries out.
  if (!visible) return;
  for (const char* unused : {"gbPrintRange", "reverse"})
    if (auto* widget = findChild<QWidget*>(QLatin1String(unused))) widget->hide();
  // Qt fills the file field in again on every show.
  offerFileByTitle(*printer());
}

void SystemPrintDialog::offerFileByTitle(const QPrinter& printer) {
  // Qt names the offered file after the job on X11 only; elsewhere (a Wayland session) it offers
  // the folder alone, which Print then refuses as a directory. There the same name is offered.
  auto* file = findChild<QLineEdit*>(QStringLiteral("filename"));
  if (file == nullptr || !file->text().endsWith(QLatin1Char('/'))) return;
  // The report's title has no dot, so Qt's cutting of an extension never applies.
  const QString name = printer.docName();
  file->setText(file->text() + (name.isEmpty() ? QStringLiteral("print") : name) +
                QStringLiteral(".pdf"));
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
      reportPrintError(
          this, QStringLiteral("%1 is not a regular file.\nPlease choose a different file name.")
                    .arg(file->text()));
      return;
    }
    // The setup writes nothing: an existing file (the last report, usually) is no question yet.
    if (use_ == Use::Setup) {
      if (fileIsFitForSetup(path)) accept();
      return;
    }
  }
  // Qt's own checks (a folder, a file it cannot write, one that is there already) and accept.
  if (!QMetaObject::invokeMethod(this, "_q_checkFields")) accept();
}

void SystemPrintDialog::chooseOutputFile() {
  auto* file = findChild<QLineEdit*>(QStringLiteral("filename"));
  if (file == nullptr) return;
  // Qt's caption, options and choice of the PDF entry (the last printer of the list).
  FittedFileDialog chooser(this, QPrintDialog::tr("Print To File ..."), file->text());
  chooser.setFileMode(QFileDialog::AnyFile);
  chooser.setAcceptMode(QFileDialog::AcceptSave);
  chooser.setOption(QFileDialog::DontConfirmOverwrite);
  if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return;
  const QString chosen = chooser.selectedFiles().constFirst();
  if (chosen.isEmpty()) return;
  file->setText(chosen);
  if (auto* list = findChild<QComboBox*>(QStringLiteral("printers")))
    list->setCurrentIndex(list->count() - 1);
}

bool SystemPrintDialog::fileIsFitForSetup(const QString& path) {
  // Qt's checks and texts, less the question whether to overwrite.
  const QString shown = findChild<QLineEdit*>(QStringLiteral("filename"))->text();
  const QFileInfo info(path);
  if (info.isDir()) {
    reportPrintError(
        this,
        QStringLiteral("%1 is a directory.\nPlease choose a different file name.").arg(shown));
    return false;
  }
  const bool writable = info.exists() ? info.isWritable() : QFileInfo(info.path()).isWritable();
  if (!writable) {
    reportPrintError(
        this, QStringLiteral("File %1 is not writable.\nPlease choose a different file name.")
                  .arg(shown));
    return false;
  }
  return true;
}

}  // namespace sparvik
