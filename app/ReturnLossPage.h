// The return loss calculator page as data: its controls' texts and the handler that fills them.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "app/ErrPanel.h"

namespace sparvik {

// The reflection quantities offered by both reflection pages' combo boxes, by index.
inline constexpr std::array<std::string_view, 4> ParmChoiceItems = {
    "Mismatch Loss", "Reflection Coefficient", "Return Loss", "Standing Wave Ratio"};

struct ReturnLossPage {
  // Inputs, as the controls hold them at design time.
  std::string InputNum;
  std::string CouplerDirect;
  int ParmChoice = 0;

  // Outputs.
  std::string InputUnit = "dB";
  std::string InputNumHint = "Enter Parameter";
  std::string Ret_Loss, RL_low, RL_Upr;
  std::string Mis_Loss, ML_Low, ML_Upr;
  std::string Ref_Coef, RC_Low, RC_Upr;
  std::string SWR_Nom, SWR_Low, SWR_Upr;
  TErrPanel Refl0Err;

  void InputNumChange();
  void SetRLInputUnit(int index);
};

}  // namespace sparvik
