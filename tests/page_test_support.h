// What the page tests share: the shared state every page run depends on, the edit change rule
// and each page as the main window's creation leaves it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "app/LogLinPage.h"
#include "app/MismatchPage.h"
#include "app/ReturnLossPage.h"
#include "rfmath/Rfmath.h"
#include "settings/Settings.h"

namespace sparvik::test {

// The flag and the decimal places are globals that every page reads: each test starts from the
// program's own start values and leaves them so for the next one.
class SharedStateGuard {
 public:
  SharedStateGuard() { reset(); }
  ~SharedStateGuard() { reset(); }
  SharedStateGuard(const SharedStateGuard&) = delete;
  SharedStateGuard& operator=(const SharedStateGuard&) = delete;

 private:
  static void reset() {
    rfmath::MathError = false;
    DecimalPlaces = 3;
  }
};

class PageTest : public ::testing::Test {
 private:
  SharedStateGuard guard_;
};

template <class Row>
class PageTestWithParam : public ::testing::TestWithParam<Row> {
 private:
  SharedStateGuard guard_;
};

// A number as its result panel shows it: right-aligned in ten characters.
inline std::string field(std::string_view number) {
  std::string text(number.size() < 10 ? 10 - number.size() : 0, ' ');
  text += number;
  return text;
}

// The edit change rule: assigning a different text runs the change handler once, assigning the
// text the edit already holds runs nothing.
template <class Page>
void assignEdit(Page& page, std::string Page::*edit, std::string_view text,
                void (Page::*handler)()) {
  if (page.*edit == text) return;
  page.*edit = text;
  (page.*handler)();
}

// The panel's message is only set at the end of the window's creation; until then showing the
// error would show an empty text.
inline void armErrorPanel(TErrPanel& panel) {
  panel.SetErrorMessage("Math Error");
  panel.ClearErrorMessage();
}

// Each page after start-up with the default inputs, the way the window's creation fills it.
inline ReturnLossPage startedReturnLossPage() {
  ReturnLossPage page;
  page.ParmChoice = 0;
  assignEdit(page, &ReturnLossPage::InputNum, "1.1", &ReturnLossPage::InputNumChange);
  assignEdit(page, &ReturnLossPage::CouplerDirect, "30", &ReturnLossPage::InputNumChange);
  page.InputNumChange();
  armErrorPanel(page.Refl0Err);
  return page;
}

inline MismatchPage startedMismatchPage() {
  MismatchPage page;
  page.ParmChoice2 = 0;
  assignEdit(page, &MismatchPage::Mis1Input, "1.1", &MismatchPage::Mis1InputChange);
  assignEdit(page, &MismatchPage::Mis2Input, "1.1", &MismatchPage::Mis1InputChange);
  armErrorPanel(page.Refl1Err);
  return page;
}

inline LogLinPage startedLogLinPage() {
  LogLinPage page;
  page.InputUnits = 0;
  assignEdit(page, &LogLinPage::LogLinInput, "1.1", &LogLinPage::LogLinInputChange);
  page.InputUnits = 0;
  page.LogLinInputChange();
  armErrorPanel(page.Refl2Err);
  return page;
}

}  // namespace sparvik::test
