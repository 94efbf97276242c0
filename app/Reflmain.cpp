// The main window. It builds the four pages, runs the start-up of the form and carries the menu
// commands; every command and every page event runs inside Guarded, so a fault becomes the
// error report and never reaches Qt's event loop.
#include "app/Reflmain.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>

#include "about/Rf_about.h"
#include "app/ConstantsView.h"
#include "app/HelpWindow.h"
#include "app/HintSwitch.h"
#include "app/LogLinView.h"
#include "app/MismatchView.h"
#include "app/ReturnLossView.h"
#include "printing/Prntunit.h"
#include "printing/SharedPrinter.h"
#include "rfmath/Rfmath.h"
#include "settings/Decplace.h"
#include "settings/Settings.h"
#include "ui/Guarded.h"
#include "ui/Help.h"
#include "ui/Modal.h"

namespace sparvik {

TReflect* Reflect = nullptr;

namespace {
// The form's outer size at start; the window grows if the fonts need more room.
constexpr int kStartWidth = 641;
constexpr int kStartHeight = 334;
}  // namespace

TReflect::TReflect() {
  Reflect = this;
  SetDefaultHelpEngine(&DefaultHelpEngine);  // the help window, whatever the link order
  setObjectName(QStringLiteral("Reflect"));
  setWindowTitle(QStringLiteral("Sparvik"));
  setAccessibleName(QStringLiteral("Sparvik"));

  TabbedNotebook1 = new QTabWidget(this);
  TabbedNotebook1->setObjectName(QStringLiteral("TabbedNotebook1"));
  TabbedNotebook1->setAccessibleName(QStringLiteral("Pages"));
  returnLoss_ = new ReturnLossView;
  mismatch_ = new MismatchView;
  logLin_ = new LogLinView;
  constants_ = new ConstantsView;
  TabbedNotebook1->addTab(returnLoss_, QStringLiteral("Return Loss Calculator"));
  TabbedNotebook1->addTab(mismatch_, QStringLiteral("Mismatch Error Limits"));
  TabbedNotebook1->addTab(logLin_, QStringLiteral("Log <=> Linear"));
  TabbedNotebook1->addTab(constants_, QStringLiteral("Fundamental Constants"));
  // As the form stores it; start-up turns to the first page.
  TabbedNotebook1->setCurrentIndex(1);
  setCentralWidget(TabbedNotebook1);

  BuildMenu();
  Guarded(this, [this] { FormCreate(); });

  // The layout widens this when the fonts need more room; the window is centred once shown,
  // when that size is known, rather than laying the page out twice.
  resize(kStartWidth, kStartHeight);
}

void TReflect::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (centred_) return;
  centred_ = true;
  Centre();
}

void TReflect::Centre() {
  if (QScreen* where = screen())
    setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), where->availableGeometry()));
}

TReflect::~TReflect() {
  if (Reflect == this) Reflect = nullptr;
}

QMenu* TReflect::AddMenu(const char* name, const QString& caption) {
  QMenu* menu = menuBar()->addMenu(caption);
  menu->setObjectName(QLatin1String(name));
  menu->menuAction()->setObjectName(QLatin1String(name));
  menu->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
  return menu;
}

QAction* TReflect::AddItem(QMenu* menu, const char* name, const QString& caption,
                           void (TReflect::*click)()) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(QLatin1String(name));
  connect(item, &QAction::triggered, this, click);
  return item;
}

void TReflect::BuildMenu() {
  menuBar()->setObjectName(QStringLiteral("MainMenu1"));
  menuBar()->setAccessibleName(QStringLiteral("Menu"));

  QMenu* file = AddMenu("File1", QStringLiteral("&File"));
  AddItem(file, "Print1", QStringLiteral("&Print ..."), &TReflect::Print1Click);
  AddItem(file, "PrintFont1", QStringLiteral("Print &Font ..."), &TReflect::PrintFont1Click);
  AddItem(file, "PrinterSetup1", QStringLiteral("&Printer Setup ..."),
          &TReflect::PrinterSetup1Click);
  file->addSeparator()->setObjectName(QStringLiteral("N1"));
  AddItem(file, "Exit1", QStringLiteral("&Exit"), &TReflect::Exit1Click);

  QMenu* tools = AddMenu("Tools1", QStringLiteral("&Tools"));
  AddItem(tools, "Reflectometer1", QStringLiteral("&Return Loss Calculator"),
          &TReflect::Reflectometer1Click);
  AddItem(tools, "MismatchErrorLimits1", QStringLiteral("&Mismatch Error Limits"),
          &TReflect::MismatchErrorLimits1Click);
  AddItem(tools, "LogLinear1", QStringLiteral("&Log <=> Linear"), &TReflect::LogLinear1Click);
  AddItem(tools, "Constants1", QStringLiteral("&Fundamental Constants"),
          &TReflect::Constants1Click);

  QMenu* options = AddMenu("Options1", QStringLiteral("&Options"));
  AddItem(options, "DecimalPlaces1", QStringLiteral("&Decimal Places ..."),
          &TReflect::DecimalPlaces1Click);
  HelpHints =
      AddItem(options, "HelpHints", QStringLiteral("&Help Hints"), &TReflect::HelpHintsClick);
  HelpHints->setCheckable(true);
  HelpHints->setChecked(true);

  QMenu* help = AddMenu("Help1", QStringLiteral("&Help"));
  AddItem(help, "Help", QStringLiteral("&Help ..."), &TReflect::HelpClick);
  help->addSeparator()->setObjectName(QStringLiteral("N2"));
  AddItem(help, "About1", QStringLiteral("&About ..."), &TReflect::About1Click);
}

void TReflect::FormCreate() {
  SetPageIndex(0);
  // A selection the program makes runs no handler: only QComboBox::activated is bound.
  returnLoss_->SetParmChoice(0);
  mismatch_->SetParmChoice2(0);
  logLin_->SetInputUnits(0);
  // Each assignment of a new text runs the page as the edit's change event does.
  returnLoss_->SetInputNum(QStringLiteral("1.1"));
  returnLoss_->SetCouplerDirect(QStringLiteral("30"));
  Guarded(this, [] { LoadSettings(); });
  SetHintsEnabled(sparvik::HelpHints);
  HelpHints->setChecked(sparvik::HelpHints);
  InputNumChange();
  logLin_->SetLogLinInput(QStringLiteral("1.1"));
  logLin_->SetInputUnits(0);
  LogLinInputChange();
  rfmath::MathError = false;
  // The first run stops at the still empty second input; the second computes the page.
  mismatch_->SetMis1Input(QStringLiteral("1.1"));
  mismatch_->SetMis2Input(QStringLiteral("1.1"));
  TErrPanel* panels[] = {&returnLoss_->ErrPanel(), &mismatch_->ErrPanel(), &logLin_->ErrPanel()};
  for (TErrPanel* panel : panels) panel->SetErrorMessage("Math Error");
  for (TErrPanel* panel : panels) panel->ClearErrorMessage();
  returnLoss_->ShowOutputs();
  mismatch_->ShowOutputs();
  logLin_->ShowOutputs();
  SetHelpFile("SPARVIK.HLP");
}

void TReflect::closeEvent(QCloseEvent* event) {
  event->accept();
  QCoreApplication::exit(0);
}

int TReflect::PageIndex() const { return TabbedNotebook1->currentIndex(); }

void TReflect::SetPageIndex(int index) { TabbedNotebook1->setCurrentIndex(index); }

const ReturnLossPage& TReflect::ReturnLoss() const { return returnLoss_->Model(); }
const MismatchPage& TReflect::Mismatch() const { return mismatch_->Model(); }
const LogLinPage& TReflect::LogLin() const { return logLin_->Model(); }
std::vector<std::string> TReflect::ConstantsLines() const { return constants_->Lines(); }

void TReflect::InputNumChange() { returnLoss_->InputNumChange(); }
void TReflect::Mis1InputChange() { mismatch_->Mis1InputChange(); }
void TReflect::LogLinInputChange() { logLin_->LogLinInputChange(); }

void TReflect::Print1Click() {
  Guarded(this, [this] { Modal().ExecDialog(PrintSelection()); });
}

void TReflect::PrintFont1Click() {
  Guarded(this, [this] { sparvik::PrintFont1(this); });
}

void TReflect::PrinterSetup1Click() {
  Guarded(this, [this] { sparvik::PrinterSetup1(this); });
}

void TReflect::Exit1Click() {
  Guarded(this, [this] {
    if (!Modal().Confirm(this, QStringLiteral("Are you sure you what to quit this program?")))
      return;
    // Closes a help window the program opened; harmless when there is none.
    HelpCommand(HELP_QUIT, 0);
    QCoreApplication::exit(0);
  });
}

// The page commands only turn the page; what it shows stays as it was.
void TReflect::Reflectometer1Click() {
  Guarded(this, [this] { SetPageIndex(0); });
}
void TReflect::MismatchErrorLimits1Click() {
  Guarded(this, [this] { SetPageIndex(1); });
}
void TReflect::LogLinear1Click() {
  Guarded(this, [this] { SetPageIndex(2); });
}
void TReflect::Constants1Click() {
  Guarded(this, [this] { SetPageIndex(3); });
}

void TReflect::DecimalPlaces1Click() {
  // One guard round the whole command: a failed save, or a fault in one page, abandons the rest.
  Guarded(this, [this] {
    Modal().ExecDialog(DeciPlcs());
    SaveSettings();
    returnLoss_->RunInputNumChange();
    mismatch_->RunMis1InputChange();
    logLin_->RunLogLinInputChange();
  });
}

void TReflect::HelpHintsClick() {
  Guarded(this, [this] {
    sparvik::HelpHints = !sparvik::HelpHints;
    HelpHints->setChecked(sparvik::HelpHints);
    SetHintsEnabled(sparvik::HelpHints);
    SaveSettings();
  });
}

void TReflect::HelpClick() {
  Guarded(this, [] { HelpCommand(HELP_INDEX, 0); });
}

void TReflect::About1Click() {
  Guarded(this, [this] { Modal().ExecDialog(AboutBox()); });
}

TAboutBox& TReflect::AboutBox() {
  if (!aboutBox_) aboutBox_ = std::make_unique<TAboutBox>(this);
  return *aboutBox_;
}

TDeciPlcs& TReflect::DeciPlcs() {
  if (!deciPlcs_) deciPlcs_ = std::make_unique<TDeciPlcs>(this);
  return *deciPlcs_;
}

TPrintSelection& TReflect::PrintSelection() {
  if (!printSelection_) printSelection_ = std::make_unique<TPrintSelection>(this, *this);
  return *printSelection_;
}

}  // namespace sparvik
