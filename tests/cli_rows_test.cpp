// Rows from standard input: bounded lines, bad lines answered as bad rows, fields, the header,
// CSV read back in, and every usage error.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/Calc.h"
#include "cli/RowReader.h"
#include "cli_support.h"
#include "sparvik/Config.h"

namespace sparvik {
namespace {

using cli::Fields;
using cli::Line;
using cli::LineFault;
using cli::LineReader;
using test::calcInProcess;
using test::csvFields;
using test::linesOf;

// Checks how rows are read, from single bytes up to whole runs of the calculator. The lowest tests
// feed LineReader through a callback and call splitFields on single lines; the others pass
// arguments and input text to calcInProcess and compare output, messages and exit status. Status 0
// stands for a run without errors, 1 for a run with a bad row or value, and 2 for arguments that
// were refused. Tables of cases drive several suites, each with a function that turns the case's
// name into the test's name. Expected texts are compared character by character, so a changed
// message or column has to be changed here too.
struct ReadLine {
  std::string text;
  LineFault fault;
  bool operator==(const ReadLine&) const = default;
};

// All lines of the input, the source handing out at most `step` bytes per read.
std::vector<ReadLine> readAll(const std::string& input, std::size_t maxLine, std::size_t step) {
  // The position is shared with the callback below by reference. It never passes the end of the
  // input, so `input.size() - at` cannot wrap around, and once it reaches 0 the callback returns
  // 0, which tells the reader that the input has ended.
  std::size_t at = 0;
  LineReader reader(
      [&](char* buffer, std::size_t size) {
        const std::size_t n = std::min({size, step, input.size() - at});
        input.copy(buffer, n, at);
        at += n;
        return n;
      },
      maxLine);
  std::vector<ReadLine> lines;
  Line line;
  std::uint64_t expectedNumber = 1;
  while (reader.next(line)) {
    // Numbers start at 1 and rise by one for each line, empty and faulty ones included, since
    // messages name a line by this number.
    EXPECT_EQ(line.number, expectedNumber++);
    // The text is copied into a string of its own, so the lines collected do not depend on what
    // the next call does with `line`.
    lines.push_back({std::string(line.text), line.fault});
  }
  return lines;
}

struct ReaderCase {
  const char* name;
  std::string input;
  std::vector<ReadLine> lines;  // with lines of at most 8 bytes
};

class LineReaderTest : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(LineReaderTest, AnswersEveryLineWhateverTheReadSizes) {
  // With a bound of 8 bytes, reads of 1 part a CR from its LF and cut UTF-8 sequences, reads of 3
  // let lines straddle reads, and reads of 8 match the bound. 100000 is more than the longest
  // input here, so only the size the reader asks for limits a read.
  for (const std::size_t step : {1, 3, 8, 100000})
    EXPECT_EQ(readAll(GetParam().input, 8, step), GetParam().lines) << "reads of " << step;
}

const LineFault kOk = LineFault::None;

// Line ends do not count towards the bound: eight digits with CR LF take 10 bytes and pass, while
// a ninth digit makes the line TooLong. Such a line comes back with empty text and is skipped up
// to its line feed, so "ok" after 1000 bytes is still read. Lines with a NUL or bad UTF-8 keep
// their text. The NUL cases give the length explicitly, because a string built from the bare
// literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineReaderTest,
    ::testing::Values(
        ReaderCase{"Empty", "", {}},
        ReaderCase{"LastLineWithoutEnd", "a\nb", {{"a", kOk}, {"b", kOk}}},
        ReaderCase{"EmptyLinesCount", "\n\n", {{"", kOk}, {"", kOk}}},
        ReaderCase{"CrLf", "a\r\nb\r\n", {{"a", kOk}, {"b", kOk}}},
        ReaderCase{
            "ExactlyTheBound", "12345678\n12345678\r\n", {{"12345678", kOk}, {"12345678", kOk}}},
        ReaderCase{"OneByteTooLong", "123456789\nok\n", {{"", LineFault::TooLong}, {"ok", kOk}}},
        ReaderCase{"FarTooLongWithoutEnd", std::string(1000, 'x'), {{"", LineFault::TooLong}}},
        ReaderCase{"FarTooLongThenMore",
                   std::string(1000, 'x') + "\nok",
                   {{"", LineFault::TooLong}, {"ok", kOk}}},
        ReaderCase{"Nul",
                   std::string("a\0b\nc\n", 6),
                   {{std::string("a\0b", 3), LineFault::HasNul}, {"c", kOk}}},
        ReaderCase{"BadUtf8", "\xC3\x28\nok\n", {{"\xC3\x28", LineFault::BadUtf8}, {"ok", kOk}}},
        ReaderCase{"GoodUtf8", "\xC2\xB5V\n", {{"\xC2\xB5V", kOk}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The bad texts are, in order: two overlong forms of "/", the surrogate U+D800, U+110000 just past
// the last code point, a four-byte sequence cut after three bytes, a lone continuation byte, and a
// byte that occurs nowhere in UTF-8.
TEST(Utf8, RejectsOverlongSurrogatesAndTruncations) {
  EXPECT_TRUE(cli::isValidUtf8("plain \xE2\x82\xAC \xF0\x9F\x93\xA1"));
  for (const char* bad : {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                          "\xF0\x9F\x93", "\x80", "\xFF"})
    EXPECT_FALSE(cli::isValidUtf8(bad)) << bad;
}

struct SplitCase {
  const char* name;
  const char* line;
  bool ok;
  std::vector<std::string> fields;
};

class SplitFieldsTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitFieldsTest, SplitsAtCommasAndTabs) {
  Fields fields;
  ASSERT_EQ(cli::splitFields(GetParam().line, fields), GetParam().ok);
  // A refused line promises nothing about `fields`, so its content is compared only after a
  // success.
  if (!GetParam().ok) return;
  EXPECT_EQ(fields.count, GetParam().fields.size());
  // Only the first `count` entries of `values` belong to this line. Taking them by `count` is in
  // order here because the cases have at most three fields; a longer line may count more fields
  // than it keeps.
  const std::vector<std::string> got(fields.values.begin(),
                                     fields.values.begin() + static_cast<long>(fields.count));
  EXPECT_EQ(got, GetParam().fields);
}

// A quote has a meaning only as the first character of a field: a"b stays as it is, whereas a
// quoted field may hold commas, and "" inside it gives one quote. After the closing quote only a
// separator or the end may follow. A comma at the end opens one more, empty field, so "20,rl," has
// three.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitFieldsTest,
    ::testing::Values(SplitCase{"Commas", "1.5,swr,30", true, {"1.5", "swr", "30"}},
                      SplitCase{"Tabs", "1.5\tswr\t30", true, {"1.5", "swr", "30"}},
                      SplitCase{"EmptyLast", "20,rl,", true, {"20", "rl", ""}},
                      SplitCase{"BlanksKept", " 2.5 , swr", true, {" 2.5 ", " swr"}},
                      SplitCase{"Quoted", "\"1,5\",swr", true, {"1,5", "swr"}},
                      SplitCase{"DoubledQuote", "\"a\"\"b\",c", true, {"a\"b", "c"}},
                      SplitCase{"QuoteInside", "a\"b,c", true, {"a\"b", "c"}},
                      SplitCase{"Unclosed", "\"1,5,swr", false, {}},
                      SplitCase{"JunkAfterQuote", "\"1\"x,swr", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// One Fields object serves all three calls on purpose: the first sets `mixed`, so the later ones
// also show that each call sets the flag anew.
TEST(SplitFieldsTest, TellsCommasAmongTabsOutsideQuotes) {
  Fields fields;
  ASSERT_TRUE(cli::splitFields("1,5\tswr", fields));
  EXPECT_TRUE(fields.mixed);
  ASSERT_TRUE(cli::splitFields("\"1,5\"\tswr", fields));
  EXPECT_FALSE(fields.mixed);
  ASSERT_TRUE(cli::splitFields("1.5\tswr\t30", fields));
  EXPECT_FALSE(fields.mixed);
}

// A hundred commas part 101 empty fields. All are counted, but no more than kMaxFields are stored,
// so `count` can exceed `values.size()` and must not be used unchecked as an index.
TEST(SplitFieldsTest, CountsFieldsBeyondThoseKept) {
  Fields fields;
  ASSERT_TRUE(cli::splitFields(std::string(100, ','), fields));
  EXPECT_EQ(fields.count, 101U);
  EXPECT_LE(fields.values.size(), cli::kMaxFields);
}

// A bad row of return-loss: its error column and its message on standard error.
struct BadRowCase {
  const char* name;
  std::string line;
  const char* error;
};

class BadRows : public ::testing::TestWithParam<BadRowCase> {};

TEST_P(BadRows, AreAnsweredAndNamed) {
  const BadRowCase& c = GetParam();
  const test::CalcResult got =
      calcInProcess({"--format", "csv", "return-loss", "-"}, "20,rl\n" + c.line + "\n1.5,swr\n");
  const auto lines = linesOf(got.out);
  ASSERT_EQ(lines.size(), 4U) << got.out;  // header, the good row, the bad one, the good one
  // The error is the last column. csvFields undoes the quoting, so the table can give messages
  // that hold commas and quotes as plain text.
  EXPECT_EQ(csvFields(lines[2]).back(), c.error);
  EXPECT_NE(got.err.find(std::string("line 2: ")), std::string::npos) << got.err;
  // One bad row is enough for status 1, even though the last row was answered well.
  EXPECT_EQ(got.status, 1);
  EXPECT_EQ(csvFields(lines[3])[0], "1.5");
}

// Some rows fail in the calculation and others before it. The quoted "1,5" is a single field that
// is no number, and gives the same Math Error as an swr of 0. The long line has 10485760 bytes
// against a bound of 65536. The NUL case passes length 6, so that the NUL after "20,rl" is part of
// the row.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadRows,
    ::testing::Values(
        BadRowCase{"NoNumber", "\"1,5\",swr,30", "Math Error"},
        BadRowCase{"MathError", "0,swr", "Math Error"},
        BadRowCase{"Fault", "1E400,rl", "Floating point overflow"},
        BadRowCase{"TooFewValues", "20", "2 or 3 values expected, 1 given"},
        BadRowCase{"TooManyValues", "20,rl,30,4", "2 or 3 values expected, 4 given"},
        BadRowCase{"UnknownQuantity", "20,dB", "\"dB\" is no quantity (ml, rc, rl or swr)"},
        BadRowCase{"TenMegabyteLine", std::string(10 * 1024 * 1024, '9'),
                   "the line is longer than 65536 bytes"},
        BadRowCase{"Nul", std::string("20,rl\0", 6), "the line holds a NUL byte"},
        BadRowCase{"InvalidUtf8", "20,\xFF", "the line is not valid UTF-8"},
        BadRowCase{"UnclosedQuote", "\"20,rl", "a quoted value is not closed by a lone \""},
        BadRowCase{"TextAfterAQuote", "\"20\" ,rl",
                   "a quoted value goes on after its closing quote (a quote inside it is written "
                   "\"\")"},
        // A tab-separated export with decimal commas: read as 1, a quantity "5" and a
        // directivity "swr".
        BadRowCase{"TabsAndADecimalComma", "1,5\tswr",
                   "the line holds both tabs and commas between values: \".\" is the decimal "
                   "point, and a value holding a comma is written in double quotes"},
        // Lines ended by CR alone: the file was one line, "2 or 3 values expected, 4 given".
        BadRowCase{"CarriageReturnLineEnds", "20,rl\r1.5,swr\r",
                   "the line holds a carriage return: lines end with a line feed (LF or CR LF), "
                   "not CR alone"},
        // A spreadsheet's export where the decimal point is a comma: the first read as 1 and
        // a quantity "5;swr;30", the second as a perfect coupler with no error.
        BadRowCase{"DecimalCommaExport", "1,5;swr;30",
                   "values are separated by commas or tabs, not by \";\" (and \".\" is the "
                   "decimal point)"},
        BadRowCase{"SemicolonAfterAValue", "20,rl,30;",
                   "values are separated by commas or tabs, not by \";\" (and \".\" is the "
                   "decimal point)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A UTF-8 byte order mark in front must not hide the header, and a line with only a tab is blank,
// not a row of two empty fields. Two rows are left to answer, one of them ended by CR LF.
TEST(Rows, SkipBlankAndCommentLinesAndAFirstHeader) {
  const test::CalcResult got =
      calcInProcess({"--format", "csv", "level", "-"},
                    "\xEF\xBB\xBFvalue,unit\n\n   \n# readings of the day\n0,dBm\r\n\t\n1,W\n");
  // The last two numbers agree with level2: 10^(113/20) is 446683.592 and 10^(23/20) is 14.125.
  // The error column of a good row is empty, hence the comma at the end.
  EXPECT_EQ(got.out,
            "value,unit,level,level2,power,voltage,error\n"
            "0,dBm,0.000,113.000,1.000,446683.592,\n"
            "1,W,0.000,23.000,1.000,14.125,\n");
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.err, "");
}

TEST(Rows, BlanksAtTheLineEndAreNoPartOfTheLastValue) {
  // A padded export: the directivity is 30, not a text that is no number (a perfect coupler).
  const test::CalcResult padded = calcInProcess({"--format", "csv", "return-loss", "-"},
                                                "value,quantity,directivity  \n"
                                                "1.5,swr,30   \r\n\"0.5\",rc  \n");
  // The plain input has neither header nor padding, so equal outputs show that both leave no
  // trace.
  const test::CalcResult plain =
      calcInProcess({"--format", "csv", "return-loss", "-"}, "1.5,swr,30\n0.5,rc\n");
  EXPECT_EQ(padded.out, plain.out);
  EXPECT_EQ(padded.err, "");
  EXPECT_EQ(padded.status, 0);
  // Blanks before a separator stay the value's, as in the window: "20 " is no number.
  EXPECT_EQ(calcInProcess({"return-loss", "-"}, "20 ,rl\n").err, "line 1: \"20 \" is no number\n");
}

TEST(Rows, Utf16InputIsNamedOnItsFirstLine) {
  // A spreadsheet's "Unicode text" export: UTF-16LE with a byte order mark, tabs and CRLF.
  std::string input;
  // For ASCII text, UTF-16LE is each character followed by a zero byte. The byte order mark is put
  // in front in the call below.
  for (const char c : std::string("value\tquantity\r\n1.5\tswr\r\n")) input += {c, '\0'};
  const test::CalcResult got =
      calcInProcess({"--format", "csv", "return-loss", "-"}, "\xFF\xFE" + input);
  EXPECT_EQ(linesOf(got.err).at(0),
            "line 1: the input is UTF-16 text (a byte order mark FF FE or FE FF): rows are read "
            "as UTF-8");
  EXPECT_EQ(got.status, 1);
}

TEST(Rows, NoRowIsBegunOnceAskedToStop) {
  const std::string input = "1,dB\n2,dB\n3,dB\n4,dB\n";
  std::size_t at = 0;
  // Counts the questions whether to stop. The first two are answered no and the third yes, so
  // exactly two rows are begun if the question comes once before each row.
  int asked = 0;
  std::string out;
  // The members are, in order, the source, the output, the messages and the stop question. The
  // lambdas hold references to the locals above, which must outlive the run.
  const cli::CalcStreams streams{[&](char* buffer, std::size_t size) {
                                   const std::size_t n = std::min(size, input.size() - at);
                                   std::copy_n(input.data() + at, n, buffer);
                                   at += n;
                                   return n;
                                 },
                                 [&](std::string_view text) { out += text; },
                                 [](std::string_view) {}, [&] { return ++asked > 2; }};
  const std::vector<std::string_view> args{"--format", "csv", "level", "-"};
  // Being stopped is no error: the status reflects only the rows that were answered.
  EXPECT_EQ(cli::runCalc(args, streams), 0);
  // All four rows were read at once; two were answered before the stop, and written whole.
  EXPECT_EQ(out,
            "value,unit,level,level2,power,voltage,error\n1,dB,1.000,,1.259,1.122,\n"
            "2,dB,2.000,,1.585,1.259,\n");
}

TEST(Rows, OnlyTheFirstRowMayBeAHeader) {
  const test::CalcResult got =
      calcInProcess({"--format", "csv", "level", "-"}, "0,dBm\nvalue,unit\n");
  const auto lines = linesOf(got.out);
  ASSERT_EQ(lines.size(), 3U);
  // In a later row the words of a header are ordinary values, and "unit" fails as a unit. The four
  // result columns stay empty. The message holds quotes and commas, so it is written in quotes
  // with its own quotes doubled.
  EXPECT_EQ(lines[2],
            "value,unit,,,,,\"\"\"unit\"\" is no unit (dB, dBm, dBW, dBuV, ratio, mW, W, "
            "vratio, uV or V)\"");
  EXPECT_EQ(got.status, 1);
}

TEST(Rows, TextOutputSeparatesTheSections) {
  const test::CalcResult got = calcInProcess({"level", "-"}, "1,V\n1.1,dB\n");
  const auto first = linesOf(calcInProcess({"level", "1", "V"}).out);
  const auto second = linesOf(calcInProcess({"level", "1.1", "dB"}).out);
  std::vector<std::string> expected = first;
  // Adds an empty string, the blank line expected between two sections. None is expected after the
  // last one.
  expected.emplace_back();
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_EQ(linesOf(got.out), expected);
}

// The CSV output has a header and computed columns besides the values that were entered. Read back
// in, these extra columns must not count as values, and bad rows must fail again with the same
// message.
TEST(Rows, CsvOutputReadsBackInToTheSameOutput) {
  const std::string input =
      "1.1,ml,30\n20,rl,10\n10,swr,10\n0.5,rc\n\"1,5\",swr\n0,ml,30\n1E400,rl,3\n";
  // The first run writes CSV in both rounds; only the second run and the direct one use `format`.
  // The JSON round therefore shows that nothing needed for the results is lost on the way through
  // CSV.
  for (const char* format : {"csv", "json"}) {
    const test::CalcResult once = calcInProcess({"--format", "csv", "return-loss", "-"}, input);
    const test::CalcResult twice =
        calcInProcess({"--format", format, "return-loss", "-"}, once.out);
    const test::CalcResult direct = calcInProcess({"--format", format, "return-loss", "-"}, input);
    EXPECT_EQ(twice.out, direct.out) << format;
    // The input holds rows that cannot be calculated, such as 1E400, and they remain errors when
    // read back.
    EXPECT_EQ(twice.status, 1);
  }
  // The first entry is spelled out as a vector because the loop takes its element type from it;
  // bare braces alone would give it none.
  for (const std::vector<std::string>& command : {std::vector<std::string>{"mismatch", "-"},
                                                  {"level-z", "-", "--emf"},
                                                  {"wattmeter", "-"},
                                                  {"feedline", "-"}}) {
    // Rows that fit each command's values. The last branch serves feedline, so a command added to
    // the list above needs a branch of its own or it gets feedline's rows.
    const std::string rows = command[0] == "mismatch"    ? "1.1,1.1,ml\n0,0,rl\n"
                             : command[0] == "level-z"   ? "0,dBm\n1,V,75\n"
                             : command[0] == "wattmeter" ? "100,4\n50,40,dBm\n"
                                                         : "20,rl,3\n1.5,swr,1\n";
    const test::CalcResult once = test::calcCsv(command, rows);
    EXPECT_EQ(test::calcCsv(command, once.out).out, once.out) << command[0];
  }
}

TEST(Rows, TheDecimalsApplyToEveryRow) {
  const test::CalcResult got =
      calcInProcess({"--decimals", "0", "--format", "csv", "level", "-"}, "2.5,dB\n");
  // The value column repeats the input, 2.5, while the results are rounded: the level to 3, the
  // power ratio 10^0.25 = 1.778 to 2 and the voltage ratio 10^0.125 = 1.334 to 1.
  EXPECT_EQ(linesOf(got.out).at(1), "2.5,dB,3,,2,1,");
}

struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  const char* message;
};

class UsageErrors : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrors, ExitWithTwoAndAShortUsage) {
  // A row that could be read is supplied, yet the output must stay empty: arguments are checked
  // before anything is answered.
  const test::CalcResult got = calcInProcess(GetParam().args, "1,ml\n");
  EXPECT_EQ(got.status, 2);
  EXPECT_EQ(got.out, "");
  // Searching backwards from position 0 can match only at the very start, so this tests that the
  // messages begin with the program's name, the fault and the usage.
  EXPECT_EQ(got.err.rfind(std::string("sparvik-calc: ") + GetParam().message + "\nusage: ", 0), 0U)
      << got.err;
}

// A wrong quantity or unit given as an argument is a usage error with status 2, whereas the same
// mistake in a row from standard input makes only that row bad. "ML" fails because case counts,
// and 26 is the first number of decimals above the range.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsageErrors,
    ::testing::Values(
        UsageCase{"NoCommand", {}, "no command given"},
        UsageCase{"UnknownCommand", {"return_loss", "1", "ml"}, "unknown command \"return_loss\""},
        UsageCase{"UnknownOption", {"--colour", "level", "1", "dB"}, "unknown option --colour"},
        UsageCase{"UnknownQuantity",
                  {"return-loss", "1", "ML"},
                  "\"ML\" is no quantity (ml, rc, rl or swr)"},
        UsageCase{"UnknownUnit",
                  {"level", "1", "dBmV"},
                  "\"dBmV\" is no unit (dB, dBm, dBW, dBuV, ratio, mW, W, vratio, uV or V)"},
        UsageCase{"UnknownWattmeterUnit",
                  {"wattmeter", "1", "0", "kW"},
                  "\"kW\" is no unit (W, mW or dBm)"},
        UsageCase{"TooFewValues",
                  {"return-loss", "1"},
                  "return-loss takes 2 or 3 values (VALUE QUANTITY [DIRECTIVITY]), or - to read "
                  "rows; 1 given"},
        UsageCase{"TooManyValues",
                  {"mismatch", "1", "2", "ml", "4"},
                  "mismatch takes 3 values (VALUE1 VALUE2 QUANTITY), or - to read rows; 4 given"},
        UsageCase{"DashWithValues",
                  {"level", "-", "dB"},
                  "- reads whole rows from standard input and stands alone"},
        UsageCase{"ConstantsTakeNoValues", {"constants", "1"}, "constants takes no values"},
        UsageCase{"BadFormat",
                  {"--format", "xml", "level", "1", "dB"},
                  "--format is text, csv or json, not \"xml\""},
        UsageCase{"DecimalsTooMany",
                  {"--decimals", "26", "level", "1", "dB"},
                  "--decimals takes a whole number from -1 to 25, not \"26\""},
        UsageCase{"DecimalsNoNumber",
                  {"--decimals=2.5", "level", "1", "dB"},
                  "--decimals takes a whole number from -1 to 25, not \"2.5\""},
        UsageCase{
            "DecimalsMissing", {"level", "1", "dB", "--decimals"}, "--decimals needs a value"},
        UsageCase{"EmfElsewhere",
                  {"level", "1", "dB", "--emf"},
                  "--impedance and --emf belong to level-z only"},
        UsageCase{"ZeroImpedance",
                  {"level-z", "1", "dBm", "--impedance", "0"},
                  "--impedance takes a positive number of ohms, not \"0\""},
        UsageCase{"ImpedanceNoNumber",
                  {"level-z", "1", "dBm", "--impedance=50R"},
                  "--impedance takes a positive number of ohms, not \"50R\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Arguments, NegativeValuesAreNoOptions) {
  // Options are taken before the command and after its values alike, here both in the form with an
  // equals sign.
  const test::CalcResult got = calcInProcess({"--format=csv", "level", "-3", "dB", "--decimals=1"});
  EXPECT_EQ(got.status, 0) << got.err;
  // With one decimal, 10^(-3/10) = 0.501 is shown as 0.5 and 10^(-3/20) = 0.708 as 0.7.
  EXPECT_EQ(linesOf(got.out).at(1), "-3,dB,-3.0,,0.5,0.7,");
  // After "--" even a text starting with "--" is a value.
  EXPECT_EQ(calcInProcess({"level", "--", "--1", "dB"}).status, 1);
}

TEST(Arguments, HelpAndVersionGoToStandardOutput) {
  const test::CalcResult help = calcInProcess({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: sparvik-calc", 0), 0U);
  // Every column of every command is named in the help.
  for (const char* column : {"rl_lower", "swr_upper", "max_phase_error", "ml_error_upper", "level2",
                             "dbua", "dbf", "delivered", "emf", "impedance"})
    EXPECT_NE(help.out.find(column), std::string::npos) << column;
  // It reads whole on an 80-column terminal.
  for (const std::string& line : linesOf(help.out)) EXPECT_LE(line.size(), 79U) << line;
  // --version takes precedence over a complete calculation: the output is the version line and no
  // result.
  const test::CalcResult version = calcInProcess({"level", "1", "dB", "--version"});
  EXPECT_EQ(version.out, std::string("sparvik-calc ") + kVersion + "\n");
  EXPECT_EQ(version.status, 0);
}

}  // namespace
}  // namespace sparvik
