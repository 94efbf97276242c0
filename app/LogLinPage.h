// The log/linear converter page as data: its controls' texts and the handler that fills them.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "app/ErrPanel.h"

namespace sparvik {

// The ten level units, by index; the index is the unit code.
inline constexpr std::array<std::string_view, 10> InputUnitsItems = {
    "dB",         "dBm",   "dBW",           "dBuV",       "Power Ratio",
    "Milliwatts", "Watts", "Voltage Ratio", "Microvolts", "Volts"};

struct LogLinPage {
  // Inputs, as the controls hold them at design time.
  std::string LogLinInput;
  int InputUnits = 0;

  // Outputs.
  std::string LLUnit = "dB";
  std::string LogLinInputHint = "Enter number to convert";
  std::string dB_box_Label = "dB", dB_Box, dB_Box_Unit = "dB";
  std::string dBu_box_label, dBu_Box, dBu_box_unit;
  std::string PwrRatio_box_label = "Power Ratio", PwrRatio_box, PwrRatio_box_unit = "W";
  std::string VoltRatio_box_Label = "Voltage Ratio", VoltRatio_box, VoltRatio_box_unit = "V";
  TErrPanel Refl2Err;

  void LogLinInputChange();
  void SetLLInputUnit(int index);

 private:
  void SetRatioLabels();
  void SetMilliwattLabels();
  void SetWattLabels();
};

}  // namespace sparvik
