// sparvik-calc's window commands give what the window shows and prints: the text output is the
// report's section of a page run with the same inputs, the CSV columns are its panels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/Constants.h"
#include "app/LogLinPage.h"
#include "app/MismatchPage.h"
#include "app/ReturnLossPage.h"
#include "cli_support.h"
#include "page_test_support.h"
#include "printing/Report.h"
#include "rfmath/Rfmath.h"
#include "settings/Settings.h"

namespace sparvik {
namespace {

using test::calcInProcess;
using test::csvFields;
using test::linesOf;

// A report section as the text output shows it: its blank first and last lines left out.
std::vector<std::string> trimmed(std::vector<std::string> lines) {
  while (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  // Blank lines inside the section stay, so the spacing between its parts is still compared.
  return lines;
}

// Runs a page as the window does after start-up (its panel knows "Math Error"); a fault ends
// the handler as the window's error report does.
template <typename Page>
std::vector<std::string> windowSection(Page& page, TErrPanel& panel, int decimals,
                                       const std::function<void()>& handler,
                                       std::vector<std::string> (*section)(const Page&)) {
  // DecimalPlaces is a program-wide global, so it has to be set before the handler runs and put
  // back afterwards.
  DecimalPlaces = static_cast<std::int16_t>(decimals);
  panel.SetErrorMessage("Math Error");
  panel.ClearErrorMessage();
  // Only FpFault is swallowed. Another exception leaves this function and fails the test, and
  // DecimalPlaces then keeps the case's value.
  try {
    handler();
  } catch (const rfmath::FpFault&) {
  }
  // Taken after a fault as well, so the section shows the page as the handler left it. It is also
  // taken before DecimalPlaces is reset, so any number formatted at this point still uses the
  // case's places.
  std::vector<std::string> lines = trimmed(section(page));
  // Back to the default of 3, which later tests in the same process and the command run for
  // comparison start from.
  DecimalPlaces = 3;
  return lines;
}

// The position in the list is the number the pages take as ParmChoice and ParmChoice2: "ml" is 0
// and "swr" is 3. Reordering the list would make the page compute another quantity than the
// command.
int quantityIndex(const std::string& code) {
  const char* codes[] = {"ml", "rc", "rl", "swr"};
  for (int i = 0; i < 4; ++i)
    if (code == codes[i]) return i;
  // No case relies on this value; a misspelt quantity in a case would reach the page as -1.
  return -1;
}

// command stands last and has a default, so the case tables can leave it out of their braces and
// casesOf can fill it in.
struct PageCase {
  const char* name;
  int decimals;
  std::vector<std::string> values;  // the command's values
  int status;                       // the exit status
  std::string command = {};         // set by casesOf
};

// Takes the list by value and changes its own copy, so each suite names its command once instead
// of in every case.
std::vector<PageCase> casesOf(const std::string& command, std::vector<PageCase> cases) {
  for (PageCase& c : cases) c.command = command;
  return cases;
}

// The report section of the command's page, given the case's values as the window would be.
std::vector<std::string> pageSection(const PageCase& c) {
  // The values stand in the order of the command line, so the same vector feeds the page here and
  // the arguments in the test.
  const std::vector<std::string>& v = c.values;
  if (c.command == "return-loss") {
    ReturnLossPage page;
    page.InputNum = v[0];
    page.ParmChoice = quantityIndex(v[1]);
    // Without a third value CouplerDirect stays as the page's constructor left it; the
    // NoDirectivity case takes this path.
    if (v.size() > 2) page.CouplerDirect = v[2];
    // The lambda holds page by reference, which is fine because windowSection calls it before
    // returning, while page is still in scope.
    return windowSection<ReturnLossPage>(
        page, page.Refl0Err, c.decimals, [&] { page.InputNumChange(); }, ReturnLossSection);
  }
  if (c.command == "mismatch") {
    MismatchPage page;
    page.Mis1Input = v[0];
    page.Mis2Input = v[1];
    // This page has its own field for the quantity, and it is the third value here because two
    // inputs come first.
    page.ParmChoice2 = quantityIndex(v[2]);
    return windowSection<MismatchPage>(
        page, page.Refl1Err, c.decimals, [&] { page.Mis1InputChange(); }, MismatchSection);
  }
  // Reached for any command other than the two above. The order is the numbering of InputUnits,
  // from "dB" as 0 to "V" as 9, so it must not be sorted or regrouped.
  const char* units[] = {"dB", "dBm", "dBW", "dBuV", "ratio", "mW", "W", "vratio", "uV", "V"};
  LogLinPage page;
  page.LogLinInput = v[0];
  // A unit missing from the list leaves InputUnits unchanged without a complaint, so a new case
  // must use one of these ten spellings.
  for (int i = 0; i < 10; ++i)
    if (v[1] == units[i]) page.InputUnits = i;
  return windowSection<LogLinPage>(
      page, page.Refl2Err, c.decimals, [&] { page.LogLinInputChange(); }, LogLinSection);
}

class WindowCommand : public test::PageTestWithParam<PageCase> {};

// The command's text output is its page's report section, with the case's exit status.
TEST_P(WindowCommand, PrintsTheReportSectionOfThePage) {
  const PageCase& c = GetParam();
  // The page runs first and windowSection resets DecimalPlaces to 3. The command therefore gets
  // the case's places only through --decimals, so the test also covers that option.
  const std::vector<std::string> expected = pageSection(c);
  // For the first case this builds: --decimals 3 return-loss 1.1 ml 30. Options stand before the
  // command and its values after it.
  std::vector<std::string> args{"--decimals", std::to_string(c.decimals), c.command};
  args.insert(args.end(), c.values.begin(), c.values.end());
  const test::CalcResult got = calcInProcess(args);
  // Compared for failing cases too: what the page shows after an error is what the command must
  // print.
  EXPECT_EQ(linesOf(got.out), expected);
  EXPECT_EQ(got.status, c.status) << got.err;
}

// Status 1 goes with a main input that gives no result, not with limits that run past their ends.
// "3O" ends in the letter O and still exits with 0, while the unreadable main value "1,5" gives 1.
// Places of -1, 0 and 25 check that odd settings format alike on both sides.
INSTANTIATE_TEST_SUITE_P(
    ReturnLoss, WindowCommand,
    ::testing::ValuesIn(casesOf("return-loss",
                                {PageCase{"StartUp", 3, {"1.1", "ml", "30"}, 0},
                                 PageCase{"LowerLimitPastZero", 3, {"20", "rl", "10"}, 0},
                                 PageCase{"UpperLimitPastOne", 3, {"10", "swr", "10"}, 0},
                                 PageCase{"NoDirectivity", 3, {"0.5", "rc"}, 0},
                                 PageCase{"TotalReflection", 3, {"1", "rc", "30"}, 1},
                                 PageCase{"ZeroMismatchLoss", 3, {"0", "ml", "30"}, 1},
                                 PageCase{"NoNumber", 3, {"1,5", "swr", "30"}, 1},
                                 PageCase{"DirectivityNoNumber", 3, {"1.5", "swr", "3O"}, 0},
                                 PageCase{"BeyondTheDoubleRange", 3, {"1E400", "rl", "30"}, 1},
                                 PageCase{"NoDecimals", 0, {"10", "swr", "10"}, 0},
                                 PageCase{"NegativeDecimalsScientific", -1, {"1.1", "ml", "30"}, 0},
                                 PageCase{"MostDecimals", 25, {"1.1", "ml", "30"}, 0}})),
    [](const auto& info) { return std::string(info.param.name); });

// Two ways to fail are kept apart. Two return losses of 0 dB are two reflection coefficients of 1,
// whose product of 1 faults with a division by zero; a single coefficient of 1 beside 0.5 ends in
// Math Error. Both exit with 1.
INSTANTIATE_TEST_SUITE_P(
    Mismatch, WindowCommand,
    ::testing::ValuesIn(casesOf("mismatch",
                                {PageCase{"StartUp", 3, {"1.1", "1.1", "ml"}, 0},
                                 PageCase{"StandingWaveRatios", 3, {"1.5", "2", "swr"}, 0},
                                 PageCase{"ReflectionCoefficients", 3, {"0.5", "0.5", "rc"}, 0},
                                 PageCase{"OneMatched", 3, {"0", "0.5", "rc"}, 0},
                                 PageCase{"FirstNoNumber", 3, {"x", "1", "ml"}, 1},
                                 PageCase{"SecondNoNumber", 3, {"1", "x", "ml"}, 1},
                                 PageCase{"ProductOfOneFaults", 3, {"0", "0", "rl"}, 1},
                                 PageCase{"TotalReflectionMathError", 3, {"1", "0.5", "rc"}, 1},
                                 PageCase{"TwoDecimals", 2, {"1.5", "2", "swr"}, 0}})),
    [](const auto& info) { return std::string(info.param.name); });

// Zero is refused only where it has no logarithm: 0 dBm is 1 mW and passes, a power ratio of 0
// does not. "12 dB" shows that a unit typed into the number makes it no number.
INSTANTIATE_TEST_SUITE_P(
    Level, WindowCommand,
    ::testing::ValuesIn(casesOf(
        "level",
        {PageCase{"StartUp", 3, {"1.1", "dB"}, 0}, PageCase{"ZeroDBm", 3, {"0", "dBm"}, 0},
         PageCase{"DBW", 3, {"10", "dBW"}, 0}, PageCase{"DBuV", 3, {"113", "dBuV"}, 0},
         PageCase{"PowerRatioZero", 3, {"0", "ratio"}, 1},
         PageCase{"Milliwatts", 3, {"2", "mW"}, 0}, PageCase{"Watts", 3, {"100", "W"}, 0},
         PageCase{"VoltageRatio", 3, {"2", "vratio"}, 0}, PageCase{"Microvolts", 3, {"1", "uV"}, 0},
         PageCase{"Volts", 3, {"1", "V"}, 0}, PageCase{"NoNumber", 3, {"12 dB", "dB"}, 1},
         PageCase{"BeyondTheDoubleRange", 3, {"1E400", "W"}, 1}})),
    [](const auto& info) { return std::string(info.param.name); });

// The constants have no inputs, so the expected text comes straight from the section function and
// no page or handler has to run.
TEST(ConstantsCommand, PrintsTheConstantsSection) {
  const test::CalcResult got = calcInProcess({"constants"});
  EXPECT_EQ(linesOf(got.out), trimmed(ConstantsSection(ConstantsList)));
  EXPECT_EQ(got.status, 0);
}

// Samples rows for the splitting: a name with inner spaces, a constant without a unit, which ends
// in an empty field, and a unit that itself holds a space.
TEST(ConstantsCommand, CsvSplitsTheListsColumns) {
  const auto lines = linesOf(calcInProcess({"--format", "csv", "constants"}).out);
  // The header and 35 constants. A constant added to the list changes this count and may move the
  // rows indexed below.
  ASSERT_EQ(lines.size(), 36U);
  EXPECT_EQ(lines[0], "name,value,unit");
  EXPECT_EQ(lines[1], "Atomic mass unit   amu,1.660531 E -27,kg");
  EXPECT_EQ(lines[10], "e - Numerical constant,2.718281828459,");
  EXPECT_EQ(lines[19], "Gas constant,8.31434 E 3,J /(kmot K)");
}

// The CSV row: the values, the panels in reading order without their padding, the error.
struct CsvCase {
  const char* name;
  std::vector<std::string> args;
  const char* row;
};

class WindowCommandCsv : public test::PageTestWithParam<CsvCase> {};

TEST_P(WindowCommandCsv, WritesThePanelsInReadingOrder) {
  const CsvCase& c = GetParam();
  const auto lines = linesOf(test::calcCsv(c.args).out);
  // Guards the index on the next line: no output, or more than one row, stops the case here.
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[1], c.row);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowCommandCsv,
    ::testing::Values(
        // 20 dB return loss is a mismatch loss of 0.0436 dB.
        CsvCase{"TwentyDBReturnLoss",
                {"--decimals", "4", "return-loss", "20", "rl"},
                "20,rl,,20.0000,20.0000,20.0000,0.0436,0.0436,0.0436,0.1000,0.1000,0.1000,"
                "1.2222,1.2222,1.2222,"},
        CsvCase{"LimitsPastTheEnds",
                {"return-loss", "10", "swr", "10"},
                "10,swr,10,1.743,10.744,0.000,4.807,0.382,Infinite,0.818,0.290,1.000,10.000,"
                "1.818,Infinite,"},
        CsvCase{"MathErrorKeepsThePanels",
                {"return-loss", "0", "ml", "30"},
                "0,ml,30,0.000,Infinite,30.000,-0.000,0.000,0.004,0.000,0.000,0.032,1.000,1.000,"
                "1.065,Math Error"},
        CsvCase{"NoNumberWritesNoPanel",
                {"return-loss", "1,5", "swr", "30"},
                "\"1,5\",swr,30,,,,,,,,,,,,,Math Error"},
        CsvCase{"MismatchStartUp",
                {"mismatch", "1.1", "1.1", "ml"},
                "1.1,1.1,ml,7.813,12.930,-2.200,1.754,"},
        CsvCase{"FaultBeforeTheFirstPanel",
                {"mismatch", "0", "0", "rl"},
                "0,0,rl,,,,,Floating point division by zero"},
        CsvCase{"OverflowInTheInput",
                {"level", "1E400", "dBm"},
                "1E400,dBm,,,,,Floating point overflow"},
        // The window's dBuV is the EMF scale: 0 dBm shows as 113 dBuV.
        CsvCase{"ZeroDBm", {"level", "0", "dBm"}, "0,dBm,0.000,113.000,1.000,446683.592,"},
        CsvCase{"RatioHasNoSecondLevel", {"level", "1.1", "dB"}, "1.1,dB,1.100,,1.288,1.135,"}),
    [](const auto& info) { return std::string(info.param.name); });

// Figures are JSON strings and keep the decimals as printed, such as "0.000". The error key is
// there even when it is empty, so each object has the same keys.
TEST(WindowCommandJson, OneObjectPerRowWithTheCsvNames) {
  const test::CalcResult got = calcInProcess({"--format", "json", "level", "0", "dBm"});
  EXPECT_EQ(got.out,
            "{\"value\":\"0\",\"unit\":\"dBm\",\"level\":\"0.000\",\"level2\":\"113.000\","
            "\"power\":\"1.000\",\"voltage\":\"446683.592\",\"error\":\"\"}\n");
}

TEST(WindowCommandJson, EscapesQuotesAndControlCharacters) {
  const test::CalcResult got = calcInProcess({"--format", "json", "level", "\"1\"\t\\", "dB"});
  EXPECT_EQ(got.out,
            "{\"value\":\"\\\"1\\\"\\u0009\\\\\",\"unit\":\"dB\",\"level\":\"\",\"level2\":\"\","
            "\"power\":\"\",\"voltage\":\"\",\"error\":\"Math Error\"}\n");
}

TEST(WindowCommands, NeverTouchTheSettingsFile) {
  // A settings file that asks for 7 places must not change the output.
  const std::string dir = ::testing::TempDir() + "/sparvik-calc-settings";
  // No error if the directory is left from an earlier run.
  std::filesystem::create_directories(dir);
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before the command runs.
  std::ofstream(dir + "/Sparvik.INI") << "[Options]\nDecimalPlaces=7\n";
  // SettingsFilePath reads the variable at each call and puts it before HOME, so any load or save
  // in this process would now reach this file.
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  const test::CalcResult got = calcInProcess({"--format", "csv", "level", "1", "W"});
  // Removed before the checks, so that a throwing at(1) below cannot leave later tests pointed at
  // this directory.
  unsetenv("XDG_CONFIG_HOME");
  // With 7 places the last figure would be 14.1253754, so three decimals prove that the file was
  // not applied.
  EXPECT_EQ(linesOf(got.out).at(1), "1,W,0.000,23.000,1.000,14.125,");
  std::ifstream file(dir + "/Sparvik.INI");
  std::string content((std::istreambuf_iterator<char>(file)), {});
  // The exact text also rules out a save: SaveSettings would have written a HelpHints entry as
  // well.
  EXPECT_EQ(content, "[Options]\nDecimalPlaces=7\n");
}

// Checks standard error, where the program's name comes first. Text that is no number is quoted
// back, while a number that cannot be computed, such as a ratio of 0, gets the window's own
// message.
TEST(WindowCommands, MessagesNameTheValue) {
  EXPECT_EQ(calcInProcess({"return-loss", "1,5", "swr"}).err,
            "sparvik-calc: \"1,5\" is no number\n");
  EXPECT_EQ(calcInProcess({"mismatch", "1", "x", "ml"}).err, "sparvik-calc: \"x\" is no number\n");
  EXPECT_EQ(calcInProcess({"level", "0", "ratio"}).err, "sparvik-calc: Math Error\n");
  EXPECT_EQ(calcInProcess({"mismatch", "0", "0", "rl"}).err,
            "sparvik-calc: Floating point division by zero\n");
  // A directivity that is no number is the window's perfect coupler, said but no error.
  const test::CalcResult typo = calcInProcess({"return-loss", "1.5", "swr", "3O"});
  EXPECT_EQ(typo.status, 0);
  // Searches for the part that matters and leaves the rest of the message free to change.
  EXPECT_NE(typo.err.find("directivity \"3O\" is no number"), std::string::npos);
}

}  // namespace
}  // namespace sparvik
