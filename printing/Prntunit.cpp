// The print results dialog. "Print" asks the system print dialog for the printer and then writes
// the ticked pages, as the main window shows them, into one print document.
#include "printing/Prntunit.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <cstdint>
#include <string>
#include <vector>

#include "printing/PrintBackend.h"
#include "printing/PrintSource.h"
#include "printing/Report.h"
#include "printing/SharedPrinter.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"
#include "ui/Help.h"
#include "ui/Modal.h"

namespace sparvik {

namespace {

// The help topic of this dialog.
constexpr std::int32_t kHelpTopic = 42;

template <class Widget>
Widget* named(Widget* widget, const char* name, const QString& accessibleName) {
  widget->setObjectName(QLatin1String(name));
  widget->setAccessibleName(accessibleName);
  return widget;
}

}  // namespace

TPrintSelection::TPrintSelection(QWidget* parent, const PrintSource& source)
    : QDialog(parent), source_(source) {
  setObjectName(QStringLiteral("PrintSelection"));
  setWindowTitle(QStringLiteral("Print Results"));
  setAccessibleName(QStringLiteral("Print Results"));
  giveDialogBorder(*this);
  QFont bold = font();
  bold.setBold(true);
  setFont(bold);

  QDialogButtonBox* buttons = makeButtonRow(this);
  OKBtn = addKindButton(buttons, "OKBtn", QStringLiteral("Print"), QStyle::SP_DialogOkButton);
  CancelBtn =
      addKindButton(buttons, "CancelBtn", QStringLiteral("Cancel"), QStyle::SP_DialogCancelButton);
  HelpBtn = addKindButton(buttons, "HelpBtn", QStringLiteral("&Help"), QStyle::SP_DialogHelpButton);
  OKBtn->setDefault(true);

  GroupBox1 = named(new QGroupBox(QStringLiteral("Choose items to print:"), this), "GroupBox1",
                    QStringLiteral("Choose items to print"));
  RL_CheckBox = named(new QCheckBox(QStringLiteral("Return Loss Calculator"), GroupBox1),
                      "RL_CheckBox", QStringLiteral("Return Loss Calculator"));
  ML_CheckBox = named(new QCheckBox(QStringLiteral("Mismatch Error Limits"), GroupBox1),
                      "ML_CheckBox", QStringLiteral("Mismatch Error Limits"));
  LL_CheckBox = named(new QCheckBox(QStringLiteral("Log <=> Linear"), GroupBox1), "LL_CheckBox",
                      QStringLiteral("Log <=> Linear"));
  CO_CheckBox = named(new QCheckBox(QStringLiteral("Constants"), GroupBox1), "CO_CheckBox",
                      QStringLiteral("Constants"));
  auto* items = new QVBoxLayout(GroupBox1);
  for (QCheckBox* box : {RL_CheckBox, ML_CheckBox, LL_CheckBox, CO_CheckBox}) items->addWidget(box);

  // "seperate" is the program's own spelling of these captions, kept on purpose.
  GroupBox2 = named(new QGroupBox(QStringLiteral("Choose seperate or combined:"), this),
                    "GroupBox2", QStringLiteral("Choose seperate or combined"));
  Seperate_RB = named(new QRadioButton(QStringLiteral("Print each on seperate pages."), GroupBox2),
                      "Seperate_RB", QStringLiteral("Print each on seperate pages"));
  Combined_RB = named(new QRadioButton(QStringLiteral("Print combined on single page."), GroupBox2),
                      "Combined_RB", QStringLiteral("Print combined on single page"));
  auto* pages = new QVBoxLayout(GroupBox2);
  pages->addWidget(Seperate_RB);
  pages->addWidget(Combined_RB);

  // The two groups scroll on a screen too small for the dialog; the buttons stay in sight.
  auto* choices = new QWidget(this);  // inside the dialog: the boxes keep their focus order
  auto* groups = new QVBoxLayout(choices);
  groups->setContentsMargins(0, 0, 0, 0);
  groups->addWidget(GroupBox1);
  groups->addWidget(GroupBox2);
  auto* form = new QVBoxLayout(this);
  form->addWidget(new ScrollingPart(choices, this));
  form->addWidget(buttons);
  // A dialog border: the size follows the contents and the user cannot change it.
  form->setSizeConstraint(QLayout::SetFixedSize);

  setTabOrder(OKBtn, CancelBtn);
  setTabOrder(CancelBtn, HelpBtn);
  setTabOrder(HelpBtn, RL_CheckBox);
  setTabOrder(RL_CheckBox, ML_CheckBox);
  setTabOrder(ML_CheckBox, LL_CheckBox);
  setTabOrder(LL_CheckBox, CO_CheckBox);
  setTabOrder(CO_CheckBox, Seperate_RB);
  setTabOrder(Seperate_RB, Combined_RB);

  connect(OKBtn, &QPushButton::clicked, this, &TPrintSelection::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &TPrintSelection::CancelBtnClick);
  connect(HelpBtn, &QPushButton::clicked, this, &TPrintSelection::HelpBtnClick);

  // The form's own creation: the ticks are right even before the first show.
  InitCheckBoxes();
}

void TPrintSelection::InitCheckBoxes() {
  for (QCheckBox* box : {RL_CheckBox, ML_CheckBox, LL_CheckBox, CO_CheckBox})
    box->setChecked(false);
  switch (source_.PageIndex()) {
    case 1:
      ML_CheckBox->setChecked(true);
      break;
    case 2:
      LL_CheckBox->setChecked(true);
      break;
    case 3:
      CO_CheckBox->setChecked(true);
      break;
    default:  // page 0, and any page number the notebook should never have
      RL_CheckBox->setChecked(true);
      break;
  }
  Seperate_RB->setChecked(true);
  Combined_RB->setChecked(false);
}

void TPrintSelection::showEvent(QShowEvent* event) {
  // Every opening starts from the window as it is now: a choice made last time is forgotten.
  // The window system's own re-show (a restore after minimising) is no opening: the ticks the
  // user has made meanwhile stay.
  if (!event->spontaneous()) {
    InitCheckBoxes();
    if (auto* choices = findChild<ScrollingPart*>()) fitToScreen(*this, *choices);
    adjustSize();
    centreOnScreen(*this);
  }
  QDialog::showEvent(event);
  if (!event->spontaneous()) OKBtn->setFocus(Qt::OtherFocusReason);
}

void TPrintSelection::OKBtnClick() {
  // "Print" closes the dialog with OK whatever happens in between: a failure is reported by the
  // error report, and the dialog still closes.
  setResult(QDialog::Accepted);
  runGuarded(this, [this] {
    // The printer's module is opened here on the first print; a missing one is reported.
    PrintBackend& backend = printBackend();
    // Titled before the dialog runs, which offers a PDF file named after the job.
    backend.setJobTitle(reportTitle(QDateTime::currentDateTime()));
    if (!modalSeam().printDialog(this, backend.printer())) return;  // cancelled: no document

    ReportSelection selection;
    selection.returnLoss = RL_CheckBox->isChecked();
    selection.mismatch = ML_CheckBox->isChecked();
    selection.logLin = LL_CheckBox->isChecked();
    selection.constants = CO_CheckBox->isChecked();
    selection.separatePages = Seperate_RB->isChecked();
    // The whole report is made before the document starts, so nothing but the printer itself
    // can fail while a document is open.
    const std::vector<std::string> lines =
        buildReport(source_.returnLoss(), source_.mismatch(), source_.logLin(),
                    source_.constantsLines(), selection);
    backend.printLines(lines, printerFont(), printerColour());
  });
  accept();
}

void TPrintSelection::CancelBtnClick() { reject(); }

void TPrintSelection::HelpBtnClick() {
  runGuarded(this, [] { helpCommand(kHelpContext, kHelpTopic); });
}

}  // namespace sparvik
