// The constants table is shown and printed as it stands, so every character counts.
#include "app/Constants.h"

#include <gtest/gtest.h>

#include <string>

namespace sparvik {
namespace {

// Zero-based positions of the columns the fixed-pitch layout relies on.
constexpr std::size_t kValueColumn = 43;  // column 44
constexpr std::size_t kUnitColumn = 60;   // column 61

TEST(ConstantsList, HoldsThirtyFiveLinesInOrder) {
  ASSERT_EQ(ConstantsList.size(), 35u);
  EXPECT_EQ(ConstantsList.front().rfind("Atomic mass unit", 0), 0u);
  EXPECT_EQ(ConstantsList.back().rfind("Velocity of light", 0), 0u);
}

TEST(ConstantsList, EveryLineKeepsTheColumns) {
  for (std::size_t i = 0; i < ConstantsList.size(); ++i) {
    const std::string& line = ConstantsList[i];
    SCOPED_TRACE("line " + std::to_string(i + 1) + ": \"" + line + "\"");
    ASSERT_GT(line.size(), kValueColumn);
    EXPECT_LE(line.size(), 71u);
    EXPECT_NE(line.back(), ' ') << "trailing blank";
    EXPECT_NE(line[0], ' ');
    // The value starts in column 44, right after at least one blank.
    EXPECT_EQ(line[kValueColumn - 1], ' ');
    EXPECT_NE(line[kValueColumn], ' ');
    // A unit, when there is one, starts in column 61, right after at least one blank.
    if (line.size() > kUnitColumn) {
      EXPECT_EQ(line[kUnitColumn - 1], ' ');
      EXPECT_NE(line[kUnitColumn], ' ');
    }
    // The value is one word or a mantissa, "E" and an exponent: never three blanks inside it.
    const std::string value = line.substr(kValueColumn, kUnitColumn - kValueColumn);
    const std::size_t end = value.find_last_not_of(' ');
    EXPECT_EQ(value.substr(0, end + 1).find("  "), std::string::npos);
  }
}

struct VerbatimRow {
  std::size_t number;  // one-based, as the page lists them
  const char* text;
};

class ConstantsLineTest : public ::testing::TestWithParam<VerbatimRow> {};

TEST_P(ConstantsLineTest, IsExactlyAsListed) {
  ASSERT_LE(GetParam().number, ConstantsList.size());
  EXPECT_EQ(ConstantsList[GetParam().number - 1], GetParam().text);
}

const VerbatimRow kVerbatimRows[] = {
    {1, "Atomic mass unit   amu                     1.660531 E -27   kg"},
    {2, "Avogadro's number   N                      6.022169 E 26    kmol-1"},
    {10, "e - Numerical constant                     2.718281828459"},
    {14, "Electron magnetic moment in Bohr magnetons 1.0011596389"},
    {19, "Gas constant                               8.31434 E 3      J /(kmot K)"},
    {21, "Gyromagnectic ratio of protrons in H2O     2.6751270 E 8    rad/(s T)"},
    {28, "Proton magnetic moment in Bohr magnetons   1.52103264 E -3"},
    {34, "Stefan-Boltzmann constant                  5.66961 E -8     W/(m^2 K^4)"},
    {35, "Velocity of light   c                      2.9979250 E 8    m/s"},
};

INSTANTIATE_TEST_SUITE_P(Lines, ConstantsLineTest, ::testing::ValuesIn(kVerbatimRows),
                         [](const auto& info) {
                           return "Line" + std::to_string(info.param.number);
                         });

}  // namespace
}  // namespace sparvik
