// The help file's format without Qt: parsing SPARVIK.HLP, turning a topic into HTML within the
// bounds that keep the browser's layout fast, keeping the parsed file between commands, and the
// help file we ship.
#include "app/HelpFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "app/LogLinPage.h"
#include "app/MismatchPage.h"
#include "app/ReturnLossPage.h"
#include "scratch_files.h"
#include "settings/Settings.h"

namespace sparvik::help_test {
namespace {

namespace fs = std::filesystem;

using test_files::readFile;
using test_files::writeFile;

// ---- the format ----------------------------------------------------------------------------

struct BadFile {
  const char* name;
  const char* text;
  // Compared as a prefix, so the parser's message may go on after these words.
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
    // Cutting the message to the expected length is what makes this a prefix match. An empty error
    // still fails, because substr(0, n) of an empty string is empty and no expected text is.
    const HelpFileContents file = parseHelpFile(c.text);
    EXPECT_EQ(file.error.substr(0, std::string(c.error).size()), c.error) << c.name;
  }
}

// The input mixes what an editor may leave behind: a byte order mark, CRLF line ends, and comments
// and blank lines before the first topic. A "#" line inside a body is dropped, tabs separate as
// well as blanks, and a title loses its trailing blank but keeps the two inside. An "@" after
// leading blanks is body text, since a directive starts in the first column.
TEST(HelpFormat, TopicsLinesAndTheContentsTopic) {
  const HelpFileContents file = parseHelpFile(
      "\xEF\xBB\xBF# comment\r\n\r\n@topic 5 Five\r\nfirst\r\n# hidden\r\nsecond\r\n"
      "@topic\t2147483647\tLast  one \r\n  @ not a directive\n");
  // These two checks stop the test on failure, because the lines below index topics[0] and
  // topics[1].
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

  // Topic 0 is the contents even when it stands second in the file, so file order matters only
  // when there is no topic 0.
  const HelpFileContents withZero = parseHelpFile("@topic 3 A\n@topic 0 Z\n");
  ASSERT_NE(withZero.contents(), nullptr);
  EXPECT_EQ(withZero.contents()->context, 0);
}

struct Rendered {
  const char* name;
  const char* body;
  const char* html;  // the HTML after the title
};

// One heading gets just its anchor, while two or more also get a list of links above the text. In
// that list "[[1]]" stays as typed, as the entry is a link already; in the heading itself it
// becomes a link titled "One". Malformed links and unpaired "**" come out as plain text, and
// HTML's special characters are escaped.
TEST(HelpFormat, BodyMarkupToHtml) {
  const Rendered cases[] = {
      {"paragraph lines join", "one\ntwo\n\nthree", "<p>one two</p>\n<p>three</p>\n"},
      {"heading", "== Head **x**", "<h3><a name=\"section-1\"></a>Head <b>x</b></h3>\n"},
      {"sections are linked from the top", "== A\n== B [[1]]",
       "<p>In this topic:</p>\n<ul>\n<li><a href=\"#section-1\">A</a></li>\n"
       "<li><a href=\"#section-2\">B [[1]]</a></li>\n</ul>\n"
       "<h3><a name=\"section-1\"></a>A</h3>\n"
       "<h3><a name=\"section-2\"></a>B <a href=\"topic:1\">One</a></h3>\n"},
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
    // The body goes into topic 0, and topic 1 is added after it so that "[[1]]" finds the title
    // "One"; there is no topic 9 for the missing link. The "\n" before "@topic 1" ends the body's
    // last line, without which the directive would run into it.
    const std::string text = std::string("@topic 0 Zero\n") + c.body + "\n@topic 1 One\n";
    const HelpFileContents file = parseHelpFile(text);
    ASSERT_EQ(file.error, "") << c.name;
    EXPECT_EQ(topicToHtml(file.topics[0], file), std::string("<h2>Zero</h2>\n") + c.html) << c.name;
  }
}

// The whole string has to match: lower-case "topic:", then digits and nothing else, within the
// range of a context number. 99999999999 has the right form but does not fit in 32 bits.
TEST(HelpFormat, OnlyTopicLinksHaveATarget) {
  EXPECT_EQ(topicLinkTarget("topic:42"), 42);
  EXPECT_EQ(topicLinkTarget("topic:0"), 0);
  for (const char* url :
       {"topic:", "topic:-1", "topic:+1", "topic:42x", "topic: 42", "topic:99999999999", "TOPIC:1",
        "javascript:alert(1)", "http://example.com", "42"})
    EXPECT_EQ(topicLinkTarget(url), std::nullopt) << url;
}

// ---- the help file we ship ----------------------------------------------------------------

class ShippedHelpFile : public ::testing::Test {
 protected:
  // Reads the file from the source tree for each test. The raw text is kept beside the parsed form
  // because the quotation test searches across line ends.
  void SetUp() override {
    text = readFile(fs::path(SPARVIK_SOURCE_DIR) / "help" / "SPARVIK.HLP");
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
    // Adds one for each line that is not empty, so the count is of lines; a topic needs at least
    // six of them to pass.
    for (const std::string& line : topic->body) words += !line.empty();
    EXPECT_GT(words, 5u) << "topic " << context << " says next to nothing";
  }
}

// Works on the generated HTML rather than the markup, so it checks the links as the browser gets
// them, including the section lists that topicToHtml adds itself.
TEST_F(ShippedHelpFile, EveryLinkLeadsToATopicOfTheFile) {
  ASSERT_EQ(file.error, "");
  const std::regex link("href=\"([^\"]*)\"");
  for (const HelpTopic& topic : file.topics) {
    const std::string html = topicToHtml(topic, file);
    // The iterator points into html, which therefore has to be a named string that outlives the
    // loop. Group 1 of the match is the address between the quotes.
    for (std::sregex_iterator it(html.begin(), html.end(), link), end; it != end; ++it) {
      const std::string url = (*it)[1].str();
      if (url.starts_with("#")) {  // a section of the same topic
        // Without its "#", the address has to be the name of an anchor in the same HTML:
        // "#section-2" needs <a name="section-2">.
        EXPECT_NE(html.find("<a name=\"" + url.substr(1) + "\">"), std::string::npos) << url;
        continue;
      }
      const std::optional<std::int32_t> target = topicLinkTarget(url);
      // Stops the test here when the address is no topic link, since the next check dereferences
      // target.
      ASSERT_TRUE(target.has_value()) << url;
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
  // Lines are joined with "\n", so each phrase below has to stand whole on one line of the help
  // file; rewrapping a paragraph in the middle of a phrase makes the test fail.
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
  // The panel must hold something other than blanks: otherwise find_first_not_of gives npos and
  // substr throws std::out_of_range.
  return panel.substr(panel.find_first_not_of(' '));
}

// Ties the help to the program from both sides: the sentence must stand in the help file, and the
// texts computed by the page must stand in the sentence. A change to either one alone fails the
// test.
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
         // The numbers follow from the loss: 1.1 dB leaves 10^(-0.11) = 0.776 of the power, so RC
         // = sqrt(1 - 0.776) = 0.473. With D = 10^(-30/20) = 0.0316, E = 0.0316 * (1 + 0.473^2) =
         // 0.039. The limits use RC - E = 0.434 and RC + E = 0.512, which give return losses of
         // 7.244 and 5.819 dB.
         ReturnLossPage page;
         page.InputNum = "1.1";
         page.CouplerDirect = "30";
         // The page is used without a window, so the change handler is called by hand, after both
         // inputs are set.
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
         // Each loss of 1.1 dB is RC 0.473 and SWR 2.795. The maximum SWR is 2.795^2 = 7.813, the
         // phase error is arcsin(0.473^2) = arcsin(0.2238) = 12.930 degrees, and the limits are 20
         // log10(1 - 0.2238) = -2.200 and 20 log10(1 + 0.2238) = 1.754 dB.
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
         // DecimalPlaces is a global shared with the other tests, so it is put back before the
         // return. The sentence quotes whole numbers, hence 0 decimals; 113 dB above a microvolt
         // is 10^(113/20) = 446684 microvolts.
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
           // The message is set before the change handler runs, and Caption is read after it as
           // the first entry of the row.
           page.Refl2Err.SetErrorMessage("Math Error");
           page.InputUnits = b.unit;
           page.LogLinInput = b.input;
           page.LogLinInputChange();
           levels.push_back({page.Refl2Err.Caption, unpadded(page.dB_Box), unpadded(page.dBu_Box)});
         }
         DecimalPlaces = saved;
         // Both bring up the error with the same levels, which the sentence names once.
         if (levels[0] != levels[1] || levels[0][0] != "Math Error") return levels[1];
         // The two limits are inputs, not panel texts. They are repeated here in the help's
         // spelling, so that the search for the levels starts behind them in the sentence.
         return std::vector<std::string>{"1.8E+305", "1.8E+302", levels[0][1], levels[0][2]};
       }},
  };
  // The help's lines are joined into paragraphs, so a sentence may run over a line end.
  std::string flat = text;
  for (char& ch : flat)
    if (ch == '\n') ch = ' ';
  for (const QuotedNumbers& c : cases) {
    // A failure here does not end the row: the numbers are still checked against the sentence as
    // written above, which shows whether the page or the help has changed.
    EXPECT_NE(flat.find(c.sentence), std::string::npos) << c.name << ": the help no longer says it";
    std::size_t from = 0;
    for (const std::string& number : c.shown()) {
      // The search starts behind the previous number, so the texts must appear in the order
      // listed, and the same number twice needs two places in the sentence. When one is missing,
      // from stays where it was and the next is still looked for.
      const std::size_t at = std::string_view(c.sentence).find(number, from);
      EXPECT_NE(at, std::string::npos) << c.name << ": the page shows " << number;
      if (at != std::string::npos) from = at + number.size();
    }
  }
}

// ---- bounds ----------------------------------------------------------------------------------

// The text the browser lays out, line by line: our HTML ends every line with "\n", so a line
// of the output is a line of the layout. Tags go, entities count as one character, U+200B
// (our break opportunity) splits words and is not counted.
struct LaidOut {
  std::vector<std::size_t> lineChars;
  // The longest run of characters without a blank, a break opportunity or a line end.
  std::size_t longestWord = 0;
  std::size_t total = 0;
};

// Expects well-formed HTML, with a ">" for each "<" and a ";" for each "&", because the jumps
// below do not check for npos. For "<pre> x = 1\n\n&lt;y&gt;\n</pre>\n" the lines are 6, 0 and 3
// characters long, the longest word is 3 and the total is 9.
LaidOut measure(const std::string& html) {
  LaidOut m;
  std::size_t line = 0;
  std::size_t word = 0;
  bool afterGroup = false;  // "<ul>", "</ul>" and "</pre>" end their own line: no layout line
  for (std::size_t i = 0; i < html.size();) {
    const char c = html[i];
    if (c == '\n') {
      // An empty line counts with length 0, as it takes up a line on the screen; the line end
      // behind a group tag does not.
      if (!afterGroup) m.lineChars.push_back(line);
      afterGroup = false;
      line = word = 0;
      ++i;
    } else if (c == '<') {
      const std::size_t end = html.find('>', i) + 1;
      const std::string_view tag(html.data() + i, end - i);
      afterGroup = tag == "<ul>" || tag == "</ul>" || tag == "</pre>";
      i = end;
    } else if (html.compare(i, 3, "\u200B") == 0) {
      // Ends the word but not the line: "ab", U+200B, "cd" is a line of 4 characters whose longest
      // word is 2.
      word = 0;
      i += 3;
      afterGroup = false;
    } else {
      afterGroup = false;
      // Jumps to the ";" of an entity, and the step below passes it, so "&amp;" adds a single
      // character.
      if (c == '&') i = html.find(';', i);
      word = (c == ' ') ? 0 : word + 1;
      m.longestWord = std::max(m.longestWord, word);
      ++line;
      ++m.total;
      // After the first byte, UTF-8 continuation bytes (binary 10xxxxxx) are skipped too, so the
      // two bytes of an e-acute count once.
      ++i;
      while (i < html.size() && (static_cast<unsigned char>(html[i]) & 0xC0) == 0x80) ++i;
    }
  }
  return m;
}

std::string oneTopic(const std::string& body) { return "@topic 0 T\n" + body + "\n"; }

struct Bounded {
  const char* name;
  std::function<std::string()> body;
  bool fixed;  // a fixed-pitch line: no break opportunities needed
};

// Each body is far longer than a line may be and reaches the output by another kind of markup, so
// each way of writing a line has to do its own breaking. The rows of "[" and "*" are made of
// characters that could open markup but here never complete it.
TEST(HelpBounds, NoLineOrWordReachesTheLayoutLongerThanTheBounds) {
  const Bounded cases[] = {
      {"one long word", [] { return std::string(100000, 'x'); }, false},
      {"one long line of [", [] { return std::string(100000, '['); }, false},
      {"one long line of *", [] { return std::string(100001, '*'); }, false},
      {"long words of multibyte characters",
       [] {
         std::string s;
         // A single word of 20000 characters in 40000 bytes.
         for (int i = 0; i < 20000; ++i) s += "\xC3\xA9";  // e-acute
         return s;
       },
       false},
      {"a paragraph of many short lines",
       [] {
         std::string s;
         // The 20000 lines join into one paragraph of 99999 characters, so the limit has to be
         // applied after joining and not to the lines of the file.
         for (int i = 0; i < 20000; ++i) s += "word\n";
         return s;
       },
       false},
      {"a long bold run", [] { return "**" + std::string(50000, 'b') + "**"; }, false},
      {"a long link label", [] { return "[[0|" + std::string(50000, 'l') + "]]"; }, false},
      {"a long list item", [] { return "* " + std::string(50000, 'i'); }, false},
      {"a long heading", [] { return "== " + std::string(50000, 'h'); }, false},
      {"a long fixed-pitch line", [] { return "| " + std::string(50000, 'f'); }, true},
  };
  for (const Bounded& c : cases) {
    const HelpFileContents file = parseHelpFile(oneTopic(c.body()));
    ASSERT_EQ(file.error, "") << c.name;
    const LaidOut m = measure(topicToHtml(file.topics[0], file));
    for (std::size_t n : m.lineChars) EXPECT_LE(n, kHelpMaxLineChars) << c.name;
    if (!c.fixed) {
      EXPECT_LE(m.longestWord, kHelpMaxWordChars) << c.name;
    }
    // An empty output would meet the bounds above, so this shows that the text was broken up and
    // not dropped.
    EXPECT_GT(m.total, 10000u) << c.name << ": the text itself went missing";
  }
}

TEST(HelpBounds, LongLinesGoOnInANewLineOfTheirKindWithTheMarkupKept) {
  // Ten characters over the limit, so at least one break is needed whatever the value of the
  // constant.
  const std::string word(kHelpMaxLineChars + 10, 'w');
  const HelpFileContents file = parseHelpFile(oneTopic("**" + word + "**\n\n* " + word));
  ASSERT_EQ(file.error, "");
  const std::string html = topicToHtml(file.topics[0], file);
  // Bold is closed before the break and opened again after it; the item goes on as an item.
  EXPECT_NE(html.find("</b></p>\n<p><b>"), std::string::npos) << html.substr(0, 200);
  EXPECT_NE(html.find("</li>\n<li>"), std::string::npos);
  // Collects the letters that remain once tags are skipped. The title is "T" and holds no "w", so
  // what is found comes from the paragraph and the item alone.
  std::string visible;
  for (std::size_t i = 0; i < html.size(); ++i) {
    if (html[i] == '<') {
      // Leaves i on the ">", and the loop's own step moves past it; in the same way the 2 added
      // below makes up the three bytes of U+200B.
      i = html.find('>', i);
    } else if (html.compare(i, 3, "\u200B") == 0) {
      i += 2;
    } else if (html[i] == 'w') {
      visible += 'w';
    }
  }
  EXPECT_EQ(visible, word + word) << "characters were lost or added at the breaks";
}

TEST(HelpBounds, ATopicBeyondItsBoundShowsItsStartAndSaysTheRestIsLeftOut) {
  std::string body;
  // A round adds 30 lines of 33 bytes and a blank line, 991 bytes in all, until the body is at
  // least twice the bound. The blank lines keep it in paragraphs of moderate size.
  while (body.size() < 2 * kHelpMaxTopicChars) {
    for (int i = 0; i < 30; ++i) body += "Some words of a very long topic.\n";
    body += "\n";
  }
  const HelpFileContents file = parseHelpFile(oneTopic(body));
  ASSERT_EQ(file.error, "");
  const std::string html = topicToHtml(file.topics[0], file);
  const LaidOut m = measure(html);
  // The total also holds the title and the closing remark, and the cut need not fall exactly on
  // the bound, hence the margin of 200 on either side.
  EXPECT_LE(m.total, kHelpMaxTopicChars + 200);
  EXPECT_GT(m.total, kHelpMaxTopicChars - 200);
  EXPECT_NE(html.find("the rest of it is left out"), std::string::npos);
  // Short lines count too: each is a line of the layout.
  for (const char* line : {"* a\n", "|\n", "== h\n\n", "p\n\n", "* a\n| b\n"}) {
    // Twice the allowed number of lines, each with hardly any text, so the line limit is tested
    // apart from the character limit. The last pattern switches between list and fixed lines and
    // so opens and closes a group each time.
    std::string lines;
    for (std::size_t i = 0; i < 2 * kHelpMaxTopicLines; ++i) lines += line;
    const HelpFileContents many = parseHelpFile(oneTopic(lines));
    const std::string shown = topicToHtml(many.topics[0], many);
    EXPECT_LE(measure(shown).lineChars.size(), kHelpMaxTopicLines + 1) << line;  // the mark
    EXPECT_NE(shown.find("the rest of it is left out"), std::string::npos) << line;
    // The cut may fall inside a group, which still has to be closed: the opening and the closing
    // tag are either both there or both absent.
    EXPECT_EQ(shown.find("<ul>") == std::string::npos, shown.find("</ul>") == std::string::npos);
    EXPECT_EQ(shown.find("<pre>") == std::string::npos, shown.find("</pre>") == std::string::npos);
  }
  // The mark is only there when something was left out.
  const HelpFileContents small = parseHelpFile(oneTopic("short"));
  EXPECT_EQ(topicToHtml(small.topics[0], small).find("left out"), std::string::npos);
}

// Each byte that is not part of a valid character becomes one U+FFFD. FF and a C3 without its
// second byte give one each, and the "(" after C3 survives. The cut-off E2 82 gives two, and ED A0
// 80, an encoded surrogate, gives three. The four-byte character F0 9F 98 80 passes unchanged.
TEST(HelpBounds, InvalidUtf8IsShownAsReplacementCharacters) {
  const HelpFileContents file =
      parseHelpFile(oneTopic("a\xFF\xC3(b\xE2\x82 \xF0\x9F\x98\x80 \xED\xA0\x80"));
  ASSERT_EQ(file.error, "");
  EXPECT_EQ(topicToHtml(file.topics[0], file),
            "<h2>T</h2>\n<p>a\uFFFD\uFFFD(b\uFFFD\uFFFD \xF0\x9F\x98\x80 \uFFFD\uFFFD\uFFFD</p>\n");
}

// The limit is 200 bytes, not characters, and the ellipsis is added on top of it. The 150 two-byte
// characters are 300 bytes and are cut to 100 whole ones.
TEST(HelpBounds, WindowTitlesAreCutShort) {
  EXPECT_EQ(shortTitle("Print Results"), "Print Results");
  const std::string cut = shortTitle(std::string(300, 'x'));
  EXPECT_EQ(cut, std::string(200, 'x') + "\u2026");
  // Never inside a character.
  std::string wide;
  for (int i = 0; i < 150; ++i) wide += "\xC3\xA9";
  EXPECT_EQ(shortTitle(wide), wide.substr(0, 200) + "\u2026");
}

// The context numbers are multiples of 7, so 7 * 54321 + 1 lies between two that exist. Comparing
// each new number with all earlier ones would take about five billion steps at this size. Topic
// 700 was already defined by i = 100, and the repeat is the line after the 100000 others.
TEST(HelpFormat, ManyTopicsAreFoundAndADuplicateIsNamedAtItsLine) {
  std::string text;
  constexpr int kTopics = 100000;
  for (int i = 0; i < kTopics; ++i) text += "@topic " + std::to_string(i * 7) + " T\n";
  HelpFileContents file = parseHelpFile(text);
  ASSERT_EQ(file.error, "");
  ASSERT_EQ(file.topics.size(), static_cast<std::size_t>(kTopics));
  ASSERT_NE(file.find(7 * 54321), nullptr);
  EXPECT_EQ(file.find(7 * 54321)->context, 7 * 54321);
  EXPECT_EQ(file.find(7 * 54321 + 1), nullptr);
  file = parseHelpFile(text + "@topic 700 Again\n");
  EXPECT_EQ(file.error, "line " + std::to_string(kTopics + 1) + ": topic 700 is defined twice");
}

// ---- the parsed file, kept between commands --------------------------------------------------

class HelpCache : public ::testing::Test {
 protected:
  static std::string titleOf(const std::shared_ptr<const HelpFileContents>& file) {
    return file && !file->topics.empty() ? file->topics[0].title : "<none>";
  }
  // Members are initialized in the order they are declared, and dir_ and path_ are each built from
  // the one before, so this order must stay.
  test_files::ScratchDir scratch_{"sparvik-help"};
  fs::path dir_ = scratch_.path();
  fs::path path_ = dir_ / "SPARVIK.HLP";
  HelpFileCache cache_;
};

TEST_F(HelpCache, ReadsAgainOnlyWhenTheFileChanged) {
  writeFile(path_, "@topic 0 One\n");
  const auto first = cache_.load(path_);
  EXPECT_EQ(titleOf(first), "One");
  // Compares pointers, not contents: the cache has to hand out the same object. As first keeps
  // that object alive, a newly parsed one could not have the same address.
  EXPECT_EQ(cache_.load(path_), first) << "an unchanged file was parsed again";
  EXPECT_EQ(cache_.reads(), 1u);

  // Same size, same modification time: the change time still tells.
  struct stat before {};
  // Taken before the rewrite, to restore the times afterwards. Both texts are 13 bytes long, so
  // the size does not give the change away.
  ASSERT_EQ(::stat(path_.c_str(), &before), 0);
  writeFile(path_, "@topic 0 Two\n");
  // utimensat expects the access time first and the modification time second. It cannot set the
  // change time, which the system moves on by itself at this call.
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, path_.c_str(), times, 0), 0);
  EXPECT_EQ(titleOf(cache_.load(path_)), "Two");

  // Put in place by a rename (as an install does): another inode.
  writeFile(dir_ / "new", "@topic 0 Three\n");
  fs::rename(dir_ / "new", path_);
  EXPECT_EQ(titleOf(cache_.load(path_)), "Three");
  // One read for each content of path_; the repeated load at the start added none.
  EXPECT_EQ(cache_.reads(), 3u);

  // Another path is another file.
  writeFile(dir_ / "OTHER.HLP", "@topic 0 Other\n");
  EXPECT_EQ(titleOf(cache_.load(dir_ / "OTHER.HLP")), "Other");
}

// The same path becomes one kind of file after another, so each must be removed before the next is
// made.
TEST_F(HelpCache, WhatCannotBeReadGivesNothing) {
  EXPECT_EQ(cache_.load(path_), nullptr);  // missing
  fs::create_directory(path_);
  EXPECT_EQ(cache_.load(path_), nullptr);  // a directory
  fs::remove(path_);
  ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
  EXPECT_EQ(cache_.load(path_), nullptr);  // a FIFO, without waiting for a writer
  fs::remove(path_);
  // The first line takes 11 bytes, so this file is 11 bytes over the limit; the next one subtracts
  // them and meets it exactly.
  writeFile(path_, "@topic 0 T\n" + std::string(kMaxHelpFileSize, '#'));
  EXPECT_EQ(cache_.load(path_), nullptr);  // too large
  writeFile(path_, "@topic 0 T\n" + std::string(kMaxHelpFileSize - 11, 'x'));
  EXPECT_NE(cache_.load(path_), nullptr);  // exactly the limit

  writeFile(path_, "garbage\n");
  // A file that can be read but not parsed is no failed load: the caller gets an object whose
  // error says what is wrong, and null is left for files that could not be read.
  const auto broken = cache_.load(path_);
  ASSERT_NE(broken, nullptr);
  EXPECT_EQ(broken->error, "line 1: text before the first topic");
}

}  // namespace
}  // namespace sparvik::help_test
