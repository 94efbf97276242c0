// The log/linear converter: a number in one of ten units shown as levels, power and voltage.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "app/LogLinPage.h"
#include "page_test_support.h"
#include "rfmath/Rfmath.h"

namespace sparvik {
namespace {

using test::field;
using test::startedLogLinPage;

// The values are the codes the tests put into InputUnits and pass to SetLLInputUnit, from 0 for
// kdB to 9 for kVolts, so the order must not change. The expected tables split them into three
// groups: kdB with the two ratios; kdBm, kdBuV, kMilliwatts and kMicrovolts; kdBW, kWatts and
// kVolts. A value entered in one unit is shown in the units of its own group only.
enum Unit {
  kdB,
  kdBm,
  kdBW,
  kdBuV,
  kPowerRatio,
  kMilliwatts,
  kWatts,
  kVoltageRatio,
  kMicrovolts,
  kVolts
};

using Panels = std::array<std::string, 4>;
// Must keep the order of panelsOf, since expectPanels pairs name and text by index.
constexpr std::array<const char*, 4> kPanelNames = {"dB_Box", "dBu_Box", "PwrRatio_box",
                                                    "VoltRatio_box"};

Panels panelsOf(const LogLinPage& p) {
  return {p.dB_Box, p.dBu_Box, p.PwrRatio_box, p.VoltRatio_box};
}

// Compares whole texts, leading blanks included. EXPECT instead of ASSERT lets one run report each
// panel that differs.
void expectPanels(const LogLinPage& page, const Panels& expected) {
  const Panels actual = panelsOf(page);
  for (std::size_t i = 0; i < actual.size(); ++i)
    EXPECT_EQ(actual[i], expected[i]) << "panel " << kPanelNames[i];
}

// The eight row captions: name and unit of each of the four rows.
using RowLabels = std::array<std::string, 8>;

RowLabels rowLabelsOf(const LogLinPage& p) {
  return {p.dB_box_Label,       p.dB_Box_Unit,       p.dBu_box_label,       p.dBu_box_unit,
          p.PwrRatio_box_label, p.PwrRatio_box_unit, p.VoltRatio_box_Label, p.VoltRatio_box_unit};
}

// Each row gives a name and then a unit, in the order of rowLabelsOf. Ratios have no reference
// level, so the second row is blank and the two ratio rows carry no unit.
const RowLabels kRatioLabels = {"dB", "dB", "", "", "Power Ratio", "", "Voltage Ratio", ""};
const RowLabels kMilliwattLabels = {"dBm",        "dBm", "dBuV",       "dBuV",
                                    "Milliwatts", "mW",  "Microvolts", "uV"};
const RowLabels kWattLabels = {"dBW", "dBW", "dBV", "dBV", "Watts", "W", "Volts", "V"};

using LogLinPageTest = test::PageTest;

TEST_F(LogLinPageTest, StartUpShowsTheDefaultsWithTheirLeadingBlanks) {
  const LogLinPage page = startedLogLinPage();
  // The blanks are spelled out here instead of coming from field, which pins the width at ten
  // characters. 1.1 dB is a power ratio of 10^0.11 = 1.288 and a voltage ratio of 10^0.055 =
  // 1.135.
  expectPanels(page, {"     1.100", "", "     1.288", "     1.135"});
  EXPECT_EQ(rowLabelsOf(page), kRatioLabels);
  EXPECT_EQ(page.LLUnit, "dB");
  EXPECT_EQ(page.LogLinInputHint, "Enter dB number");
  EXPECT_EQ(page.Refl2Err.Caption, "");
}

// One conversion: a unit code and the typed text go in, four panel texts come out. mathError is
// the expected state of the rfmath flag and also decides the expected error caption.
struct RunRow {
  const char* name;
  int unit;
  const char* input;
  Panels panels;
  bool mathError;
};

// Failure messages name the row instead of dumping its bytes.
void PrintTo(const RunRow& row, std::ostream* os) { *os << row.name; }

class LogLinRunTest : public test::PageTestWithParam<RunRow> {};

// The handler takes the unit and the text from the page, so both must be set before the call. Flag
// and caption are checked separately, because the caption has to mirror the flag.
TEST_P(LogLinRunTest, ShowsTheValueInEveryUnitOfItsGroup) {
  const RunRow& row = GetParam();
  LogLinPage page = startedLogLinPage();
  page.InputUnits = row.unit;
  page.LogLinInput = row.input;
  page.LogLinInputChange();
  expectPanels(page, row.panels);
  EXPECT_EQ(rfmath::MathError, row.mathError);
  EXPECT_EQ(page.Refl2Err.Caption, row.mathError ? "Math Error" : "");
}

// Within a group the levels differ by a fixed offset: dBuV = dBm + 113 and dBV = dBW + 23. So 2 mW
// is 3.010 dBm and 116.010 dBuV, and 10^(116.010/20) gives about 631706 uV. For zero or negative
// input the expected level is 0 plus the flag, and the other panels follow from that level: a
// power ratio of 0 shows 0.000 dB and 1.000, not the typed 0. VoltsNegative is 0 dBuV seen from
// the watt group, that is -120 dBV and -143 dBW.
const RunRow kRunRows[] = {
    {"dB", kdB, "1.1", {field("1.100"), "", field("1.288"), field("1.135")}, false},
    // 0 dBm is 113 dBuV.
    {"dBm",
     kdBm,
     "0",
     {field("0.000"), field("113.000"), field("1.000"), field("446683.592")},
     false},
    {"dBuV",
     kdBuV,
     "113",
     {field("0.000"), field("113.000"), field("1.000"), field("446683.592")},
     false},
    {"Milliwatts",
     kMilliwatts,
     "2",
     {field("3.010"), field("116.010"), field("2.000"), field("631705.994")},
     false},
    {"Microvolts",
     kMicrovolts,
     "1",
     {field("-113.000"), field("0.000"), field("0.000"), field("1.000")},
     false},
    {"dBW", kdBW, "0", {field("0.000"), field("23.000"), field("1.000"), field("14.125")}, false},
    {"Watts",
     kWatts,
     "1",
     {field("0.000"), field("23.000"), field("1.000"), field("14.125")},
     false},
    // One volt is +7 dBm.
    {"Volts",
     kVolts,
     "1",
     {field("-23.000"), field("0.000"), field("0.005"), field("1.000")},
     false},
    {"PowerRatio", kPowerRatio, "2", {field("3.010"), "", field("2.000"), field("1.414")}, false},
    {"VoltageRatio",
     kVoltageRatio,
     "10",
     {field("20.000"), "", field("100.000"), field("10.000")},
     false},
    // Domain errors: every panel shows what the routines return with the flag.
    {"PowerRatioZero",
     kPowerRatio,
     "0",
     {field("0.000"), "", field("1.000"), field("1.000")},
     true},
    {"MicrovoltsZero",
     kMicrovolts,
     "0",
     {field("-113.000"), field("0.000"), field("0.000"), field("1.000")},
     true},
    {"VoltsNegative",
     kVolts,
     "-1",
     {field("-143.000"), field("-120.000"), field("0.000"), field("0.000")},
     true},
};

// The row name becomes the last part of the test name, so it must be unique in the table and
// consist of letters and digits.
INSTANTIATE_TEST_SUITE_P(Units, LogLinRunTest, ::testing::ValuesIn(kRunRows),
                         [](const auto& info) { return std::string(info.param.name); });

// labels points to one of the three shared caption sets, which live at namespace scope and so
// outlast the tests.
struct UnitRow {
  const char* name;
  int unit;
  const char* caption;
  const char* hint;
  const RowLabels* labels;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of UnitRow.
void PrintTo(const UnitRow& row, std::ostream* os) { *os << row.name; }

class SetLLInputUnitTest : public test::PageTestWithParam<UnitRow> {};

// Calls the setter directly on a page that was not started, so captions and hint are checked
// without any conversion.
TEST_P(SetLLInputUnitTest, SetsCaptionHintAndTheGroupsRowLabels) {
  const UnitRow& row = GetParam();
  LogLinPage page;
  page.SetLLInputUnit(row.unit);
  EXPECT_EQ(page.LLUnit, row.caption);
  EXPECT_EQ(page.LogLinInputHint, row.hint);
  EXPECT_EQ(rowLabelsOf(page), *row.labels);
}

const UnitRow kUnitRows[] = {
    {"dB", kdB, "dB", "Enter dB number", &kRatioLabels},
    {"dBm", kdBm, "dBm", "Enter dBm number", &kMilliwattLabels},
    {"dBW", kdBW, "dBW", "Enter dBW number", &kWattLabels},
    {"dBuV", kdBuV, "dBuV", "Enter dBuV number", &kMilliwattLabels},
    {"PowerRatio", kPowerRatio, "", "Enter power ratio", &kRatioLabels},
    {"Milliwatts", kMilliwatts, "mW", "Enter power in mW", &kMilliwattLabels},
    {"Watts", kWatts, "W", "Enter power in W", &kWattLabels},
    {"VoltageRatio", kVoltageRatio, "", "Enter voltage ratio", &kRatioLabels},
    {"Microvolts", kMicrovolts, "uV", "Enter voltage in uV", &kMilliwattLabels},
    {"Volts", kVolts, "V", "Enter voltage in V", &kWattLabels},
};

INSTANTIATE_TEST_SUITE_P(Units, SetLLInputUnitTest, ::testing::ValuesIn(kUnitRows),
                         [](const auto& info) { return std::string(info.param.name); });

class LogLinUnknownCodeTest : public test::PageTestWithParam<int> {};

TEST_P(LogLinUnknownCodeTest, SetLLInputUnitChangesNothing) {
  LogLinPage page = startedLogLinPage();
  // Moves the page off the dB captions of the start-up state, so an unknown code that fell back to
  // dB would be noticed.
  page.SetLLInputUnit(kWatts);
  const LogLinPage before = page;
  page.SetLLInputUnit(GetParam());
  EXPECT_EQ(page.LLUnit, before.LLUnit);
  EXPECT_EQ(page.LogLinInputHint, before.LogLinInputHint);
  EXPECT_EQ(rowLabelsOf(page), rowLabelsOf(before));
}

// No unit, or a code the list does not have: the error is cleared and nothing else changes.
TEST_P(LogLinUnknownCodeTest, TheHandlerOnlyClearsTheError) {
  LogLinPage page = startedLogLinPage();
  page.InputUnits = kMilliwatts;
  page.LogLinInput = "abc";
  page.LogLinInputChange();
  // Without an error on display first, the later check for an empty caption would prove nothing.
  ASSERT_EQ(page.Refl2Err.Caption, "Math Error");
  const LogLinPage before = page;

  page.InputUnits = GetParam();
  // A valid number: if the handler converted it despite the unknown code, the panels would no
  // longer match the copy.
  page.LogLinInput = "20";
  page.LogLinInputChange();
  expectPanels(page, panelsOf(before));
  EXPECT_EQ(rowLabelsOf(page), kMilliwattLabels);
  EXPECT_EQ(page.LLUnit, "mW");
  EXPECT_FALSE(rfmath::MathError);
  EXPECT_EQ(page.Refl2Err.Caption, "");
}

// -1 and 10 lie directly outside the valid codes 0 to 9; the other two lie further out.
INSTANTIATE_TEST_SUITE_P(Codes, LogLinUnknownCodeTest, ::testing::Values(-1, -2, 10, 32767));

TEST_F(LogLinPageTest, TheWattGroupsSecondRowIsDBV) {
  for (int unit : {kdBW, kWatts, kVolts}) {
    LogLinPage page = startedLogLinPage();
    page.InputUnits = unit;
    page.LogLinInputChange();
    EXPECT_EQ(page.dBu_box_label, "dBV") << "unit " << unit;
    EXPECT_EQ(page.dBu_box_unit, "dBV") << "unit " << unit;
  }
}

TEST_F(LogLinPageTest, TheRatioGroupEmptiesTheSecondRowPanel) {
  LogLinPage page = startedLogLinPage();
  page.InputUnits = kdBm;
  page.LogLinInput = "0";
  page.LogLinInputChange();
  ASSERT_EQ(page.dBu_Box, field("113.000"));
  for (int unit : {kdB, kPowerRatio, kVoltageRatio}) {
    // Going back to dBm refills the second panel in each pass. Otherwise the second and third unit
    // would find it already empty. The text stays "0", which for kPowerRatio is a domain error,
    // and the panel must be emptied even then.
    page.InputUnits = kdBm;
    page.LogLinInputChange();
    page.InputUnits = unit;
    page.LogLinInputChange();
    EXPECT_EQ(page.dBu_Box, "") << "unit " << unit;
    EXPECT_EQ(page.dBu_box_label, "") << "unit " << unit;
    EXPECT_EQ(page.dBu_box_unit, "") << "unit " << unit;
  }
}

class LogLinNoNumberTest : public test::PageTestWithParam<const char*> {};

// The captions switch to watts although the text cannot be read, so the handler has to set them
// before it reads the number. The panels keep their start-up texts instead of being blanked.
TEST_P(LogLinNoNumberTest, PanelsStayWhileTheLabelsFollowTheUnit) {
  LogLinPage page = startedLogLinPage();
  const Panels before = panelsOf(page);
  page.InputUnits = kWatts;
  page.LogLinInput = GetParam();
  page.LogLinInputChange();
  expectPanels(page, before);
  EXPECT_EQ(rowLabelsOf(page), kWattLabels);
  EXPECT_EQ(page.LLUnit, "W");
  EXPECT_EQ(page.LogLinInputHint, "Enter power in W");
  EXPECT_TRUE(rfmath::MathError);
  EXPECT_EQ(page.Refl2Err.Caption, "Math Error");

  // The unit is still watts; a readable number alone must clear the error and fill the panels
  // again.
  page.LogLinInput = "1";
  page.LogLinInputChange();
  expectPanels(page, {field("0.000"), field("23.000"), field("1.000"), field("14.125")});
  EXPECT_EQ(page.Refl2Err.Caption, "");
}

// Empty, blank, unit suffix, decimal comma, second decimal point and a lone sign: none of them
// counts as a number.
INSTANTIATE_TEST_SUITE_P(Texts, LogLinNoNumberTest,
                         ::testing::Values("", "   ", "1W", "1,5", "1.1.1", "-"));

TEST_F(LogLinPageTest, InputBeyondTheDoubleRangeFailsAfterTheLabels) {
  LogLinPage page = startedLogLinPage();
  // Puts "Math Error" on display without touching the panels, so that its clearing can be seen
  // below.
  page.LogLinInput = "no number";
  page.LogLinInputChange();
  const Panels before = panelsOf(page);

  page.InputUnits = kVolts;
  // Well-formed, but above the largest double of about 1.8E308. Unlike unreadable text, which only
  // sets the flag, this leaves the handler as an FpFault.
  page.LogLinInput = "1E400";
  try {
    page.LogLinInputChange();
    FAIL() << "no floating-point failure";
  } catch (const rfmath::FpFault& fault) {
    EXPECT_EQ(fault.kind(), rfmath::FpFaultKind::Overflow);
  }
  expectPanels(page, before);
  EXPECT_EQ(rowLabelsOf(page), kWattLabels);
  EXPECT_EQ(page.LLUnit, "V");
  EXPECT_EQ(page.LogLinInputHint, "Enter voltage in V");
  // The old error was cleared before the failure, and the exception left the handler before a new
  // caption could be written.
  EXPECT_EQ(page.Refl2Err.Caption, "");
}

}  // namespace
}  // namespace sparvik
