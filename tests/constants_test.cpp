// The constants table is shown and printed as it stands, so every character counts.
#include "app/Constants.h"

#include <gtest/gtest.h>

#include <ostream>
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

void PrintTo(const VerbatimRow& row, std::ostream* os) { *os << "line " << row.number; }

// Every line as the page lists it: the list is shown and printed as it stands, so a changed
// character anywhere, a blank included, is a fault.
class ConstantsLineTest : public ::testing::TestWithParam<VerbatimRow> {};

TEST_P(ConstantsLineTest, IsExactlyAsListed) {
  ASSERT_LE(GetParam().number, ConstantsList.size());
  EXPECT_EQ(ConstantsList[GetParam().number - 1], GetParam().text);
}

const VerbatimRow kVerbatimRows[] = {
    {1, "Atomic mass unit   amu                     1.660531 E -27   kg"},
    {2, "Avogadro's number   N                      6.022169 E 26    kmol-1"},
    {3, "Bohr magneton                              9.274096 E -24   J/T"},
    {4, "Bohr radius                                5.2917715 E -11  m"},
    {5, "Boltzmann's constant   k                   1.380622 E -23   J/K"},
    {6, "Classical electron radius                  2.817939 E -15   m"},
    {7, "Compton wavelength of the electron         2.4263096 E -12  m"},
    {8, "Compton wavelength of the neutron          1.3196217 E -15  m"},
    {9, "Compton wavelength of the proton           1.3214409 E -15  m"},
    {10, "e - Numerical constant                     2.718281828459"},
    {11, "Electron charge   e                        1.6021917 E -19  C"},
    {12, "Electron charge to mass ratio              1.7588028 E 11   C/kg"},
    {13, "Electron magnetic moment                   9.284851 E -24   J/T"},
    {14, "Electron magnetic moment in Bohr magnetons 1.0011596389"},
    {15, "Electron rest mass                         9.109558 E -31   kg"},
    {16, "Faraday constant   F                       9.648670 E 7     C/kmol"},
    {17, "Fine structure constant                    7.297351 E -3"},
    {18, "First radiation constant                   4.992579 E -24   J m"},
    {19, "Gas constant                               8.31434 E 3      J /(kmot K)"},
    {20, "Gravitational constant   G                 6.6732 E -11     N m^2/kg^2"},
    {21, "Gyromagnectic ratio of protrons in H2O     2.6751270 E 8    rad/(s T)"},
    {22, "Magnetic flux quantum                      2.0678538 E -15  T m^2"},
    {23, "Neutron rest mass                          1.674920 E -27   kg"},
    {24, "Nuclear magneton                           5.050951 E -27   J/T"},
    {25, "Pi - Numerical constant                    3.141592653589"},
    {26, "Planck's constant   h                      6.626196 E -34   J s"},
    {27, "Proton magnetic moment                     1.4106203 E -26  J/T"},
    {28, "Proton magnetic moment in Bohr magnetons   1.52103264 E -3"},
    {29, "Proton rest mass                           1.672614 E -27   kg"},
    {30, "Quantum of circulation                     3.636947 E -4    J s/kg"},
    {31, "Ratio of proton to electron mass           1.836109 E 3"},
    {32, "Rydberg constant                           1.09737312 E 7   m-1"},
    {33, "Second radiation constant                  1.438833 E -2    m K"},
    {34, "Stefan-Boltzmann constant                  5.66961 E -8     W/(m^2 K^4)"},
    {35, "Velocity of light   c                      2.9979250 E 8    m/s"},
};

INSTANTIATE_TEST_SUITE_P(Lines, ConstantsLineTest, ::testing::ValuesIn(kVerbatimRows),
                         [](const auto& info) {
                           return "Line" + std::to_string(info.param.number);
                         });

}  // namespace
}  // namespace sparvik
