// The settings file: reading by the profile rules, editing that keeps the rest of the file,
// and writes that either fully happen or leave the old file.
#include "settings/Settings.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <stdexcept>
#include <string>

#include "settings/IniFile.h"
#include "settings_fixture.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

using settings_test::SettingsFile;

// ---- reading ------------------------------------------------------------------------------

struct LoadRow {
  const char* name;
  std::optional<std::string> file;  // nullopt: no file at all
  std::int16_t places;
  bool hints;
};

// Failure messages name the row instead of dumping its bytes.
void PrintTo(const LoadRow& row, std::ostream* os) { *os << row.name; }

std::string opt(const std::string& lines) { return "[Options]\n" + lines; }

const LoadRow kLoadRows[] = {
    {"NoFile", std::nullopt, 3, true},
    {"EmptyFile", "", 3, true},
    {"HexLowerX", opt("DecimalPlaces=0x0A\n"), 10, true},
    {"HexUpperX", opt("DecimalPlaces=0X0a\n"), 10, true},
    {"DollarUpper", opt("DecimalPlaces=$A\n"), 10, true},
    {"DollarLower", opt("DecimalPlaces=$a\n"), 10, true},
    {"Word", opt("DecimalPlaces=three\n"), 3, true},
    {"AboveDialogRange", opt("DecimalPlaces=25\n"), 25, true},
    {"MinusOne", opt("DecimalPlaces=-1\n"), -1, true},
    {"Low16BitsOnly", opt("DecimalPlaces=65539\n"), 3, true},
    {"Low16BitsOfHex", opt("DecimalPlaces=$FFFF0005\n"), 5, true},
    {"BlanksAround", opt("DecimalPlaces= 7 \n"), 7, true},
    {"DoubleQuoted", opt("DecimalPlaces=\"5\"\n"), 5, true},
    {"SingleQuoted", opt("DecimalPlaces='6'\n"), 6, true},
    {"QuotedLeadingBlank", opt("DecimalPlaces=\" 12\"\n"), 12, true},
    {"QuotedTrailingBlank", opt("DecimalPlaces=\"12 \"\n"), 3, true},
    // A blank is the space: a tab that the quotes keep in front of the digits is no integer.
    {"QuotedLeadingTab", opt("DecimalPlaces=\"\t12\"\n"), 3, true},
    {"UnmatchedQuote", opt("DecimalPlaces=\"5\n"), 3, true},
    {"PlusSign", opt("DecimalPlaces=+4\n"), 4, true},
    {"NegativeHex", opt("DecimalPlaces=-$A\n"), -10, true},
    {"Fraction", opt("DecimalPlaces=1.5\n"), 3, true},
    {"TrailingJunk", opt("DecimalPlaces=5 6\n"), 3, true},
    {"EmptyValue", opt("DecimalPlaces=\n"), 3, true},
    {"LoneSign", opt("DecimalPlaces=-\n"), 3, true},
    {"LoneDollar", opt("DecimalPlaces=$\n"), 3, true},
    {"Lone0x", opt("DecimalPlaces=0x\n"), 3, true},
    {"HexSetsBit31", opt("DecimalPlaces=$FFFFFFFF\n"), -1, true},
    {"HexBeyond32Bits", opt("DecimalPlaces=$100000000\n"), 3, true},
    {"HexLeadingZeros", opt("DecimalPlaces=$0000000000000A\n"), 10, true},
    {"DecimalJustAboveInt32", opt("DecimalPlaces=2147483648\n"), 3, true},
    {"DecimalInt32Max", opt("DecimalPlaces=2147483647\n"), -1, true},
    {"DecimalInt32Min", opt("DecimalPlaces=-2147483648\n"), 0, true},
    {"DecimalBelowInt32", opt("DecimalPlaces=-2147483649\n"), 3, true},
    {"ManyLeadingZeros", opt("DecimalPlaces=00000000000000000000009\n"), 9, true},
    {"HintsZero", opt("HelpHints=0\n"), 3, false},
    {"HintsTwo", opt("HelpHints=2\n"), 3, true},
    {"HintsMinusOne", opt("HelpHints=-1\n"), 3, true},
    {"HintsHexZero", opt("HelpHints=0x0\n"), 3, false},
    {"HintsWord", opt("HelpHints=off\n"), 3, true},
    {"HintsEmpty", opt("HelpHints=\n"), 3, true},
    {"CrlfLines", "[Options]\r\nDecimalPlaces=7\r\nHelpHints=0\r\n", 7, false},
    {"NoFinalLineEnd", "[Options]\nHelpHints=1\nDecimalPlaces=12", 12, true},
    {"CrAtEndOfFile", "[Options]\nDecimalPlaces=14\r", 14, true},
    {"OtherCase", "[OPTIONS]\ndecimalplaces=8\nHELPHINTS=0\n", 8, false},
    {"BlanksInHeaderAndKey", "  [ Options ]  ; note\n\t DecimalPlaces \t=\t11  \r\n", 11, true},
    {"KeyInOtherSectionOnly", "[Window]\nDecimalPlaces=9\n[Options]\nHelpHints=0\n", 3, false},
    {"KeyBeforeAnySection", "DecimalPlaces=9\n[Options]\n", 3, true},
    {"KeyAfterTheSection", "[Options]\nHelpHints=0\n[Window]\nDecimalPlaces=9\n", 3, false},
    {"DuplicateKeysFirstWins", opt("DecimalPlaces=4\ndecimalplaces=5\n"), 4, true},
    {"DuplicateSectionsFirstWins", "[Options]\nHelpHints=0\n[options]\nDecimalPlaces=6\n", 3,
     false},
    {"CommentedOut", opt(";DecimalPlaces=9\n; HelpHints=0\n"), 3, true},
    {"LineWithoutEquals", opt("DecimalPlaces\nHelpHints 0\n"), 3, true},
    {"NoClosingBracket", "[Options\nDecimalPlaces=9\n", 3, true},
    {"NulAfterValue", opt("DecimalPlaces=1"s + '\0' + "\n"), 3, true},
    // Windows editors start a UTF-8 file with a byte order mark; the first line is still a line.
    {"ByteOrderMark", "\xEF\xBB\xBF[Options]\r\nDecimalPlaces=7\r\nHelpHints=0\r\n", 7, false},
    {"ByteOrderMarkOnlyOnce", "\xEF\xBB\xBF\xEF\xBB\xBF[Options]\nDecimalPlaces=7\n", 3, true},
    {"BinaryLinesAround", "\x01\xff\n"s + '\0' + "\n[Options]\nDecimalPlaces=13\n\x80\n", 13, true},
};

class LoadTable : public SettingsFile, public ::testing::WithParamInterface<LoadRow> {};

TEST_P(LoadTable, GivesTheValuesOrTheDefaults) {
  const LoadRow& row = GetParam();
  if (row.file) put(file(), *row.file);
  // Values far from both the file's and the defaults, so a load that skips a key shows.
  sparvik::DecimalPlaces = 99;
  sparvik::HelpHints = !row.hints;
  EXPECT_NO_THROW(sparvik::LoadSettings());
  EXPECT_EQ(sparvik::DecimalPlaces, row.places);
  EXPECT_EQ(sparvik::HelpHints, row.hints);
}

INSTANTIATE_TEST_SUITE_P(Rows, LoadTable, ::testing::ValuesIn(kLoadRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParseIniInteger, WithoutThe0xStepHexNeedsTheDollar) {
  EXPECT_EQ(sparvik::parseIniInteger("0x10", false), std::nullopt);
  EXPECT_EQ(sparvik::parseIniInteger("$10", false), 16);
  EXPECT_EQ(sparvik::parseIniInteger("  -7", false), -7);
  EXPECT_EQ(sparvik::parseIniInteger("7  ", false), std::nullopt);
  EXPECT_EQ(sparvik::parseIniInteger("\t7", false), std::nullopt);
  EXPECT_EQ(sparvik::parseIniInteger("0x10"), 16);
  // The "0x" step looks at the first two characters only, before the blanks are skipped.
  EXPECT_EQ(sparvik::parseIniInteger(" 0x10"), std::nullopt);
  EXPECT_EQ(sparvik::parseIniInteger("-0x10"), std::nullopt);
}

TEST_F(SettingsFile, SomethingOtherThanAFileReadsAsDefaults) {
  fs::create_directories(file());  // a directory where the file should be
  sparvik::DecimalPlaces = 99;
  sparvik::HelpHints = false;
  EXPECT_NO_THROW(sparvik::LoadSettings());
  EXPECT_EQ(sparvik::DecimalPlaces, 3);
  EXPECT_TRUE(sparvik::HelpHints);

  fs::remove(file());
  ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);  // a FIFO must not block the read
  sparvik::DecimalPlaces = 99;
  EXPECT_NO_THROW(sparvik::LoadSettings());
  EXPECT_EQ(sparvik::DecimalPlaces, 3);
}

TEST_F(SettingsFile, RandomBytesLoadAndSaveWithoutLosingAByte) {
  std::mt19937 rng(20240531);
  std::string junk(4u << 20, '\0');
  for (char& c : junk) c = static_cast<char>(rng() & 0xFF);
  put(file(), junk);
  EXPECT_NO_THROW(sparvik::LoadSettings());
  EXPECT_EQ(sparvik::DecimalPlaces, 3);
  EXPECT_TRUE(sparvik::HelpHints);

  sparvik::DecimalPlaces = 4;
  sparvik::HelpHints = false;
  ASSERT_EQ(saveError(), "");
  std::string after = get(file());
  ASSERT_GT(after.size(), junk.size());
  EXPECT_TRUE(after.compare(0, junk.size(), junk) == 0) << "the junk itself changed";
  sparvik::LoadSettings();
  EXPECT_EQ(sparvik::DecimalPlaces, 4);
  EXPECT_FALSE(sparvik::HelpHints);
}

// ---- writing ------------------------------------------------------------------------------

// A hand-kept file with everything a user might have in it.
const std::string kRichFile =
    "; Sparvik settings, kept by hand\r\n"
    "\r\n"
    "[Window]\r\n"
    "Left = 10\r\n"
    "  Top=20  \r\n"
    "DecimalPlaces=99\r\n"
    "\r\n"
    "[options]\r\n"
    "; the decimals\r\n"
    "  decimalPLACES  =  7 \r\n"
    "Other Key=\"quoted value\"\r\n"
    "decimalplaces=8\r\n"
    "\r\n"
    "\r\n"
    "[Printer]\n"
    "Font=Courier New\n"
    "\tIndented = yes\n"
    "\x01\xfe binary"s +
    '\0' +
    "\n"
    "last line without end";

TEST_F(SettingsFile, SaveChangesOnlyItsOwnLines) {
  put(file(), kRichFile);
  sparvik::DecimalPlaces = 5;
  sparvik::HelpHints = false;
  ASSERT_EQ(saveError(), "");

  std::string expected = kRichFile;
  // The key keeps its spelling and line end; the missing one follows the section's last line.
  const std::string oldKey = "  decimalPLACES  =  7 \r\n";
  expected.replace(expected.find(oldKey), oldKey.size(), "decimalPLACES=5\r\n");
  const std::string lastOfSection = "decimalplaces=8\r\n";
  expected.insert(expected.find(lastOfSection) + lastOfSection.size(), "HelpHints=0\r\n");
  EXPECT_EQ(get(file()), expected);

  sparvik::DecimalPlaces = 0;
  sparvik::HelpHints = true;
  sparvik::LoadSettings();
  EXPECT_EQ(sparvik::DecimalPlaces, 5);
  EXPECT_FALSE(sparvik::HelpHints);

  ASSERT_EQ(saveError(), "");
  EXPECT_EQ(get(file()), expected) << "saving the same values again changed the file";
  EXPECT_EQ(entries(config_), std::set<std::string>{"Sparvik.INI"}) << "a temp file was left";
}

struct SaveRow {
  const char* name;
  std::optional<std::string> before;
  std::int16_t places;
  bool hints;
  std::string after;
};

const SaveRow kSaveRows[] = {
    {"NewFile", std::nullopt, 3, true, "[Options]\nDecimalPlaces=3\nHelpHints=1\n"},
    {"EmptyFile", "", -32768, false, "[Options]\nDecimalPlaces=-32768\nHelpHints=0\n"},
    {"SectionAppended", "[Other]\nx=1\n", 3, true,
     "[Other]\nx=1\n[Options]\nDecimalPlaces=3\nHelpHints=1\n"},
    {"SectionAppendedCrlfNoFinalEnd", "[Other]\r\nx=1", 18, true,
     "[Other]\r\nx=1\r\n[Options]\r\nDecimalPlaces=18\r\nHelpHints=1\r\n"},
    {"KeysAfterLastNonBlankLine", "[Options]\n; c\n\n\n[Next]\ny=2\n", 3, true,
     "[Options]\n; c\nDecimalPlaces=3\nHelpHints=1\n\n\n[Next]\ny=2\n"},
    {"EmptySectionAtEndWithoutLineEnd", "[Options]", 2, false,
     "[Options]\nDecimalPlaces=2\nHelpHints=0\n"},
    {"OneKeyThereOneMissing", "[OPTIONS]\r\nhelphints=1\r\n", 3, false,
     "[OPTIONS]\r\nhelphints=0\r\nDecimalPlaces=3\r\n"},
    {"LineEndKeptPerLine", "[Options]\nDecimalPlaces=1\r\nHelpHints=1\n", 25, false,
     "[Options]\nDecimalPlaces=25\r\nHelpHints=0\n"},
    {"KeyRewrittenWithoutLineEnd", "[Options]\nHelpHints=1\nDecimalPlaces=12", 4, true,
     "[Options]\nHelpHints=1\nDecimalPlaces=4"},
    {"FirstSectionOfTwo", "[Options]\na=1\n[Options]\nDecimalPlaces=9\n", 3, true,
     "[Options]\na=1\nDecimalPlaces=3\nHelpHints=1\n[Options]\nDecimalPlaces=9\n"},
    {"ByteOrderMarkKept", "\xEF\xBB\xBF[Options]\r\nDecimalPlaces=1\r\n", 4, true,
     "\xEF\xBB\xBF[Options]\r\nDecimalPlaces=4\r\nHelpHints=1\r\n"},
    {"ByteOrderMarkBeforeOtherSection", "\xEF\xBB\xBF[Window]\nx=1\n", 3, true,
     "\xEF\xBB\xBF[Window]\nx=1\n[Options]\nDecimalPlaces=3\nHelpHints=1\n"},
    {"ByteOrderMarkAlone", "\xEF\xBB\xBF", 3, false,
     "\xEF\xBB\xBF[Options]\nDecimalPlaces=3\nHelpHints=0\n"},
    {"FirstOfDuplicateKeys", "[Options]\nDecimalPlaces=4\nDecimalPlaces=5\n", 6, true,
     "[Options]\nDecimalPlaces=6\nDecimalPlaces=5\nHelpHints=1\n"},
};

void PrintTo(const SaveRow& row, std::ostream* os) { *os << row.name; }

class SaveTable : public SettingsFile, public ::testing::WithParamInterface<SaveRow> {};

TEST_P(SaveTable, WritesTheFileExactly) {
  const SaveRow& row = GetParam();
  if (row.before) put(file(), *row.before);
  sparvik::DecimalPlaces = row.places;
  sparvik::HelpHints = row.hints;
  ASSERT_EQ(saveError(), "");
  EXPECT_EQ(get(file()), row.after);
  sparvik::DecimalPlaces = 99;
  sparvik::HelpHints = !row.hints;
  sparvik::LoadSettings();
  EXPECT_EQ(sparvik::DecimalPlaces, row.places);
  EXPECT_EQ(sparvik::HelpHints, row.hints);
}

INSTANTIATE_TEST_SUITE_P(Rows, SaveTable, ::testing::ValuesIn(kSaveRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFile, SaveCreatesMissingDirectories) {
  const fs::path deep = root_ / "a" / "b" / "c";
  ::setenv("XDG_CONFIG_HOME", deep.c_str(), 1);
  ASSERT_EQ(saveError(), "");
  EXPECT_EQ(get(deep / "Sparvik.INI"), "[Options]\nDecimalPlaces=3\nHelpHints=1\n");
}

TEST_F(SettingsFile, SaveKeepsPermissionBitsAndGivesANewFileTheUmask) {
  const mode_t oldMask = ::umask(022);
  EXPECT_EQ(saveError(), "");
  ::umask(oldMask);
  struct stat st {};
  ASSERT_EQ(::stat(file().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);

  ASSERT_EQ(::chmod(file().c_str(), 0604), 0);
  sparvik::DecimalPlaces = 8;
  EXPECT_EQ(saveError(), "");
  ASSERT_EQ(::stat(file().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
}

TEST_F(SettingsFile, SaveWritesThroughASymlink) {
  const fs::path target = root_ / "real" / "kept.ini";
  put(target, "; mine\n");
  fs::create_directories(config_);
  fs::create_symlink("../real/kept.ini", file());
  sparvik::DecimalPlaces = 6;
  ASSERT_EQ(saveError(), "");
  EXPECT_TRUE(fs::is_symlink(file()));
  EXPECT_EQ(get(target), "; mine\n[Options]\nDecimalPlaces=6\nHelpHints=1\n");
  EXPECT_EQ(entries(config_), std::set<std::string>{"Sparvik.INI"});
  EXPECT_EQ(entries(target.parent_path()), std::set<std::string>{"kept.ini"});

  // A dangling link gets its target created.
  fs::remove(target);
  ASSERT_EQ(saveError(), "");
  EXPECT_TRUE(fs::is_symlink(file()));
  EXPECT_EQ(get(target), "[Options]\nDecimalPlaces=6\nHelpHints=1\n");
}

// The failures below hold for root too: permission bits stop no write of root's.
TEST_F(SettingsFile, ParentIsAFileGivesTheErrorText) {
  const fs::path notADir = root_ / "plain";
  put(notADir, "x");
  ::setenv("XDG_CONFIG_HOME", notADir.c_str(), 1);
  EXPECT_EQ(saveError(), "Unable to write to " + (notADir / "Sparvik.INI").string());
  EXPECT_EQ(get(notADir), "x");
}

TEST_F(SettingsFile, DirectoryInPlaceOfTheFileGivesTheErrorText) {
  fs::create_directories(file() / "inside");
  EXPECT_EQ(saveError(), "Unable to write to " + file().string());
  EXPECT_TRUE(fs::is_directory(file() / "inside"));
  EXPECT_EQ(entries(config_), std::set<std::string>{"Sparvik.INI"});
}

// A file size limit makes the temp file's write fail halfway, as a full disk would.
TEST_F(SettingsFile, FailedWriteLeavesTheOldFileAndNoTempFile) {
  const std::string old = opt("DecimalPlaces=1\nHelpHints=1\n") + std::string(4000, ';') + "\n";
  put(file(), old);
  sparvik::DecimalPlaces = -32768;  // the first key's line grows by 5 bytes
  sparvik::HelpHints = false;       // the second key's line keeps its length

  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit limited = saved;
  limited.rlim_cur = old.size() + 2;  // the first write cannot fit, the second would
  auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  const std::string error = saveError();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(error, "Unable to write to " + file().string());
  // Untouched also means the second key was not attempted: it would have fit.
  EXPECT_EQ(get(file()), old);
  EXPECT_EQ(entries(config_), std::set<std::string>{"Sparvik.INI"});
}

TEST_F(SettingsFile, LargeFileRewritesOneLine) {
  std::string big = "[Options]\n";
  while (big.size() < (3u << 20)) big += "Key=1\n";
  const std::string head = big;
  big += "DecimalPlaces=2\nHelpHints=0\n";
  put(file(), big);
  sparvik::LoadSettings();
  EXPECT_EQ(sparvik::DecimalPlaces, 2);
  EXPECT_FALSE(sparvik::HelpHints);
  sparvik::DecimalPlaces = 17;
  ASSERT_EQ(saveError(), "");
  EXPECT_EQ(get(file()), head + "DecimalPlaces=17\nHelpHints=0\n");
}

// ---- where the file is ---------------------------------------------------------------------

TEST_F(SettingsFile, PathFollowsTheXdgRule) {
  const fs::path home = root_ / "home";
  EXPECT_EQ(sparvik::SettingsFilePath(), config_ / "Sparvik.INI");
  for (const char* ignored : {"relative/dir", "", "./x"}) {
    ::setenv("XDG_CONFIG_HOME", ignored, 1);
    EXPECT_EQ(sparvik::SettingsFilePath(), home / ".config" / "Sparvik.INI") << ignored;
  }
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(sparvik::SettingsFilePath(), home / ".config" / "Sparvik.INI");

  // A HOME that is not set, empty or relative: the account's home directory.
  const passwd* pw = ::getpwuid(::getuid());
  ASSERT_NE(pw, nullptr);
  for (const char* ignored : std::initializer_list<const char*>{"relhome", "", "./x", nullptr}) {
    if (ignored != nullptr)
      ::setenv("HOME", ignored, 1);
    else
      ::unsetenv("HOME");
    EXPECT_EQ(sparvik::SettingsFilePath(), fs::path(pw->pw_dir) / ".config" / "Sparvik.INI")
        << (ignored != nullptr ? ignored : "(unset)");
  }
}

// The directory and the name are joined with one separator, whether or not the directory ends in
// one (path's == would not tell "a//b" from "a/b", so the texts are compared).
TEST_F(SettingsFile, PathJoinsWithOneSeparator) {
  struct Row {
    const char* xdg;
    const char* home;
    const char* path;
  };
  for (const Row& row :
       {Row{"/cfg", "/h", "/cfg/Sparvik.INI"}, Row{"/cfg/", "/h", "/cfg/Sparvik.INI"},
        Row{"/", "/h", "/Sparvik.INI"}, Row{"//", "/h", "//Sparvik.INI"},
        Row{"/a/./b", "/h", "/a/./b/Sparvik.INI"}, Row{nullptr, "/h", "/h/.config/Sparvik.INI"},
        Row{nullptr, "/h/", "/h/.config/Sparvik.INI"}, Row{nullptr, "/", "/.config/Sparvik.INI"}}) {
    if (row.xdg != nullptr)
      ::setenv("XDG_CONFIG_HOME", row.xdg, 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", row.home, 1);
    EXPECT_EQ(sparvik::SettingsFilePath().native(), row.path)
        << (row.xdg != nullptr ? row.xdg : row.home);
  }
}

TEST_F(SettingsFile, RelativeXdgSavesUnderHome) {
  ::setenv("XDG_CONFIG_HOME", "relative", 1);
  sparvik::HelpHints = false;
  ASSERT_EQ(saveError(), "");
  EXPECT_EQ(get(root_ / "home" / ".config" / "Sparvik.INI"),
            "[Options]\nDecimalPlaces=3\nHelpHints=0\n");
  EXPECT_FALSE(fs::exists(fs::current_path() / "relative"));
}

// ---- several runs at once --------------------------------------------------------------------

TEST_F(SettingsFile, AStoredWordThatIsNoNumberIsStillWrittenBackAsTheDefault) {
  put(file(), "[Options]\nDecimalPlaces=many\nHelpHints=1\n");
  sparvik::LoadSettings();
  ASSERT_EQ(saveError(), "");
  EXPECT_EQ(get(file()), "[Options]\nDecimalPlaces=3\nHelpHints=1\n");
}

// Two runs saving over and over at the same moment, each changing its own setting: the file
// ends whole, with every other line as it was and each setting as one run's last save wrote it.
struct AtOnceRow {
  const char* name;
  bool hardLink;   // a second name: the saves are written in place
  bool startBare;  // no file yet: both runs make it
};

class SavingAtOnce : public SettingsFile, public ::testing::WithParamInterface<AtOnceRow> {};

void PrintTo(const AtOnceRow& row, std::ostream* os) { *os << row.name; }

TEST_P(SavingAtOnce, LeavesTheFileWholeAsTheLastSaveWroteIt) {
  const AtOnceRow& row = GetParam();
  const std::string others = "; kept by hand\n[Other]\nx = 1\n";
  put(file(), row.startBare ? "" : others + "[Options]\nDecimalPlaces=3\nHelpHints=1\n");
  if (row.startBare) fs::remove(file());
  if (row.hardLink) fs::create_hard_link(file(), root_ / "second-name");
  constexpr int kSaves = 300;
  // Both runs load before either saves: a run that loaded after the other's first save would
  // hold that save's decimals, not the file's.
  int loaded[2] = {-1, -1};
  int go[2] = {-1, -1};
  ASSERT_EQ(::pipe(loaded), 0);
  ASSERT_EQ(::pipe(go), 0);
  pid_t runs[2] = {-1, -1};
  for (int run = 0; run < 2; ++run) {
    runs[run] = ::fork();
    ASSERT_GE(runs[run], 0);
    if (runs[run] == 0) {
      ::close(go[1]);
      sparvik::LoadSettings();
      char byte = 0;
      if (::write(loaded[1], &byte, 1) != 1 || ::read(go[0], &byte, 1) != 0) ::_exit(1);
      for (int i = 1; i <= kSaves; ++i) {
        if (run == 0)
          sparvik::DecimalPlaces = static_cast<std::int16_t>(i % 2 == 0 ? 7 : 12345);
        else
          sparvik::HelpHints = i % 2 == 1;
        const std::string error = saveError();
        if (!error.empty()) {
          std::fprintf(stderr, "save %d of run %d: %s (%s)\n", i, run, error.c_str(),
                       std::strerror(errno));
          ::_exit(1);
        }
      }
      ::_exit(0);
    }
  }
  ::close(loaded[1]);
  ::close(go[0]);
  char both[2] = {};
  EXPECT_EQ(::read(loaded[0], both, 1) + ::read(loaded[0], both + 1, 1), 2);
  ::close(loaded[0]);
  ::close(go[1]);  // the runs read the end of the pipe and start
  for (pid_t run : runs) {
    int status = 0;
    ASSERT_EQ(::waitpid(run, &status, 0), run);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  // The first run ends on 7 decimals, its hints as loaded; the second on hints off, its decimals
  // as loaded. A save writes its two settings one edit each, so the other run's last save may
  // come between them: each setting is one run's last, and an edit of older content would bring
  // back an earlier 12345.
  const std::string before = row.startBare ? "" : others;
  const std::string text = get(file());
  const std::set<std::string> lastSaves = {before + "[Options]\nDecimalPlaces=7\nHelpHints=1\n",
                                           before + "[Options]\nDecimalPlaces=3\nHelpHints=0\n",
                                           before + "[Options]\nDecimalPlaces=7\nHelpHints=0\n",
                                           before + "[Options]\nDecimalPlaces=3\nHelpHints=1\n"};
  EXPECT_EQ(lastSaves.count(text), 1u) << text;
  EXPECT_EQ(entries(config_), std::set<std::string>{"Sparvik.INI"});
}

INSTANTIATE_TEST_SUITE_P(Rows, SavingAtOnce,
                         ::testing::Values(AtOnceRow{"ByRename", false, false},
                                           AtOnceRow{"InPlace", true, false},
                                           AtOnceRow{"NoFileYet", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
