// The main window (first cut: the window exists, its pages follow).
#include "app/Reflmain.h"

#include <QTabWidget>

#include "about/Rf_about.h"
#include "printing/Prntunit.h"
#include "settings/Decplace.h"

namespace sparvik {

TReflect* Reflect = nullptr;

namespace {
ReturnLossPage returnLoss;
MismatchPage mismatch;
LogLinPage logLin;
}  // namespace

TReflect::TReflect() {
  Reflect = this;
  TabbedNotebook1 = new QTabWidget(this);
  setCentralWidget(TabbedNotebook1);
}

TReflect::~TReflect() {
  if (Reflect == this) Reflect = nullptr;
}

int TReflect::PageIndex() const { return TabbedNotebook1->currentIndex(); }
void TReflect::SetPageIndex(int index) { TabbedNotebook1->setCurrentIndex(index); }
const ReturnLossPage& TReflect::ReturnLoss() const { return returnLoss; }
const MismatchPage& TReflect::Mismatch() const { return mismatch; }
const LogLinPage& TReflect::LogLin() const { return logLin; }
std::vector<std::string> TReflect::ConstantsLines() const { return {}; }
void TReflect::InputNumChange() {}
void TReflect::Mis1InputChange() {}
void TReflect::LogLinInputChange() {}
void TReflect::Print1Click() {}
void TReflect::PrintFont1Click() {}
void TReflect::PrinterSetup1Click() {}
void TReflect::Exit1Click() {}
void TReflect::Reflectometer1Click() { SetPageIndex(0); }
void TReflect::MismatchErrorLimits1Click() { SetPageIndex(1); }
void TReflect::LogLinear1Click() { SetPageIndex(2); }
void TReflect::Constants1Click() { SetPageIndex(3); }
void TReflect::DecimalPlaces1Click() {}
void TReflect::HelpHintsClick() {}
void TReflect::HelpClick() {}
void TReflect::About1Click() {}
TAboutBox& TReflect::AboutBox() {
  static TAboutBox* box = new TAboutBox(this);
  return *box;
}
TDeciPlcs& TReflect::DeciPlcs() {
  static TDeciPlcs* box = new TDeciPlcs(this);
  return *box;
}
TPrintSelection& TReflect::PrintSelection() {
  static TPrintSelection* box = new TPrintSelection(*this);
  return *box;
}
void TReflect::FormCreate() {}

}  // namespace sparvik
