#include "app/TextRules.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <locale>
#include <string>
#include <vector>

#include "rfmath/Rfmath.h"
#include "settings/Settings.h"

namespace sparvik {
namespace {

// Tests change the setting freely; this puts it back for the next one.
struct SavedDecimalPlaces {
  std::int16_t value = DecimalPlaces;
  ~SavedDecimalPlaces() { DecimalPlaces = value; }
};

std::string repeat(std::string_view piece, int times) {
  std::string s;
  for (int k = 0; k < times; ++k) s += piece;
  return s;
}

// ---------------------------------------------------------------------------------------------
// FormatResult: one row per value and decimal places, with the whole text of the panel.

struct FormatRow {
  const char* name;
  double x;
  std::int16_t places;
  const char* text;
};

void PrintTo(const FormatRow& row, std::ostream* os) { *os << row.name; }

class FormatResultTable : public ::testing::TestWithParam<FormatRow> {
  SavedDecimalPlaces saved_;
};

TEST_P(FormatResultTable, GivesThePanelText) {
  const FormatRow& row = GetParam();
  DecimalPlaces = row.places;
  EXPECT_EQ(FormatResult(row.x), row.text);
}

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

const FormatRow kFormatRows[] = {
    // The panel texts users see every day, with the default three places.
    {"OnePointOne", 1.1, 3, "     1.100"},
    {"FourNines", 9999, 3, "  9999.000"},
    {"FillsTheField", 123456.789, 3, "123456.789"},
    {"LongerThanTheFieldIsNotCut", 1234567.891, 3, "1234567.891"},
    {"TinyRoundsUpToLastPlace", 0.0006, 3, "     0.001"},
    {"TinyRoundsDownToZero", 0.0004, 3, "     0.000"},
    {"HalfOfLastPlaceRoundsUp", 0.0005, 3, "     0.001"},
    {"NegativeShowingZeroKeepsSign", -0.0004, 3, "    -0.000"},
    {"NegativeZero", -0.0, 3, "    -0.000"},
    {"Zero", 0.0, 3, "     0.000"},
    {"CarryToOne", 0.9996, 3, "     1.000"},
    {"CarryGivesNewDigit", 9.9996, 3, "    10.000"},
    {"CarryPastTheField", 999999.9996, 3, "1000000.000"},
    {"DecidedOnTheEighteenDigitsNotTheExactValue", 1.0005, 3, "     1.000"},
    {"PlusInfinity", kInf, 3, "       INF"},
    {"MinusInfinity", -kInf, 3, "      -INF"},
    {"NaN", kNaN, 3, "       NAN"},
    {"NegativeNaNHasNoSign", -kNaN, 3, "       NAN"},
    {"SmallestDenormal", 5e-324, 3, "     0.000"},

    // No decimals: no point either.
    {"IntegerWithoutPoint", 12, 0, "        12"},
    {"HalfRoundsAwayFromZero", 2.5, 0, "         3"},
    {"NegativeHalfRoundsAwayFromZero", -2.5, 0, "        -3"},
    {"HalfBelowOne", 0.5, 0, "         1"},
    {"CarryAtZeroPlaces", 99.5, 0, "       100"},
    {"ZeroAtZeroPlaces", 0.0, 0, "         0"},
    {"NegativeZeroAtZeroPlaces", -0.0, 0, "        -0"},
    {"NegativeShowingZeroAtZeroPlaces", -0.4, 0, "        -0"},

    {"HalfAwayFromZeroOnDecimalDigits", 0.125, 2, "      0.13"},
    {"OnePlace", -7.25, 1, "      -7.3"},

    // More than 18 places count as 18; places past the 18th significant digit print 0.
    {"PlacesAbove18CountAs18", 1.1, 25, "1.100000000000000090"},
    {"LargestSettingCountsAs18", 1.1, 32767, "1.100000000000000090"},
    {"EighteenDigitsOfOneTenth", 0.1, 18, "0.100000000000000006"},
    {"ZerosPastTheEighteenthDigit", 123456.789, 18, "123456.789000000004000000"},
    // 0.1000003814697265625 lies exactly between two 18-digit values: ties go to even.
    {"ExactTieAtTheEighteenthDigitGoesToEven", 52429.0 / 524288.0, 18, "0.100000381469726562"},
    // 100000000000000.1875 likewise, with an odd eighteenth digit: up to even.
    {"ExactTieOnAnOddEighteenthDigitGoesUp", 100000000000000.1875, 18,
     "100000000000000.188000000000000000"},
    {"TinyAtEighteenPlaces", 1e-300, 18, "0.000000000000000000"},
    {"NegativeTinyAtEighteenPlaces", -1e-300, 18, "-0.000000000000000000"},

    // The fixed form runs up to e = 35, 36 digits before the point.
    {"OneE35", 1e35, 3, "99999999999999996900000000000000000.000"},
    {"LargestFixed", 999999999999999894846684784341549056.0, 0,
     "999999999999999895000000000000000000"},
    // From 1E36 on, 18 significant digits in scientific form, without decimal rounding.
    {"OneE36", 1e36, 0, " 1.00000000000000004E+0036"},
    {"OneE40", 1e40, 3, " 1.00000000000000003E+0040"},
    {"NegativeOneE40", -1e40, 18, "-1.00000000000000003E+0040"},
    {"DoubleMax", DBL_MAX, 0, " 1.79769313486231571E+0308"},
    {"NegativeDoubleMax", -DBL_MAX, 3, "-1.79769313486231571E+0308"},

    // Negative places: two significant digits, rounded half away from zero.
    {"TwoDigits", 1234.5, -1, " 1.2E+0003"},
    {"TwoDigitsNegative", -1234.5, -1, "-1.2E+0003"},
    {"TwoDigitsHalfRoundsUp", 1.25, -1, " 1.3E+0000"},
    {"TwoDigitsNegativeExponent", 0.00125, -1, " 1.3E-0003"},
    {"TwoDigitsCarryBumpsExponent", 9.96, -1, " 1.0E+0001"},
    {"TwoDigitsZero", 0.0, -1, " 0.0E+0000"},
    {"TwoDigitsNegativeZero", -0.0, -1, "-0.0E+0000"},
    {"TwoDigitsLarge", 1e40, -1, " 1.0E+0040"},
    {"TwoDigitsDoubleMax", DBL_MAX, -1, " 1.8E+0308"},
    {"TwoDigitsSmallestDenormal", 5e-324, -1, " 4.9E-0324"},
    {"TwoDigitsMostNegativeSetting", 1234.5, -32768, " 1.2E+0003"},
    {"TwoDigitsInfinity", kInf, -1, "       INF"},
};

INSTANTIATE_TEST_SUITE_P(Rows, FormatResultTable, ::testing::ValuesIn(kFormatRows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// ParseNumber: accepted texts with their value, refused texts.

struct ParseRow {
  const char* name;
  std::string text;
  bool number;
  double value;  // only for a number
};

void PrintTo(const ParseRow& row, std::ostream* os) { *os << row.name; }

class ParseNumberTable : public ::testing::TestWithParam<ParseRow> {};

TEST_P(ParseNumberTable, ReadsTheText) {
  const ParseRow& row = GetParam();
  double value = 12345.0;
  ASSERT_EQ(ParseNumber(row.text, value), row.number);
  if (row.number) {
    EXPECT_EQ(value, row.value);
    EXPECT_EQ(std::signbit(value), std::signbit(row.value)) << "sign of zero";
  }
}

// 1 + 2^-53 + 2^-70: the extended step rounds it to 1 + 2^-53, exactly between two doubles, and
// that tie goes to 1. A direct conversion to double would give 1 + 2^-52.
const char* kJustAboveHalfway =
    "1.0000000000000001110231494954629083427022351315827108919620513916015625";

// DBL_MAX + half an ulp, 2^1024 - 2^970: a tie that rounds to even, which is infinity.
const std::string kHalfwayToInfinity =
    "179769313486231580793728971405303415079934132710037826936173778980444968292764750946649017"
    "977587207096330286416692887910946555547851940402630657488671505820681908902000708383676273"
    "854845817711531764475730270069855571366959622842914819860834936475292719074168444365510704"
    "342711559699508093042880177904174497792";

const ParseRow kParseRows[] = {
    {"LeadingBlank", " 2.5", true, 2.5},
    {"ManyLeadingBlanks", "      7", true, 7},
    {"Integer", "42", true, 42},
    {"LonePoint", ".", true, 0.0},
    {"SignedLonePoint", "-.", true, -0.0},
    {"PointThenExponent", ".e5", true, 0.0},
    {"NegativeFraction", "-.5", true, -0.5},
    {"LowerCaseExponent", "1e3", true, 1000},
    {"UpperCaseSignedExponent", "2.5E+2", true, 250},
    {"TrailingPoint", "5.", true, 5},
    {"SignPointExponent", "+.5e-2", true, 0.005},
    {"LeadingAndTrailingZeros", "000012.50", true, 12.5},
    {"NegativeZero", "-0", true, -0.0},
    {"NegativeZeroWithExponent", "-0.0e5", true, -0.0},
    {"ZeroAtExponentBound", "0E4998", true, 0.0},
    {"UnderflowAtExponentBound", "1E-4998", true, 0.0},
    {"UnderflowToZero", "1E-400", true, 0.0},
    {"NegativeUnderflowKeepsSign", "-1E-400", true, -0.0},
    {"Denormal", "1E-320", true, 1e-320},
    {"SmallestDenormal", "4.9406564584124654e-324", true, 5e-324},
    {"RoundsDownToDoubleMax", "1.7976931348623158e308", true, DBL_MAX},
    {"JustBelowHalfwayToInfinity", "1.797693134862315807e308", true, DBL_MAX},
    {"ExponentWithManyZeros", "1E0000000000000000000003", true, 1000},
    {"ManySignificantDigits", "123456789012345678901234567890", true,
     123456789012345678901234567890.0},
    {"RoundedInExtendedThenDouble", kJustAboveHalfway, true, 1.0},
    {"HugeDigitRun", repeat("1234567890", 30) + "E-290", true, 1234567890.1234567890123456789},
    {"LongRunOfZeros", "1" + std::string(4998, '0') + "E-4998", true, 1.0},
    {"LongFractionOfZeros", "0." + std::string(400, '0') + "1E401", true, 1.0},
    {"ThreeHundredDigits", "1" + std::string(300, '0'), true, 1e300},

    {"TrailingBlank", "2.5 ", false, 0},
    {"Comma", "1,5", false, 0},
    {"Empty", "", false, 0},
    {"BlanksOnly", "   ", false, 0},
    {"LonePlus", "+", false, 0},
    {"LoneMinus", "-", false, 0},
    {"SignThenBlank", "- 1", false, 0},
    {"TwoSigns", "+-1", false, 0},
    {"ExponentWithoutDigits", "1E", false, 0},
    {"SignedExponentWithoutDigits", "1e+", false, 0},
    {"ExponentOnly", "E5", false, 0},
    {"ExponentTwoSigns", "1e+-5", false, 0},
    {"BlankInsideExponent", "1e 5", false, 0},
    {"BlankInsideDigits", "1 2", false, 0},
    {"ExponentAboveBound", "1E4999", false, 0},
    {"ExponentBelowBound", "1E-4999", false, 0},
    {"ExponentFarAboveBound", "1E99999999999999999999", false, 0},
    {"OverflowsExtended", "1E4933", false, 0},
    {"NegativeOverflowsExtended", "-1E4933", false, 0},
    {"OverflowsExtendedAtExponentBound", "1E4998", false, 0},
    {"DigitsAloneOverflowExtended", std::string(5000, '9'), false, 0},
    {"LeadingTab", "\t1", false, 0},
    {"TrailingNewline", "1\n", false, 0},
    {"SecondPoint", "1.2.3", false, 0},
    {"PointInExponent", "1.5e3.0", false, 0},
    {"Unit", "12 dB", false, 0},
    {"Hexadecimal", "0x10", false, 0},
    {"Infinity", "inf", false, 0},
    {"NotANumber", "nan", false, 0},
};

INSTANTIATE_TEST_SUITE_P(Rows, ParseNumberTable, ::testing::ValuesIn(kParseRows),
                         [](const auto& info) { return std::string(info.param.name); });

class ParseNumberOverflow : public ::testing::TestWithParam<std::string> {};

// Beyond the double range the overflow fault leaves at once and the value is not written.
TEST_P(ParseNumberOverflow, ThrowsOverflowFault) {
  double value = 12345.0;
  try {
    ParseNumber(GetParam(), value);
    FAIL() << "no fault for " << GetParam().substr(0, 40);
  } catch (const rfmath::FpFault& fault) {
    EXPECT_EQ(fault.kind(), rfmath::FpFaultKind::Overflow);
    EXPECT_STREQ(fault.what(), "Floating point overflow");
  }
  EXPECT_EQ(value, 12345.0);
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseNumberOverflow,
                         ::testing::Values("1E400", "-1E400", "  1e309", "1.7976931348623159e308",
                                           "1.797693134862315808e308", kHalfwayToInfinity,
                                           "-" + kHalfwayToInfinity, "1E4932",
                                           std::string(4000, '9'),
                                           "-" + std::string(4000, '9') + ".5"));

// A view into a longer text ends where the view ends, even with digits behind it.
TEST(ParseNumberView, StopsAtTheEndOfTheView) {
  struct Row {
    const char* buffer;
    std::size_t length;
    bool number;
    double value;
  };
  const Row rows[] = {
      {"12345", 2, true, 12},
      {"1e55", 3, true, 1e5},
      {"1.5e3", 4, false, 0},
      {"-5", 1, false, 0},
      {"   7", 3, false, 0},
      // Past the fast path: the long one goes through the copied buffer.
      {"123456789012345678901234567", 25, true, 1234567890123456789012345.0},
      {"1.00000000000000000000000000009", 30, true, 1.0},
  };
  for (const Row& row : rows) {
    double value = 0;
    const std::string_view text(row.buffer, row.length);
    ASSERT_EQ(ParseNumber(text, value), row.number) << text;
    if (row.number) {
      EXPECT_EQ(value, row.value) << text;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Locale: whatever the user's locale says, the point is ".".

struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

class TextRulesLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    savedC_ = setlocale(LC_ALL, nullptr);
    savedCpp_ = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
  }
  void TearDown() override {
    std::locale::global(savedCpp_);
    setlocale(LC_ALL, savedC_.c_str());
    unsetenv("LOCPATH");
  }

  // A C locale whose decimal point is a comma: an installed one, or one built for the test.
  bool useCommaCLocale() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE",
                             "nl_NL.UTF-8", "ru_RU.UTF-8"}) {
      if (setlocale(LC_NUMERIC, name) != nullptr && isComma()) return true;
    }
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "comma_locale";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "comma.src") << "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\n"
                                        "grouping 3;3\nEND LC_NUMERIC\n";
    const std::string command = "localedef -c -f UTF-8 -i '" + (dir / "comma.src").string() +
                                "' '" + (dir / "comma.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) == -1) return false;
    setenv("LOCPATH", dir.c_str(), 1);
    return setlocale(LC_NUMERIC, "comma.UTF-8") != nullptr && isComma();
  }

 private:
  static bool isComma() { return std::strcmp(localeconv()->decimal_point, ",") == 0; }

  std::string savedC_;
  std::locale savedCpp_;
  SavedDecimalPlaces saved_;
};

TEST_F(TextRulesLocale, PointStaysThePointUnderACommaLocale) {
  const bool cLocale = useCommaCLocale();
  if (cLocale) {
    // The C library now reads a comma, so the checks below mean something.
    ASSERT_EQ(std::strtod("1,5", nullptr), 1.5);
  } else {
    RecordProperty("c_locale", "no C locale with a comma decimal point; C++ one only");
  }
  ASSERT_EQ(std::use_facet<std::numpunct<char>>(std::locale()).decimal_point(), ',');

  double value = 0;
  EXPECT_TRUE(ParseNumber("1.5", value));
  EXPECT_EQ(value, 1.5);
  EXPECT_FALSE(ParseNumber("1,5", value));
  // Long enough to leave the fast path for the C library's conversion.
  EXPECT_TRUE(ParseNumber("0.12345678901234567890123456789", value));
  EXPECT_EQ(value, 0.12345678901234567890123456789);
  EXPECT_FALSE(ParseNumber("0,12345678901234567890123456789", value));
  EXPECT_TRUE(ParseNumber("1.5E-320", value));
  EXPECT_EQ(value, 1.5E-320);

  DecimalPlaces = 3;
  EXPECT_EQ(FormatResult(1234.5), "  1234.500");
  EXPECT_EQ(FormatResult(1e40), " 1.00000000000000003E+0040");
  DecimalPlaces = -1;
  EXPECT_EQ(FormatResult(1234.5), " 1.2E+0003");
}

// ---------------------------------------------------------------------------------------------
// Properties over many values, against computations done the long way.

// Exact decimal expansion of a finite double, digit by digit: digits without leading zeros and
// the power of ten of the first one. Zero gives no digits.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal exactDecimal(double x) {
  int exp2 = 0;
  const double fraction = std::frexp(std::fabs(x), &exp2);
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  exp2 -= 53;
  // Little-endian limbs of nine decimal digits each.
  constexpr std::uint64_t kBase = 1000000000;
  std::vector<std::uint64_t> limbs = {mantissa % kBase, mantissa / kBase % kBase,
                                      mantissa / kBase / kBase};
  auto multiply = [&limbs](std::uint64_t factor) {
    std::uint64_t carry = 0;
    for (std::uint64_t& limb : limbs) {
      const std::uint64_t t = limb * factor + carry;
      limb = t % kBase;
      carry = t / kBase;
    }
    for (; carry != 0; carry /= kBase) limbs.push_back(carry % kBase);
  };
  int shift = 0;  // x = limbs / 10^shift
  for (; exp2 >= 20; exp2 -= 20) multiply(std::uint64_t{1} << 20);
  for (; exp2 > 0; --exp2) multiply(2);
  for (; exp2 <= -13; exp2 += 13, shift += 13) multiply(1220703125);  // 5^13
  for (; exp2 < 0; ++exp2, ++shift) multiply(5);
  std::string digits;
  for (auto it = limbs.rbegin(); it != limbs.rend(); ++it) {
    const std::string limb = std::to_string(*it);
    digits += std::string(9 - limb.size(), '0') + limb;
  }
  Decimal result;
  const std::size_t first = digits.find_first_not_of('0');
  const std::size_t last = digits.find_last_not_of('0');
  if (first == std::string::npos) return result;
  result.exponent = static_cast<int>(digits.size() - first) - 1 - shift;
  result.digits = digits.substr(first, last - first + 1);
  return result;
}

// Adds one at the last digit; true when the carry ran out at the front.
bool increment(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return false;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
  return true;
}

// Nearest 18-digit value, ties to even, as an integer times 10^scale.
void roundTo18(const Decimal& exact, std::string& digits, int& scale) {
  digits = exact.digits.substr(0, 18);
  scale = exact.exponent - static_cast<int>(digits.size()) + 1;
  if (exact.digits.size() > 18) {
    const char first = exact.digits[18];
    const bool rest = exact.digits.find_first_not_of('0', 19) != std::string::npos;
    const bool odd = (digits.back() - '0') % 2 == 1;
    if (first > '5' || (first == '5' && (rest || odd))) {
      if (increment(digits)) {
        digits.pop_back();
        ++scale;
      }
    }
  }
}

// The fixed form the long way: scale to an integer count of the last place, round half up,
// then put the point in.
std::string longHandFixed(bool negative, const Decimal& exact, int places) {
  std::string digits;
  int scale = 0;
  if (!exact.digits.empty()) roundTo18(exact, digits, scale);
  std::string units;  // the value in units of 10^-places
  const int shift = scale + places;
  if (shift >= 0) {
    units = digits + std::string(static_cast<std::size_t>(shift), '0');
  } else {
    const std::size_t drop = static_cast<std::size_t>(-shift);
    const bool up = drop <= digits.size() && digits[digits.size() - drop] >= '5';
    units = drop < digits.size() ? digits.substr(0, digits.size() - drop) : "0";
    if (up) increment(units);
  }
  if (units.empty()) units = "0";
  units.erase(0, std::min(units.find_first_not_of('0'), units.size() - 1));
  if (units.size() < static_cast<std::size_t>(places) + 1) {
    units.insert(0, static_cast<std::size_t>(places) + 1 - units.size(), '0');
  }
  if (places > 0) units.insert(units.size() - static_cast<std::size_t>(places), ".");
  if (negative) units.insert(0, "-");
  if (units.size() < 10) units.insert(0, 10 - units.size(), ' ');
  return units;
}

// A small fixed generator, so a failure shows the same values every run.
struct Xorshift {
  std::uint64_t state = 0x9e3779b97f4a7c15u;
  std::uint64_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
};

std::string randomNumberText(Xorshift& random) {
  std::string text;
  if (random.below(2) == 1) text += '-';
  const int digits = 1 + random.below(25);
  const int point = random.below(digits + 1);
  for (int k = 0; k < digits; ++k) {
    if (k == point) text += '.';
    text += static_cast<char>('0' + random.below(10));
  }
  if (random.below(3) != 0) {
    text += 'e';
    text += std::to_string(random.below(81) - 45);
  }
  return text;
}

class TextRulesProperties : public ::testing::Test {
  SavedDecimalPlaces saved_;
};

TEST_F(TextRulesProperties, FixedFormMatchesLongHand) {
  Xorshift random;
  std::vector<double> values = {
      0.0,   -0.0, 1.1,   0.1, 5e-324, 999999999999999894846684784341549056.0, 52429.0 / 524288.0,
      0.125, 2.5,  9.9996};
  for (int k = 0; k < 3000; ++k) {
    const std::string text = randomNumberText(random);
    double value = 0;
    ASSERT_TRUE(ParseNumber(text, value)) << text;
    if (std::fabs(value) < 1e36) values.push_back(value);
  }
  // Every double with a binary exponent from -70 to 118, where all the digits show somewhere.
  for (int k = 0; k < 3000; ++k) {
    const double mantissa = 1.0 + static_cast<double>(random.next() >> 11) * 0x1p-53;
    const double value = std::ldexp(mantissa, random.below(189) - 70);
    values.push_back(random.below(2) == 1 ? -value : value);
  }
  for (double value : values) {
    const Decimal exact = exactDecimal(value);
    for (std::int16_t places : {0, 1, 3, 9, 17, 18}) {
      DecimalPlaces = places;
      ASSERT_EQ(FormatResult(value), longHandFixed(std::signbit(value), exact, places))
          << "value " << exact.digits << "e" << exact.exponent << " places " << places;
    }
  }
}

// The scientific form from the same eighteen digits the long way.
TEST_F(TextRulesProperties, ScientificFormMatchesLongHand) {
  Xorshift random;
  DecimalPlaces = 18;
  int checked = 0;
  while (checked < 2000) {
    double value = 0;
    const std::uint64_t bits = random.next();
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value) || std::fabs(value) < 1e36) continue;
    std::string digits;
    int scale = 0;
    roundTo18(exactDecimal(value), digits, scale);
    const int exponent = scale + 17;
    char expected[32];
    std::snprintf(expected, sizeof expected, "%c%c.%sE+%04d", std::signbit(value) ? '-' : ' ',
                  digits[0], digits.substr(1).c_str(), exponent);
    ASSERT_EQ(FormatResult(value), expected);
    ++checked;
  }
}

// Every power of ten from 1e-9 to 1e50 and its neighbours, halves and fives: the digits are worked
// out in two ways depending on the size of the value, and both must agree with the long hand.
TEST_F(TextRulesProperties, PowersOfTenAndTheirNeighboursMatchLongHand) {
  DecimalPlaces = 18;
  for (int power = -9; power <= 50; ++power) {
    const double ten = std::pow(10.0, power);
    for (double value : {ten, std::nextafter(ten, 0.0), std::nextafter(ten, 1e300), ten / 2,
                         ten * 5, std::nextafter(ten * 5, 0.0)}) {
      const Decimal exact = exactDecimal(value);
      if (value < 1e36) {
        ASSERT_EQ(FormatResult(value), longHandFixed(false, exact, 18)) << value;
        continue;
      }
      std::string digits;
      int scale = 0;
      roundTo18(exact, digits, scale);
      char expected[32];
      std::snprintf(expected, sizeof expected, " %c.%sE+%04d", digits[0], digits.substr(1).c_str(),
                    scale + 17);
      ASSERT_EQ(FormatResult(value), expected) << value;
    }
  }
}

// The value of a text is its correctly rounded extended value, rounded again to double; the
// library's own decimal-to-extended conversion is the reference.
TEST(ParseNumberProperties, MatchesExtendedConversion) {
  Xorshift random;
  for (int k = 0; k < 20000; ++k) {
    const std::string text = randomNumberText(random);
    long double reference = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), reference);
    ASSERT_EQ(ec, std::errc()) << text;
    ASSERT_EQ(end, text.data() + text.size()) << text;
    double value = 0;
    ASSERT_TRUE(ParseNumber(text, value)) << text;
    ASSERT_EQ(value, static_cast<double>(reference)) << text;
    ASSERT_EQ(std::signbit(value), std::signbit(reference)) << text;
  }
}

// What the panel shows, read back, is the value to within half its last place.
TEST_F(TextRulesProperties, ShownTextReadsBackNearTheValue) {
  Xorshift random;
  for (std::int16_t places : {0, 2, 3, 6}) {
    DecimalPlaces = places;
    for (int k = 0; k < 500; ++k) {
      double value = 0;
      ASSERT_TRUE(ParseNumber(randomNumberText(random), value));
      if (std::fabs(value) >= 1e9) continue;
      const std::string shown = FormatResult(value);
      double back = 0;
      ASSERT_TRUE(ParseNumber(shown, back)) << shown;
      EXPECT_LE(std::fabs(back - value), 0.5 * std::pow(10.0, -places) + std::fabs(value) * 1e-15)
          << shown << " for " << value;
    }
  }
}

}  // namespace
}  // namespace sparvik
