// The log/linear converter: a number in one of ten level units shown as a logarithmic level and
// as its power and voltage equivalents.
#include "app/LogLinPage.h"

#include "app/TextRules.h"
#include "rfmath/Rfmath.h"

namespace sparvik {

namespace {

// The units fall into three groups by the linear units they show back. The ratio group works
// in dB, the other two in dBm.
enum class Group { Ratio, Milliwatt, Watt };

struct UnitInfo {
  std::string_view unit;  // caption after the input
  std::string_view hint;
  Group group;
  double (*toCommonLevel)(double);  // nullptr: the input already is the common level
};

constexpr std::array<UnitInfo, InputUnitsItems.size()> kUnits = {{
    {"dB", "Enter dB number", Group::Ratio, nullptr},
    {"dBm", "Enter dBm number", Group::Milliwatt, nullptr},
    {"dBW", "Enter dBW number", Group::Watt, rfmath::DBWToDBm},
    {"dBuV", "Enter dBuV number", Group::Milliwatt, rfmath::DBuVToDBm},
    {"", "Enter power ratio", Group::Ratio, rfmath::PwrRatioToDB},
    {"mW", "Enter power in mW", Group::Milliwatt, rfmath::MilliwattsToDBm},
    {"W", "Enter power in W", Group::Watt, rfmath::WattsToDBm},
    {"", "Enter voltage ratio", Group::Ratio, rfmath::VoltRatioToDB},
    {"uV", "Enter voltage in uV", Group::Milliwatt, rfmath::MicrovoltsToDBm},
    {"V", "Enter voltage in V", Group::Watt, rfmath::VoltsToDBm},
}};

const UnitInfo* FindUnit(int code) {
  if (code < 0 || static_cast<std::size_t>(code) >= kUnits.size()) return nullptr;
  return &kUnits[static_cast<std::size_t>(code)];
}

}  // namespace

void LogLinPage::SetRatioLabels() {
  dB_box_Label = "dB";
  dB_Box_Unit = "dB";
  dBu_box_label.clear();
  dBu_box_unit.clear();
  PwrRatio_box_label = "Power Ratio";
  PwrRatio_box_unit.clear();
  VoltRatio_box_Label = "Voltage Ratio";
  VoltRatio_box_unit.clear();
}

void LogLinPage::SetMilliwattLabels() {
  dB_box_Label = "dBm";
  dB_Box_Unit = "dBm";
  dBu_box_label = "dBuV";
  dBu_box_unit = "dBuV";
  PwrRatio_box_label = "Milliwatts";
  PwrRatio_box_unit = "mW";
  VoltRatio_box_Label = "Microvolts";
  VoltRatio_box_unit = "uV";
}

void LogLinPage::SetWattLabels() {
  // The second logarithmic row of the watt units is relative to one volt.
  dB_box_Label = "dBW";
  dB_Box_Unit = "dBW";
  dBu_box_label = "dBV";
  dBu_box_unit = "dBV";
  PwrRatio_box_label = "Watts";
  PwrRatio_box_unit = "W";
  VoltRatio_box_Label = "Volts";
  VoltRatio_box_unit = "V";
}

void LogLinPage::SetLLInputUnit(int index) {
  const UnitInfo* unit = FindUnit(index);
  if (unit == nullptr) return;
  LLUnit = unit->unit;
  LogLinInputHint = unit->hint;
  switch (unit->group) {
    case Group::Ratio:
      SetRatioLabels();
      break;
    case Group::Milliwatt:
      SetMilliwattLabels();
      break;
    case Group::Watt:
      SetWattLabels();
      break;
  }
}

void LogLinPage::LogLinInputChange() {
  const int code = InputUnits;
  SetLLInputUnit(code);
  ClearMathError(Refl2Err);
  // No selection, or a code the list does not have: there is nothing to convert from.
  const UnitInfo* unit = FindUnit(code);
  if (unit == nullptr) return;

  double input = 0.0;
  if (!ParseNumber(LogLinInput, input)) {
    rfmath::MathError = true;
    CheckMathError(Refl2Err);
    return;
  }

  const double level = unit->toCommonLevel ? unit->toCommonLevel(input) : input;

  // Each panel is written as soon as its value is known, top row first.
  switch (unit->group) {
    case Group::Ratio:
      dB_Box = FormatResult(level);
      dBu_Box.clear();  // the ratio units have no second logarithmic row
      PwrRatio_box = FormatResult(rfmath::DBToPwrRatio(level));
      VoltRatio_box = FormatResult(rfmath::DBToVoltRatio(level));
      break;
    case Group::Milliwatt:
      dB_Box = FormatResult(level);
      dBu_Box = FormatResult(rfmath::DBmToDBuV(level));
      PwrRatio_box = FormatResult(rfmath::DBmToMilliwatts(level));
      VoltRatio_box = FormatResult(rfmath::DBmToMicrovolts(level));
      break;
    case Group::Watt:
      dB_Box = FormatResult(rfmath::DBmToDBW(level));
      dBu_Box = FormatResult(rfmath::DBmToDBV(level));
      PwrRatio_box = FormatResult(rfmath::DBmToWatts(level));
      VoltRatio_box = FormatResult(rfmath::DBmToVolts(level));
      break;
  }

  CheckMathError(Refl2Err);
}

}  // namespace sparvik
