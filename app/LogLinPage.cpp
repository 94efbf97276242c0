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

const UnitInfo* findUnit(int code) {
  if (code < 0 || static_cast<std::size_t>(code) >= kUnits.size()) return nullptr;
  return &kUnits[static_cast<std::size_t>(code)];
}

// The eight row captions, name and unit of each row top to bottom, of one group.
using RowLabels = std::array<std::string_view, 8>;

constexpr RowLabels kRatioLabels = {"dB", "dB", "", "", "Power Ratio", "", "Voltage Ratio", ""};
constexpr RowLabels kMilliwattLabels = {"dBm",        "dBm", "dBuV",       "dBuV",
                                        "Milliwatts", "mW",  "Microvolts", "uV"};
// The second logarithmic row of the watt units is relative to one volt.
constexpr RowLabels kWattLabels = {"dBW", "dBW", "dBV", "dBV", "Watts", "W", "Volts", "V"};

void applyRowLabels(LogLinPage& page, const RowLabels& labels) {
  std::string* const fields[] = {&page.dB_box_Label,        &page.dB_Box_Unit,
                                 &page.dBu_box_label,       &page.dBu_box_unit,
                                 &page.PwrRatio_box_label,  &page.PwrRatio_box_unit,
                                 &page.VoltRatio_box_Label, &page.VoltRatio_box_unit};
  for (std::size_t i = 0; i < labels.size(); ++i) fields[i]->assign(labels[i]);
}

}  // namespace

void LogLinPage::SetRatioLabels() { applyRowLabels(*this, kRatioLabels); }

void LogLinPage::SetMilliwattLabels() { applyRowLabels(*this, kMilliwattLabels); }

void LogLinPage::SetWattLabels() { applyRowLabels(*this, kWattLabels); }

void LogLinPage::SetLLInputUnit(int index) {
  const UnitInfo* unit = findUnit(index);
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
  const UnitInfo* unit = findUnit(code);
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
