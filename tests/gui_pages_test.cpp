// The three computing pages driven through their widgets: typing, choosing, leaving a control.
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QWheelEvent>
#include <functional>
#include <variant>

#include "app/Constants.h"
#include "app/LogLinView.h"
#include "app/MismatchView.h"
#include "app/ReturnLossView.h"
#include "gui_window_fixture.h"

namespace sparvik::window_test {
namespace {

struct TypeText {
  const char* edit;
  const char* text;
};
struct ChooseItem {
  const char* list;
  int index;
};
using Step = std::variant<TypeText, ChooseItem>;

struct Shown {
  const char* control;
  const char* text;
};

struct PageCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<Shown> shown;  // panel and label texts
  std::vector<Shown> hints;
};

class WindowPages : public WindowTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(WindowPages, StepsThroughTheWidgetsShowThePageResults) {
  open();
  for (const Step& step : GetParam().steps) {
    if (const auto* type = std::get_if<TypeText>(&step))
      typeInto(type->edit, QString::fromLatin1(type->text));
    else
      choose(std::get<ChooseItem>(step).list, std::get<ChooseItem>(step).index);
  }
  for (const Shown& row : GetParam().shown) EXPECT_EQ(text(row.control), row.text) << row.control;
  for (const Shown& row : GetParam().hints) EXPECT_EQ(hint(row.control), row.text) << row.control;
  EXPECT_TRUE(modal.errors.empty());
}

const PageCase kPageCases[] = {
    {"ReturnLossLimitsPastZero",
     {ChooseItem{"ParmChoice", 2}, TypeText{"CouplerDirect", "10"}, TypeText{"InputNum", "20"}},
     {{"RC_Low", "     0.000"},
      {"ML_Low", "     0.000"},
      {"RL_low", "Infinite"},
      {"SWR_Low", "     1.000"},
      {"Ret_Loss", "    20.000"},
      {"RL_Upr", "     7.548"},
      {"SWR_Upr", "     2.445"},
      {"InputUnit", "dB"},
      {"Refl0Err", ""}},
     {{"InputNum", "Enter return loss"}}},
    {"StandingWaveRatioLimitsPastOne",
     {ChooseItem{"ParmChoice", 3}, TypeText{"CouplerDirect", "10"}, TypeText{"InputNum", "10"}},
     {{"RC_Upr", "     1.000"},
      {"ML_Upr", "Infinite"},
      {"RL_Upr", "     0.000"},
      {"SWR_Upr", "Infinite"},
      {"InputUnit", ": 1"}},
     {{"InputNum", "Enter standing wave ratio"}}},
    {"ReflectionCoefficientWithoutDirectivity",
     {ChooseItem{"ParmChoice", 1}, TypeText{"CouplerDirect", ""}, TypeText{"InputNum", "0.5"}},
     {{"Ref_Coef", "     0.500"},
      {"RC_Low", "     0.500"},
      {"RC_Upr", "     0.500"},
      {"Mis_Loss", "     1.249"},
      {"ML_Upr", "     1.249"},
      {"Ret_Loss", "     6.021"},
      {"RL_low", "     6.021"},
      {"SWR_Nom", "     3.000"},
      {"SWR_Upr", "     3.000"},
      {"InputUnit", ""},
      {"Refl0Err", ""}},
     {{"InputNum", "Enter reflection coefficient"}}},
    {"ReturnLossListReinterpretsTheSameText",
     {ChooseItem{"ParmChoice", 3}},
     {{"Ref_Coef", "     0.048"}, {"InputUnit", ": 1"}},
     {{"InputNum", "Enter standing wave ratio"}}},
    {"MismatchOfTwoStandingWaveRatios",
     {ChooseItem{"ParmChoice2", 3}, TypeText{"Mis1Input", "1.5"}, TypeText{"Mis2Input", "2"}},
     {{"MaxSWRText", "     3.000"},
      {"MaxPhaseText", "     3.823"},
      {"MaxMisLowText", "    -0.599"},
      {"MaxMisUprText", "     0.561"},
      {"MLUnit1", ": 1"},
      {"MLUnit2", ": 1"},
      {"Refl1Err", ""}},
     {{"Mis1Input", "Enter first standing wave ratio"},
      {"Mis2Input", "Enter second standing wave ratio"}}},
    {"MismatchOfTwoReflectionCoefficients",
     {ChooseItem{"ParmChoice2", 1}, TypeText{"Mis1Input", "0.5"}, TypeText{"Mis2Input", "0.5"}},
     {{"MaxSWRText", "     9.000"},
      {"MaxPhaseText", "    14.478"},
      {"MaxMisLowText", "    -2.499"},
      {"MaxMisUprText", "     1.938"},
      {"MLUnit1", ""},
      {"MLUnit2", ""}},
     {{"Mis1Input", "Enter first refletion coefficient"},
      {"Mis2Input", "Enter second refletion coefficient"}}},
    {"MismatchListReinterpretsBothTexts",
     {ChooseItem{"ParmChoice2", 2}},
     {{"MLUnit1", "dB"}, {"MLUnit2", "dB"}, {"Refl1Err", ""}},
     {{"Mis1Input", "Enter first return loss"}, {"Mis2Input", "Enter second return loss"}}},
    {"ZeroDbm",
     {ChooseItem{"InputUnits", 1}, TypeText{"LogLinInput", "0"}},
     {{"dB_Box", "     0.000"},
      {"dBu_Box", "   113.000"},
      {"PwrRatio_box", "     1.000"},
      {"VoltRatio_box", "446683.592"},
      {"dB_box_Label", "dBm"},
      {"dB_Box_Unit", "dBm"},
      {"dBu_box_label", "dBuV"},
      {"dBu_box_unit", "dBuV"},
      {"PwrRatio_box_label", "Milliwatts"},
      {"PwrRatio_box_unit", "mW"},
      {"VoltRatio_box_Label", "Microvolts"},
      {"VoltRatio_box_unit", "uV"},
      {"LLUnit", "dBm"},
      {"Refl2Err", ""}},
     {{"LogLinInput", "Enter dBm number"}}},
    {"ZeroPowerRatioIsADomainError",
     {ChooseItem{"InputUnits", 4}, TypeText{"LogLinInput", "0"}},
     {{"Refl2Err", "Math Error"},
      {"dB_Box", "     0.000"},
      {"dBu_Box", ""},
      {"PwrRatio_box", "     1.000"},
      {"VoltRatio_box", "     1.000"},
      {"LLUnit", ""}},
     {{"LogLinInput", "Enter power ratio"}}},
    {"VoltsShowTheSecondLevelInDbV",
     {ChooseItem{"InputUnits", 9}},
     {{"dBu_box_label", "dBV"}, {"dBu_box_unit", "dBV"}, {"LLUnit", "V"}},
     {{"LogLinInput", "Enter voltage in V"}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, WindowPages, ::testing::ValuesIn(kPageCases),
                         [](const auto& info) { return std::string(info.param.name); });

using WindowPageEvents = WindowTest;

TEST_F(WindowPageEvents, KeyboardOnAListChoosesAndComputes) {
  openShown();
  QComboBox* list = findCombo("ParmChoice");
  list->setFocus(Qt::TabFocusReason);
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(list->currentIndex(), 1);
  EXPECT_EQ(text("InputUnit"), "");
  EXPECT_EQ(hint("InputNum"), "Enter reflection coefficient");
  EXPECT_EQ(text("Ref_Coef"), "     1.100");
}

// One notch of the wheel over the middle of a control, down. A spontaneous wheel event that a
// widget ignores goes on to its parents, which Qt does not do for a sent one: this walks up as
// Qt does. Returns whether some widget took it.
bool wheelDown(QWidget* control) {
  QPoint at = control->rect().center();
  for (QWidget* widget = control; widget != nullptr; widget = widget->parentWidget()) {
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
    if (event.isAccepted()) return true;
    if (widget->isWindow()) break;
    at = widget->mapToParent(at);
  }
  return false;
}

struct WheelCase {
  int page;
  const char* control;  // under the pointer, without the focus
  const char* focused;  // where the user is typing
  const char* panel;    // shows whether the page computed
};

// Over a list the user has not picked, the wheel scrolls the page, as over any other control: it
// chooses no other quantity, so the page computes nothing and the focus stays where it was (no
// exit event). A list with the focus takes the wheel, and a choice there computes the page.
TEST_F(WindowPageEvents, TheWheelChoosesOnlyInAFocusedListAndElseScrollsThePage) {
  TReflect& reflect = openShown();
  reflect.resize(320, 200);
  QCoreApplication::processEvents();
  auto* area = reflect.findChild<QScrollArea*>(QStringLiteral("PageScroller"));
  ASSERT_NE(area, nullptr);
  const WheelCase cases[] = {
      {0, "ParmChoice", "InputNum", "Ret_Loss"},     {0, "ParmChoice", "CouplerDirect", "Ret_Loss"},
      {0, "Ret_Loss", "InputNum", "Ret_Loss"},       {0, "CouplerDirect", "InputNum", "Ret_Loss"},
      {1, "ParmChoice2", "Mis2Input", "MaxSWRText"}, {2, "InputUnits", "LogLinInput", "dB_Box"},
  };
  for (const WheelCase& row : cases) {
    DecimalPlaces = 3;
    reflect.InputNumChange();
    reflect.Mis1InputChange();
    reflect.LogLinInputChange();
    reflect.setPageIndex(row.page);
    QCoreApplication::processEvents();
    auto* control = find<QWidget>(row.control);
    auto* focused = find<QWidget>(row.focused);
    ASSERT_TRUE(control != nullptr && focused != nullptr);
    focused->setFocus(Qt::TabFocusReason);
    area->verticalScrollBar()->setValue(0);
    auto* list = qobject_cast<QComboBox*>(control);
    const int item = list != nullptr ? list->currentIndex() : -1;
    const std::string before = text(row.panel);
    DecimalPlaces = 0;  // a page that computes shows it
    EXPECT_TRUE(wheelDown(control)) << row.control;
    EXPECT_GT(area->verticalScrollBar()->value(), 0) << row.control;
    EXPECT_TRUE(focused->hasFocus()) << row.control;
    EXPECT_EQ(text(row.panel), before) << row.control;
    if (list != nullptr) {
      EXPECT_EQ(list->currentIndex(), item) << row.control;
      // Picked, the list chooses by the wheel and the page computes.
      list->setFocus(Qt::MouseFocusReason);
      const int scrolled = area->verticalScrollBar()->value();
      EXPECT_TRUE(wheelDown(list)) << row.control;
      EXPECT_EQ(list->currentIndex(), item + 1) << row.control;
      EXPECT_NE(text(row.panel), before) << row.control;
      EXPECT_EQ(area->verticalScrollBar()->value(), scrolled) << row.control;
      list->setCurrentIndex(item);
    }
  }
  EXPECT_TRUE(modal.errors.empty());
}

// The wheel does not take the focus from the input the user is in.
TEST_F(WindowPageEvents, TheListsDoNotTakeTheFocusByTheWheel) {
  open();
  for (const char* name : {"ParmChoice", "ParmChoice2", "InputUnits"})
    EXPECT_EQ(findCombo(name)->focusPolicy(), Qt::StrongFocus) << name;
}

TEST_F(WindowPageEvents, AProgramsSelectionRunsNoHandlerYetTheModelFollowsTheList) {
  TReflect& reflect = open();
  findCombo("ParmChoice")->setCurrentIndex(3);
  EXPECT_EQ(text("InputUnit"), "dB");
  EXPECT_EQ(text("Ref_Coef"), "     0.473");
  EXPECT_EQ(reflect.returnLoss().ParmChoice, 3);
}

TEST_F(WindowPageEvents, AssigningTheTextAnEditHoldsRunsNothing) {
  open();
  DecimalPlaces = 0;
  findEdit("InputNum")->setText("1.1");
  EXPECT_EQ(text("Ret_Loss"), "     6.502");
  findEdit("InputNum")->setText("1.10");
  EXPECT_EQ(text("Ret_Loss"), "         7");
}

struct NoNumberCase {
  const char* edit;
  const char* panel;
  const char* errorPanel;
};

TEST_F(WindowPageEvents, NoNumberKeepsThePanelsAndANumberClearsTheError) {
  open();
  const NoNumberCase cases[] = {{"InputNum", "Ret_Loss", "Refl0Err"},
                                {"Mis1Input", "MaxPhaseText", "Refl1Err"},
                                {"LogLinInput", "PwrRatio_box", "Refl2Err"}};
  for (const NoNumberCase& row : cases) {
    const std::string before = text(row.panel);
    // Assigned whole: typed, their first characters would be numbers that compute.
    for (const char* bad : {"1,5", "12 dB", "", "   "}) {
      findEdit(row.edit)->setText(QString::fromLatin1(bad));
      EXPECT_EQ(text(row.errorPanel), "Math Error") << row.edit << " '" << bad << "'";
      EXPECT_EQ(text(row.panel), before) << row.edit << " '" << bad << "'";
    }
    typeInto(row.edit, "1.1");
    EXPECT_EQ(text(row.errorPanel), "") << row.edit;
    EXPECT_EQ(text(row.panel), before) << row.edit;
  }
}

// The form gives some controls an exit or enter event and others none; a recompute after the
// decimals changed behind the page's back shows which ran. Return is no enter event: that is the
// focus coming to the edit.
struct LeaveCase {
  const char* control;
  Qt::Key key;
  const char* panel;
  bool recomputes;
};

TEST_F(WindowPageEvents, LeavingOrEnteringRecomputesWhereTheFormSaysSo) {
  TReflect& reflect = openShown();
  const LeaveCase cases[] = {
      {"InputNum", Qt::Key_Tab, "Ret_Loss", true},
      {"InputNum", Qt::Key_Return, "Ret_Loss", false},
      {"ParmChoice", Qt::Key_Tab, "Ret_Loss", true},
      {"CouplerDirect", Qt::Key_Tab, "Ret_Loss", true},
      {"CouplerDirect", Qt::Key_Return, "Ret_Loss", false},
      {"Mis1Input", Qt::Key_Tab, "MaxSWRText", false},
      {"Mis2Input", Qt::Key_Tab, "MaxSWRText", false},
      {"ParmChoice2", Qt::Key_Tab, "MaxSWRText", true},
      {"LogLinInput", Qt::Key_Tab, "dB_Box", true},
      {"InputUnits", Qt::Key_Tab, "dB_Box", true},
  };
  for (const LeaveCase& row : cases) {
    DecimalPlaces = 3;
    reflect.InputNumChange();
    reflect.Mis1InputChange();
    reflect.LogLinInputChange();
    auto* control = find<QWidget>(row.control);
    ASSERT_NE(control, nullptr);
    for (int page = 0; page < 3; ++page)
      if (reflect.TabbedNotebook1->widget(page)->isAncestorOf(control)) reflect.setPageIndex(page);
    control->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(control->hasFocus()) << row.control;
    const std::string before = text(row.panel);
    DecimalPlaces = 0;
    QTest::keyClick(control, row.key);
    EXPECT_EQ(text(row.panel) != before, row.recomputes) << row.control << " key " << row.key;
  }
  EXPECT_TRUE(modal.errors.empty());
}

TEST_F(WindowPageEvents, TabOrderFollowsTheForm) {
  TReflect& reflect = openShown();
  const std::vector<std::vector<const char*>> orders = {
      {"InputNum", "ParmChoice", "CouplerDirect"},
      {"Mis1Input", "Mis2Input", "ParmChoice2"},
      {"LogLinInput", "InputUnits"},
  };
  for (int page = 0; page < 3; ++page) {
    reflect.setPageIndex(page);
    const auto& order = orders[static_cast<size_t>(page)];
    QWidget* first = find<QWidget>(order.front());
    first->setFocus(Qt::TabFocusReason);
    for (size_t i = 1; i < order.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      ASSERT_NE(QApplication::focusWidget(), nullptr);
      EXPECT_EQ(QApplication::focusWidget()->objectName(), order[i]) << "page " << page;
    }
  }
  EXPECT_TRUE(find<QListWidget>("ConstantsList")->focusPolicy() & Qt::TabFocus);
}

// Every page is made before the window first shows, so the window maps once, at its final size.
using WindowPagesShown = WindowTest;

TEST_F(WindowPagesShown, EveryPageIsMadeBeforeTheWindowShowsAndItMapsAtItsFinalSize) {
  TReflect& reflect = open();
  for (const char* name : {"InputNum", "Mis1Input", "LogLinInput", "ConstantsList"})
    EXPECT_NE(reflect.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
  EXPECT_EQ(text("MaxSWRText"), "     7.813");
  EXPECT_EQ(text("PwrRatio_box"), "     1.288");
  reflect.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&reflect));
  const QRect mapped = reflect.geometry();
  // Nothing left to make after the first show: the window neither grows nor moves later.
  QTest::qWait(50);
  EXPECT_EQ(reflect.geometry(), mapped);
}

struct TurnCase {
  int page;
  const char* control;
  const char* text;  // a panel's, or null for the list
};

const TurnCase kTurnCases[] = {{1, "MaxSWRText", "     7.813"},
                               {2, "PwrRatio_box", "     1.288"},
                               {3, "ConstantsList", nullptr}};

// Everything of a page the user can see is on it, visible, and not squeezed to nothing.
void expectShownAndLaidOut(QWidget* view) {
  const QList<QWidget*> controls = view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  ASSERT_FALSE(controls.isEmpty()) << view->objectName().toStdString();
  for (QWidget* control : controls) {
    const std::string name = control->objectName().toStdString();
    EXPECT_TRUE(control->isVisible()) << name;
    EXPECT_TRUE(view->rect().contains(control->geometry())) << name;
    EXPECT_GT(control->height(), 0) << name;
  }
}

TEST_F(WindowPagesShown, TurningToAnyPageNeverResizes) {
  TReflect& reflect = openShown();
  QCoreApplication::processEvents();
  // Every page fits the window as it now is: turning to one never makes the window jump.
  const QSize settled = reflect.size();
  for (const TurnCase& row : kTurnCases) {
    reflect.setPageIndex(row.page);
    QCoreApplication::processEvents();
    EXPECT_EQ(reflect.size(), settled) << row.page;
    QWidget* view = reflect.TabbedNotebook1->widget(row.page);
    // Looked up on the page itself, so a control of another page cannot stand in.
    auto* control = view->findChild<QWidget*>(QLatin1String(row.control));
    ASSERT_NE(control, nullptr) << row.control;
    expectShownAndLaidOut(view);
    if (row.text != nullptr) {
      auto* panel = qobject_cast<QLineEdit*>(control);
      ASSERT_NE(panel, nullptr) << row.control;
      EXPECT_EQ(panel->text().toStdString(), row.text) << row.control;
    }
  }
  EXPECT_TRUE(modal.errors.empty());
}

TEST_F(WindowPagesShown, ClickingATabShowsThatPageReadyToType) {
  TReflect& reflect = openShown();
  QTabBar* tabs = reflect.TabbedNotebook1->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
  EXPECT_EQ(reflect.PageIndex(), 2);
  QCoreApplication::processEvents();
  expectShownAndLaidOut(reflect.TabbedNotebook1->widget(2));
  auto* input =
      reflect.TabbedNotebook1->widget(2)->findChild<QLineEdit*>(QStringLiteral("LogLinInput"));
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->text(), "1.1");
  // Typing on the new page runs it as on any other.
  input->selectAll();
  QTest::keyClicks(input, "20");
  EXPECT_EQ(reflect.logLin().PwrRatio_box, "   100.000");
  EXPECT_EQ(text("PwrRatio_box"), "   100.000");
}

TEST_F(WindowPagesShown, APageTurnedToWhileTheWindowIsHiddenShowsLaidOut) {
  TReflect& reflect = open();
  reflect.setPageIndex(1);
  reflect.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&reflect));
  QCoreApplication::processEvents();
  expectShownAndLaidOut(reflect.TabbedNotebook1->widget(1));
}

TEST_F(WindowPagesShown, APageRecomputedWhileHiddenShowsTheNewResultsAndSwitches) {
  TReflect& reflect = open();
  modal.onDialog = [](QDialog&) {
    DecimalPlaces = 0;
    return int{QDialog::Accepted};
  };
  reflect.DecimalPlaces1Click();
  reflect.HelpHintsClick();
  EXPECT_EQ(reflect.mismatch().MaxSWRText, "         8");
  // The controls show the model as it is, not as start-up left it.
  EXPECT_EQ(text("MaxSWRText"), "         8");
  EXPECT_EQ(text("dB_Box"), "         1");
  EXPECT_EQ(hint("Mis1Input"), "Enter first mismatch loss");
  EXPECT_FALSE(hintsEnabled());
  EXPECT_TRUE(modal.errors.empty());
}

// A right-to-left layout mirrors the pages, but what is read as text stays left to right: the
// constants table keeps its columns, and results and inputs read as in any other layout.
class RightToLeftLayout : public WindowTest {
 protected:
  void TearDown() override {
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    WindowTest::TearDown();
  }

  QImage shown(QWidget& widget) {
    QCoreApplication::processEvents();
    return widget.grab().toImage();
  }
};

TEST_F(RightToLeftLayout, TheConstantsTableResultsAndInputsReadAsInALeftToRightOne) {
  TReflect& reflect = open();
  reflect.resize(reflect.sizeHint());
  reflect.setPageIndex(3);
  reflect.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&reflect));
  auto* table = find<QListWidget>("ConstantsList");
  ASSERT_NE(table, nullptr);
  table->clearSelection();
  table->setCurrentRow(-1);
  // The table's lines, without its scroll bar, which moves to the other side.
  QWidget* lines = table->viewport();
  const QImage tableBefore = shown(*lines);
  QGuiApplication::setLayoutDirection(Qt::RightToLeft);
  ASSERT_TRUE(table->isRightToLeft());
  EXPECT_TRUE(shown(*lines) == tableBefore) << "the table's columns moved";

  QGuiApplication::setLayoutDirection(Qt::LeftToRight);
  reflect.setPageIndex(0);
  typeInto("InputNum", QStringLiteral("-0.5"));
  findEdit("CouplerDirect")->setFocus();  // no cursor in the edit compared
  const char* const controls[] = {"Ret_Loss", "Mis_Loss", "RL_low", "RL_Upr", "InputNum"};
  std::vector<QImage> before;
  for (const char* name : controls) before.push_back(shown(*find<QWidget>(name)));
  QGuiApplication::setLayoutDirection(Qt::RightToLeft);
  for (size_t i = 0; i < std::size(controls); ++i)
    EXPECT_TRUE(shown(*find<QWidget>(controls[i])) == before[i])
        << controls[i] << ": \"" << text(controls[i]) << "\"";
  EXPECT_TRUE(modal.errors.empty());
}

}  // namespace
}  // namespace sparvik::window_test
