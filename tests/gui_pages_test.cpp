// The three computing pages driven through their widgets: typing, choosing, leaving a control.
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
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
  Open();
  for (const Step& step : GetParam().steps) {
    if (const auto* type = std::get_if<TypeText>(&step))
      Type(type->edit, QString::fromLatin1(type->text));
    else
      Choose(std::get<ChooseItem>(step).list, std::get<ChooseItem>(step).index);
  }
  for (const Shown& row : GetParam().shown) EXPECT_EQ(Text(row.control), row.text) << row.control;
  for (const Shown& row : GetParam().hints) EXPECT_EQ(Hint(row.control), row.text) << row.control;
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
  OpenShown();
  QComboBox* list = Combo("ParmChoice");
  list->setFocus(Qt::TabFocusReason);
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(list->currentIndex(), 1);
  EXPECT_EQ(Text("InputUnit"), "");
  EXPECT_EQ(Hint("InputNum"), "Enter reflection coefficient");
  EXPECT_EQ(Text("Ref_Coef"), "     1.100");
}

TEST_F(WindowPageEvents, AProgramsSelectionRunsNoHandlerYetTheModelFollowsTheList) {
  TReflect& reflect = Open();
  Combo("ParmChoice")->setCurrentIndex(3);
  EXPECT_EQ(Text("InputUnit"), "dB");
  EXPECT_EQ(Text("Ref_Coef"), "     0.473");
  EXPECT_EQ(reflect.ReturnLoss().ParmChoice, 3);
}

TEST_F(WindowPageEvents, AssigningTheTextAnEditHoldsRunsNothing) {
  Open();
  DecimalPlaces = 0;
  Edit("InputNum")->setText("1.1");
  EXPECT_EQ(Text("Ret_Loss"), "     6.502");
  Edit("InputNum")->setText("1.10");
  EXPECT_EQ(Text("Ret_Loss"), "         7");
}

struct NoNumberCase {
  const char* edit;
  const char* panel;
  const char* errorPanel;
};

TEST_F(WindowPageEvents, NoNumberKeepsThePanelsAndANumberClearsTheError) {
  Open();
  const NoNumberCase cases[] = {{"InputNum", "Ret_Loss", "Refl0Err"},
                                {"Mis1Input", "MaxPhaseText", "Refl1Err"},
                                {"LogLinInput", "PwrRatio_box", "Refl2Err"}};
  for (const NoNumberCase& row : cases) {
    const std::string before = Text(row.panel);
    // Assigned whole: typed, their first characters would be numbers that compute.
    for (const char* bad : {"1,5", "12 dB", "", "   "}) {
      Edit(row.edit)->setText(QString::fromLatin1(bad));
      EXPECT_EQ(Text(row.errorPanel), "Math Error") << row.edit << " '" << bad << "'";
      EXPECT_EQ(Text(row.panel), before) << row.edit << " '" << bad << "'";
    }
    Type(row.edit, "1.1");
    EXPECT_EQ(Text(row.errorPanel), "") << row.edit;
    EXPECT_EQ(Text(row.panel), before) << row.edit;
  }
}

// The form gives some controls an exit or enter event and others none; a recompute after the
// decimals changed behind the page's back shows which ran.
struct LeaveCase {
  const char* control;
  Qt::Key key;
  const char* panel;
  bool recomputes;
};

TEST_F(WindowPageEvents, LeavingOrEnteringRecomputesWhereTheFormSaysSo) {
  TReflect& reflect = OpenShown();
  const LeaveCase cases[] = {
      {"InputNum", Qt::Key_Tab, "Ret_Loss", true},
      {"InputNum", Qt::Key_Return, "Ret_Loss", true},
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
    auto* control = Find<QWidget>(row.control);
    ASSERT_NE(control, nullptr);
    for (int page = 0; page < 3; ++page)
      if (reflect.TabbedNotebook1->widget(page)->isAncestorOf(control)) reflect.SetPageIndex(page);
    control->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(control->hasFocus()) << row.control;
    const std::string before = Text(row.panel);
    DecimalPlaces = 0;
    QTest::keyClick(control, row.key);
    EXPECT_EQ(Text(row.panel) != before, row.recomputes) << row.control << " key " << row.key;
  }
  EXPECT_TRUE(modal.errors.empty());
}

TEST_F(WindowPageEvents, TabOrderFollowsTheForm) {
  TReflect& reflect = OpenShown();
  const std::vector<std::vector<const char*>> orders = {
      {"InputNum", "ParmChoice", "CouplerDirect"},
      {"Mis1Input", "Mis2Input", "ParmChoice2"},
      {"LogLinInput", "InputUnits"},
  };
  for (int page = 0; page < 3; ++page) {
    reflect.SetPageIndex(page);
    const auto& order = orders[static_cast<size_t>(page)];
    QWidget* first = Find<QWidget>(order.front());
    first->setFocus(Qt::TabFocusReason);
    for (size_t i = 1; i < order.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      ASSERT_NE(QApplication::focusWidget(), nullptr);
      EXPECT_EQ(QApplication::focusWidget()->objectName(), order[i]) << "page " << page;
    }
  }
  EXPECT_TRUE(Find<QListWidget>("ConstantsList")->focusPolicy() & Qt::TabFocus);
}

// Only the shown page's controls are made during start-up; the others right after the window first
// shows. Until then a page's model carries it.
using WindowLazyPages = WindowTest;

TEST_F(WindowLazyPages, StartUpMakesOnlyTheShownPageYetComputesAllThree) {
  TReflect& reflect = Open();
  EXPECT_TRUE(reflect.PageBuilt(0));
  for (int page = 1; page < 4; ++page) EXPECT_FALSE(reflect.PageBuilt(page)) << page;
  EXPECT_EQ(reflect.findChild<QWidget*>(QStringLiteral("Mis1Input")), nullptr);
  EXPECT_EQ(reflect.findChild<QWidget*>(QStringLiteral("ConstantsList")), nullptr);
  // What the controls will show is there already, for the report too.
  EXPECT_EQ(reflect.Mismatch().Mis2Input, "1.1");
  EXPECT_EQ(reflect.Mismatch().MaxSWRText, "     7.813");
  EXPECT_EQ(reflect.LogLin().PwrRatio_box, "     1.288");
  EXPECT_EQ(reflect.ConstantsLines(), ConstantsList);
  // Past the pages there is nothing to make.
  reflect.BuildPage(-1);
  reflect.BuildPage(4);
  EXPECT_FALSE(reflect.PageBuilt(4));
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
void ExpectShownAndLaidOut(QWidget* view) {
  const QList<QWidget*> controls = view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  ASSERT_FALSE(controls.isEmpty()) << view->objectName().toStdString();
  for (QWidget* control : controls) {
    const std::string name = control->objectName().toStdString();
    EXPECT_TRUE(control->isVisible()) << name;
    EXPECT_TRUE(view->rect().contains(control->geometry())) << name;
    EXPECT_GT(control->height(), 0) << name;
  }
}

TEST_F(WindowLazyPages, OnceShownEveryPageIsMadeAtOnceAndTurningNeverResizes) {
  TReflect& reflect = OpenShown();
  QCoreApplication::processEvents();
  for (int page = 0; page < 4; ++page) EXPECT_TRUE(reflect.PageBuilt(page)) << page;
  // Every page fits the window as it now is: turning to one never makes the window jump.
  const QSize settled = reflect.size();
  for (const TurnCase& row : kTurnCases) {
    reflect.SetPageIndex(row.page);
    QCoreApplication::processEvents();
    EXPECT_EQ(reflect.size(), settled) << row.page;
    QWidget* view = reflect.TabbedNotebook1->widget(row.page);
    // Looked up on the page itself: Find would make every page.
    auto* control = view->findChild<QWidget*>(QLatin1String(row.control));
    ASSERT_NE(control, nullptr) << row.control;
    ExpectShownAndLaidOut(view);
    if (row.text != nullptr) {
      EXPECT_EQ(static_cast<QLabel*>(control)->text().toStdString(), row.text) << row.control;
    }
  }
  EXPECT_TRUE(modal.errors.empty());
}

TEST_F(WindowLazyPages, ClickingATabShowsThatPageReadyToType) {
  TReflect& reflect = OpenShown();
  QTabBar* tabs = reflect.TabbedNotebook1->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
  EXPECT_EQ(reflect.PageIndex(), 2);
  EXPECT_TRUE(reflect.PageBuilt(2));
  QCoreApplication::processEvents();
  ExpectShownAndLaidOut(reflect.TabbedNotebook1->widget(2));
  auto* input =
      reflect.TabbedNotebook1->widget(2)->findChild<QLineEdit*>(QStringLiteral("LogLinInput"));
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->text(), "1.1");
  // Typing on the new page runs it as on any other.
  input->selectAll();
  QTest::keyClicks(input, "20");
  EXPECT_EQ(reflect.LogLin().PwrRatio_box, "   100.000");
  EXPECT_EQ(Text("PwrRatio_box"), "   100.000");
}

TEST_F(WindowLazyPages, APageTurnedToWhileTheWindowIsHiddenIsMadeWhenItShows) {
  TReflect& reflect = Open();
  reflect.SetPageIndex(1);
  EXPECT_FALSE(reflect.PageBuilt(1));
  reflect.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&reflect));
  EXPECT_TRUE(reflect.PageBuilt(1));
  QCoreApplication::processEvents();
  ExpectShownAndLaidOut(reflect.TabbedNotebook1->widget(1));
  for (int page = 0; page < 4; ++page) EXPECT_TRUE(reflect.PageBuilt(page)) << page;
}

TEST_F(WindowLazyPages, APageRecomputedBeforeItIsMadeShowsTheNewResultsAndSwitches) {
  TReflect& reflect = Open();
  modal.onDialog = [](QDialog&) {
    DecimalPlaces = 0;
    return int{QDialog::Accepted};
  };
  reflect.DecimalPlaces1Click();
  reflect.HelpHintsClick();
  EXPECT_FALSE(reflect.PageBuilt(1));
  EXPECT_FALSE(reflect.PageBuilt(2));
  EXPECT_EQ(reflect.Mismatch().MaxSWRText, "         8");
  // Made now, the controls show the model as it is, not as start-up left it.
  EXPECT_EQ(Text("MaxSWRText"), "         8");
  EXPECT_EQ(Text("dB_Box"), "         1");
  EXPECT_EQ(Hint("Mis1Input"), "Enter first mismatch loss");
  EXPECT_FALSE(HintsEnabled());
  EXPECT_TRUE(modal.errors.empty());
}

// The same program assignments on a page without controls and on one with them leave the same
// model; the page made afterwards shows that model.
template <class View>
struct AssignmentCase {
  const char* what;
  std::function<void(View&)> step;
};

using Fields = std::vector<std::string>;

Fields ModelFields(const ReturnLossPage& page) {
  return {page.InputNum,
          page.CouplerDirect,
          std::to_string(page.ParmChoice),
          page.InputUnit,
          page.InputNumHint,
          page.Ret_Loss,
          page.RL_low,
          page.RL_Upr,
          page.Mis_Loss,
          page.ML_Low,
          page.ML_Upr,
          page.Ref_Coef,
          page.RC_Low,
          page.RC_Upr,
          page.SWR_Nom,
          page.SWR_Low,
          page.SWR_Upr,
          page.Refl0Err.Caption,
          page.Refl0Err.ErrorMessage};
}

Fields ModelFields(const MismatchPage& page) {
  return {page.Mis1Input,
          page.Mis2Input,
          std::to_string(page.ParmChoice2),
          page.MLUnit1,
          page.MLUnit2,
          page.Mis1InputHint,
          page.Mis2InputHint,
          page.MaxSWRText,
          page.MaxPhaseText,
          page.MaxMisLowText,
          page.MaxMisUprText,
          page.Refl1Err.Caption,
          page.Refl1Err.ErrorMessage};
}

Fields ModelFields(const LogLinPage& page) {
  return {page.LogLinInput,
          std::to_string(page.InputUnits),
          page.LLUnit,
          page.LogLinInputHint,
          page.dB_box_Label,
          page.dB_Box,
          page.dB_Box_Unit,
          page.dBu_box_label,
          page.dBu_Box,
          page.dBu_box_unit,
          page.PwrRatio_box,
          page.PwrRatio_box_label,
          page.PwrRatio_box_unit,
          page.VoltRatio_box_Label,
          page.VoltRatio_box,
          page.VoltRatio_box_unit,
          page.Refl2Err.Caption,
          page.Refl2Err.ErrorMessage};
}

// A fault a step runs into is reported alike too.
template <class View>
void ExpectSameModels(RecordingModal& modal, const std::vector<AssignmentCase<View>>& steps) {
  View without;
  View with;
  with.Build();
  ASSERT_FALSE(without.Built());
  for (const AssignmentCase<View>& step : steps) {
    modal.errors.clear();
    step.step(without);
    const std::vector<QString> withoutErrors = modal.errors;
    modal.errors.clear();
    step.step(with);
    EXPECT_EQ(withoutErrors, modal.errors) << step.what;
    EXPECT_EQ(ModelFields(without.Model()), ModelFields(with.Model())) << step.what;
    rfmath::MathError = false;
  }
  without.Build();
  for (auto* label : without.template findChildren<QLabel*>()) {
    auto* twin = with.template findChild<QLabel*>(label->objectName());
    ASSERT_NE(twin, nullptr) << label->objectName().toStdString();
    EXPECT_EQ(label->text(), twin->text()) << label->objectName().toStdString();
  }
  for (auto* edit : without.template findChildren<QLineEdit*>()) {
    auto* twin = with.template findChild<QLineEdit*>(edit->objectName());
    ASSERT_NE(twin, nullptr) << edit->objectName().toStdString();
    EXPECT_EQ(edit->text(), twin->text()) << edit->objectName().toStdString();
    EXPECT_EQ(edit->toolTip(), twin->toolTip()) << edit->objectName().toStdString();
  }
  for (auto* list : without.template findChildren<QComboBox*>()) {
    auto* twin = with.template findChild<QComboBox*>(list->objectName());
    ASSERT_NE(twin, nullptr) << list->objectName().toStdString();
    EXPECT_EQ(list->currentIndex(), twin->currentIndex()) << list->objectName().toStdString();
  }
}

// Longer than an edit holds: both cut it to the same 255 characters.
const QString kTooLong = QString(300, QLatin1Char('1'));

using LazyPageModels = WindowTest;

TEST_F(LazyPageModels, ReturnLossPageRunsAlikeWithOrWithoutControls) {
  ExpectSameModels<ReturnLossView>(
      modal,
      {
          {"choice alone runs nothing", [](ReturnLossView& v) { v.SetParmChoice(2); }},
          {"directivity", [](ReturnLossView& v) { v.SetCouplerDirect("20"); }},
          {"input", [](ReturnLossView& v) { v.SetInputNum("15"); }},
          {"decimals behind its back", [](ReturnLossView&) { DecimalPlaces = 1; }},
          {"the same text again runs nothing", [](ReturnLossView& v) { v.SetInputNum("15"); }},
          {"a new text runs", [](ReturnLossView& v) { v.SetInputNum("16"); }},
          {"no number", [](ReturnLossView& v) { v.SetInputNum("abc"); }},
          {"too long", [](ReturnLossView& v) { v.SetInputNum(kTooLong); }},
          {"a choice the list lacks", [](ReturnLossView& v) { v.SetParmChoice(7); }},
          {"run with it", [](ReturnLossView& v) { v.SetInputNum("2"); }},
          {"back to a real one", [](ReturnLossView& v) { v.SetParmChoice(3); }},
          {"explicit run", [](ReturnLossView& v) { v.InputNumChange(); }},
      });
}

TEST_F(LazyPageModels, MismatchPageRunsAlikeWithOrWithoutControls) {
  ExpectSameModels<MismatchView>(
      modal,
      {
          {"choice alone runs nothing", [](MismatchView& v) { v.SetParmChoice2(1); }},
          {"first input stops at the empty second", [](MismatchView& v) { v.SetMis1Input("0.2"); }},
          {"second input computes", [](MismatchView& v) { v.SetMis2Input("0.3"); }},
          {"decimals behind its back", [](MismatchView&) { DecimalPlaces = 0; }},
          {"the same text again runs nothing", [](MismatchView& v) { v.SetMis2Input("0.3"); }},
          {"no number", [](MismatchView& v) { v.SetMis1Input("x"); }},
          {"too long", [](MismatchView& v) { v.SetMis2Input(kTooLong); }},
          {"a choice the list lacks", [](MismatchView& v) { v.SetParmChoice2(-3); }},
          {"run with it", [](MismatchView& v) { v.SetMis1Input("1"); }},
          {"explicit run", [](MismatchView& v) { v.Mis1InputChange(); }},
      });
}

TEST_F(LazyPageModels, LogLinearPageRunsAlikeWithOrWithoutControls) {
  ExpectSameModels<LogLinView>(
      modal,
      {
          {"unit alone runs nothing", [](LogLinView& v) { v.SetInputUnits(5); }},
          {"input", [](LogLinView& v) { v.SetLogLinInput("2.5"); }},
          {"decimals behind its back", [](LogLinView&) { DecimalPlaces = 2; }},
          {"the same text again runs nothing", [](LogLinView& v) { v.SetLogLinInput("2.5"); }},
          {"another unit, explicit run",
           [](LogLinView& v) {
             v.SetInputUnits(8);
             v.LogLinInputChange();
           }},
          {"no number", [](LogLinView& v) { v.SetLogLinInput("--"); }},
          {"too long", [](LogLinView& v) { v.SetLogLinInput(kTooLong); }},
          {"a unit the list lacks", [](LogLinView& v) { v.SetInputUnits(10); }},
          {"run with it", [](LogLinView& v) { v.SetLogLinInput("3"); }},
      });
}

}  // namespace
}  // namespace sparvik::window_test
