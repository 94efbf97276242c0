// The mismatch error limits page as data: its controls' texts and the handler that fills them.
#pragma once

#include <string>

#include "app/ErrPanel.h"
#include "app/ReturnLossPage.h"  // ParmChoiceItems, shared by both reflection pages

namespace sparvik {

struct MismatchPage {
  // Inputs, as the controls hold them at design time.
  std::string Mis1Input;
  std::string Mis2Input;
  int ParmChoice2 = 0;

  // Outputs.
  std::string MLUnit1 = "dB";
  std::string MLUnit2 = "dB";
  std::string Mis1InputHint = "Enter first number";
  std::string Mis2InputHint = "Enter second number";
  std::string MaxSWRText, MaxPhaseText, MaxMisLowText, MaxMisUprText;
  TErrPanel Refl1Err;

  void Mis1InputChange();
  void SetMLInputUnit(int index);
};

}  // namespace sparvik
