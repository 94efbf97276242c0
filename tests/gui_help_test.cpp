// The help layer: the application's help command, finding SPARVIK.HLP, the help file format and
// the help window that shows its topics.
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <unistd.h>

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/HelpWindow.h"
#include "dark_palette.h"
#include "gui_window_fixture.h"
#include "ui/Help.h"
#include "ui/Looks.h"
#include "ui/ScreenFit.h"

namespace sparvik::help_test {
namespace {

using window_test::HelpCall;
using window_test::readFile;
using window_test::RecordingHelp;
using window_test::writeFile;

namespace fs = std::filesystem;

const std::string kFileName = "SPARVIK.HLP";

// A small help file of three topics, with links between them.
const std::string kSmallFile =
    "# test help\n"
    "@topic 0 Test Contents\n"
    "Welcome to the **test** help. See [[42]] and [[46|the decimal dialog]].\n"
    "@topic 42 Print Topic\n"
    "How to print.\n"
    "@topic 46 Decimal Topic\n"
    "How to choose decimals. Back to [[contents|the start]].\n";

fs::path pathOf(const QTemporaryDir& dir) { return fs::path(dir.path().toStdString()); }

// The directory the test process started in, restored whatever a test does.
class CurrentDirGuard {
 public:
  CurrentDirGuard() : saved_(fs::current_path()) {}
  ~CurrentDirGuard() { fs::current_path(saved_); }
  CurrentDirGuard(const CurrentDirGuard&) = delete;
  CurrentDirGuard& operator=(const CurrentDirGuard&) = delete;

 private:
  fs::path saved_;
};

class HelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(first.isValid());
    ASSERT_TRUE(second.isValid());
    savedFile = helpFileName();
    setHelpSearchDirs({pathOf(first), pathOf(second)});
    setHelpEngine(nullptr);
    setHelpFileName(kFileName);
  }

  void TearDown() override {
    setWaylandClientForTest(std::nullopt);
    if (QWidget* window = helpWindowIfMade()) window->close();
    setHelpSearchDirs({});
    setHelpEngine(nullptr);
    setHelpFileName(savedFile);
  }

  static QTextBrowser* findBrowser() {
    QWidget* window = helpWindowIfMade();
    return window == nullptr ? nullptr
                             : window->findChild<QTextBrowser*>(QStringLiteral("HelpBrowser"));
  }

  // The help opened on the contents of a file of this text, its window active as the reader's;
  // nullptr when it is not.
  QTextBrowser* openActive(const std::string& text) {
    writeFile(pathOf(first) / kFileName, text);
    helpCommand(kHelpIndex, 0);
    QWidget* window = helpWindowIfMade();
    if (window == nullptr || findBrowser() == nullptr) return nullptr;
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window) ? findBrowser() : nullptr;
  }

  static std::string Shown() {
    QTextBrowser* browser = findBrowser();
    return browser == nullptr ? std::string("<no help window>")
                              : browser->toPlainText().toStdString();
  }

  QTemporaryDir first;
  QTemporaryDir second;
  std::string savedFile;
};

// ---- finding the file ----

TEST_F(HelpTest, FoundInTheFirstDirectoryThatHoldsIt) {
  writeFile(pathOf(second) / kFileName, kSmallFile);
  EXPECT_EQ(findHelpFile(kFileName), pathOf(second) / kFileName);
  writeFile(pathOf(first) / kFileName, kSmallFile);
  EXPECT_EQ(findHelpFile(kFileName), pathOf(first) / kFileName);
}

TEST_F(HelpTest, NotFoundGivesAnEmptyPath) { EXPECT_TRUE(findHelpFile(kFileName).empty()); }

TEST_F(HelpTest, ADirectoryOfThatNameIsNoHelpFile) {
  fs::create_directories(pathOf(first) / kFileName);
  EXPECT_TRUE(findHelpFile(kFileName).empty());
}

TEST_F(HelpTest, NeverFromTheCurrentDirectory) {
  QTemporaryDir here;
  ASSERT_TRUE(here.isValid());
  writeFile(pathOf(here) / kFileName, kSmallFile);
  CurrentDirGuard guard;
  fs::current_path(pathOf(here));

  EXPECT_TRUE(findHelpFile(kFileName).empty());
  // Not even through a relative entry in the list of places.
  setHelpSearchDirs({".", "", "./", pathOf(first)});
  EXPECT_TRUE(findHelpFile(kFileName).empty());
  // And the window says the file is missing rather than showing the one here.
  helpCommand(kHelpIndex, 0);
  EXPECT_NE(Shown().find("was not found"), std::string::npos) << Shown();
  EXPECT_EQ(Shown().find("Test Contents"), std::string::npos);
}

TEST_F(HelpTest, OnlyABareFileNameIsLookedUp) {
  writeFile(pathOf(first) / kFileName, kSmallFile);
  fs::create_directories(pathOf(first) / "sub");
  writeFile(pathOf(first) / "sub" / kFileName, kSmallFile);
  writeFile(pathOf(first) / "..x", kSmallFile);
  const std::string refused[] = {"",
                                 ".",
                                 "..",
                                 "..x",
                                 "sub/SPARVIK.HLP",
                                 "../SPARVIK.HLP",
                                 (pathOf(first) / kFileName).string(),
                                 "sub\\SPARVIK.HLP",
                                 "C:SPARVIK.HLP",
                                 std::string("SPARVIK.HLP\0x", 13)};
  for (const std::string& name : refused)
    EXPECT_TRUE(findHelpFile(name).empty()) << "name: " << name;
  EXPECT_FALSE(findHelpFile(kFileName).empty());
}

TEST_F(HelpTest, DefaultPlacesAreTheExecutablesDirectoryThenTheDataDirectory) {
  setHelpSearchDirs({});
  const std::vector<fs::path> dirs = helpSearchDirs();
  ASSERT_EQ(dirs.size(), 3u);
  const fs::path appDir(QCoreApplication::applicationDirPath().toStdString());
  EXPECT_EQ(dirs[0], appDir);
  // The data directory as installed beside the executable, then as configured.
  EXPECT_EQ(dirs[1], (appDir / SPARVIK_BIN_TO_DATADIR).lexically_normal());
  EXPECT_EQ(dirs[2], fs::path(SPARVIK_DATADIR));
  for (const fs::path& dir : dirs) EXPECT_TRUE(dir.is_absolute()) << dir;
}

// ---- the help command ----

TEST_F(HelpTest, CommandGoesNowhereWhileNoHelpFileIsNamed) {
  RecordingHelp recorder;
  setHelpEngine(&recorder);
  setHelpFileName("");
  helpCommand(kHelpIndex, 0);
  helpCommand(kHelpContext, 42);
  helpCommand(kHelpQuit, 0);
  EXPECT_TRUE(recorder.calls.empty());

  setHelpFileName(kFileName);
  helpCommand(kHelpContext, 46);
  EXPECT_EQ(recorder.calls, (std::vector<HelpCall>{{kFileName, kHelpContext, 46}}));
}

TEST_F(HelpTest, CommandWithoutAFileNameMakesNoWindow) {
  if (helpWindowIfMade() != nullptr) GTEST_SKIP() << "an earlier test made the window";
  writeFile(pathOf(first) / kFileName, kSmallFile);
  setHelpFileName("");
  helpCommand(kHelpIndex, 0);
  EXPECT_EQ(helpWindowIfMade(), nullptr);
}

TEST_F(HelpTest, QuitBeforeAnyHelpMakesNoWindow) {
  if (helpWindowIfMade() != nullptr) GTEST_SKIP() << "an earlier test made the window";
  helpCommand(kHelpQuit, 0);
  EXPECT_EQ(helpWindowIfMade(), nullptr);
}

struct ShownTopic {
  const char* name;
  std::uint16_t command;
  std::int32_t data;
  const char* expected;
};

TEST_F(HelpTest, EachCommandShowsItsTopic) {
  writeFile(pathOf(first) / kFileName, kSmallFile);
  const ShownTopic cases[] = {
      {"contents", kHelpIndex, 0, "Test Contents"},
      {"context 0", kHelpContext, 0, "Test Contents"},
      {"print dialog", kHelpContext, 42, "How to print."},
      {"decimal dialog", kHelpContext, 46, "How to choose decimals."},
  };
  for (const ShownTopic& c : cases) {
    helpCommand(c.command, c.data);
    ASSERT_NE(helpWindowIfMade(), nullptr) << c.name;
    EXPECT_TRUE(helpWindowIfMade()->isVisible()) << c.name;
    EXPECT_NE(Shown().find(c.expected), std::string::npos) << c.name << ": " << Shown();
  }
}

TEST_F(HelpTest, TheWindowIsMadeOnceAndNeverKeepsTheProgramAlive) {
  writeFile(pathOf(first) / kFileName, kSmallFile);
  helpCommand(kHelpIndex, 0);
  QWidget* window = helpWindowIfMade();
  ASSERT_NE(window, nullptr);
  helpCommand(kHelpContext, 42);
  EXPECT_EQ(helpWindowIfMade(), window);
  EXPECT_FALSE(window->testAttribute(Qt::WA_QuitOnClose));
  EXPECT_FALSE(window->isModal());
}

TEST_F(HelpTest, QuitClosesTheWindow) {
  writeFile(pathOf(first) / kFileName, kSmallFile);
  helpCommand(kHelpContext, 42);
  ASSERT_NE(helpWindowIfMade(), nullptr);
  ASSERT_TRUE(helpWindowIfMade()->isVisible());
  helpCommand(kHelpQuit, 0);
  EXPECT_FALSE(helpWindowIfMade()->isVisible());
  // It comes back on the next request.
  helpCommand(kHelpIndex, 0);
  EXPECT_TRUE(helpWindowIfMade()->isVisible());
}

TEST_F(HelpTest, UnknownContextIsReportedInTheWindow) {
  writeFile(pathOf(first) / kFileName, kSmallFile);
  helpCommand(kHelpContext, 99);
  ASSERT_NE(helpWindowIfMade(), nullptr);
  EXPECT_TRUE(helpWindowIfMade()->isVisible());
  EXPECT_NE(Shown().find("no topic for context number 99"), std::string::npos) << Shown();
}

TEST_F(HelpTest, MissingFileIsReportedInTheWindowAndNamesWhereItLooked) {
  helpCommand(kHelpIndex, 0);
  ASSERT_NE(helpWindowIfMade(), nullptr);
  EXPECT_TRUE(helpWindowIfMade()->isVisible());
  EXPECT_NE(Shown().find("SPARVIK.HLP was not found"), std::string::npos) << Shown();
  EXPECT_NE(Shown().find(pathOf(second).string()), std::string::npos) << Shown();
  // Once the file is there, the next request finds it: nothing is cached from the failure.
  writeFile(pathOf(first) / kFileName, kSmallFile);
  helpCommand(kHelpContext, 42);
  EXPECT_NE(Shown().find("How to print."), std::string::npos) << Shown();
}

TEST_F(HelpTest, DamagedFileIsReportedWithTheLineAtFault) {
  writeFile(pathOf(first) / kFileName, "@topic 0 Fine\nbody\n@topic 0 Again\n");
  helpCommand(kHelpIndex, 0);
  EXPECT_NE(Shown().find("damaged"), std::string::npos) << Shown();
  EXPECT_NE(Shown().find("line 3"), std::string::npos) << Shown();
}

// The parsed file is kept between presses, but a file changed on disk is shown as it now is,
// also when its size stays the same, and a damaged file once fixed is shown.
TEST_F(HelpTest, AChangedFileIsShownAtTheNextPress) {
  struct Step {
    const char* file;
    const char* shown;
  };
  const Step steps[] = {{"@topic 0 T\nFirst.\n", "First."},
                        {"@topic 0 T\nOther.\n", "Other."},  // the same size
                        {"@topic 0 T\n@topic 0 U\n", "damaged"},
                        {"@topic 0 T\nFixed.\n", "Fixed."}};
  for (const Step& step : steps) {
    writeFile(pathOf(first) / kFileName, step.file);
    helpCommand(kHelpIndex, 0);
    EXPECT_NE(Shown().find(step.shown), std::string::npos) << step.shown << ": " << Shown();
  }
}

// A topic far beyond what a help topic holds is shown at once, cut, with a note.
TEST_F(HelpTest, AHugeTopicIsShownCut) {
  writeFile(pathOf(first) / kFileName, "@topic 0 T\n" + std::string(3u << 20, 'x') + "\n");
  helpCommand(kHelpIndex, 0);
  EXPECT_NE(Shown().find("the rest of it is left out"), std::string::npos);
  EXPECT_NE(Shown().find("xxxx"), std::string::npos);
}

TEST_F(HelpTest, OversizedFileIsReportedAsUnreadable) {
  const fs::path path = pathOf(first) / kFileName;
  writeFile(path, "");
  fs::resize_file(path, 64u << 20);  // sparse: costs no disk
  helpCommand(kHelpContext, 46);
  EXPECT_NE(Shown().find("could not be read"), std::string::npos) << Shown();
}

TEST_F(HelpTest, AnswersTheMouseWhileTheDialogThatAskedIsModal) {
  writeFile(pathOf(first) / kFileName, kSmallFile);
  QDialog dialog;
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
  helpCommand(kHelpContext, 46);  // a Help button of a modal dialog
  QWidget* window = helpWindowIfMade();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  auto* contents = window->findChild<QPushButton*>(QStringLiteral("HelpContentsButton"));
  ASSERT_NE(contents, nullptr);
  // Through the window system, where a modal dialog blocks the windows it does not own.
  ASSERT_NE(window->windowHandle(), nullptr);
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                    contents->mapTo(window, contents->rect().center()));
  EXPECT_NE(Shown().find("Test Contents"), std::string::npos) << Shown();
  dialog.hide();
  // On its own again for the main window's next request.
  helpCommand(kHelpIndex, 0);
  EXPECT_TRUE(helpWindowIfMade()->isVisible());
  EXPECT_TRUE(helpWindowIfMade()->isWindow());
}

TEST_F(HelpTest, StaysOpenWhenTheDialogThatAskedCloses) {
  // The help runs apart from the program: closing the dialog whose Help button opened it leaves
  // the topic on screen, and it still answers. A Wayland client closes the windows a window owns
  // as that window's native window goes, and a dialog's goes as it closes: there the help stops
  // being owned by the dialog as it closes. Elsewhere it stays owned, as it always was.
  writeFile(pathOf(first) / kFileName, kSmallFile);
  for (const bool wayland : {false, true}) {
    SCOPED_TRACE(wayland ? "Wayland" : "elsewhere");
    setWaylandClientForTest(wayland);
    QDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    helpCommand(kHelpContext, 42);
    QWidget* window = helpWindowIfMade();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    ASSERT_NE(window->windowHandle(), nullptr);
    ASSERT_EQ(window->windowHandle()->transientParent(), dialog.windowHandle());
    dialog.reject();  // as its Cancel button, Escape or the close button does
    EXPECT_TRUE(window->isVisible());
    EXPECT_NE(Shown().find("How to print."), std::string::npos) << Shown();
    EXPECT_EQ(window->windowHandle()->transientParent(), wayland ? nullptr : dialog.windowHandle());
    dialog.show();
    dialog.hide();
    EXPECT_TRUE(window->isVisible());
    // Asked again from the menu, it is on its own, as before.
    helpCommand(kHelpIndex, 0);
    EXPECT_EQ(window->windowHandle()->transientParent(), nullptr);
  }
}

// ---- links ----

TEST_F(HelpTest, LinksBetweenTopicsAreFollowedAndBackReturns) {
  writeFile(pathOf(first) / kFileName, kSmallFile);
  helpCommand(kHelpIndex, 0);
  QTextBrowser* browser = findBrowser();
  ASSERT_NE(browser, nullptr);
  EXPECT_FALSE(browser->openLinks());
  EXPECT_FALSE(browser->openExternalLinks());

  Q_EMIT browser->anchorClicked(QUrl(QStringLiteral("topic:46")));
  EXPECT_NE(Shown().find("How to choose decimals."), std::string::npos) << Shown();
  auto* back = helpWindowIfMade()->findChild<QPushButton*>(QStringLiteral("HelpBackButton"));
  ASSERT_NE(back, nullptr);
  ASSERT_TRUE(back->isEnabled());
  back->click();
  EXPECT_NE(Shown().find("Test Contents"), std::string::npos) << Shown();
  EXPECT_FALSE(back->isEnabled());
}

// A contents topic long enough to scroll, in two sections, with a link near its end.
std::string LongFile() {
  std::string text = "@topic 0 Long Contents\n== First part\n";
  for (int i = 0; i < 60; ++i) text += "Paragraph " + std::to_string(i) + " of the first part.\n\n";
  text += "== Second part\nSecond part begins. See [[46]].\n\n";
  for (int i = 0; i < 60; ++i)
    text += "Paragraph " + std::to_string(i) + " of the second part.\n\n";
  return text + "@topic 46 Decimal Topic\nHow to choose decimals.\n";
}

TEST_F(HelpTest, BackReturnsToWhereTheReaderWasAndSectionsAreLinked) {
  writeFile(pathOf(first) / kFileName, LongFile());
  helpCommand(kHelpIndex, 0);
  QTextBrowser* browser = findBrowser();
  ASSERT_NE(browser, nullptr);
  QScrollBar* scroll = browser->verticalScrollBar();
  ASSERT_GT(scroll->maximum(), 0) << "the topic must be long enough to scroll";
  auto* back = helpWindowIfMade()->findChild<QPushButton*>(QStringLiteral("HelpBackButton"));
  ASSERT_NE(back, nullptr);

  // The section link at the top of the topic leads down to that section, and Back goes up.
  EXPECT_NE(browser->toHtml().indexOf(QStringLiteral("href=\"#section-2\"")), -1);
  Q_EMIT browser->anchorClicked(QUrl(QStringLiteral("#section-2")));
  const int atSection = scroll->value();
  EXPECT_GT(atSection, 0);
  ASSERT_TRUE(back->isEnabled());
  back->click();
  EXPECT_EQ(scroll->value(), 0);
  EXPECT_FALSE(back->isEnabled());

  // Read on a little, follow a link to another topic, come back: the same place.
  scroll->setValue(atSection + 17);
  const int reading = scroll->value();
  Q_EMIT browser->anchorClicked(QUrl(QStringLiteral("topic:46")));
  EXPECT_NE(Shown().find("How to choose decimals."), std::string::npos) << Shown();
  back->click();
  EXPECT_NE(Shown().find("Long Contents"), std::string::npos) << Shown();
  EXPECT_EQ(scroll->value(), reading);

  // A section link that names nothing, or another page's, leaves the reader where they are.
  for (const char* url : {"#", "#nowhere"}) {
    Q_EMIT browser->anchorClicked(QUrl(QLatin1String(url)));
    EXPECT_NE(Shown().find("Long Contents"), std::string::npos) << url;
  }
}

// Back and Forward are a web browser's: the buttons, Alt+Left and Alt+Right, and Backspace for
// Back, wherever the focus is in the window, each to the topic and the place the reader left. A
// new step forgets what lay ahead.
TEST_F(HelpTest, BackAndForwardByButtonAndKeyReturnToWhereTheReaderWas) {
  QTextBrowser* browser = openActive(LongFile());
  ASSERT_NE(browser, nullptr);
  QWidget* window = helpWindowIfMade();
  auto* back = window->findChild<QPushButton*>(QStringLiteral("HelpBackButton"));
  auto* forward = window->findChild<QPushButton*>(QStringLiteral("HelpForwardButton"));
  ASSERT_NE(back, nullptr);
  ASSERT_NE(forward, nullptr);
  EXPECT_FALSE(forward->isEnabled());
  QScrollBar* scroll = browser->verticalScrollBar();

  struct Way {
    const char* name;
    std::function<void()> back;
    std::function<void()> forward;
  };
  const std::vector<Way> ways = {
      {"buttons", [&] { back->click(); }, [&] { forward->click(); }},
      {"Alt+arrows in the text", [&] { QTest::keyClick(browser, Qt::Key_Left, Qt::AltModifier); },
       [&] { QTest::keyClick(browser, Qt::Key_Right, Qt::AltModifier); }},
      {"Alt+arrows on a button", [&] { QTest::keyClick(back, Qt::Key_Left, Qt::AltModifier); },
       [&] { QTest::keyClick(back, Qt::Key_Right, Qt::AltModifier); }},
      {"Backspace in the text", [&] { QTest::keyClick(browser, Qt::Key_Backspace); },
       [&] { QTest::keyClick(browser, Qt::Key_Right, Qt::AltModifier); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    helpCommand(kHelpIndex, 0);
    browser->setFocus();
    scroll->setValue(40);
    Q_EMIT browser->anchorClicked(QUrl(QStringLiteral("#section-2")));
    const int atSection = scroll->value();
    Q_EMIT browser->anchorClicked(QUrl(QStringLiteral("topic:46")));
    ASSERT_NE(Shown().find("How to choose decimals."), std::string::npos) << Shown();

    way.back();
    EXPECT_NE(Shown().find("Long Contents"), std::string::npos) << Shown();
    EXPECT_EQ(scroll->value(), atSection);
    EXPECT_TRUE(forward->isEnabled());
    way.back();
    EXPECT_EQ(scroll->value(), 40);
    EXPECT_FALSE(back->isEnabled());
    way.forward();
    EXPECT_EQ(scroll->value(), atSection);
    way.forward();
    EXPECT_NE(Shown().find("How to choose decimals."), std::string::npos) << Shown();
    EXPECT_FALSE(forward->isEnabled());
    EXPECT_TRUE(back->isEnabled());

    // A step from the middle of the history forgets what lay ahead.
    way.back();
    Q_EMIT browser->anchorClicked(QUrl(QStringLiteral("#section-1")));
    EXPECT_FALSE(forward->isEnabled());
  }
}

// From the keyboard: Tab marks the next link, Enter follows it. After a section link, Tab goes on
// to that section's links (not back up to the list of sections); after Back, from the link the
// reader followed.
TEST_F(HelpTest, TabAndEnterGoOnFromWhereTheReaderWent) {
  // A link in the first part, between the list of sections and the second part's link.
  std::string text = LongFile();
  const std::string plain = "Paragraph 5 of the first part.";
  text.replace(text.find(plain), plain.size(), "Paragraph 5, see [[contents|the start]].");
  QTextBrowser* browser = openActive(text);
  ASSERT_NE(browser, nullptr);
  browser->setFocus();
  const auto marked = [&] { return browser->textCursor().selectedText().toStdString(); };

  QTest::keyClick(browser, Qt::Key_Tab);
  QTest::keyClick(browser, Qt::Key_Tab);
  ASSERT_EQ(marked(), "Second part");
  QTest::keyClick(browser, Qt::Key_Return);
  const int atSection = browser->verticalScrollBar()->value();
  EXPECT_GT(atSection, 0);
  QTest::keyClick(browser, Qt::Key_Tab);
  EXPECT_EQ(marked(), "Decimal Topic");
  EXPECT_EQ(browser->verticalScrollBar()->value(), atSection) << "the link was in sight";

  QTest::keyClick(browser, Qt::Key_Return);
  EXPECT_NE(Shown().find("How to choose decimals."), std::string::npos) << Shown();
  QTest::keyClick(browser, Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(browser->verticalScrollBar()->value(), atSection);
  EXPECT_EQ(marked(), "Decimal Topic");
  QTest::keyClick(browser, Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(marked(), "Second part");
  QTest::keyClick(browser, Qt::Key_Tab);
  EXPECT_EQ(marked(), "the start");

  // Shift+Tab from a section goes back to the link before it.
  Q_EMIT browser->anchorClicked(QUrl(QStringLiteral("#section-2")));
  ASSERT_FALSE(browser->textCursor().hasSelection());
  QTest::keyClick(browser, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(marked(), "the start");
}

// Ctrl+Home and Ctrl+End go to the start and the end of the topic, as Home and End scroll there,
// and the text cursor goes with them: Tab then goes on from there, not from a link left behind.
TEST_F(HelpTest, CtrlHomeAndCtrlEndGoToTheStartAndTheEndOfTheTopic) {
  QTextBrowser* browser = openActive(LongFile());
  ASSERT_NE(browser, nullptr);
  browser->setFocus();
  QScrollBar* scroll = browser->verticalScrollBar();
  ASSERT_GT(scroll->maximum(), 0) << "the topic must be long enough to scroll";
  const auto marked = [&] { return browser->textCursor().selectedText().toStdString(); };

  QTest::keyClick(browser, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(scroll->value(), scroll->maximum());
  QTest::keyClick(browser, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(marked(), "Decimal Topic") << "the last link, from the end";
  QTest::keyClick(browser, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(scroll->value(), 0);
  EXPECT_FALSE(browser->textCursor().hasSelection());
  QTest::keyClick(browser, Qt::Key_Tab);
  EXPECT_EQ(marked(), "First part") << "the first link, from the start";
  EXPECT_EQ(scroll->value(), 0);

  // Home and End still scroll as they did.
  QTest::keyClick(browser, Qt::Key_End);
  EXPECT_EQ(scroll->value(), scroll->maximum());
  QTest::keyClick(browser, Qt::Key_Home);
  EXPECT_EQ(scroll->value(), 0);
}

// Contents, or a link, to the very place the reader is adds no Back step that leads nowhere; to
// the contents from further down it does, as the place changes.
TEST_F(HelpTest, ABackStepOnlyWhenThePlaceChanges) {
  QTextBrowser* browser = openActive(LongFile());
  ASSERT_NE(browser, nullptr);
  QWidget* window = helpWindowIfMade();
  auto* contents = window->findChild<QPushButton*>(QStringLiteral("HelpContentsButton"));
  auto* back = window->findChild<QPushButton*>(QStringLiteral("HelpBackButton"));
  auto* forward = window->findChild<QPushButton*>(QStringLiteral("HelpForwardButton"));
  ASSERT_NE(contents, nullptr);
  ASSERT_NE(back, nullptr);
  ASSERT_NE(forward, nullptr);
  QScrollBar* scroll = browser->verticalScrollBar();

  contents->click();
  QTest::keyClick(browser, Qt::Key_Up, Qt::AltModifier);
  Q_EMIT browser->anchorClicked(QUrl(QStringLiteral("topic:0")));
  EXPECT_FALSE(back->isEnabled()) << "at the contents, to the contents";

  Q_EMIT browser->anchorClicked(QUrl(QStringLiteral("#section-2")));
  const int atSection = scroll->value();
  ASSERT_TRUE(back->isEnabled());
  Q_EMIT browser->anchorClicked(QUrl(QStringLiteral("#section-2")));
  back->click();
  EXPECT_EQ(scroll->value(), 0) << "one step back from the section is the top";
  EXPECT_FALSE(back->isEnabled());

  // Forward is kept by a press that goes nowhere, and lost by one that goes somewhere.
  contents->click();
  EXPECT_TRUE(forward->isEnabled());
  forward->click();
  EXPECT_EQ(scroll->value(), atSection);
  contents->click();
  EXPECT_EQ(scroll->value(), 0);
  ASSERT_TRUE(back->isEnabled());
  back->click();
  EXPECT_EQ(scroll->value(), atSection);
}

// The help opens with the focus in the topic's text, so Page Down and the arrows read on at once,
// also when the reader last pressed one of its buttons.
TEST_F(HelpTest, OpensWithTheFocusInTheText) {
  QTextBrowser* browser = openActive(LongFile());
  ASSERT_NE(browser, nullptr);
  QWidget* window = helpWindowIfMade();
  EXPECT_EQ(QApplication::focusWidget(), browser);
  QTest::keyClick(browser, Qt::Key_PageDown);
  EXPECT_GT(browser->verticalScrollBar()->value(), 0);

  window->findChild<QPushButton*>(QStringLiteral("HelpContentsButton"))->setFocus();
  helpCommand(kHelpContext, 46);
  EXPECT_EQ(window->focusWidget(), browser);
}

// The text zooms with Ctrl++ (also Ctrl+= where + needs Shift) and Ctrl+-, as it does with
// Ctrl+wheel; Ctrl+0 brings back the program's size. The size holds from topic to topic.
TEST_F(HelpTest, TheTextZoomsFromTheKeyboardAndKeepsItsSize) {
  QTextBrowser* browser = openActive(kSmallFile);
  ASSERT_NE(browser, nullptr);
  const auto size = [&] { return browser->document()->defaultFont().pointSizeF(); };
  const qreal normal = size();

  QTest::keyClick(browser, Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_GT(size(), normal);
  const qreal once = size();
  QTest::keyClick(browser, Qt::Key_Equal, Qt::ControlModifier);
  EXPECT_GT(size(), once);
  Q_EMIT browser->anchorClicked(QUrl(QStringLiteral("topic:46")));
  EXPECT_GT(size(), once) << "a new topic keeps the reader's size";
  QTest::keyClick(browser, Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(size(), once);
  QTest::keyClick(browser, Qt::Key_0, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(size(), normal);
  QTest::keyClick(browser, Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_LT(size(), normal);
}

// The topics are English text: in a right-to-left layout they start at the left edge as in any
// other, also where a fixed-pitch line is wider than the window and scrolls sideways, and when
// the window is made narrower.
TEST_F(HelpTest, ATopicReadsFromItsStartInARightToLeftLayout) {
  const std::string wide(200, '8');
  writeFile(pathOf(first) / kFileName,
            "@topic 0 Wide Contents\nFirst words of the topic.\n\n| " + wide + "\n");
  struct Restore {
    ~Restore() { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }
  } restore;
  for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
    QGuiApplication::setLayoutDirection(direction);
    helpCommand(kHelpIndex, 0);
    QTextBrowser* browser = findBrowser();
    ASSERT_NE(browser, nullptr);
    // Made narrower after the topic is in, as the window is fitted to the screen or the user
    // narrows it.
    QWidget* window = helpWindowIfMade();
    const QSize size = window->size();
    window->resize(size.width() - 200, size.height());
    QCoreApplication::processEvents();
    ASSERT_GT(browser->horizontalScrollBar()->maximum(), 0) << "the wide line must scroll";
    QTextCursor start(browser->document());
    start.movePosition(QTextCursor::Start);
    const QRect first = browser->cursorRect(start);
    EXPECT_TRUE(browser->viewport()->rect().contains(first.topLeft()))
        << (direction == Qt::RightToLeft ? "right to left" : "left to right")
        << ": the first word at " << first.x() << " in a view " << browser->viewport()->width()
        << " wide";
    EXPECT_LT(first.x(), browser->viewport()->width() / 4);
    window->resize(size);
  }
}

// A topic's fixed-pitch lines (formulas, small tables in columns) are set in the program's
// fixed-pitch font, a blank as wide as a letter or a digit, so their columns line up; also
// under a Japanese locale (this test runs again under one).
TEST_F(HelpTest, FixedPitchLinesKeepTheirColumns) {
  writeFile(
      pathOf(first) / kFileName,
      "@topic 0 Table Contents\nA table:\n\n| From the input:   Back:\n|   RL -> RC   RL = x\n");
  helpCommand(kHelpIndex, 0);
  QTextBrowser* browser = findBrowser();
  ASSERT_NE(browser, nullptr);
  int lines = 0;
  for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
    if (!block.text().contains(QStringLiteral("   "))) continue;  // the two table lines
    ++lines;
    const QFont font = block.begin().fragment().charFormat().font();
    const QFontMetricsF metrics(font);
    for (QChar c : QStringLiteral(" 0:RLi"))
      EXPECT_EQ(metrics.horizontalAdvance(c), metrics.horizontalAdvance(QLatin1Char('W')))
          << QFontInfo(font).family().toStdString() << ": '" << QString(c).toStdString() << "'";
  }
  EXPECT_EQ(lines, 2) << Shown();
}

// The colour each link of the topic shown is drawn in.
std::vector<QColor> linkColours(QTextBrowser& browser) {
  std::vector<QColor> colours;
  for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next())
    for (auto piece = block.begin(); !piece.atEnd(); ++piece)
      if (piece.fragment().charFormat().isAnchor() &&
          !piece.fragment().charFormat().anchorHref().isEmpty())
        colours.push_back(piece.fragment().charFormat().foreground().color());
  return colours;
}

// Links stand out from the page in any palette: the palette's own link colour on a light one,
// and on a dark one that leaves links at the default dark blue, a lighter blue, also when the
// palette changes while the help is open.
TEST_F(HelpTest, LinksAreLegibleInALightAndADarkPalette) {
  writeFile(pathOf(first) / kFileName, kSmallFile);
  const QPalette light = QApplication::palette();
  helpCommand(kHelpIndex, 0);
  QTextBrowser* browser = findBrowser();
  ASSERT_NE(browser, nullptr);
  ASSERT_FALSE(linkColours(*browser).empty());
  for (const QColor& colour : linkColours(*browser))
    EXPECT_EQ(colour, light.color(QPalette::Link)) << colour.name().toStdString();

  const QPalette dark = darkTestPalette();
  ASSERT_LT(contrastRatio(dark.color(QPalette::Link), dark.color(QPalette::Base)),
            kLegibleContrast);
  const auto legibleOnDark = [&](const char* when) {
    const std::vector<QColor> colours = linkColours(*browser);
    ASSERT_FALSE(colours.empty()) << when;
    for (const QColor& colour : colours) {
      EXPECT_GE(contrastRatio(colour, dark.color(QPalette::Base)), kLegibleContrast)
          << when << " " << colour.name().toStdString();
      EXPECT_GT(colour.blue(), colour.red()) << when << ": still a blue";
    }
  };
  QApplication::setPalette(dark);
  QCoreApplication::processEvents();
  legibleOnDark("palette changed while open");
  helpCommand(kHelpContext, 46);
  legibleOnDark("next topic");
  QApplication::setPalette(light);
  QCoreApplication::processEvents();
  for (const QColor& colour : linkColours(*browser))
    EXPECT_EQ(colour, light.color(QPalette::Link)) << "light again";
}

TEST_F(HelpTest, EscapeClosesTheWindow) {
  writeFile(pathOf(first) / kFileName, kSmallFile);
  helpCommand(kHelpIndex, 0);
  QWidget* window = helpWindowIfMade();
  ASSERT_NE(window, nullptr);
  QApplication::setActiveWindow(window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  QTest::keyClick(findBrowser(), Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
}

// A screen reader meets the help as a window of its own, named by its title, not as a pane.
TEST_F(HelpTest, AScreenReaderSeesAWindowNamedByItsTitle) {
  writeFile(pathOf(first) / kFileName, kSmallFile);
  helpCommand(kHelpContext, 42);
  QWidget* window = helpWindowIfMade();
  ASSERT_NE(window, nullptr);
  QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(window);
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->role(), QAccessible::Window);
  EXPECT_EQ(seen->text(QAccessible::Name), window->windowTitle());
  EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("Print Topic")));
  // Its parts keep their own roles.
  QAccessibleInterface* browser = QAccessible::queryAccessibleInterface(findBrowser());
  ASSERT_NE(browser, nullptr);
  EXPECT_NE(browser->role(), QAccessible::Window);
}

// What a screen reader is told while the reader moves about: the link Tab marks (as the cursor
// and the marked text of the topic's text), and the window's new name with each topic.
struct HeardEvent {
  QAccessible::Event type;
  QObject* object;
  int start;
  int end;
};
std::vector<HeardEvent>* heard = nullptr;

void recordEvent(QAccessibleEvent* event) {
  if (heard == nullptr) return;
  HeardEvent seen{event->type(), event->object(), -1, -1};
  if (event->type() == QAccessible::TextSelectionChanged) {
    const auto* selection = static_cast<QAccessibleTextSelectionEvent*>(event);
    seen.start = selection->selectionStart();
    seen.end = selection->selectionEnd();
  }
  heard->push_back(seen);
}

TEST_F(HelpTest, AScreenReaderIsToldOfTheMarkedLinkAndTheNewTopic) {
  QTextBrowser* browser = openActive(kSmallFile);
  ASSERT_NE(browser, nullptr);
  QWidget* window = helpWindowIfMade();
  browser->setFocus();

  std::vector<HeardEvent> events;
  heard = &events;
  // As when a screen reader listens: offscreen nobody does, and Qt then tells nothing.
  QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
  ASSERT_NE(platform, nullptr);
  const bool wasActive = platform->isActive();
  const QAccessible::UpdateHandler saved = QAccessible::installUpdateHandler(recordEvent);
  platform->setActive(true);
  const auto told = [&](QAccessible::Event type, QObject* object) {
    return std::any_of(events.begin(), events.end(), [&](const HeardEvent& event) {
      return event.type == type && event.object == object;
    });
  };

  QTest::keyClick(browser, Qt::Key_Tab);
  const QTextCursor link = browser->textCursor();
  EXPECT_EQ(link.selectedText().toStdString(), "Print Topic");
  EXPECT_TRUE(std::any_of(events.begin(), events.end(), [&](const HeardEvent& event) {
    return event.type == QAccessible::TextSelectionChanged && event.object == browser &&
           event.start == link.selectionStart() && event.end == link.selectionEnd();
  }));
  EXPECT_TRUE(told(QAccessible::TextCaretMoved, browser));

  events.clear();
  QTest::keyClick(browser, Qt::Key_Return);
  EXPECT_EQ(window->windowTitle().toStdString(), "Sparvik Help - Print Topic");
  EXPECT_TRUE(told(QAccessible::NameChanged, window));

  platform->setActive(wasActive);
  QAccessible::installUpdateHandler(saved);
  heard = nullptr;
}

// The help fits the screen and leaves the dialog that asked for it uncovered, whichever side of
// the screen that dialog is on; asked again, it does not creep.
TEST_F(HelpTest, FitsTheScreenBesideTheDialogThatAskedAndStaysPut) {
  writeFile(pathOf(first) / kFileName, kSmallFile);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  for (const bool atLeft : {true, false}) {
    SCOPED_TRACE(atLeft ? "dialog at the left" : "dialog at the right");
    if (QWidget* window = helpWindowIfMade()) delete window;  // placed afresh
    QDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    const QSize size(300, 200);
    dialog.setGeometry(
        QRect(atLeft ? area.topLeft() + QPoint(20, 60) : area.topRight() - QPoint(320, -60), size));
    dialog.show();
    helpCommand(kHelpContext, 46);
    QWidget* window = helpWindowIfMade();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(area.contains(window->frameGeometry())) << window->frameGeometry().x();
    EXPECT_FALSE(window->frameGeometry().intersects(dialog.frameGeometry()));
    EXPECT_LE(window->height(), 600);
    const QRect placed = window->frameGeometry();
    dialog.hide();
    helpCommand(kHelpIndex, 0);  // from the menu now, then from the dialog again
    dialog.show();
    helpCommand(kHelpContext, 46);
    EXPECT_EQ(helpWindowIfMade()->frameGeometry(), placed);
    dialog.hide();
  }
}

// On Wayland the compositor places the help and no dialog moves aside: asked from a dialog in
// the middle of the screen, or from the menu, it takes the size it would have had with room,
// within the screen, not the narrow room beside the asker; and keeps the reader's size after.
TEST_F(HelpTest, OnWaylandItTakesItsOwnSizeAndMovesNoDialog) {
  writeFile(pathOf(first) / kFileName, kSmallFile);
  setWaylandClientForTest(true);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  if (QWidget* window = helpWindowIfMade()) delete window;  // placed afresh
  QDialog dialog;
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setGeometry(QRect(area.center() - QPoint(150, 100), QSize(300, 200)));
  dialog.show();
  const QPoint where = dialog.pos();
  helpCommand(kHelpContext, 46);
  QWidget* window = helpWindowIfMade();
  ASSERT_NE(window, nullptr);
  const QSize own = QSize(720, 600).boundedTo(roomWithin(area, windowFrame(*window)));
  EXPECT_EQ(window->size(), own);
  EXPECT_EQ(dialog.pos(), where);
  window->close();
  dialog.hide();
  helpCommand(kHelpIndex, 0);
  EXPECT_EQ(window->size(), own);
  // A size the reader gives it stays, from the menu or a dialog.
  const QSize readers = own - QSize(100, 50);
  window->resize(readers);
  helpCommand(kHelpIndex, 0);
  EXPECT_EQ(window->size(), readers);
  dialog.show();
  helpCommand(kHelpContext, 46);
  EXPECT_EQ(window->size(), readers);
}

// A modal dialog in the middle of a screen too narrow for the help on either side of it (the
// decimal places dialog on 1280 x 800 at scale 1.5) moves aside, so the help covers none of it;
// a dialog too wide for both on the screen stays where it is.
TEST_F(HelpTest, ADialogWithoutRoomOnEitherSideMovesAsideForTheHelp) {
  writeFile(pathOf(first) / kFileName, kSmallFile);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // The last width leaves the help its least width and a frame like the main window's.
  QWidget main;
  main.setGeometry(QRect(area.topLeft() + QPoint(0, 300), QSize(200, 100)));
  main.show();
  const int frameWidth = main.frameGeometry().width() - main.width();
  for (const int width :
       {area.width() / 2 - 40, area.width() - 200, area.width() - 320 - 2 * frameWidth}) {
    SCOPED_TRACE(width);
    if (QWidget* window = helpWindowIfMade()) delete window;  // placed afresh
    QDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.resize(width, 200);
    dialog.move(area.center() - QPoint(width / 2, 100));
    dialog.show();
    const QRect before = dialog.frameGeometry();
    ASSERT_LT(std::max(area.right() - before.right(), before.left() - area.left()), 320);
    helpCommand(kHelpContext, 46);
    QWidget* window = helpWindowIfMade();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(area.contains(window->frameGeometry()));
    EXPECT_TRUE(area.contains(dialog.frameGeometry()));
    EXPECT_EQ(dialog.frameGeometry().top(), before.top());  // only sideways
    if (width + 320 <= area.width()) {
      EXPECT_FALSE(window->frameGeometry().intersects(dialog.frameGeometry()));
    } else {
      EXPECT_EQ(dialog.frameGeometry(), before);
    }
    dialog.hide();
  }
}

// Asked for from the main window's menu, the help leaves that window's title bar buttons in
// reach: narrower than its preferred width where that fits beside the window (the window centred
// on 1280 x 800 leaves 295 px a side), else over the window's edge but below its caption.
TEST_F(HelpTest, FromTheMenuItLeavesTheMainWindowsTitleBarInReach) {
  writeFile(pathOf(first) / kFileName, kSmallFile);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  helpCommand(kHelpIndex, 0);
  ASSERT_NE(helpWindowIfMade(), nullptr);
  const int leastWidth = helpWindowIfMade()->minimumSizeHint().width();
  ASSERT_LT(leastWidth, 320);
  QWidget main;
  main.setGeometry(QRect(area.topLeft() + QPoint(0, 100), QSize(200, 100)));
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  const QMargins frame(main.geometry().left() - main.frameGeometry().left(),
                       main.geometry().top() - main.frameGeometry().top(),
                       main.frameGeometry().right() - main.geometry().right(),
                       main.frameGeometry().bottom() - main.geometry().bottom());
  const int helpOuter = leastWidth + frame.left() + frame.right();
  for (const int side : {helpOuter + 1, helpOuter, helpOuter - 1, helpOuter / 2}) {
    SCOPED_TRACE(side);
    if (QWidget* window = helpWindowIfMade()) delete window;  // placed afresh
    main.setGeometry(QRect(area.topLeft() + QPoint(side + frame.left(), 100 + frame.top()),
                           QSize(area.width() - 2 * side - frame.left() - frame.right(), 200)));
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    helpCommand(kHelpIndex, 0);
    QWidget* window = helpWindowIfMade();
    ASSERT_NE(window, nullptr);
    const QRect help = window->frameGeometry();
    EXPECT_TRUE(area.contains(help));
    const QRect caption(main.frameGeometry().topLeft(),
                        QSize(main.frameGeometry().width(), frame.top()));
    EXPECT_FALSE(help.intersects(caption)) << "help at " << help.x() << "," << help.y();
    if (side >= helpOuter) {
      EXPECT_FALSE(help.intersects(main.frameGeometry()));
    } else {
      // As little of the window as the help's least width covers.
      EXPECT_EQ(window->width(), leastWidth);
      EXPECT_GE(window->height(), 240);
    }
  }
}

// A dialog moved aside for the help goes back where it stood when the help closes, however it
// closes; one the user has moved meanwhile stays where the user put it, and so does one that was
// never moved.
TEST_F(HelpTest, ADialogMovedAsideGoesBackWhenTheHelpClosesUnlessTheUserMovedIt) {
  writeFile(pathOf(first) / kFileName, kSmallFile);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    const char* name;
    int width;  // of the dialog
    bool userMoves;
    std::function<void(QWidget&)> close;
  };
  const Case cases[] = {
      {"closed", area.width() / 2 - 40, false, [](QWidget& help) { help.close(); }},
      {"Escape", area.width() / 2 - 40, false,
       [](QWidget& help) {
         QApplication::setActiveWindow(&help);
         ASSERT_TRUE(QTest::qWaitForWindowActive(&help));
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
       }},
      {"quit command", area.width() / 2 - 40, false, [](QWidget&) { helpCommand(kHelpQuit, 0); }},
      {"moved by the user", area.width() / 2 - 40, true, [](QWidget& help) { help.close(); }},
      {"room beside it, never moved", 200, false, [](QWidget& help) { help.close(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (QWidget* window = helpWindowIfMade()) delete window;  // placed afresh
    QDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.resize(c.width, 200);
    // Centred, or at the left edge with room for the help beside it.
    dialog.move(c.width == 200 ? area.topLeft() + QPoint(0, 100)
                               : area.center() - QPoint(c.width / 2, 100));
    dialog.show();
    const QPoint before = dialog.pos();
    helpCommand(kHelpContext, 46);
    QWidget* window = helpWindowIfMade();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    const bool moved = dialog.pos() != before;
    EXPECT_EQ(moved, c.width != 200);
    QPoint put = dialog.pos();
    if (c.userMoves) {
      put += QPoint(10, 20);
      dialog.move(put);
    }
    c.close(*window);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(dialog.pos(), c.userMoves ? put : before);
    dialog.hide();
  }
}

// Closed and asked for again by a dialog that stands where the help was, the help does not
// open again over that dialog.
TEST_F(HelpTest, ClosedItOpensAgainBesideADialogWhereItWas) {
  writeFile(pathOf(first) / kFileName, kSmallFile);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QDialog left;
  left.setWindowModality(Qt::ApplicationModal);
  left.setGeometry(QRect(area.topLeft() + QPoint(20, 60), QSize(300, 200)));
  left.show();
  helpCommand(kHelpContext, 46);
  QWidget* window = helpWindowIfMade();
  ASSERT_NE(window, nullptr);
  window->close();
  left.hide();
  QDialog right;
  right.setWindowModality(Qt::ApplicationModal);
  right.setGeometry(window->frameGeometry().left() + 20, area.top() + 60, 300, 200);
  right.show();
  ASSERT_TRUE(window->frameGeometry().intersects(right.frameGeometry()));
  helpCommand(kHelpContext, 42);
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->frameGeometry().intersects(right.frameGeometry()))
      << "help at " << window->frameGeometry().x() << ", dialog at " << right.frameGeometry().x();
  right.hide();
}

TEST_F(HelpTest, NoOtherLinkIsFollowed) {
  writeFile(pathOf(first) / kFileName, kSmallFile);
  helpCommand(kHelpContext, 42);
  QTextBrowser* browser = findBrowser();
  ASSERT_NE(browser, nullptr);
  const std::string before = Shown();
  for (const char* url :
       {"javascript:alert(1)", "http://example.com/", "https://example.com/", "file:///etc/passwd",
        "mailto:someone@example.com", "topic:-1", "topic:42/../0", "SPARVIK.HLP#0", "#0"}) {
    Q_EMIT browser->anchorClicked(QUrl(QString::fromLatin1(url)));
    EXPECT_EQ(Shown(), before) << url;
    EXPECT_TRUE(browser->source().isEmpty()) << url;
  }
}

TEST_F(HelpTest, MarkupInTheFileCannotBecomeHtml) {
  writeFile(
      pathOf(first) / kFileName,
      "@topic 0 <b>Title</b>\n"
      "<script>alert(1)</script> <a href=\"http://example.com\">web</a> <img src=\"x.png\">\n");
  helpCommand(kHelpIndex, 0);
  const QTextBrowser* browser = findBrowser();
  ASSERT_NE(browser, nullptr);
  // Shown as the very characters of the file.
  EXPECT_NE(Shown().find("<script>alert(1)</script>"), std::string::npos) << Shown();
  EXPECT_NE(Shown().find("<b>Title</b>"), std::string::npos) << Shown();
  const std::string html = browser->toHtml().toStdString();
  EXPECT_EQ(html.find("href=\"http"), std::string::npos) << html;
  EXPECT_EQ(html.find("<img"), std::string::npos) << html;
}

// ---- the help file we ship, shown ----

TEST(ShippedHelpFile, ShownByTheWindowFromNextToTheExecutable) {
  // The build puts the file beside the program; here a copy stands in for that directory.
  const std::string text = readFile(fs::path(SPARVIK_SOURCE_DIR) / "help" / kFileName);
  QTemporaryDir exeDir;
  ASSERT_TRUE(exeDir.isValid());
  writeFile(pathOf(exeDir) / kFileName, text);
  setHelpSearchDirs({pathOf(exeDir)});
  const std::string saved = helpFileName();
  setHelpEngine(nullptr);
  setHelpFileName(kFileName);
  helpCommand(kHelpContext, 46);
  ASSERT_NE(helpWindowIfMade(), nullptr);
  auto* browser = helpWindowIfMade()->findChild<QTextBrowser*>(QStringLiteral("HelpBrowser"));
  ASSERT_NE(browser, nullptr);
  EXPECT_NE(browser->toPlainText().indexOf(QStringLiteral("Decimal Places")), -1);
  helpCommand(kHelpQuit, 0);
  setHelpSearchDirs({});
  setHelpFileName(saved);
}

}  // namespace
}  // namespace sparvik::help_test
