// The commands beyond the window's pages: a level at an impedance, a directional wattmeter and
// a reading through a lossy cable, checked against published figures and their own errors.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cli_support.h"

namespace sparvik {
namespace {

using test::calcInProcess;
using test::csvFields;
using test::linesOf;

// The CSV columns of one command line, by name.
std::map<std::string, std::string> columnsOf(std::vector<std::string> args, int* status = nullptr) {
  // The command line is handed on by move, so args is spent after this line; callers that need it
  // again pass a copy, as the tests do with c.args.
  const test::CalcResult got = test::calcCsv(std::move(args));
  // Stored before the line count is checked, so a caller still gets the exit status when the
  // output has the wrong shape.
  if (status) *status = got.status;
  const auto lines = linesOf(got.out);
  std::map<std::string, std::string> columns;
  // One command line must give a header and one row. Any other count returns an empty map, and the
  // tests' columns.at() then throws std::out_of_range, which gtest reports as a failure.
  if (lines.size() != 2) return columns;
  const auto names = csvFields(lines[0]);
  const auto values = csvFields(lines[1]);
  // Pairs header and row by position and stops at the shorter of the two, so a column without a
  // value gets no entry instead of an empty one.
  for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) columns[names[i]] = values[i];
  return columns;
}

// The expected figures are text, compared digit by digit, so they depend on the decimals the case
// asks for: three unless args holds --decimals.
struct ResultCase {
  const char* name;
  std::vector<std::string> args;
  std::map<std::string, std::string> expected;  // the columns checked
};

class BeyondTheWindow : public ::testing::TestWithParam<ResultCase> {};

// Only the columns a case names are compared, which lets a case leave out figures that another
// already covers. The exit status and the empty error column are checked for each case.
TEST_P(BeyondTheWindow, GivesThePublishedFigures) {
  const ResultCase& c = GetParam();
  int status = -1;
  const auto columns = columnsOf(c.args, &status);
  EXPECT_EQ(status, 0);
  // at() and not operator[]: a misspelt or dropped column throws here, where operator[] would not
  // even compile on the const map.
  for (const auto& [name, value] : c.expected) EXPECT_EQ(columns.at(name), value) << name;
  EXPECT_EQ(columns.at("error"), "");
}

using Map = std::map<std::string, std::string>;

// Figures can be worked out by hand. 1 V at 50 ohms is 1/50 = 0.020 W, 13.010 dBm; taken as EMF
// only 0.5 V reaches the load, so 0.005 W, 6.990 dBm. Wattmeter 100 and 4: rc = sqrt(4/100) = 0.2,
// swr = 1.2/0.8 = 1.5, delivered 100 - 4 = 96. In dBm, 50 and 40 are 100 W and 10 W, and the 90 W
// left is 49.542 dBm. The cable is passed twice, so 1 dB of loss turns a reading of 13.979 dB (SWR
// 1.5) into 11.979 dB.
INSTANTIATE_TEST_SUITE_P(
    Cases, BeyondTheWindow,
    ::testing::Values(
        // 0 dBm at 50 ohms: 106.99 dBuV across the load, 113.01 dBuV open-circuit; at 75 ohms
        // 108.75 dBuV.
        ResultCase{"ZeroDBmAt50",
                   {"--decimals", "2", "level-z", "0", "dBm"},
                   Map{{"dbuv", "106.99"},
                       {"dbm", "0.00"},
                       {"dbw", "-30.00"},
                       {"w", "0.00"},
                       {"dbmv", "46.99"},
                       {"v", "0.22"},
                       {"dbua", "73.01"},
                       {"dbf", "120.00"},
                       {"impedance", "50"},
                       {"emf", "no"}}},
        ResultCase{"ZeroDBmAt50Emf",
                   {"--decimals", "2", "level-z", "0", "dBm", "--emf"},
                   Map{{"dbuv", "113.01"}, {"v", "0.45"}, {"dbua", "73.01"}, {"emf", "yes"}}},
        ResultCase{"ZeroDBmAt75",
                   {"--decimals", "2", "level-z", "0", "dBm", "--impedance", "75"},
                   Map{{"dbuv", "108.75"}, {"impedance", "75"}}},
        ResultCase{"OneVoltAt50",
                   {"level-z", "1", "V"},
                   Map{{"dbm", "13.010"}, {"w", "0.020"}, {"dbuv", "120.000"}, {"v", "1.000"}}},
        ResultCase{"OneVoltEmfIsHalfAcrossTheLoad",
                   {"level-z", "1", "V", "--emf"},
                   Map{{"dbm", "6.990"}, {"v", "1.000"}, {"dbuv", "120.000"}}},
        ResultCase{"CurrentBackToPower", {"level-z", "73.0103", "dBuA"}, Map{{"dbm", "0.000"}}},
        ResultCase{"MilliwattsAt75",
                   {"level-z", "1", "mW", "--impedance", "75"},
                   Map{{"dbm", "0.000"}, {"dbuv", "108.751"}}},
        ResultCase{
            "DBmVAt75", {"level-z", "48.75", "dBmV", "--impedance", "75"}, Map{{"dbm", "-0.001"}}},
        ResultCase{"Wattmeter",
                   {"wattmeter", "100", "4"},
                   Map{{"rc", "0.200"},
                       {"rl", "13.979"},
                       {"ml", "0.177"},
                       {"swr", "1.500"},
                       {"delivered", "96.000"},
                       {"unit", "W"}}},
        ResultCase{"WattmeterAllReflected",
                   {"wattmeter", "5", "5", "mW"},
                   Map{{"rc", "1.000"},
                       {"rl", "0.000"},
                       {"ml", "Infinite"},
                       {"swr", "Infinite"},
                       {"delivered", "0.000"}}},
        ResultCase{"WattmeterNoneReflected",
                   {"wattmeter", "5", "0"},
                   Map{{"rc", "0.000"}, {"rl", "Infinite"}, {"ml", "0.000"}, {"swr", "1.000"}}},
        ResultCase{"WattmeterInDBm",
                   {"wattmeter", "50", "40", "dBm"},
                   Map{{"rc", "0.316"}, {"rl", "10.000"}, {"delivered", "49.542"}}},
        // 20 dB measured through 3 dB of cable: 14 dB at the load.
        ResultCase{"Feedline",
                   {"--decimals", "4", "feedline", "20", "rl", "3"},
                   Map{{"rl", "14.0000"}, {"rc", "0.1995"}, {"ml", "0.1764"}, {"swr", "1.4985"}}},
        ResultCase{"FeedlineWithoutLossIsTheReading",
                   {"--decimals", "4", "feedline", "20", "rl", "0"},
                   Map{{"rl", "20.0000"}, {"ml", "0.0436"}, {"rc", "0.1000"}, {"swr", "1.2222"}}},
        ResultCase{"FeedlineFromAnSwr",
                   {"feedline", "1.5", "swr", "1"},
                   Map{{"rl", "11.979"}, {"rc", "0.252"}, {"ml", "0.284"}, {"swr", "1.673"}}},
        ResultCase{"FeedlinePerfectMatch",
                   {"feedline", "0", "rc", "2"},
                   Map{{"rl", "Infinite"}, {"ml", "0.000"}, {"rc", "0.000"}, {"swr", "1.000"}}},
        ResultCase{
            "FeedlineFromAMismatchLoss", {"feedline", "0.0436", "ml", "0"}, Map{{"rl", "20.005"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The error text is compared whole, so any change of wording in a message has to be made here too.
struct ErrorCase {
  const char* name;
  std::vector<std::string> args;
  const char* error;  // the error column
};

class BeyondTheWindowErrors : public ::testing::TestWithParam<ErrorCase> {};

// A refused value still gives a header and a row, which is why columnsOf can find the error
// column. The status is 1 and not the 2 of a usage error.
TEST_P(BeyondTheWindowErrors, AreClearAndEndTheRow) {
  const ErrorCase& c = GetParam();
  int status = -1;
  const auto columns = columnsOf(c.args, &status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(columns.at("error"), c.error);
}

// Near neighbours show where one message gives way to another. 1E400 is well formed but too large
// for a double, so it is an overflow and not "no number". A reflected power of -1 mW is refused as
// below 0, while in dBm a negative figure is still a positive power, so that message names only
// the upper limit. For the cable, 20 dB less twice 11 dB would leave -2 dB, a load that returns
// more than it gets.
INSTANTIATE_TEST_SUITE_P(
    Cases, BeyondTheWindowErrors,
    ::testing::Values(
        ErrorCase{"NoNumber", {"level-z", "abc", "dBm"}, "\"abc\" is no number"},
        ErrorCase{"ZeroVolts", {"level-z", "0", "V"}, "a power or voltage must be above 0"},
        ErrorCase{"Overflow", {"level-z", "1E400", "dBm"}, "Floating point overflow"},
        ErrorCase{"NoForwardPower", {"wattmeter", "0", "0"}, "the forward power must be above 0"},
        ErrorCase{"MoreReflectedThanForward",
                  {"wattmeter", "10", "20"},
                  "the reflected power must be from 0 to the forward power"},
        ErrorCase{"NegativeReflected",
                  {"wattmeter", "10", "-1", "mW"},
                  "the reflected power must be from 0 to the forward power"},
        ErrorCase{"MoreReflectedThanForwardDBm",
                  {"wattmeter", "40", "50", "dBm"},
                  "the reflected power must not be above the forward power"},
        ErrorCase{"NegativeCableLoss",
                  {"feedline", "20", "rl", "-1"},
                  "the cable loss must not be below 0"},
        ErrorCase{"CableLossOfHalfTheReading",
                  {"feedline", "20", "rl", "10"},
                  "the cable loss is more than half the measured return loss: no passive load "
                  "gives this reading"},
        ErrorCase{"CableLossOfMoreThanHalf",
                  {"feedline", "20", "rl", "11"},
                  "the cable loss is more than half the measured return loss: no passive load "
                  "gives this reading"},
        ErrorCase{"NoPassiveReading",
                  {"feedline", "1.5", "rc", "1"},
                  "no passive load gives this reading: a return loss or mismatch loss below 0, a "
                  "reflection coefficient outside 0 to 1 or an SWR below 1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Fixes the whole text layout: heading, echoed inputs, blank lines and column alignment. The
// figures follow from 1 mW in 75 ohms: sqrt(0.001 * 75) = 0.274 V, and 0.274 / 75 = 3.65 mA, which
// is 71.249 dBuA.
TEST(BeyondTheWindowText, LevelAtAnImpedance) {
  const test::CalcResult got = calcInProcess({"level-z", "0", "dBm", "--impedance", "75"});
  EXPECT_EQ(got.out,
            "Level at an Impedance\n"
            "\n"
            "Level                  = 0 dBm\n"
            "Impedance              = 75 ohms\n"
            "Voltage                = across the load\n"
            "\n"
            "Power                  =      0.000 dBm\n"
            "Power                  =    -30.000 dBW\n"
            "Power                  =      0.001 W\n"
            "Voltage                =    108.751 dBuV\n"
            "Voltage                =     48.751 dBmV\n"
            "Voltage                =      0.274 V (RMS)\n"
            "Current                =     71.249 dBuA\n"
            "Power                  =    120.000 dBf\n");
}

// The same inputs as the Wattmeter and FeedlineFromAnSwr cases above, so the text and the CSV
// output are held to the same figures.
TEST(BeyondTheWindowText, WattmeterAndFeedline) {
  EXPECT_EQ(calcInProcess({"wattmeter", "100", "4"}).out,
            "Directional Wattmeter\n\n"
            "Forward Power          = 100 W\n"
            "Reflected Power        = 4 W\n\n"
            "Reflection Coefficient =      0.200\n"
            "Return Loss            =     13.979 dB\n"
            "Mismatch Loss          =      0.177 dB\n"
            "Standing Wave Ratio    =      1.500 :1\n"
            "Power Delivered        =     96.000 W\n");
  // Inputs are echoed as typed (1.5, 1) while results carry three decimals. The reading's quantity
  // gives the first line its label, here the standing wave ratio.
  EXPECT_EQ(calcInProcess({"feedline", "1.5", "swr", "1"}).out,
            "Feed Line\n\n"
            "Standing Wave Ratio    = 1.5 : 1\n"
            "Cable Loss             = 1 dB\n\n"
            "At the far end of the cable:\n"
            "Return Loss            =     11.979 dB\n"
            "Mismatch Loss          =      0.284 dB\n"
            "Reflection Coefficient =      0.252\n"
            "Standing Wave Ratio    =      1.673 :1\n");
}

// In a batch, --impedance gives the value for rows that have none of their own. Row 1 uses 75 ohms
// from the option, row 2 overrides it with 50, and row 3 also asks for EMF, which doubles the
// voltage: 106.99 + 6.02 = 113.01 dBuV.
TEST(BeyondTheWindowRows, ImpedanceAndEmfPerRow) {
  const test::CalcResult got =
      calcInProcess({"--format", "csv", "--decimals", "2", "level-z", "-", "--impedance", "75"},
                    "0,dBm\n0,dBm,50\n0,dBm,50,yes\n0,dBm,-5\n0,dBm,50R\n");
  const auto lines = linesOf(got.out);
  // A header and five rows. It has to be an ASSERT, since the lines below index the vector without
  // a range check.
  ASSERT_EQ(lines.size(), 6U);
  // Field 7, counted from 0, is the dBuV level. A column added or moved before it shifts this
  // index in all three checks.
  EXPECT_EQ(csvFields(lines[1])[7], "108.75");
  EXPECT_EQ(csvFields(lines[2])[7], "106.99");
  EXPECT_EQ(csvFields(lines[3])[7], "113.01");
  // The error is the last column, so back() finds it however many columns come before. A bad
  // impedance is reported in its own row and does not stop the rows after it.
  EXPECT_EQ(csvFields(lines[4]).back(), "the impedance must be a positive number of ohms");
  // "50R" must not be read as 50 with the rest dropped: the whole field has to be a number.
  EXPECT_EQ(csvFields(lines[5]).back(), "the impedance must be a positive number of ohms");
  // One refused row is enough for status 1, although three rows were answered.
  EXPECT_EQ(got.status, 1);
}

}  // namespace
}  // namespace sparvik
