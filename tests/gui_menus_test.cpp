// The menu commands of the main window: exit, the page commands, the options and help.
#include <QAction>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "about/Rf_about.h"
#include "app/Panels.h"
#include "gui_window_fixture.h"
#include "printing/Prntunit.h"
#include "settings/Decplace.h"

namespace sparvik::window_test {
namespace {

const QString kQuitQuestion = "Are you sure you what to quit this program?";

class WindowMenus : public WindowTest {
 protected:
  // Runs the event loop until a command ends it. The fallback ends it too: at once for a command
  // that must not end it, late for one that must, so a broken command fails instead of hanging.
  static int runLoopAfter(const std::function<void()>& command, int fallbackCode,
                          int fallbackDelayMs) {
    QTimer::singleShot(0, qApp, command);
    QTimer::singleShot(fallbackDelayMs, qApp,
                       [fallbackCode] { QCoreApplication::exit(fallbackCode); });
    return QCoreApplication::exec();
  }

  QAction* Item(const char* name) const { return find<QAction>(name); }

  // What a page command or an exit answered No must leave as it was.
  std::vector<std::string> everything() const {
    std::vector<std::string> texts;
    for (const char* name : {"Ret_Loss", "RL_Upr", "SWR_Low", "MaxSWRText", "MaxMisUprText",
                             "dB_Box", "VoltRatio_box", "Refl0Err", "InputUnit"})
      texts.push_back(text(name));
    for (const char* name : {"InputNum", "CouplerDirect", "Mis1Input", "Mis2Input", "LogLinInput"})
      texts.push_back(findEdit(name)->text().toStdString());
    return texts;
  }
};

TEST_F(WindowMenus, ExitAnsweredNoChangesNothingAndTellsHelpNothing) {
  TReflect& reflect = open();
  reflect.setPageIndex(2);
  const auto before = everything();
  modal.confirmAnswer = false;  // No, or Escape: the box answers both alike
  EXPECT_EQ(runLoopAfter([&] { reflect.Exit1Click(); }, 7, 0), 7);
  ASSERT_EQ(modal.confirms.size(), 1u);
  EXPECT_EQ(modal.confirms.front(), kQuitQuestion);
  EXPECT_TRUE(help.calls.empty());
  EXPECT_EQ(everything(), before);
  EXPECT_EQ(reflect.PageIndex(), 2);
  EXPECT_FALSE(std::filesystem::exists(SettingsFilePath()));
}

TEST_F(WindowMenus, ExitAnsweredYesClosesHelpThenEndsWithZero) {
  TReflect& reflect = open();
  modal.confirmAnswer = true;
  EXPECT_EQ(runLoopAfter([&] { reflect.Exit1Click(); }, 99, 30000), 0);
  EXPECT_EQ(help.calls, (std::vector<HelpCall>{{"SPARVIK.HLP", kHelpQuit, 0}}));
  EXPECT_FALSE(std::filesystem::exists(SettingsFilePath()));
}

TEST_F(WindowMenus, ClosingByTheFrameEndsWithoutAsking) {
  TReflect& reflect = open();
  reflect.show();
  EXPECT_EQ(runLoopAfter([&] { reflect.close(); }, 99, 30000), 0);
  EXPECT_TRUE(modal.confirms.empty());
  EXPECT_TRUE(help.calls.empty());
}

TEST_F(WindowMenus, TheSessionEndingWithTheExitQuestionOpenEndsTheProgram) {
  // The session manager's "die" reaches Qt as its quit: every window is closed, the question
  // too (as its Escape would, so nothing is sent to the help), and the program ends with 0.
  TReflect& reflect = open();
  reflect.show();
  ModalSeam real;
  setModalSeam(&real);
  bool asked = false;
  const int code = runLoopAfter(
      [&] {
        QTimer::singleShot(50, qApp, [&] {
          asked = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
          QCoreApplication::quit();
        });
        reflect.Exit1Click();
      },
      99, 5000);
  setModalSeam(&modal);
  EXPECT_TRUE(asked);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_FALSE(reflect.isVisible());
  EXPECT_TRUE(help.calls.empty());
}

struct PageCommand {
  const char* item;
  int page;
};

TEST_F(WindowMenus, ToolsCommandsTurnThePageAndNeverRecompute) {
  TReflect& reflect = open();
  const auto before = everything();
  DecimalPlaces = 0;  // a recompute would show it at once
  const PageCommand commands[] = {{"MismatchErrorLimits1", 1},
                                  {"MismatchErrorLimits1", 1},  // the page already shown
                                  {"LogLinear1", 2},
                                  {"Constants1", 3},
                                  {"Reflectometer1", 0}};
  for (const PageCommand& command : commands) {
    Item(command.item)->trigger();
    EXPECT_EQ(reflect.PageIndex(), command.page) << command.item;
    EXPECT_EQ(everything(), before) << command.item;
  }
  EXPECT_TRUE(modal.errors.empty());
}

TEST_F(WindowMenus, DecimalPlacesOkKeepsTheSettingAndRecomputesAllThreePages) {
  TReflect& reflect = open();
  modal.onDialog = [](QDialog& dialog) {
    EXPECT_NE(dynamic_cast<TDeciPlcs*>(&dialog), nullptr);
    DecimalPlaces = 0;  // as OK with 0 in the spin edit leaves it
    return int{QDialog::Accepted};
  };
  Item("DecimalPlaces1")->trigger();
  EXPECT_EQ(text("Ret_Loss"), "         7");
  EXPECT_EQ(text("MaxSWRText"), "         8");
  EXPECT_EQ(text("dB_Box"), "         1");
  EXPECT_NE(readFile(SettingsFilePath()).find("DecimalPlaces=0"), std::string::npos);

  // The dialog is made once and shown again.
  reflect.DecimalPlaces1Click();
  ASSERT_EQ(modal.dialogs.size(), 2u);
  EXPECT_EQ(modal.dialogs[0], modal.dialogs[1]);
  EXPECT_EQ(modal.dialogs[0], &reflect.DeciPlcs());
  EXPECT_TRUE(modal.errors.empty());
}

TEST_F(WindowMenus, DecimalPlacesCancelStillSavesAndRecomputes) {
  TReflect& reflect = open();
  DecimalPlaces = 0;  // changed behind the pages' back; Cancel keeps it
  modal.onDialog = [](QDialog&) { return int{QDialog::Rejected}; };
  reflect.DecimalPlaces1Click();
  EXPECT_EQ(text("Ret_Loss"), "         7");
  EXPECT_EQ(text("MaxSWRText"), "         8");
  EXPECT_EQ(text("dB_Box"), "         1");
  EXPECT_NE(readFile(SettingsFilePath()).find("DecimalPlaces=0"), std::string::npos);
}

TEST_F(WindowMenus, DecimalPlacesFailedSaveIsReportedAndSkipsTheRecompute) {
  const auto home = unwritableConfigHome();
  ConfigHomeOverride override(home);
  TReflect& reflect = open();
  DecimalPlaces = 0;
  reflect.DecimalPlaces1Click();
  ASSERT_EQ(modal.errors.size(), 1u);
  EXPECT_EQ(modal.errors.front().toStdString(),
            "Unable to write to " + SettingsFilePath().string() + ".");
  EXPECT_EQ(text("Ret_Loss"), "     6.502");
  EXPECT_EQ(text("dB_Box"), "     1.100");
}

// The pages wait for their next change after a failed save, but their panels take the new
// setting's width at once: the next change would otherwise show its decimals cut.
TEST_F(WindowMenus, DecimalPlacesFailedSaveStillWidensThePanelsForTheNextChange) {
  const auto home = unwritableConfigHome();
  ConfigHomeOverride override(home);
  TReflect& reflect = openShown();
  auto* panel = find<ResultPanel>("Ret_Loss");
  const int narrow = panel->width();
  DecimalPlaces = 18;
  reflect.DecimalPlaces1Click();
  ASSERT_EQ(modal.errors.size(), 1u);
  EXPECT_EQ(text("Ret_Loss"), "     6.502");
  EXPECT_GT(panel->width(), narrow);
  findEdit("InputNum")->setText("1.2");
  const std::string shown = text("Ret_Loss");
  EXPECT_EQ(shown.size() - shown.find('.') - 1, 18U) << shown;
  EXPECT_FALSE(panel->cut()) << shown;
}

TEST_F(WindowMenus, DecimalPlacesFaultInOnePageAbandonsTheRestOfTheCommand) {
  TReflect& reflect = open();
  findEdit("InputNum")->setText("1E400");
  ASSERT_EQ(modal.errors.size(), 1u);
  modal.errors.clear();
  DecimalPlaces = 0;
  reflect.DecimalPlaces1Click();
  ASSERT_EQ(modal.errors.size(), 1u);
  EXPECT_EQ(modal.errors.front(), "Floating point overflow.");
  // Saved before the pages ran; the pages after the fault show their old decimals.
  EXPECT_NE(readFile(SettingsFilePath()).find("DecimalPlaces=0"), std::string::npos);
  EXPECT_EQ(text("MaxSWRText"), "     7.813");
  EXPECT_EQ(text("dB_Box"), "     1.100");
}

TEST_F(WindowMenus, HelpHintsTwiceTogglesBackAndWritesTheFileEachTime) {
  TReflect& reflect = open();
  QAction* item = Item("HelpHints");
  item->trigger();  // from the menu, where the item checks itself before the handler runs
  EXPECT_FALSE(HelpHints);
  EXPECT_FALSE(hintsEnabled());
  EXPECT_FALSE(item->isChecked());
  EXPECT_NE(readFile(SettingsFilePath()).find("HelpHints=0"), std::string::npos);

  reflect.HelpHintsClick();
  EXPECT_TRUE(HelpHints);
  EXPECT_TRUE(hintsEnabled());
  EXPECT_TRUE(item->isChecked());
  EXPECT_NE(readFile(SettingsFilePath()).find("HelpHints=1"), std::string::npos);
  EXPECT_TRUE(modal.errors.empty());
}

TEST_F(WindowMenus, HelpContentsReachesTheEngine) {
  open();
  Item("Help")->trigger();
  EXPECT_EQ(help.calls, (std::vector<HelpCall>{{"SPARVIK.HLP", kHelpIndex, 0}}));
}

TEST_F(WindowMenus, AboutAndPrintShowTheirDialogsMadeOnFirstUse) {
  TReflect& reflect = open();
  Item("About1")->trigger();
  Item("About1")->trigger();
  Item("Print1")->trigger();
  ASSERT_EQ(modal.dialogs.size(), 3u);
  EXPECT_NE(dynamic_cast<TAboutBox*>(modal.dialogs[0]), nullptr);
  EXPECT_EQ(modal.dialogs[0], modal.dialogs[1]);
  EXPECT_EQ(modal.dialogs[2], &reflect.PrintSelection());
  EXPECT_TRUE(modal.errors.empty());
}

TEST_F(WindowMenus, PrintFontAndPrinterSetupGoThroughTheSeam) {
  open();
  Item("PrintFont1")->trigger();
  EXPECT_EQ(modal.fontDialogs, 1);
  Item("PrinterSetup1")->trigger();
  EXPECT_EQ(modal.printerSetupDialogs + modal.printDialogs, 1);
  EXPECT_TRUE(modal.errors.empty());
}

// The real boxes behind the seam, answered from the event loop the box itself runs.
class RealBoxes : public ::testing::Test {
 protected:
  static void answerNextBox(const std::function<void(QMessageBox&)>& answer, int tries = 200) {
    QTimer::singleShot(tries == 200 ? 0 : 10, qApp, [answer, tries] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        answer(*box);
      } else if (tries > 0) {
        answerNextBox(answer, tries - 1);
      } else {
        ADD_FAILURE() << "no box came up";
      }
    });
  }
};

TEST_F(RealBoxes, ConfirmationIsYesByDefaultAndEscapeAnswersNo) {
  ModalSeam real;
  QString caption;
  bool yesIsDefault = false;
  answerNextBox([&](QMessageBox& box) {
    caption = box.windowTitle();
    yesIsDefault = box.defaultButton() == box.button(QMessageBox::Yes);
    EXPECT_EQ(box.icon(), QMessageBox::Question);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), "&Yes");
    EXPECT_EQ(box.button(QMessageBox::No)->text(), "&No");
    EXPECT_EQ(box.text(), kQuitQuestion);
    QTest::keyClick(&box, Qt::Key_Escape);
  });
  EXPECT_FALSE(real.confirm(nullptr, kQuitQuestion));
  EXPECT_EQ(caption, "Confirm");
  EXPECT_TRUE(yesIsDefault);

  answerNextBox([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
  EXPECT_TRUE(real.confirm(nullptr, kQuitQuestion));
}

TEST_F(RealBoxes, ErrorReportIsTitledSparvikWithAStopIconAndOk) {
  ModalSeam real;
  answerNextBox([](QMessageBox& box) {
    EXPECT_EQ(box.windowTitle(), "Sparvik");
    EXPECT_EQ(box.text(), "Floating point overflow.");
    EXPECT_EQ(box.icon(), QMessageBox::Critical);
    EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
    box.button(QMessageBox::Ok)->click();
  });
  real.errorReport(nullptr, "Floating point overflow.");
}

}  // namespace
}  // namespace sparvik::window_test
