// Faults through the real widgets: each shows the error report, keeps what the page rules keep,
// and the program goes on. Hints off, long texts and bad settings files do no harm either.
#include <QHelpEvent>
#include <QToolTip>
#include <random>

#include "gui_window_fixture.h"

namespace sparvik::window_test {
namespace {

// A row splits its typing in two so that the test can take its picture of the panels between
// `lead` and `fault`. With "1E40" and then "0" the input ends as 1E400, past the largest double of
// about 1.8E308, while the text before the last key is still in range.
struct FaultCase {
  const char* name;
  std::vector<std::pair<const char*, int>> choices;  // list, item chosen before the fault
  const char* edit;
  const char* lead;   // typed first; its runs may compute
  const char* fault;  // the last keystrokes, which fault
  const char* message;
  std::vector<const char*> panels;  // all of the page's result panels: none changes
  const char* errorPanel;
  const char* recover;  // typed afterwards; the page computes again
};

// Each row runs as a test of its own with a fresh fixture, so a fault in one row leaves no window
// state to the next.
class WindowFaults : public WindowTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(WindowFaults, FaultShowsTheReportKeepsThePanelsAndTheProgramGoesOn) {
  const FaultCase& row = GetParam();
  open();
  // The lists are turned before anything is typed, so the lead is already read as the chosen
  // quantity.
  for (const auto& [list, index] : row.choices) choose(list, index);
  typeInto(row.edit, QString::fromLatin1(row.lead));
  // The baseline is taken after the lead, whose own runs may change the panels; taken earlier, it
  // would blame those changes on the fault.
  std::vector<std::string> before;
  for (const char* panel : row.panels) before.push_back(text(panel));
  modal.errors.clear();

  // The keys go straight to the edit and are handled within this call, so an exception that
  // escaped the handlers would surface here. Each row's fault is a single key, which is why
  // exactly one report is expected.
  EXPECT_NO_THROW(QTest::keyClicks(findEdit(row.edit), QString::fromLatin1(row.fault)));
  // This has to stop the test when it fails, since front() on an empty list is undefined.
  ASSERT_EQ(modal.errors.size(), 1u);
  EXPECT_EQ(modal.errors.front(), row.message);
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(text(row.panels[i]), before[i]) << row.panels[i];
  EXPECT_EQ(text(row.errorPanel), "");

  modal.errors.clear();
  typeInto(row.edit, QString::fromLatin1(row.recover));
  EXPECT_TRUE(modal.errors.empty());
  EXPECT_EQ(text(row.errorPanel), "");
  // One changed panel is enough, as some results may come out alike. A row's `recover` must
  // therefore give at least one result that differs from what its `lead` left.
  bool changed = false;
  for (size_t i = 0; i < before.size(); ++i) changed |= text(row.panels[i]) != before[i];
  EXPECT_TRUE(changed) << "the next keystroke computes the page again";
}

const std::vector<const char*> kReturnLossPanels = {"Ret_Loss", "RL_low",  "RL_Upr",   "Mis_Loss",
                                                    "ML_Low",   "ML_Upr",  "Ref_Coef", "RC_Low",
                                                    "RC_Upr",   "SWR_Nom", "SWR_Low",  "SWR_Upr"};
// The order matters: the division by zero test below reads MaxPhaseText's old text as before[1].
const std::vector<const char*> kMismatchPanels = {"MaxSWRText", "MaxPhaseText", "MaxMisLowText",
                                                  "MaxMisUprText"};
const std::vector<const char*> kLogLinPanels = {"dB_Box", "dBu_Box", "PwrRatio_box",
                                                "VoltRatio_box"};

// The overflow rows end at 1E400, which no double holds. The rows at the exponential limit end at
// 100000 or 50000, which a double holds easily, so it is the calculation with them that faults,
// under another message. Empty choices leave the lists as the window opens them.
const FaultCase kFaultCases[] = {
    {"InputNumBeyondTheDoubleRange",
     {},
     "InputNum",
     "1E40",
     "0",
     "Floating point overflow.",
     kReturnLossPanels,
     "Refl0Err",
     "2"},
    {"CouplerDirectBeyondTheDoubleRange",
     {},
     "CouplerDirect",
     "1E40",
     "0",
     "Floating point overflow.",
     kReturnLossPanels,
     "Refl0Err",
     "20"},
    {"ReturnLossAtTheExponentialLimit",
     {{"ParmChoice", 2}},
     "InputNum",
     "10000",
     "0",
     "Invalid floating point operation.",
     kReturnLossPanels,
     "Refl0Err",
     "20"},
    {"MismatchLossAtTheExponentialLimit",
     {{"ParmChoice", 0}},
     "InputNum",
     "5000",
     "0",
     "Invalid floating point operation.",
     kReturnLossPanels,
     "Refl0Err",
     "2"},
    {"Mis1InputBeyondTheDoubleRange",
     {},
     "Mis1Input",
     "1E40",
     "0",
     "Floating point overflow.",
     kMismatchPanels,
     "Refl1Err",
     "2"},
    {"Mis2InputBeyondTheDoubleRange",
     {},
     "Mis2Input",
     "1E40",
     "0",
     "Floating point overflow.",
     kMismatchPanels,
     "Refl1Err",
     "2"},
    {"MismatchAtTheExponentialLimit",
     {{"ParmChoice2", 2}},
     "Mis2Input",
     "10000",
     "0",
     "Invalid floating point operation.",
     kMismatchPanels,
     "Refl1Err",
     "20"},
    {"LogLinInputBeyondTheDoubleRange",
     {},
     "LogLinInput",
     "1E40",
     "0",
     "Floating point overflow.",
     kLogLinPanels,
     "Refl2Err",
     "2"},
};

// The row's name becomes the end of the test's name, so it must be unique and made of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, WindowFaults, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

using WindowRobustness = WindowTest;

// A return loss of 0 dB is a reflection coefficient of 10^(-0/20) = 1. With two of them, 1 - 1 * 1
// leaves a divisor of 0.
TEST_F(WindowRobustness, TwoReturnLossesOfZeroDbDivideByZeroAndNoPanelChanges) {
  open();
  choose("ParmChoice2", 2);
  typeInto("Mis1Input", "0");
  std::vector<std::string> before;
  for (const char* panel : kMismatchPanels) before.push_back(text(panel));
  // Whatever the first zero reported is dropped, so the one report counted below belongs to the
  // second.
  modal.errors.clear();
  typeInto("Mis2Input", "0");
  ASSERT_EQ(modal.errors.size(), 1u);
  EXPECT_EQ(modal.errors.front(), "Floating point division by zero.");
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(text(kMismatchPanels[i]), before[i]) << kMismatchPanels[i];
  EXPECT_EQ(text("Refl1Err"), "");

  modal.errors.clear();
  typeInto("Mis2Input", "20");
  EXPECT_TRUE(modal.errors.empty());
  EXPECT_NE(text("MaxPhaseText"), before[1]);
}

TEST_F(WindowRobustness, UnitAndHintFollowTheListBeforeTheFault) {
  open();
  choose("InputUnits", 6);  // watts
  typeInto("LogLinInput", "1E40");
  modal.errors.clear();
  QTest::keyClicks(findEdit("LogLinInput"), "0");
  ASSERT_EQ(modal.errors.size(), 1u);
  // Read after the overflow, these show that the fault leaves the chosen unit's labels and hint in
  // place.
  EXPECT_EQ(text("LLUnit"), "W");
  EXPECT_EQ(text("dBu_box_label"), "dBV");
  EXPECT_EQ(hint("LogLinInput"), "Enter power in W");
}

TEST_F(WindowRobustness, AFaultThroughTheEventLoopIsReportedNotThrown) {
  open();
  QLineEdit* edit = findEdit("InputNum");
  edit->setText("1E40");
  modal.errors.clear();
  // The posted 0 must land at the end to make 1E400; at the start it would make 01E40, which is
  // still in range.
  edit->setCursorPosition(edit->text().size());
  // The event queue takes ownership of a posted event, so it must come from new and is not deleted
  // here.
  QCoreApplication::postEvent(
      edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_0, Qt::NoModifier, QStringLiteral("0")));
  EXPECT_NO_THROW(QCoreApplication::processEvents());
  ASSERT_EQ(modal.errors.size(), 1u);
  EXPECT_EQ(modal.errors.front(), "Floating point overflow.");
}

// Counts the tool tip requests that get through to the control it watches.
class ToolTipCounter : public QObject {
 public:
  int count = 0;

 protected:
  // Returning false lets the event go on to the control, so counting does not itself suppress the
  // tip.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ToolTip) ++count;
    return false;
  }
};

TEST_F(WindowRobustness, HintsOffSwallowEveryToolTip) {
  openShown();
  // Sends the request at once, without waiting for the mouse to rest on the control.
  auto askForTip = [](QWidget* widget) {
    const QPoint inside = widget->rect().center();
    QHelpEvent event(QEvent::ToolTip, inside, widget->mapToGlobal(inside));
    QApplication::sendEvent(widget, &event);
  };
  QLineEdit* edit = findEdit("InputNum");
  askForTip(edit);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), "Enter mismatch loss");

  setHintsEnabled(false);
  for (const char* control : {"InputNum", "ParmChoice", "CouplerDirect", "Refl0Err"}) {
    auto* widget = find<QWidget>(control);
    ToolTipCounter counter;
    // Qt runs the newest filter on an object first, but filters on the application before those. A
    // count of 0 thus means the request was stopped before it reached the control's own filters.
    widget->installEventFilter(&counter);
    askForTip(widget);
    EXPECT_EQ(counter.count, 0) << control;
    // The same request with hints on must arrive; otherwise a count of 0 could merely mean that
    // the counter never sees any. Hints then go off again for the next control.
    setHintsEnabled(true);
    askForTip(widget);
    EXPECT_EQ(counter.count, 1) << control;
    setHintsEnabled(false);
    widget->removeEventFilter(&counter);
  }
}

TEST_F(WindowRobustness, AnEditHoldsAtMost255Characters) {
  open();
  for (const char* name : {"InputNum", "CouplerDirect", "Mis1Input", "Mis2Input", "LogLinInput"}) {
    QLineEdit* edit = findEdit(name);
    EXPECT_EQ(edit->maxLength(), 255) << name;
    // Covers both ways in: setText cuts 300 characters to 255, and keys typed into the full edit
    // add nothing.
    edit->setText(QString(300, QLatin1Char('1')));
    EXPECT_EQ(edit->text().size(), 255) << name;
    QTest::keyClicks(edit, "22");
    EXPECT_EQ(edit->text().size(), 255) << name;
  }
}

TEST_F(WindowRobustness, MegabytesOfJunkInTheSettingsFileStartAsWithout) {
  // The fixed seed gives the same 4 MiB (4 << 20 bytes) of noise on every run, so a failure can be
  // repeated.
  std::mt19937 random(20240601);
  std::string junk(4 << 20, '\0');
  for (char& byte : junk) byte = static_cast<char>(random());
  // A few lines that look almost right, among the noise.
  junk += "\n[Options]\nDecimalPlaces=banana\nHelpHints=\n[Options\n";
  // The file must be in place before the window opens, or the start would not meet it.
  writeFile(SettingsFilePath(), junk);
  open();
  EXPECT_EQ(text("Ret_Loss"), "     6.502");
  EXPECT_EQ(text("MaxSWRText"), "     7.813");
  EXPECT_TRUE(modal.errors.empty());
}

TEST_F(WindowRobustness, AnUnwritableSettingsPlaceStartsAndReportsOnlyTheSave) {
  const auto home = unwritableConfigHome();
  // In force before the window opens, so both the start and the later save meet the unwritable
  // place.
  ConfigHomeOverride override(home);
  TReflect& reflect = open();
  EXPECT_EQ(text("Ret_Loss"), "     6.502");
  EXPECT_TRUE(modal.errors.empty());

  reflect.HelpHintsClick();
  ASSERT_EQ(modal.errors.size(), 1u);
  EXPECT_EQ(modal.errors.front().toStdString(),
            "Unable to write to " + SettingsFilePath().string() + ".");
  // The toggle has taken effect; only its saving is lost.
  EXPECT_FALSE(hintsEnabled());
  EXPECT_FALSE(reflect.HelpHintsItem->isChecked());
}

}  // namespace
}  // namespace sparvik::window_test
