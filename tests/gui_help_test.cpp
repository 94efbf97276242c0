// The help layer: the application's help command, finding SPARVIK.HLP, the help file format and
// the help window that shows its topics.
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "app/HelpWindow.h"
#include "app/LogLinPage.h"
#include "app/MismatchPage.h"
#include "app/ReturnLossPage.h"
#include "gui_window_fixture.h"
#include "ui/Help.h"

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
  // the topic on screen, and it still answers.
  writeFile(pathOf(first) / kFileName, kSmallFile);
  QDialog dialog;
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.show();
  helpCommand(kHelpContext, 42);
  QWidget* window = helpWindowIfMade();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->isVisible());
  dialog.hide();
  EXPECT_TRUE(window->isVisible());
  EXPECT_NE(Shown().find("How to print."), std::string::npos) << Shown();
  dialog.show();
  dialog.hide();
  EXPECT_TRUE(window->isVisible());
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

// ---- the format ----

struct BadFile {
  const char* name;
  const char* text;
  const char* error;
};

TEST(HelpFormat, BrokenFilesNameTheLineAtFault) {
  const BadFile cases[] = {
      {"empty", "", "the file holds no topic"},
      {"comments only", "# nothing\n\n", "the file holds no topic"},
      {"text before a topic", "hello\n@topic 0 T\n", "line 1: text before the first topic"},
      {"no number", "@topic Contents\n", "line 1: a topic needs a context number"},
      {"negative number", "@topic -1 T\n", "line 1: a topic needs a context number"},
      {"signed number", "@topic +1 T\n", "line 1: a topic needs a context number"},
      {"number too large", "@topic 2147483648 T\n", "line 1: a topic needs a context number"},
      {"no title", "@topic 0 T\n@topic 5\n", "line 2: topic 5 has no title"},
      {"defined twice", "@topic 7 A\n\n@topic 7 B\n", "line 3: topic 7 is defined twice"},
      {"unknown directive", "@topic 0 T\n@include other\n", "line 2: unknown directive"},
      {"directive lookalike", "@topic 0 T\n@topics 1 U\n", "line 2: unknown directive"},
  };
  for (const BadFile& c : cases) {
    const HelpFileContents file = parseHelpFile(c.text);
    EXPECT_EQ(file.error.substr(0, std::string(c.error).size()), c.error) << c.name;
  }
}

TEST(HelpFormat, TopicsLinesAndTheContentsTopic) {
  const HelpFileContents file = parseHelpFile(
      "\xEF\xBB\xBF# comment\r\n\r\n@topic 5 Five\r\nfirst\r\n# hidden\r\nsecond\r\n"
      "@topic\t2147483647\tLast  one \r\n  @ not a directive\n");
  ASSERT_EQ(file.error, "");
  ASSERT_EQ(file.topics.size(), 2u);
  EXPECT_EQ(file.topics[0].context, 5);
  EXPECT_EQ(file.topics[0].title, "Five");
  EXPECT_EQ(file.topics[0].body, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(file.topics[1].context, 2147483647);
  EXPECT_EQ(file.topics[1].title, "Last  one");
  EXPECT_EQ(file.topics[1].body, (std::vector<std::string>{"  @ not a directive"}));
  // Without a topic 0, the first topic is the contents.
  ASSERT_NE(file.contents(), nullptr);
  EXPECT_EQ(file.contents()->context, 5);
  EXPECT_EQ(file.find(4), nullptr);

  const HelpFileContents withZero = parseHelpFile("@topic 3 A\n@topic 0 Z\n");
  ASSERT_NE(withZero.contents(), nullptr);
  EXPECT_EQ(withZero.contents()->context, 0);
}

struct Rendered {
  const char* name;
  const char* body;
  const char* html;  // the HTML after the title
};

TEST(HelpFormat, BodyMarkupToHtml) {
  const Rendered cases[] = {
      {"paragraph lines join", "one\ntwo\n\nthree", "<p>one two</p>\n<p>three</p>\n"},
      {"heading", "== Head **x**", "<h3>Head <b>x</b></h3>\n"},
      {"list", "* a\n* b\nafter", "<ul>\n<li>a</li>\n<li>b</li>\n</ul>\n<p>after</p>\n"},
      {"fixed lines keep blanks", "|  x = 1\n|\n| <y>", "<pre> x = 1\n\n&lt;y&gt;\n</pre>\n"},
      {"no inline markup in fixed lines", "| **a** [[1]]", "<pre>**a** [[1]]\n</pre>\n"},
      {"link with title", "see [[1]]", "<p>see <a href=\"topic:1\">One</a></p>\n"},
      {"link with label", "[[1|here & there]]",
       "<p><a href=\"topic:1\">here &amp; there</a></p>\n"},
      {"contents link", "[[contents|home]]", "<p><a href=\"topic:0\">home</a></p>\n"},
      {"link to a missing topic", "[[9]]", "<p><a href=\"topic:9\">topic 9</a></p>\n"},
      {"not a link", "[[http://x|y]] [[ ]] [[1", "<p>[[http://x|y]] [[ ]] [[1</p>\n"},
      {"unclosed bold", "a ** b * c", "<p>a ** b * c</p>\n"},
      {"escaped", "<i>\"q\" & 'a'</i>",
       "<p>&lt;i&gt;&quot;q&quot; &amp; &#39;a&#39;&lt;/i&gt;</p>\n"},
  };
  for (const Rendered& c : cases) {
    const std::string text = std::string("@topic 0 Zero\n") + c.body + "\n@topic 1 One\n";
    const HelpFileContents file = parseHelpFile(text);
    ASSERT_EQ(file.error, "") << c.name;
    EXPECT_EQ(topicToHtml(file.topics[0], file), std::string("<h2>Zero</h2>\n") + c.html) << c.name;
  }
}

TEST(HelpFormat, OnlyTopicLinksHaveATarget) {
  EXPECT_EQ(topicLinkTarget("topic:42"), 42);
  EXPECT_EQ(topicLinkTarget("topic:0"), 0);
  for (const char* url :
       {"topic:", "topic:-1", "topic:+1", "topic:42x", "topic: 42", "topic:99999999999", "TOPIC:1",
        "javascript:alert(1)", "http://example.com", "42"})
    EXPECT_EQ(topicLinkTarget(url), std::nullopt) << url;
}

// ---- the help file we ship ----

class ShippedHelpFile : public ::testing::Test {
 protected:
  void SetUp() override {
    text = readFile(fs::path(SPARVIK_SOURCE_DIR) / "help" / kFileName);
    file = parseHelpFile(text);
  }
  std::string text;
  HelpFileContents file;
};

TEST_F(ShippedHelpFile, ParsesAndHasTheTopicsTheProgramAsksFor) {
  ASSERT_EQ(file.error, "");
  for (std::int32_t context : {0, 42, 46}) {
    const HelpTopic* topic = file.find(context);
    ASSERT_NE(topic, nullptr) << "topic " << context;
    EXPECT_FALSE(topic->title.empty()) << "topic " << context;
    std::size_t words = 0;
    for (const std::string& line : topic->body) words += !line.empty();
    EXPECT_GT(words, 5u) << "topic " << context << " says next to nothing";
  }
}

TEST_F(ShippedHelpFile, EveryLinkLeadsToATopicOfTheFile) {
  ASSERT_EQ(file.error, "");
  const std::regex link("href=\"([^\"]*)\"");
  for (const HelpTopic& topic : file.topics) {
    const std::string html = topicToHtml(topic, file);
    for (std::sregex_iterator it(html.begin(), html.end(), link), end; it != end; ++it) {
      const std::optional<std::int32_t> target = topicLinkTarget((*it)[1].str());
      ASSERT_TRUE(target.has_value()) << (*it)[1].str();
      EXPECT_NE(file.find(*target), nullptr)
          << "topic " << topic.context << " links to " << *target;
    }
  }
}

TEST_F(ShippedHelpFile, ContentsExplainsWhatATechnicianMustKnow) {
  ASSERT_EQ(file.error, "");
  const HelpTopic* contents = file.find(0);
  ASSERT_NE(contents, nullptr);
  std::string body;
  for (const std::string& line : contents->body) body += line + "\n";
  for (const char* needed : {"Return Loss Calculator",
                             "Mismatch Error Limits",
                             "Log <=> Linear",
                             "Fundamental Constants",
                             "E = D * (1 + RC^2)",
                             "D = 10^(-Dir/20)",
                             "Infinite",
                             "SWR1 * SWR2",
                             "arcsin",
                             "20 log10(1 - |Gamma1 * Gamma2|)",
                             "0 dBm = 113 dBuV",
                             "EMF",
                             "1 volt = +7 dBm",
                             "9999",
                             "Math Error",
                             "Invalid floating point operation",
                             "Floating point division by zero",
                             "Floating point overflow",
                             "Sparvik.INI",
                             "$XDG_CONFIG_HOME",
                             "~/.config",
                             "Help Hints",
                             "0 to 18"})
    EXPECT_NE(body.find(needed), std::string::npos) << "the contents never mention " << needed;
}

// A panel's text without the blanks in front, as the help quotes it.
std::string unpadded(const std::string& panel) {
  return panel.substr(panel.find_first_not_of(' '));
}

struct QuotedNumbers {
  const char* name;
  const char* sentence;                      // as it stands in the help file
  std::function<std::vector<std::string>()>  // the panels' texts the sentence quotes, in order
      shown;
};

TEST_F(ShippedHelpFile, QuotesTheNumbersThePagesShow) {
  ASSERT_EQ(file.error, "");
  const QuotedNumbers cases[] = {
      {"return loss example",
       "a mismatch loss of 1.1 dB measured with a 30 dB coupler is RC 0.473 with E 0.039, return "
       "loss 6.502 dB (limits 7.244 and 5.819 dB) and SWR 2.795 (limits 2.536 and 3.096)",
       [] {
         ReturnLossPage page;
         page.InputNum = "1.1";
         page.CouplerDirect = "30";
         page.InputNumChange();
         return std::vector<std::string>{unpadded(page.Ref_Coef), unpadded(page.Ret_Loss),
                                         unpadded(page.RL_low),   unpadded(page.RL_Upr),
                                         unpadded(page.SWR_Nom),  unpadded(page.SWR_Low),
                                         unpadded(page.SWR_Upr)};
       }},
      {"mismatch example",
       "two mismatch losses of 1.1 dB give a maximum SWR of 7.813, a phase error of +/- 12.930 "
       "degrees and limits of -2.200 and 1.754 dB",
       [] {
         MismatchPage page;
         page.Mis1Input = "1.1";
         page.Mis2Input = "1.1";
         page.Mis1InputChange();
         return std::vector<std::string>{unpadded(page.MaxSWRText), unpadded(page.MaxPhaseText),
                                         unpadded(page.MaxMisLowText),
                                         unpadded(page.MaxMisUprText)};
       }},
      {"113 dB scale", "0 dBm = 113 dBuV, that is 446684 microvolts",
       [] {
         const std::int16_t saved = DecimalPlaces;
         DecimalPlaces = 0;
         LogLinPage page;
         page.InputUnits = 1;
         page.LogLinInput = "0";
         page.LogLinInputChange();
         DecimalPlaces = saved;
         return std::vector<std::string>{unpadded(page.dB_Box), unpadded(page.dBu_Box),
                                         unpadded(page.VoltRatio_box)};
       }},
      {"watts and volts beyond the range",
       "So does a number of watts above about 1.8E+305 or of volts above about 1.8E+302 (the "
       "level rows then show the substitute 0 dBm, that is -30 dBW and -7 dBV)",
       [] {
         const std::int16_t saved = DecimalPlaces;
         DecimalPlaces = 0;
         struct Beyond {
           int unit;
           const char* input;
         };
         std::vector<std::vector<std::string>> levels;
         for (const Beyond& b : {Beyond{6, "1.8E305"}, Beyond{9, "1.8E302"}}) {
           LogLinPage page;
           page.Refl2Err.SetErrorMessage("Math Error");
           page.InputUnits = b.unit;
           page.LogLinInput = b.input;
           page.LogLinInputChange();
           levels.push_back({page.Refl2Err.Caption, unpadded(page.dB_Box), unpadded(page.dBu_Box)});
         }
         DecimalPlaces = saved;
         // Both bring up the error with the same levels, which the sentence names once.
         if (levels[0] != levels[1] || levels[0][0] != "Math Error") return levels[1];
         return std::vector<std::string>{"1.8E+305", "1.8E+302", levels[0][1], levels[0][2]};
       }},
  };
  // The help's lines are joined into paragraphs, so a sentence may run over a line end.
  std::string flat = text;
  for (char& ch : flat)
    if (ch == '\n') ch = ' ';
  for (const QuotedNumbers& c : cases) {
    EXPECT_NE(flat.find(c.sentence), std::string::npos) << c.name << ": the help no longer says it";
    std::size_t from = 0;
    for (const std::string& number : c.shown()) {
      const std::size_t at = std::string_view(c.sentence).find(number, from);
      EXPECT_NE(at, std::string::npos) << c.name << ": the page shows " << number;
      if (at != std::string::npos) from = at + number.size();
    }
  }
}

TEST_F(ShippedHelpFile, ShownByTheWindowFromNextToTheExecutable) {
  // The build puts the file beside the program; here a copy stands in for that directory.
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
