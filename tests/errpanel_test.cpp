// The error panel keeps a message and shows it or not; the page protocol drives it from the
// shared flag.
#include "app/ErrPanel.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/LogLinPage.h"
#include "app/MismatchPage.h"
#include "app/ReturnLossPage.h"
#include "page_test_support.h"
#include "rfmath/Rfmath.h"

namespace sparvik {
namespace {

using test::PageTest;

using ErrPanelTest = PageTest;

// The caption on show and the kept message are separate fields: a new panel already reads "Math
// Error" although its message is empty. Later tests must blank the caption first, or this text
// would pass for a shown message.
TEST_F(ErrPanelTest, StartsWithTheDesignCaptionAndNoMessage) {
  TErrPanel panel;
  EXPECT_EQ(panel.Caption, "Math Error");
  EXPECT_EQ(panel.ErrorMessage, "");
}

struct MessageRow {
  const char* name;
  std::string text;
  std::string kept;
};

// Failure messages name the row instead of dumping its bytes.
void PrintTo(const MessageRow& row, std::ostream* os) { *os << row.name; }

class SetErrorMessageTest : public test::PageTestWithParam<MessageRow> {};

// The marker caption differs from each row's text, so a setter that also wrote to the caption
// would be noticed.
TEST_P(SetErrorMessageTest, KeepsAtMost255CharactersAndLeavesTheCaption) {
  TErrPanel panel;
  panel.Caption = "shown before";
  panel.SetErrorMessage(GetParam().text);
  EXPECT_EQ(panel.ErrorMessage, GetParam().kept);
  EXPECT_EQ(panel.Caption, "shown before");
}

// Runs through the alphabet again and again, so a longer result begins with the shorter one.
// letters(256) is letters(255) plus a 'v' (255 % 26 = 21); a panel that dropped the first
// character instead of the last would start with 'b' and fail.
std::string letters(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
  return s;
}

// The rows stand on both sides of the limit: 255 is kept whole, 256 loses one character and 300
// loses 45. A length wrapped to one byte would give 0 and 44 characters for the last two.
const MessageRow kMessageRows[] = {
    {"Short", "Math Error", "Math Error"},
    {"Empty", "", ""},
    {"Exactly255", letters(255), letters(255)},
    {"Of256KeepsFirst255", letters(256), letters(255)},
    {"Of300KeepsFirst255", letters(300), letters(255)},
};

// The row names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Texts, SetErrorMessageTest, ::testing::ValuesIn(kMessageRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ErrPanelTest, ShowPutsTheMessageUpAndClearTakesItDownButKeepsIt) {
  TErrPanel panel;
  panel.SetErrorMessage("Math Error");
  // Takes down the design caption, which has the same words as the message. Without this, the
  // check after ShowErrorMessage would pass even if showing did nothing.
  panel.ClearErrorMessage();
  EXPECT_EQ(panel.Caption, "");
  EXPECT_EQ(panel.ErrorMessage, "Math Error");

  panel.ShowErrorMessage();
  EXPECT_EQ(panel.Caption, "Math Error");

  panel.ClearErrorMessage();
  EXPECT_EQ(panel.Caption, "");
  panel.ShowErrorMessage();  // the message outlives a clear
  EXPECT_EQ(panel.Caption, "Math Error");
}

// Showing copies the message even when it is empty, so the design caption gives way to a blank.
TEST_F(ErrPanelTest, ShowBeforeAnyMessageWasSetShowsAnEmptyText) {
  TErrPanel panel;
  panel.ShowErrorMessage();
  EXPECT_EQ(panel.Caption, "");
}

TEST_F(ErrPanelTest, ClearMathErrorClearsTheFlagAndBlanksThePanel) {
  TErrPanel panel;
  panel.SetErrorMessage("Math Error");
  panel.ShowErrorMessage();
  rfmath::MathError = true;

  ClearMathError(panel);
  EXPECT_FALSE(rfmath::MathError);
  EXPECT_EQ(panel.Caption, "");
  EXPECT_EQ(panel.ErrorMessage, "Math Error");
}

struct CheckRow {
  const char* name;
  bool flag;
  bool showingBefore;
  std::string captionAfter;
};

void PrintTo(const CheckRow& row, std::ostream* os) { *os << row.name; }

class CheckMathErrorTest : public test::PageTestWithParam<CheckRow> {};

TEST_P(CheckMathErrorTest, ShowsOnlyWhenTheFlagIsSetAndNeverClears) {
  const CheckRow& row = GetParam();
  TErrPanel panel;
  panel.SetErrorMessage("Math Error");
  // Both branches write the caption. Were the clear left out, the blank rows would start from the
  // design's "Math Error".
  if (row.showingBefore)
    panel.ShowErrorMessage();
  else
    panel.ClearErrorMessage();
  rfmath::MathError = row.flag;

  CheckMathError(panel);
  EXPECT_EQ(panel.Caption, row.captionAfter);
  EXPECT_EQ(rfmath::MathError, row.flag);  // checking never changes the flag
}

// All four pairings of flag and panel. The second row holds the rule that a clear flag does not
// take a message down: that is left to ClearMathError.
const CheckRow kCheckRows[] = {
    {"FlagClearBlankStaysBlank", false, false, ""},
    {"FlagClearShowingGoesOnShowing", false, true, "Math Error"},
    {"FlagSetBlankShows", true, false, "Math Error"},
    {"FlagSetShowingStaysShowing", true, true, "Math Error"},
};

INSTANTIATE_TEST_SUITE_P(States, CheckMathErrorTest, ::testing::ValuesIn(kCheckRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The main window's creation, step by step on the three computing pages: each edit assignment
// runs its handler by the edit change rule, and the error panels get their message at the end.
TEST_F(ErrPanelTest, StartUpLeavesEveryPageComputedAndEveryErrorPanelBlank) {
  using test::assignEdit;
  ReturnLossPage rl;
  MismatchPage mm;
  LogLinPage ll;
  ASSERT_EQ(rl.Refl0Err.Caption, "Math Error");  // the design caption

  rl.ParmChoice = mm.ParmChoice2 = ll.InputUnits = 0;
  assignEdit(rl, &ReturnLossPage::InputNum, "1.1", &ReturnLossPage::InputNumChange);
  assignEdit(rl, &ReturnLossPage::CouplerDirect, "30", &ReturnLossPage::InputNumChange);
  rl.InputNumChange();  // after the settings are read
  assignEdit(ll, &LogLinPage::LogLinInput, "1.1", &LogLinPage::LogLinInputChange);
  ll.InputUnits = 0;
  ll.LogLinInputChange();
  // The flag is shared by the pages, so it is reset before the mismatch page has its turn.
  rfmath::MathError = false;
  // The first run stops on the still empty second input.
  assignEdit(mm, &MismatchPage::Mis1Input, "1.1", &MismatchPage::Mis1InputChange);
  EXPECT_TRUE(mm.MaxSWRText.empty());
  // Both mismatch inputs run the same handler; this second assignment completes the pair, and the
  // results checked below come from it.
  assignEdit(mm, &MismatchPage::Mis2Input, "1.1", &MismatchPage::Mis1InputChange);
  for (TErrPanel* panel : {&rl.Refl0Err, &mm.Refl1Err, &ll.Refl2Err})
    panel->SetErrorMessage("Math Error");
  for (TErrPanel* panel : {&rl.Refl0Err, &mm.Refl1Err, &ll.Refl2Err}) panel->ClearErrorMessage();

  EXPECT_EQ(rl.InputNumHint, "Enter mismatch loss");
  EXPECT_EQ(rl.InputUnit, "dB");
  // A mismatch loss of 1.1 dB passes 10^(-0.11) = 0.7763 of the power and reflects 0.2237, which
  // is a return loss of 6.502 dB. Results are padded on the left to ten characters.
  EXPECT_EQ(rl.Ret_Loss, "     6.502");
  EXPECT_EQ(rl.SWR_Upr, "     3.096");
  EXPECT_EQ(mm.Mis1InputHint, "Enter first mismatch loss");
  // Each 1.1 dB mismatch has a reflection coefficient of 0.473 and so an SWR of 2.795; the largest
  // combined SWR is their product, 7.813.
  EXPECT_EQ(mm.MaxSWRText, "     7.813");
  EXPECT_EQ(mm.MaxMisLowText, "    -2.200");
  EXPECT_EQ(ll.LogLinInputHint, "Enter dB number");
  EXPECT_EQ(ll.dB_Box, "     1.100");
  EXPECT_EQ(ll.dBu_Box, "");
  // 10^(1.1 / 20) = 1.135.
  EXPECT_EQ(ll.VoltRatio_box, "     1.135");
  for (const TErrPanel* panel : {&rl.Refl0Err, &mm.Refl1Err, &ll.Refl2Err}) {
    EXPECT_EQ(panel->Caption, "");
    EXPECT_EQ(panel->ErrorMessage, "Math Error");
  }

  // Later runs show the message the creation set.
  rl.InputNum = "x";
  // Assigning the field alone runs no handler, so it is called by hand. The caption was blank
  // until now, so the text comes from the kept message.
  rl.InputNumChange();
  EXPECT_EQ(rl.Refl0Err.Caption, "Math Error");
}

}  // namespace
}  // namespace sparvik
