// The mismatch page: two values of one reflection quantity give the worst standing wave ratio,
// phase error and mismatch loss error limits.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "app/MismatchPage.h"
#include "page_test_support.h"
#include "rfmath/Rfmath.h"

namespace sparvik {
namespace {

using test::field;
using test::startedMismatchPage;

// In the page's top-down order: max. SWR, max. phase error, lower and upper loss limit.
using Panels = std::array<std::string, 4>;
// Must keep the order of panelsOf, since expectPanels uses the index to name the panel that
// differs.
constexpr std::array<const char*, 4> kPanelNames = {"MaxSWRText", "MaxPhaseText", "MaxMisLowText",
                                                    "MaxMisUprText"};

Panels panelsOf(const MismatchPage& p) {
  return {p.MaxSWRText, p.MaxPhaseText, p.MaxMisLowText, p.MaxMisUprText};
}

void expectPanels(const MismatchPage& page, const Panels& expected) {
  const Panels actual = panelsOf(page);
  for (std::size_t i = 0; i < actual.size(); ++i)
    EXPECT_EQ(actual[i], expected[i]) << "panel " << kPanelNames[i];
}

using MismatchPageTest = test::PageTest;

TEST_F(MismatchPageTest, StartUpShowsTheDefaultsWithTheirLeadingBlanks) {
  const MismatchPage page = startedMismatchPage();
  // A mismatch loss of 1.1 dB gives a squared coefficient of 1 - 10^-0.11 = 0.224, so each
  // coefficient is 0.473 and their product is 0.224. The arcsine of that is 12.930 degrees, and 20
  // log(1 - 0.224) and 20 log(1 + 0.224) are the limits -2.200 and 1.754. Each standing wave ratio
  // is 2.795, and the two multiplied give 7.813.
  expectPanels(page, {"     7.813", "    12.930", "    -2.200", "     1.754"});
  EXPECT_EQ(page.MLUnit1, "dB");
  EXPECT_EQ(page.MLUnit2, "dB");
  EXPECT_EQ(page.Mis1InputHint, "Enter first mismatch loss");
  EXPECT_EQ(page.Mis2InputHint, "Enter second mismatch loss");
  EXPECT_EQ(page.Refl1Err.Caption, "");
}

// choice selects the quantity for both inputs: 0 mismatch loss, 1 reflection coefficient, 2 return
// loss, 3 standing wave ratio. mathError stands for the rfmath flag and the error caption
// together.
struct RunRow {
  const char* name;
  int choice;
  const char* first;
  const char* second;
  Panels panels;
  bool mathError;
};

// Failure messages name the row instead of dumping its bytes.
void PrintTo(const RunRow& row, std::ostream* os) { *os << row.name; }

class MismatchRunTest : public test::PageTestWithParam<RunRow> {};

// Only the handler of the first input is called, and it has to read the choice and both texts, so
// all three are set before the call.
TEST_P(MismatchRunTest, WritesAllFourPanels) {
  const RunRow& row = GetParam();
  MismatchPage page = startedMismatchPage();
  page.ParmChoice2 = row.choice;
  page.Mis1Input = row.first;
  page.Mis2Input = row.second;
  page.Mis1InputChange();
  expectPanels(page, row.panels);
  EXPECT_EQ(rfmath::MathError, row.mathError);
  EXPECT_EQ(page.Refl1Err.Caption, row.mathError ? "Math Error" : "");
}

// The results rest on products of the two values, so the order must not matter. The error rows
// count here too: a flag raised by either input must survive the conversion of the other one.
TEST_P(MismatchRunTest, SwappingTheInputsGivesTheSameTexts) {
  const RunRow& row = GetParam();
  MismatchPage page = startedMismatchPage();
  page.ParmChoice2 = row.choice;
  page.Mis1Input = row.second;
  page.Mis2Input = row.first;
  page.Mis1InputChange();
  expectPanels(page, row.panels);
  EXPECT_EQ(page.Refl1Err.Caption, row.mathError ? "Math Error" : "");
}

const RunRow kRunRows[] = {
    {"StartUpDefaults",
     0,
     "1.1",
     "1.1",
     {field("7.813"), field("12.930"), field("-2.200"), field("1.754")},
     false},
    {"StandingWaveRatios",
     3,
     "1.5",
     "2",
     {field("3.000"), field("3.823"), field("-0.599"), field("0.561")},
     false},
    {"ReflectionCoefficients",
     1,
     "0.5",
     "0.5",
     {field("9.000"), field("14.478"), field("-2.499"), field("1.938")},
     false},
    {"MatchedFirst",
     1,
     "0",
     "0.5",
     {field("3.000"), field("0.000"), field("0.000"), field("0.000")},
     false},
    {"ReturnLosses",
     2,
     "20",
     "6",
     {field("3.678"), field("2.873"), field("-0.447"), field("0.425")},
     false},
    // A product of the coefficients above one: no phase and no lower limit.
    {"ProductAboveOne",
     1,
     "0.5",
     "2.5",
     {field("-7.000"), field("0.000"), field("0.000"), field("7.044")},
     true},
    // An infinite standing wave ratio of a coefficient of one is an error here too.
    {"ReflectionCoefficientOne",
     1,
     "1",
     "0.9",
     {"189981.000", field("64.158"), field("-20.000"), field("5.575")},
     true},
    {"NegativeMismatchLoss",
     0,
     "-1",
     "1.1",
     {field("2.795"), field("0.000"), field("0.000"), field("0.000")},
     true},
};

INSTANTIATE_TEST_SUITE_P(Inputs, MismatchRunTest, ::testing::ValuesIn(kRunRows),
                         [](const auto& info) { return std::string(info.param.name); });

// An index outside 0 to 3 expects "before" in all four texts, the marker the test puts there in
// advance.
struct UnitRow {
  const char* name;
  int index;
  const char* unit;
  const char* firstHint;
  const char* secondHint;
};

void PrintTo(const UnitRow& row, std::ostream* os) { *os << row.name; }

class SetMLInputUnitTest : public test::PageTestWithParam<UnitRow> {};

TEST_P(SetMLInputUnitTest, SetsBothUnitsAndBothHintsAtOnce) {
  const UnitRow& row = GetParam();
  MismatchPage page;
  // The marker shows that each of the four texts is really assigned for a valid index, and that
  // none is touched for an invalid one.
  page.MLUnit1 = page.MLUnit2 = page.Mis1InputHint = page.Mis2InputHint = "before";
  page.SetMLInputUnit(row.index);
  EXPECT_EQ(page.MLUnit1, row.unit);
  EXPECT_EQ(page.MLUnit2, row.unit);
  EXPECT_EQ(page.Mis1InputHint, row.firstHint);
  EXPECT_EQ(page.Mis2InputHint, row.secondHint);
}

const UnitRow kUnitRows[] = {
    {"MismatchLoss", 0, "dB", "Enter first mismatch loss", "Enter second mismatch loss"},
    {"ReflectionCoefficient", 1, "", "Enter first refletion coefficient",
     "Enter second refletion coefficient"},
    {"ReturnLoss", 2, "dB", "Enter first return loss", "Enter second return loss"},
    {"StandingWaveRatio", 3, ": 1", "Enter first standing wave ratio",
     "Enter second standing wave ratio"},
    {"NoSelection", -1, "before", "before", "before"},
    {"PastTheLastItem", 4, "before", "before", "before"},
};

INSTANTIATE_TEST_SUITE_P(Indices, SetMLInputUnitTest, ::testing::ValuesIn(kUnitRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Both texts stay at "1.1" and only their meaning changes, from mismatch losses in dB to standing
// wave ratios. The ratio panel then shows 1.1 * 1.1 = 1.210.
TEST_F(MismatchPageTest, ChangingOnlyTheQuantityReinterpretsBothTexts) {
  MismatchPage page = startedMismatchPage();
  page.ParmChoice2 = 3;
  page.Mis1InputChange();
  EXPECT_EQ(page.MLUnit1, ": 1");
  EXPECT_EQ(page.MLUnit2, ": 1");
  EXPECT_EQ(page.Mis1InputHint, "Enter first standing wave ratio");
  EXPECT_EQ(page.Mis2InputHint, "Enter second standing wave ratio");
  // Two ratios of 1.1: RC 0.0476 each.
  expectPanels(page, {field("1.210"), field("0.130"), field("-0.020"), field("0.020")});
}

// One or both texts are unreadable; either alone must be enough to stop the calculation.
struct NoNumberRow {
  const char* name;
  const char* first;
  const char* second;
};

void PrintTo(const NoNumberRow& row, std::ostream* os) { *os << row.name; }

class MismatchNoNumberTest : public test::PageTestWithParam<NoNumberRow> {};

// The second input is treated as the first: the user sees why nothing was computed.
TEST_P(MismatchNoNumberTest, OnlyTheErrorPanelChangesAndANumberClearsItAgain) {
  MismatchPage page = startedMismatchPage();
  const Panels before = panelsOf(page);

  // The units and hints follow the new choice before the texts are read.
  page.ParmChoice2 = 1;
  page.Mis1Input = GetParam().first;
  page.Mis2Input = GetParam().second;
  page.Mis1InputChange();
  // Nothing is written for the new choice, not even when one of the two texts is a valid number.
  expectPanels(page, before);
  EXPECT_EQ(page.MLUnit1, "");
  EXPECT_EQ(page.MLUnit2, "");
  EXPECT_EQ(page.Mis1InputHint, "Enter first refletion coefficient");
  EXPECT_EQ(page.Mis2InputHint, "Enter second refletion coefficient");
  EXPECT_TRUE(rfmath::MathError);
  EXPECT_EQ(page.Refl1Err.Caption, "Math Error");

  // These are the start-up values again, so the recomputed panels must equal the texts saved at
  // the beginning.
  page.ParmChoice2 = 0;
  page.Mis1Input = "1.1";
  page.Mis2Input = "1.1";
  page.Mis1InputChange();
  expectPanels(page, before);
  EXPECT_FALSE(rfmath::MathError);
  EXPECT_EQ(page.Refl1Err.Caption, "");
}

const NoNumberRow kNoNumberRows[] = {
    {"FirstEmpty", "", "1.1"},           {"FirstWithUnit", "1.1 dB", "1.1"},
    {"FirstDecimalComma", "1,1", "1.1"}, {"SecondEmpty", "1.1", ""},
    {"SecondBlanks", "1.1", "   "},      {"SecondDecimalComma", "1.1", "1,1"},
    {"BothLetters", "a", "b"},
};

INSTANTIATE_TEST_SUITE_P(Texts, MismatchNoNumberTest, ::testing::ValuesIn(kNoNumberRows),
                         [](const auto& info) { return std::string(info.param.name); });

class MismatchNoQuantityTest : public test::PageTestWithParam<int> {};

// The page is first left on return loss with an error showing. An index without a quantity must
// then clear the flag and the caption, while the unit and hint of return loss stay.
TEST_P(MismatchNoQuantityTest, ClearsTheErrorAndChangesNothingElse) {
  MismatchPage page = startedMismatchPage();
  page.ParmChoice2 = 2;
  page.Mis1Input = "abc";
  page.Mis1InputChange();
  ASSERT_EQ(page.Refl1Err.Caption, "Math Error");
  const Panels before = panelsOf(page);

  page.ParmChoice2 = GetParam();
  // Readable as a number, so the unchanged panels are due to the index and not to the text.
  page.Mis1Input = "20";
  page.Mis1InputChange();
  expectPanels(page, before);
  EXPECT_EQ(page.MLUnit1, "dB");
  EXPECT_EQ(page.Mis1InputHint, "Enter first return loss");
  EXPECT_FALSE(rfmath::MathError);
  EXPECT_EQ(page.Refl1Err.Caption, "");
}

// -1 and 4 are the nearest values outside the valid range 0 to 3.
INSTANTIATE_TEST_SUITE_P(Indices, MismatchNoQuantityTest, ::testing::Values(-1, 4, 9));

// Inputs that end in an exception instead of the "Math Error" caption; kind is the failure the
// exception has to report.
struct FaultRow {
  const char* name;
  int choice;
  const char* first;
  const char* second;
  rfmath::FpFaultKind kind;
};

void PrintTo(const FaultRow& row, std::ostream* os) { *os << row.name; }

class MismatchFaultTest : public test::PageTestWithParam<FaultRow> {};

// Every failure here comes before the first panel is written (the phase error goes first).
TEST_P(MismatchFaultTest, ChangesNoPanelAndLeavesTheErrorPanelBlank) {
  const FaultRow& row = GetParam();
  MismatchPage page = startedMismatchPage();
  page.Mis1Input = "no number";
  page.Mis1InputChange();  // the panel shows an error, so its clearing shows
  const Panels before = panelsOf(page);

  page.ParmChoice2 = row.choice;
  page.Mis1Input = row.first;
  page.Mis2Input = row.second;
  // FAIL ends the test if the handler returns normally, so the checks below run only after a
  // caught failure.
  try {
    page.Mis1InputChange();
    FAIL() << "no floating-point failure";
  } catch (const rfmath::FpFault& fault) {
    EXPECT_EQ(fault.kind(), row.kind);
  }
  expectPanels(page, before);
  // The earlier "Math Error" is gone although the run failed: the caption is cleared at the start,
  // and the exception skips the place where it would be set again.
  EXPECT_EQ(page.Refl1Err.Caption, "");
  // A second page, set directly to the same choice, supplies the expected texts. It shows that
  // units and hints had already followed the choice when the failure came.
  MismatchPage labels;
  labels.SetMLInputUnit(row.choice);
  EXPECT_EQ(page.MLUnit1, labels.MLUnit1);
  EXPECT_EQ(page.Mis2InputHint, labels.Mis2InputHint);
}

// A coefficient product of exactly one divides by zero in the phase error, whether it comes from 1
// * 1, from two return losses of 0 dB or from 2 * 0.5. A product above one, as in ProductAboveOne,
// only sets the flag. 1E200 is a valid double, but its square is not. A return loss of 100000 dB
// would be a coefficient of 10^-5000, far below the smallest double, and is expected to fail
// instead of becoming 0.
const FaultRow kFaultRows[] = {
    {"CoefficientsOfOne", 1, "1", "1", rfmath::FpFaultKind::DivisionByZero},
    {"ReturnLossesOfZero", 2, "0", "0", rfmath::FpFaultKind::DivisionByZero},
    {"ProductExactlyOne", 1, "2", "0.5", rfmath::FpFaultKind::DivisionByZero},
    {"ProductBeyondTheDoubleRange", 1, "1E200", "1E200", rfmath::FpFaultKind::Overflow},
    {"ReturnLossPastTheExponential", 2, "100000", "6", rfmath::FpFaultKind::InvalidOperation},
    {"FirstBeyondTheDoubleRange", 0, "1E400", "1.1", rfmath::FpFaultKind::Overflow},
    {"SecondBeyondTheDoubleRange", 0, "1.1", "1E400", rfmath::FpFaultKind::Overflow},
};

INSTANTIATE_TEST_SUITE_P(Failures, MismatchFaultTest, ::testing::ValuesIn(kFaultRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sparvik
