// The printed report: every section line by line, the filler rule, the line length limit and the
// order of the sections. The pages are built by hand with the texts their panels would show.
#include "printing/Report.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "app/Constants.h"
#include "app/LogLinPage.h"
#include "app/MismatchPage.h"
#include "app/ReturnLossPage.h"

namespace sparvik {
namespace {

using Lines = std::vector<std::string>;

// The return loss page after "1.1" dB of mismatch loss with a 30 dB coupler, 3 decimals.
ReturnLossPage computedReturnLoss() {
  ReturnLossPage page;
  page.ParmChoice = 0;
  page.InputNum = "1.1";
  page.CouplerDirect = "30";
  page.InputUnit = "dB";
  page.Ret_Loss = "     6.502";
  page.RL_low = "     7.244";
  page.RL_Upr = "     5.819";
  page.Mis_Loss = "     1.100";
  page.ML_Low = "     0.908";
  page.ML_Upr = "     1.319";
  page.Ref_Coef = "     0.473";
  page.RC_Low = "     0.434";
  page.RC_Upr = "     0.512";
  page.SWR_Nom = "     2.795";
  page.SWR_Low = "     2.536";
  page.SWR_Upr = "     3.096";
  return page;
}

MismatchPage computedMismatch() {
  MismatchPage page;
  page.ParmChoice2 = 0;
  page.Mis1Input = "1.1";
  page.Mis2Input = "1.1";
  page.MLUnit1 = "dB";
  page.MLUnit2 = "dB";
  page.MaxSWRText = "     7.813";
  page.MaxPhaseText = "    12.930";
  page.MaxMisLowText = "    -2.200";
  page.MaxMisUprText = "     1.754";
  return page;
}

// 1.1 in "dB": the ratio group, without a second logarithmic row.
LogLinPage ratioLogLin() {
  LogLinPage page;
  page.InputUnits = 0;
  page.LogLinInput = "1.1";
  page.LLUnit = "dB";
  page.dB_box_Label = "dB";
  page.dB_Box = "     1.100";
  page.dB_Box_Unit = "dB";
  page.dBu_box_label = "";
  page.dBu_Box = "";
  page.dBu_box_unit = "";
  page.PwrRatio_box_label = "Power Ratio";
  page.PwrRatio_box = "     1.288";
  page.PwrRatio_box_unit = "";
  page.VoltRatio_box_Label = "Voltage Ratio";
  page.VoltRatio_box = "     1.135";
  page.VoltRatio_box_unit = "";
  return page;
}

// 0 in "dBm": the milliwatt group, with all four rows.
LogLinPage milliwattLogLin() {
  LogLinPage page;
  page.InputUnits = 1;
  page.LogLinInput = "0";
  page.LLUnit = "dBm";
  page.dB_box_Label = "dBm";
  page.dB_Box = "     0.000";
  page.dB_Box_Unit = "dBm";
  page.dBu_box_label = "dBuV";
  page.dBu_Box = "   113.000";
  page.dBu_box_unit = "dBuV";
  page.PwrRatio_box_label = "Milliwatts";
  page.PwrRatio_box = "     1.000";
  page.PwrRatio_box_unit = "mW";
  page.VoltRatio_box_Label = "Microvolts";
  page.VoltRatio_box = "446683.592";
  page.VoltRatio_box_unit = "uV";
  return page;
}

TEST(ReturnLossSection, ComputedPageLineByLine) {
  const Lines expected = {
      "",
      "",
      "",
      "Return Loss Calculator",
      "",
      "",
      "Mismatch Loss       = 1.1 dB",
      "Coupler Directivity = 30 dB",
      "",
      "Parameter                    Nominal Value    Lower Limit      Upper Limit",
      "Return Loss                     6.502 dB         7.244 dB         5.819 dB",
      "Mismatch Loss                   1.100 dB         0.908 dB         1.319 dB",
      "Reflection Coefficient          0.473            0.434            0.512",
      "Standing Wave Ratio             2.795 :1         2.536 :1         3.096 :1",
  };
  EXPECT_EQ(ReturnLossSection(computedReturnLoss()), expected);
}

TEST(ReturnLossSection, ResultsLineUpInColumns) {
  const ReturnLossPage page = computedReturnLoss();
  const Lines lines = ReturnLossSection(page);
  ASSERT_EQ(lines.size(), 14U);
  EXPECT_EQ(lines[9].size(), 74U);
  // Ten-character panels after a 27-character label and 7-character gaps: the nominal values
  // start in column 28, the lower limits in 45 and the upper limits in 62 of every row.
  const std::string panels[4][3] = {{page.Ret_Loss, page.RL_low, page.RL_Upr},
                                    {page.Mis_Loss, page.ML_Low, page.ML_Upr},
                                    {page.Ref_Coef, page.RC_Low, page.RC_Upr},
                                    {page.SWR_Nom, page.SWR_Low, page.SWR_Upr}};
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 3; ++column)
      EXPECT_EQ(lines[10 + row].substr(27 + 17 * column, 10), panels[row][column])
          << row << "," << column;
}

// The selected item is filled to 20 characters; one that is longer runs straight into "= ".
struct ItemRow {
  const char* name;
  int parmChoice;
  const char* line7;
};

// Names the row in test output instead of dumping its bytes.
void PrintTo(const ItemRow& row, std::ostream* out) { *out << row.name; }

class ReturnLossItem : public ::testing::TestWithParam<ItemRow> {};

TEST_P(ReturnLossItem, FillsTheItemToTwenty) {
  ReturnLossPage page = computedReturnLoss();
  page.ParmChoice = GetParam().parmChoice;
  EXPECT_EQ(ReturnLossSection(page)[6], GetParam().line7);
}

INSTANTIATE_TEST_SUITE_P(
    Items, ReturnLossItem,
    ::testing::Values(ItemRow{"MismatchLoss", 0, "Mismatch Loss       = 1.1 dB"},
                      ItemRow{"ReflectionCoefficient", 1, "Reflection Coefficient= 1.1 dB"},
                      ItemRow{"ReturnLoss", 2, "Return Loss         = 1.1 dB"},
                      ItemRow{"StandingWaveRatio", 3, "Standing Wave Ratio = 1.1 dB"},
                      // Nothing selected, or an index beyond the list: an empty item text.
                      ItemRow{"NoSelection", -1, "                    = 1.1 dB"},
                      ItemRow{"BeyondTheList", 4, "                    = 1.1 dB"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MismatchSection, ComputedPageLineByLine) {
  const Lines expected = {
      "",
      "",
      "",
      "Mismatch Error Limits Calculator",
      "",
      "",
      "Mismatch Loss 1           = 1.1 dB",
      "Mismatch Loss 2           = 1.1 dB",
      "",
      "Max Standing Wave Ratio   =      7.813 :1",
      "Max Phase Error           = +/-     12.930 degrees",
      "Max Mismatch Error Limits =     -2.200 dB ,       1.754 dB",
  };
  EXPECT_EQ(MismatchSection(computedMismatch()), expected);
}

TEST(MismatchSection, NumberedItemIsFilledToTwentySix) {
  MismatchPage page = computedMismatch();
  page.ParmChoice2 = 3;
  page.MLUnit1 = ": 1";
  page.MLUnit2 = ": 1";
  const Lines lines = MismatchSection(page);
  EXPECT_EQ(lines[6], "Standing Wave Ratio 1     = 1.1 : 1");
  EXPECT_EQ(lines[7], "Standing Wave Ratio 2     = 1.1 : 1");
  page.ParmChoice2 = 1;
  // "Reflection Coefficient 1" is 24 characters: still two blanks short of the width.
  EXPECT_EQ(MismatchSection(page)[6], "Reflection Coefficient 1  = 1.1 : 1");
  page.ParmChoice2 = -1;
  EXPECT_EQ(MismatchSection(page)[6], " 1                        = 1.1 : 1");
}

// 1 in "Volts": the watt group, whose second logarithmic row is dBV.
LogLinPage wattLogLin() {
  LogLinPage page;
  page.InputUnits = 9;
  page.LogLinInput = "1";
  page.LLUnit = "V";
  page.dB_box_Label = "dBW";
  page.dB_Box = "   -23.000";
  page.dB_Box_Unit = "dBW";
  page.dBu_box_label = "dBV";
  page.dBu_Box = "     0.000";
  page.dBu_box_unit = "dBV";
  page.PwrRatio_box_label = "Watts";
  page.PwrRatio_box = "     0.005";
  page.PwrRatio_box_unit = "W";
  page.VoltRatio_box_Label = "Volts";
  page.VoltRatio_box = "     1.000";
  page.VoltRatio_box_unit = "V";
  return page;
}

struct LogLinRow {
  const char* name;
  LogLinPage (*page)();
  Lines expected;
};

// Names the row in test output instead of dumping its lines.
void PrintTo(const LogLinRow& row, std::ostream* out) { *out << row.name; }

class LogLinGroup : public ::testing::TestWithParam<LogLinRow> {};

TEST_P(LogLinGroup, LineByLine) {
  EXPECT_EQ(LogLinSection(GetParam().page()), GetParam().expected);
}

const Lines kLogLinOpening = {"", "", "", "Log <-> Linear Converter", "", ""};

Lines opened(Lines body) {
  body.insert(body.begin(), kLogLinOpening.begin(), kLogLinOpening.end());
  return body;
}

// The ratio units leave out the second logarithmic row (11 lines); the others have it, with two
// blanks before its "=" (12 lines).
INSTANTIATE_TEST_SUITE_P(
    Units, LogLinGroup,
    ::testing::Values(
        LogLinRow{"RatioGroup", ratioLogLin,
                  opened({"dB            = 1.1 dB", "", "dB            =      1.100 dB",
                          "Power Ratio   =      1.288 ", "Voltage Ratio =      1.135 "})},
        LogLinRow{"MilliwattGroup", milliwattLogLin,
                  opened({"dBm           = 0 dBm", "", "dBm           =      0.000 dBm",
                          "dBuV            =    113.000 dBuV", "Milliwatts    =      1.000 mW",
                          "Microvolts    = 446683.592 uV"})},
        LogLinRow{"WattGroup", wattLogLin,
                  opened({"Volts         = 1 V", "", "dBW           =    -23.000 dBW",
                          "dBV             =      0.000 dBV", "Watts         =      0.005 W",
                          "Volts         =      1.000 V"})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LogLinSection, RowFollowsItsLabelNotTheUnitGroup) {
  // Only the label decides: a panel with text but an empty label is still left out.
  LogLinPage page = milliwattLogLin();
  page.dBu_box_label.clear();
  EXPECT_EQ(LogLinSection(page).size(), 11U);
  page = ratioLogLin();
  page.dBu_box_label = "dBV";
  const Lines lines = LogLinSection(page);
  ASSERT_EQ(lines.size(), 12U);
  EXPECT_EQ(lines[9], "dBV             =  ");
}

TEST(LogLinSection, ItemBeyondTheUnitsIsEmpty) {
  LogLinPage page = ratioLogLin();
  page.InputUnits = 10;
  EXPECT_EQ(LogLinSection(page)[6], "              = 1.1 dB");
  page.InputUnits = -1;
  EXPECT_EQ(LogLinSection(page)[6], "              = 1.1 dB");
}

TEST(ConstantsSection, TableBetweenTitleAndThreeClosingBlankLines) {
  const Lines lines = ConstantsSection(ConstantsList);
  ASSERT_EQ(lines.size(), 6U + ConstantsList.size() + 3U);
  EXPECT_EQ(lines[3], "Fundamental Physical Constants");
  for (std::size_t i = 0; i < ConstantsList.size(); ++i) EXPECT_EQ(lines[6 + i], ConstantsList[i]);
  for (std::size_t i : {0U, 1U, 2U, 4U, 5U}) EXPECT_EQ(lines[i], "") << i;
  for (std::size_t i = lines.size() - 3; i < lines.size(); ++i) EXPECT_EQ(lines[i], "") << i;
}

TEST(ConstantsSection, EmptyListStillHasItsFrame) {
  const Lines expected = {"", "", "", "Fundamental Physical Constants", "", "", "", "", ""};
  EXPECT_EQ(ConstantsSection({}), expected);
}

TEST(Report, PrintsPanelsAsTheyStand) {
  // An input error leaves the results of the previous run on the panels, and an empty panel is
  // printed empty: the report copies, it never computes.
  ReturnLossPage page = computedReturnLoss();
  page.InputNum = "1.1x";
  page.Refl0Err.Caption = "Math Error";
  page.RL_low = "";
  page.SWR_Upr = "  9999.000";
  const Lines lines = ReturnLossSection(page);
  EXPECT_EQ(lines[6], "Mismatch Loss       = 1.1x dB");
  EXPECT_EQ(lines[10], "Return Loss                     6.502 dB     dB         5.819 dB");
  EXPECT_EQ(lines[13],
            "Standing Wave Ratio             2.795 :1         2.536 :1      9999.000 :1");
}

TEST(Report, HandlerLeftoverAfterInputErrorIsPrinted) {
  // The same through the page's own handler: a bad input stops it before any panel is written.
  ReturnLossPage page;
  page.ParmChoice = 0;
  page.InputNum = "1.1";
  page.CouplerDirect = "30";
  page.InputNumChange();
  const Lines before = ReturnLossSection(page);
  page.InputNum = "abc";
  page.InputNumChange();
  const Lines after = ReturnLossSection(page);
  EXPECT_EQ(after[6], "Mismatch Loss       = abc dB");
  for (std::size_t i = 10; i < 14; ++i) EXPECT_EQ(after[i], before[i]) << i;
}

// Every line is a short string: whatever goes past the 255th character is cut off.
TEST(Report, LongInputCutsTheLineAt255) {
  ReturnLossPage page = computedReturnLoss();
  page.InputNum = std::string(300, '9');
  page.CouplerDirect = std::string(240, '3');
  const Lines lines = ReturnLossSection(page);
  ASSERT_EQ(lines[6].size(), 255U);
  EXPECT_EQ(lines[6], "Mismatch Loss       = " + std::string(233, '9'));
  // 22 + 240 + 3 characters: the digits past the 255th character and the unit are lost.
  ASSERT_EQ(lines[7].size(), 255U);
  EXPECT_EQ(lines[7], "Coupler Directivity = " + std::string(233, '3'));

  page.InputNum = std::string(229, '1');  // 22 + 229 + 1 + 2 = 254: the unit's last letter stays
  page.InputUnit = "dB";
  EXPECT_EQ(ReturnLossSection(page)[6], "Mismatch Loss       = " + std::string(229, '1') + " dB");
  page.InputNum = std::string(230, '1');  // exactly 255 with the unit
  EXPECT_EQ(ReturnLossSection(page)[6].size(), 255U);
  page.InputNum = std::string(231, '1');
  EXPECT_EQ(ReturnLossSection(page)[6], "Mismatch Loss       = " + std::string(231, '1') + " d");
}

TEST(Report, EverySectionCutsItsLines) {
  const std::string huge(400, 'x');
  MismatchPage mismatch = computedMismatch();
  mismatch.MaxMisUprText = huge;
  LogLinPage logLin = milliwattLogLin();
  logLin.dBu_Box = huge;
  const Lines constants = ConstantsSection({huge});
  EXPECT_EQ(MismatchSection(mismatch)[11].size(), 255U);
  EXPECT_EQ(LogLinSection(logLin)[9].size(), 255U);
  EXPECT_EQ(constants[6], std::string(255, 'x'));
}

TEST(Report, CutCountsCharactersAndNeverSplitsOne) {
  ReturnLossPage page = computedReturnLoss();
  // Two-byte characters: 233 of them fit after the 22 characters in front.
  std::string input;
  for (int i = 0; i < 300; ++i) input += "\xC2\xB5";  // micro sign
  page.InputNum = input;
  const std::string line = ReturnLossSection(page)[6];
  EXPECT_EQ(line, "Mismatch Loss       = " + input.substr(0, 2 * 233));
}

struct FillRow {
  const char* name;
  const char* text;
  int width;
  std::string expected;
};

// Names the row in test output instead of dumping its bytes.
void PrintTo(const FillRow& row, std::ostream* out) { *out << row.name; }

class FillToWidthTable : public ::testing::TestWithParam<FillRow> {};

TEST_P(FillToWidthTable, FillsButNeverShortens) {
  EXPECT_EQ(FillToWidth(GetParam().text, GetParam().width), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FillToWidthTable,
    ::testing::Values(FillRow{"EmptyToZero", "", 0, ""}, FillRow{"EmptyToThree", "", 3, "   "},
                      FillRow{"Shorter", "Mismatch Loss", 20, "Mismatch Loss       "},
                      FillRow{"OneShort", "Standing Wave Ratio", 20, "Standing Wave Ratio "},
                      FillRow{"Exact", "Return Loss", 11, "Return Loss"},
                      FillRow{"Longer", "Reflection Coefficient", 20, "Reflection Coefficient"},
                      FillRow{"NegativeWidth", "dB", -5, "dB"},
                      FillRow{"WidthBeyondTheLine", "dB", 300, "dB" + std::string(253, ' ')},
                      FillRow{"MultiByteCountsAsOne", "\xC2\xB5V", 4, "\xC2\xB5V  "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FillToWidth, TextLongerThanALineStaysWhole) {
  const std::string text(300, 'a');
  EXPECT_EQ(FillToWidth(text, 10), text);
  EXPECT_EQ(FillToWidth(text, 400), text);
}

struct BlankRow {
  const char* name;
  int count;
  std::size_t added;
};

// Names the row in test output instead of dumping its bytes.
void PrintTo(const BlankRow& row, std::ostream* out) { *out << row.name; }

class WriteBlankLinesTable : public ::testing::TestWithParam<BlankRow> {};

TEST_P(WriteBlankLinesTable, AppendsCountEmptyLines) {
  Lines lines = {"kept"};
  WriteBlankLines(lines, GetParam().count);
  ASSERT_EQ(lines.size(), 1 + GetParam().added);
  EXPECT_EQ(lines[0], "kept");
  for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i], "");
}

INSTANTIATE_TEST_SUITE_P(Rows, WriteBlankLinesTable,
                         ::testing::Values(BlankRow{"Three", 3, 3}, BlankRow{"One", 1, 1},
                                           BlankRow{"Zero", 0, 0}, BlankRow{"MinusOne", -1, 0},
                                           BlankRow{"MostNegative", INT16_MIN, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

class BuildReportTest : public ::testing::Test {
 protected:
  Lines build(bool rl, bool ml, bool ll, bool co, bool separate) const {
    ReportSelection selection;
    selection.returnLoss = rl;
    selection.mismatch = ml;
    selection.logLin = ll;
    selection.constants = co;
    selection.separatePages = separate;
    return buildReport(returnLoss_, mismatch_, logLin_, ConstantsList, selection);
  }
  static Lines join(std::initializer_list<Lines> sections) {
    Lines all;
    for (const Lines& section : sections) all.insert(all.end(), section.begin(), section.end());
    return all;
  }

  ReturnLossPage returnLoss_ = computedReturnLoss();
  MismatchPage mismatch_ = computedMismatch();
  LogLinPage logLin_ = milliwattLogLin();
};

TEST_F(BuildReportTest, CombinedRunsTheSectionsOnInTheirFixedOrder) {
  const Lines expected = join({ReturnLossSection(returnLoss_), MismatchSection(mismatch_),
                               LogLinSection(logLin_), ConstantsSection(ConstantsList)});
  EXPECT_EQ(build(true, true, true, true, false), expected);
  EXPECT_EQ(expected.size(), 14U + 12U + 12U + 44U);
}

TEST_F(BuildReportTest, SeparateStartsEachLaterSectionWithAFormFeed) {
  const Lines lines = build(true, true, true, true, true);
  ASSERT_EQ(lines.size(), 14U + 12U + 12U + 44U);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[14], "\f");
  EXPECT_EQ(lines[14 + 12], "\f");
  EXPECT_EQ(lines[14 + 12 + 12], "\f");
  int formFeeds = 0;
  for (const std::string& line : lines)
    formFeeds += static_cast<int>(line.find('\f') != std::string::npos);
  EXPECT_EQ(formFeeds, 3);
}

TEST_F(BuildReportTest, OrderDoesNotDependOnWhichAreTicked) {
  EXPECT_EQ(build(false, true, false, true, false),
            join({MismatchSection(mismatch_), ConstantsSection(ConstantsList)}));
  // A single section never starts with a form feed, whatever comes before it in the order.
  const Lines only = build(false, false, true, false, true);
  EXPECT_EQ(only, LogLinSection(logLin_));
  const Lines two = build(false, false, true, true, true);
  EXPECT_EQ(two[12], "\f");
}

TEST_F(BuildReportTest, NothingTickedGivesNoLines) {
  EXPECT_TRUE(build(false, false, false, false, true).empty());
  EXPECT_TRUE(build(false, false, false, false, false).empty());
}

}  // namespace
}  // namespace sparvik
