// The return loss page: one reflection quantity and a coupler directivity give every quantity's
// nominal value and limits.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>

#include "app/ReturnLossPage.h"
#include "page_test_support.h"
#include "rfmath/Rfmath.h"
#include "settings/Settings.h"

namespace sparvik {
namespace {

using test::field;
using test::startedReturnLossPage;

// Four rows of three. The size ties Panels and kPanelNames together, so one index means the same
// panel in both.
constexpr std::size_t kPanelCount = 12;
using Panels = std::array<std::string, kPanelCount>;

// The grid row by row: return loss, mismatch loss, reflection coefficient, standing wave ratio;
// in each row nominal, lower limit, upper limit.
constexpr std::array<const char*, kPanelCount> kPanelNames = {
    "Ret_Loss", "RL_low", "RL_Upr", "Mis_Loss", "ML_Low",  "ML_Upr",
    "Ref_Coef", "RC_Low", "RC_Upr", "SWR_Nom",  "SWR_Low", "SWR_Upr"};

// The order must match kPanelNames: the fault test looks panels up by index and would blame the
// wrong one if the two drifted apart. The result holds copies of the texts, so a snapshot taken
// before a run stays as it was while the page is rewritten.
Panels panelsOf(const ReturnLossPage& p) {
  return {p.Ret_Loss, p.RL_low, p.RL_Upr, p.Mis_Loss, p.ML_Low,  p.ML_Upr,
          p.Ref_Coef, p.RC_Low, p.RC_Upr, p.SWR_Nom,  p.SWR_Low, p.SWR_Upr};
}

void expectPanels(const ReturnLossPage& page, const Panels& expected) {
  const Panels actual = panelsOf(page);
  for (std::size_t i = 0; i < kPanelCount; ++i)
    EXPECT_EQ(actual[i], expected[i]) << "panel " << kPanelNames[i];
}

// Expected as it stands, while numbers go through field(); the NoDecimalsKeepsInfiniteBare row
// shows that the text does not change with the decimals.
const std::string kInf = "Infinite";

using ReturnLossPageTest = test::PageTest;

// The expected texts spell out their blanks instead of using field(), so the width is pinned
// independently of the helper: five blanks and five characters make ten.
TEST_F(ReturnLossPageTest, StartUpShowsTheDefaultsWithTheirLeadingBlanks) {
  const ReturnLossPage page = startedReturnLossPage();
  expectPanels(page, {"     6.502", "     7.244", "     5.819",  //
                      "     1.100", "     0.908", "     1.319",  //
                      "     0.473", "     0.434", "     0.512",  //
                      "     2.795", "     2.536", "     3.096"});
  EXPECT_EQ(page.InputUnit, "dB");
  EXPECT_EQ(page.InputNumHint, "Enter mismatch loss");
  EXPECT_EQ(page.Refl0Err.Caption, "");
  EXPECT_FALSE(rfmath::MathError);
}

// One run of the page: what is entered and what must then be shown. choice selects the quantity
// that input stands for: 0 mismatch loss, 1 reflection coefficient, 2 return loss, 3 standing wave
// ratio.
struct RunRow {
  const char* name;
  int choice;
  const char* input;
  const char* directivity;
  std::int16_t decimals;
  Panels panels;
  // Expected state of both rfmath::MathError and the error caption. True does not mean that the
  // panels stay untouched: such rows still list twelve results.
  bool mathError;
};

// Failure messages name the row instead of dumping its bytes.
void PrintTo(const RunRow& row, std::ostream* os) { *os << row.name; }

class ReturnLossRunTest : public test::PageTestWithParam<RunRow> {};

TEST_P(ReturnLossRunTest, WritesAllTwelvePanels) {
  const RunRow& row = GetParam();
  ReturnLossPage page = startedReturnLossPage();
  // Must come before InputNumChange(), which formats the panels.
  DecimalPlaces = row.decimals;
  page.ParmChoice = row.choice;
  page.InputNum = row.input;
  page.CouplerDirect = row.directivity;
  page.InputNumChange();

  expectPanels(page, row.panels);
  EXPECT_EQ(rfmath::MathError, row.mathError);
  EXPECT_EQ(page.Refl0Err.Caption, row.mathError ? "Math Error" : "");
}

// With the directivity ratio D = 10^(-directivity / 20) the uncertainty is E = D * (1 + RC * RC),
// and the limits come from RC - E and RC + E. First row: 1.1 dB mismatch loss gives RC = 0.473, 30
// dB gives D = 0.0316, so E = 0.0387 and the limits are 0.434 and 0.512. Return loss falls as RC
// grows, so its Low panel holds the larger number: 7.244 dB from 0.434 against 5.819 dB from
// 0.512.
const RunRow kRunRows[] = {
    {"StartUpDefaults",
     0,
     "1.1",
     "30",
     3,
     {field("6.502"), field("7.244"), field("5.819"), field("1.100"), field("0.908"),
      field("1.319"), field("0.473"), field("0.434"), field("0.512"), field("2.795"),
      field("2.536"), field("3.096")},
     false},
    // RC 0.1, E 0.3194: the lower limit falls below zero.
    {"ReturnLoss20PoorCouplerLowerLimitPastZero",
     2,
     "20",
     "10",
     3,
     {field("20.000"), kInf, field("7.548"), field("0.044"), field("0.000"), field("0.840"),
      field("0.100"), field("0.000"), field("0.419"), field("1.222"), field("1.000"),
      field("2.445")},
     false},
    // RC 0.818, RC + E 1.346: the upper limit passes one.
    {"Swr10PoorCouplerUpperLimitPastOne",
     3,
     "10",
     "10",
     3,
     {field("1.743"), field("10.744"), field("0.000"), field("4.807"), field("0.382"), kInf,
      field("0.818"), field("0.290"), field("1.000"), field("10.000"), field("1.818"), kInf},
     false},
    {"ReflectionCoefficientWithoutDirectivity",
     1,
     "0.5",
     "",
     3,
     {field("6.021"), field("6.021"), field("6.021"), field("1.249"), field("1.249"),
      field("1.249"), field("0.500"), field("0.500"), field("0.500"), field("3.000"),
      field("3.000"), field("3.000")},
     false},
    {"DirectivityWithAUnitCountsAsNone",
     1,
     "0.5",
     "30 dB",
     3,
     {field("6.021"), field("6.021"), field("6.021"), field("1.249"), field("1.249"),
      field("1.249"), field("0.500"), field("0.500"), field("0.500"), field("3.000"),
      field("3.000"), field("3.000")},
     false},
    {"ReflectionCoefficientOne",
     1,
     "1",
     "30",
     3,
     {field("-0.000"), field("0.567"), field("0.000"), field("-0.000"), field("9.119"), kInf,
      field("1.000"), field("0.937"), field("1.000"), field("9999.000"), field("30.623"), kInf},
     true},
    {"MismatchLossZero",
     0,
     "0",
     "30",
     3,
     {field("0.000"), kInf, field("30.000"), field("-0.000"), field("0.000"), field("0.004"),
      field("0.000"), field("0.000"), field("0.032"), field("1.000"), field("1.000"),
      field("1.065")},
     true},
    // The text of the start-up run read as a standing wave ratio: RC 0.0476.
    {"SameTextAsStandingWaveRatio",
     3,
     "1.1",
     "30",
     3,
     {field("26.444"), field("35.959"), field("22.013"), field("0.010"), field("0.001"),
      field("0.027"), field("0.048"), field("0.016"), field("0.079"), field("1.100"),
      field("1.032"), field("1.172")},
     false},
    // A negative coefficient is taken as typed; the shown lower limit is clamped to zero.
    {"NegativeReflectionCoefficient",
     1,
     "-0.5",
     "30",
     3,
     {field("0.000"), kInf, field("0.000"), field("1.249"), field("0.000"), field("1.035"),
      field("-0.500"), field("0.000"), field("-0.460"), field("0.333"), field("1.000"),
      field("0.369")},
     true},
    // Both limits above one: the rows follow the unclamped RC - E, the shown upper one is 1.
    {"ReflectionCoefficientAboveOne",
     1,
     "1.5",
     "30",
     3,
     {field("-3.522"), field("-2.905"), field("0.000"), field("-0.000"), field("-0.000"), kInf,
      field("1.500"), field("1.397"), field("1.000"), field("-5.000"), field("-6.035"), kInf},
     true},
    // RC - E exactly 0 is not above zero.
    {"LowerLimitExactlyZero",
     1,
     "0",
     "",
     3,
     {field("0.000"), kInf, field("0.000"), field("-0.000"), field("0.000"), field("-0.000"),
      field("0.000"), field("0.000"), field("0.000"), field("1.000"), field("1.000"),
      field("1.000")},
     true},
    // RC + E exactly 1 is not below one.
    {"UpperLimitExactlyOne",
     1,
     "1",
     "",
     3,
     {field("-0.000"), field("-0.000"), field("0.000"), field("-0.000"), field("-0.000"), kInf,
      field("1.000"), field("1.000"), field("1.000"), field("9999.000"), field("9999.000"), kInf},
     true},
    {"NoDecimalsKeepsInfiniteBare",
     2,
     "20",
     "10",
     0,
     {field("20"), kInf, field("8"), field("0"), field("0"), field("1"), field("0"), field("0"),
      field("0"), field("1"), field("1"), field("2")},
     false},
};

// The row name becomes part of the test name, so it must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Inputs, ReturnLossRunTest, ::testing::ValuesIn(kRunRows),
                         [](const auto& info) { return std::string(info.param.name); });

struct UnitRow {
  const char* name;
  int index;
  const char* unit;
  const char* hint;
};

void PrintTo(const UnitRow& row, std::ostream* os) { *os << row.name; }

class SetRLInputUnitTest : public test::PageTestWithParam<UnitRow> {};

TEST_P(SetRLInputUnitTest, SetsUnitAndHintForKnownIndicesOnly) {
  ReturnLossPage page;
  // The marker tells "left alone" from "set to an empty text", which is what index 1 does with the
  // unit.
  page.InputUnit = "before";
  page.InputNumHint = "before";
  page.SetRLInputUnit(GetParam().index);
  EXPECT_EQ(page.InputUnit, GetParam().unit);
  EXPECT_EQ(page.InputNumHint, GetParam().hint);
}

const UnitRow kUnitRows[] = {
    {"MismatchLoss", 0, "dB", "Enter mismatch loss"},
    {"ReflectionCoefficient", 1, "", "Enter reflection coefficient"},
    {"ReturnLoss", 2, "dB", "Enter return loss"},
    {"StandingWaveRatio", 3, ": 1", "Enter standing wave ratio"},
    {"NoSelection", -1, "before", "before"},
    {"PastTheLastItem", 4, "before", "before"},
    {"FarOutOfRange", 7, "before", "before"},
};

INSTANTIATE_TEST_SUITE_P(Indices, SetRLInputUnitTest, ::testing::ValuesIn(kUnitRows),
                         [](const auto& info) { return std::string(info.param.name); });

class ReturnLossNoNumberTest : public test::PageTestWithParam<const char*> {};

TEST_P(ReturnLossNoNumberTest, OnlyTheErrorPanelChangesAndANumberClearsItAgain) {
  ReturnLossPage page = startedReturnLossPage();
  // These start-up values serve twice: as the panels that must survive the bad text and as the
  // result of the valid run at the end.
  const Panels before = panelsOf(page);

  // The unit and hint follow the new choice before the text is read.
  page.ParmChoice = 3;
  page.InputNum = GetParam();
  page.InputNumChange();
  // A text without a number stops the run before the first panel, unlike a math error in the
  // formulas, which still fills the grid.
  expectPanels(page, before);
  EXPECT_EQ(page.InputUnit, ": 1");
  EXPECT_EQ(page.InputNumHint, "Enter standing wave ratio");
  EXPECT_TRUE(rfmath::MathError);
  EXPECT_EQ(page.Refl0Err.Caption, "Math Error");

  // Choice 0 with 1.1 repeats the start-up input, and the directivity was not changed, so the
  // panels must equal the snapshot again.
  page.ParmChoice = 0;
  page.InputNum = "1.1";
  page.InputNumChange();
  expectPanels(page, before);
  EXPECT_FALSE(rfmath::MathError);
  EXPECT_EQ(page.Refl0Err.Caption, "");
}

// The whole text has to be a number: a trailing unit or blank, a decimal comma, a sign alone and
// an exponent without digits are refused just like an empty field.
INSTANTIATE_TEST_SUITE_P(Texts, ReturnLossNoNumberTest,
                         ::testing::Values("", "   ", "12 dB", "1,5", "1.1 ", "+", "1E"));

class ReturnLossNoQuantityTest : public test::PageTestWithParam<int> {};

// Also for an index the list does not have: there is no quantity to compute from.
TEST_P(ReturnLossNoQuantityTest, ClearsTheErrorAndChangesNothingElse) {
  ReturnLossPage page = startedReturnLossPage();
  // An error is put on show first, because clearing it is the only visible effect the second run
  // may have. Choice 2 also leaves behind the unit and hint that are checked at the end.
  page.ParmChoice = 2;
  page.InputNum = "abc";
  page.InputNumChange();
  ASSERT_EQ(page.Refl0Err.Caption, "Math Error");
  const Panels before = panelsOf(page);

  page.ParmChoice = GetParam();
  // A readable number, so that the index alone is the reason why nothing is computed.
  page.InputNum = "20";
  page.InputNumChange();
  expectPanels(page, before);
  EXPECT_EQ(page.InputUnit, "dB");
  EXPECT_EQ(page.InputNumHint, "Enter return loss");
  EXPECT_FALSE(rfmath::MathError);
  EXPECT_EQ(page.Refl0Err.Caption, "");
}

INSTANTIATE_TEST_SUITE_P(Indices, ReturnLossNoQuantityTest, ::testing::Values(-1, -7, 4, 7));

// One run that a floating-point failure ends partway. The page lets the FpFault through to its
// caller and keeps what it had written up to then.
struct FaultRow {
  const char* name;
  int choice;
  const char* input;
  const char* directivity;
  rfmath::FpFaultKind kind;
  std::set<std::string> written;  // the panels written before the failure
};

void PrintTo(const FaultRow& row, std::ostream* os) { *os << row.name; }

class ReturnLossFaultTest : public test::PageTestWithParam<FaultRow> {};

TEST_P(ReturnLossFaultTest, LeavesThePanelsWrittenBeforeTheFailure) {
  const FaultRow& row = GetParam();
  ReturnLossPage page = startedReturnLossPage();
  page.InputNum = "no number";
  page.InputNumChange();  // the panel shows an error, so its clearing shows
  const Panels before = panelsOf(page);

  page.ParmChoice = row.choice;
  page.InputNum = row.input;
  page.CouplerDirect = row.directivity;
  try {
    page.InputNumChange();
    // FAIL() returns from the test body, so the checks after the try block run only when the fault
    // was caught. An exception of another type is not caught here and fails the test.
    FAIL() << "no floating-point failure";
  } catch (const rfmath::FpFault& fault) {
    EXPECT_EQ(fault.kind(), row.kind);
  }

  const Panels after = panelsOf(page);
  // Both directions count: a listed panel must have changed and an unlisted one must not. A row
  // therefore needs inputs whose results differ from the start-up texts, or a written panel would
  // look untouched.
  for (std::size_t i = 0; i < kPanelCount; ++i) {
    if (row.written.count(kPanelNames[i]))
      EXPECT_NE(after[i], before[i]) << "panel " << kPanelNames[i] << " not written";
    else
      EXPECT_EQ(after[i], before[i]) << "panel " << kPanelNames[i] << " changed";
  }
  // The error from the bad text was cleared before the failure, and the failure itself writes no
  // new caption.
  EXPECT_EQ(page.Refl0Err.Caption, "");
  // A second page supplies the labels expected for the choice; they must have been updated before
  // the failure.
  ReturnLossPage labels;
  labels.SetRLInputUnit(row.choice);
  EXPECT_EQ(page.InputUnit, labels.InputUnit);
  EXPECT_EQ(page.InputNumHint, labels.InputNumHint);
}

// A mismatch loss of 50000 dB and a return loss of 100000 dB both give the exponent -5000; times
// ln(10) that is about -11513, below the -11356.52 at which the exponential fails. Ref_Coef is
// written before RC_Low and RC_Low before RC_Upr, so the sets grow with the point of failure. In
// the last row RC - E is still in range, while RC + E is about 2E308.
const FaultRow kFaultRows[] = {
    {"MismatchLossPastTheExponential", 0, "50000", "30", rfmath::FpFaultKind::InvalidOperation, {}},
    {"ReturnLossPastTheExponential", 2, "100000", "30", rfmath::FpFaultKind::InvalidOperation, {}},
    {"InputBeyondTheDoubleRange", 2, "1E400", "30", rfmath::FpFaultKind::Overflow, {}},
    // The directivity is read before the first panel is written.
    {"DirectivityBeyondTheDoubleRange", 0, "2", "1E400", rfmath::FpFaultKind::Overflow, {}},
    // RC -1E308 and E about 1E308 (D about 1E-308): RC - E is beyond the double range.
    {"LowerLimitBeyondTheDoubleRange",
     1,
     "-1E308",
     "6160",
     rfmath::FpFaultKind::Overflow,
     {"Ref_Coef"}},
    {"UpperLimitBeyondTheDoubleRange",
     1,
     "1E308",
     "6160",
     rfmath::FpFaultKind::Overflow,
     {"Ref_Coef", "RC_Low"}},
};

INSTANTIATE_TEST_SUITE_P(Failures, ReturnLossFaultTest, ::testing::ValuesIn(kFaultRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The run must depend on the entered texts alone and carry nothing over from the run before it.
TEST_F(ReturnLossPageTest, RunningAgainWithTheSameTextsGivesTheSameResult) {
  ReturnLossPage page = startedReturnLossPage();
  const Panels first = panelsOf(page);
  page.InputNumChange();  // leaving an edit without a change
  expectPanels(page, first);
  EXPECT_EQ(page.Refl0Err.Caption, "");
}

}  // namespace
}  // namespace sparvik
