// RF math: results, sentinels, zero signs, the error flag, failures and their kinds, the
// rounding points of the extended-precision model, and any double (NaN, infinities) as input.
#include "rfmath/Rfmath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "rfmath/RfmathInternal.h"

namespace {

using rfmath::FpFault;
using rfmath::FpFaultKind;
using rfmath::MathError;
using rfmath::internal::Ext;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr FpFaultKind kInvalid = FpFaultKind::InvalidOperation;
constexpr FpFaultKind kDivZero = FpFaultKind::DivisionByZero;
constexpr FpFaultKind kOverflow = FpFaultKind::Overflow;

// What one call did: a value (and the flag after it), or a failure that left it.
struct Outcome {
  // Empty when the call returned; then value is its result. On a failure value keeps its 0.0 and
  // means nothing.
  std::optional<FpFaultKind> fault;
  double value = 0.0;
  bool flag = false;
};

// Runs one call with a known flag before it. The routines set MathError but do not clear it, so
// without the assignment a flag left by an earlier call would be read as the result of this one.
// An exception other than FpFault passes through to the test.
Outcome call(const std::function<double()>& call, bool flagBefore = false) {
  MathError = flagBefore;
  Outcome o;
  try {
    // This is the parameter, which hides the function of the same name; it is no recursion.
    o.value = call();
  } catch (const FpFault& f) {
    o.fault = f.kind();
  }
  o.flag = MathError;
  return o;
}

// The expected end of a call. Exact values compare bitwise, so the sign of a zero counts.
struct Expect {
  // Selects which members count: Exact uses value, Near also tolerance, Fault uses fault, and NaN
  // needs no number. The flag is compared as well, except for Fault, where it must be false.
  enum class How { Exact, Near, Fault, NaN } how;
  double value = 0.0;
  double tolerance = 0.0;
  FpFaultKind fault = kInvalid;
  bool flag = false;
};

Expect exact(double v, bool flag = false) { return {Expect::How::Exact, v, 0.0, kInvalid, flag}; }
// "about": within a relative tolerance.
Expect about(double v, double rel, bool flag = false) {
  // The tolerance is a fraction of v: about(30.0, 1e-14) accepts a deviation of 3e-13. Around an
  // expected 0 it would allow none, so such a case needs exact() or an absolute bound.
  return {Expect::How::Near, v, rel, kInvalid, flag};
}
// A failure leaves the routine; the flag must be as it was (false).
Expect fails(FpFaultKind kind) { return {Expect::How::Fault, 0.0, 0.0, kind, false}; }
Expect naNResult(bool flag = false) { return {Expect::How::NaN, 0.0, 0.0, kInvalid, flag}; }

std::string kindName(FpFaultKind k) {
  switch (k) {
    case FpFaultKind::InvalidOperation:
      return "InvalidOperation";
    case FpFaultKind::DivisionByZero:
      return "DivisionByZero";
    case FpFaultKind::Overflow:
      return "Overflow";
  }
  return "?";
}

// Decides first between failing and returning. The ASSERT macros return from check() alone, so
// runTable() goes on with its next row after a mismatch.
void check(const Outcome& o, const Expect& e) {
  if (e.how == Expect::How::Fault) {
    ASSERT_TRUE(o.fault.has_value()) << "returned " << o.value << " instead of failing";
    EXPECT_EQ(kindName(*o.fault), kindName(e.fault));
    EXPECT_FALSE(o.flag) << "a failure that leaves the routine does not set the flag";
    return;
  }
  // The message is built only when the assertion fails, and then fault holds a kind to
  // dereference.
  ASSERT_FALSE(o.fault.has_value()) << "failed with " << kindName(*o.fault);
  EXPECT_EQ(o.flag, e.flag) << "MathError after the call";
  switch (e.how) {
    case Expect::How::Exact:
      EXPECT_EQ(o.value, e.value);
      // 0.0 == -0.0 holds, so the comparison above alone would accept the wrong zero. RCtoRL(1.0),
      // for example, must be -0.0: log10(1) is 0 and is multiplied by -20.
      EXPECT_EQ(std::signbit(o.value), std::signbit(e.value)) << "sign of " << o.value;
      break;
    case Expect::How::Near:
      EXPECT_NEAR(o.value, e.value, std::fabs(e.value) * e.tolerance);
      break;
    case Expect::How::NaN:
      EXPECT_TRUE(std::isnan(o.value)) << o.value;
      break;
    case Expect::How::Fault:
      break;
  }
}

// One table row. The name appears in the trace of a failing check, and the call is stored
// unevaluated, so that call() can reset the flag first and catch a failure.
struct Case {
  const char* name;
  std::function<double()> call;
  Expect expect;
};

void runTable(const std::vector<Case>& table) {
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    check(call(c.call), c.expect);
  }
}

// Supplies the first two members of a Case: the expression as text and a lambda that evaluates it
// later. The lambda captures nothing, so it can use constants such as kInf from namespace scope
// but not the local variables of a test; rows with locals write out name and lambda by hand.
// Commas inside the call's own parentheses do not split the macro argument.
#define CALL(expr) #expr, [] { return expr; }

using namespace rfmath;
using rfmath::internal::ArcSin;
using rfmath::internal::Log10;
using rfmath::internal::Power;

// Power's exponent limit: d = ln(10) * e rounds to 709.0 exactly for this e (checked below).
constexpr double kExponent709 = 307.91478766940554;

TEST(FpFaultTest, KindsAndMessages) {
  struct Row {
    FpFaultKind kind;
    const char* message;
  } rows[] = {{kInvalid, "Invalid floating point operation"},
              {kDivZero, "Floating point division by zero"},
              {kOverflow, "Floating point overflow"}};
  for (const Row& r : rows) {
    const FpFault f(r.kind);
    EXPECT_EQ(f.kind(), r.kind);
    EXPECT_STREQ(f.what(), r.message);
    const std::exception& asStd = f;
    EXPECT_STREQ(asStd.what(), r.message);
  }
}

TEST(ConstantsTest, DegreeFactorIsOneUnitAboveTheNearest180OverPi) {
  // The byte layout read below is that of the 80-bit x87 format: a 64-bit significand with its
  // leading one stored, then 16 bits of sign and exponent. On a platform whose long double has
  // another precision this test does not compile.
  static_assert(std::numeric_limits<long double>::digits == 64);
  const Ext factor = 57.295779513082320880L;
  unsigned char bytes[sizeof(Ext)] = {};
  std::memcpy(bytes, &factor, 10);
  std::uint64_t significand = 0;
  std::uint16_t signExponent = 0;
  std::memcpy(&significand, bytes, 8);
  std::memcpy(&signExponent, bytes + 8, 2);
  EXPECT_EQ(significand, 0xE52EE0D31E0FBDC4u);
  // 0x4004 is the bias 16383 plus 5, for a positive value between 2^5 and 2^6.
  EXPECT_EQ(signExponent, 0x4004u);
  // The routine multiplies by exactly that factor, not by the nearest value one unit lower:
  // find an x where the two products round to different doubles.
  const Ext nearest = std::nextafter(factor, 0.0L);
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> dist(-4.0, 4.0);
  bool found = false;
  for (int i = 0; i < 1000000 && !found; ++i) {
    const double x = dist(rng);
    const double want = static_cast<double>(factor * x);
    // Most x cannot tell the factors apart: they differ by 2^-58, which moves the product across a
    // rounding boundary between doubles for roughly one x in a few thousand. A million draws leave
    // ample room, and the fixed seed repeats the same draws in each run.
    if (want == static_cast<double>(nearest * x)) continue;
    found = true;
    EXPECT_EQ(RadToDeg(x), want) << "x = " << x;
  }
  // Without a hit the loop would have compared nothing.
  EXPECT_TRUE(found);
}

// 1.7E307 has no exact binary form, so the extended and the double literal are different numbers;
// rounding the extended one must still give the double that callers receive. Ln(10.0) has to equal
// kLn10 in all 64 bits, because Log10 divides by that constant and the tables expect exact results
// for powers of ten, such as Log10(1000.0) == 3.0.
TEST(ConstantsTest, ExtendedSentinelRoundsToTheDouble) {
  EXPECT_EQ(static_cast<double>(1.7E307L), 1.7E307);
  EXPECT_NE(1.7E307L, static_cast<Ext>(1.7E307));
  EXPECT_EQ(rfmath::internal::Ln(10.0), rfmath::internal::kLn10);
}

// ---- checked operations -------------------------------------------------------------------

TEST(CheckedOpsTest, FailuresAndQuietCases) {
  namespace fp = rfmath::internal;
  const Ext inf = std::numeric_limits<Ext>::infinity();
  const Ext nan = std::numeric_limits<Ext>::quiet_NaN();
  std::vector<Case> table = {
      {CALL(static_cast<double>(fp::Div(0.0L, 0.0L))), fails(kInvalid)},
      {CALL(static_cast<double>(fp::Div(-0.0L, 0.0L))), fails(kInvalid)},
      {CALL(static_cast<double>(fp::Div(1.0L, 0.0L))), fails(kDivZero)},
      {CALL(static_cast<double>(fp::Div(-1.0L, -0.0L))), fails(kDivZero)},
      {CALL(static_cast<double>(fp::Div(1e-4000L, 0.0L))), fails(kDivZero)},
      {"Div(inf, -0)", [inf] { return static_cast<double>(fp::Div(inf, -0.0L)); }, exact(-kInf)},
      {"Div(NaN, 0)", [nan] { return static_cast<double>(fp::Div(nan, 0.0L)); }, naNResult()},
      {"Div(inf, inf)", [inf] { return static_cast<double>(fp::Div(inf, inf)); }, fails(kInvalid)},
      {CALL(static_cast<double>(fp::Div(-6.0L, 3.0L))), exact(-2.0)},
      {"Mul(0, inf)", [inf] { return static_cast<double>(fp::Mul(0.0L, inf)); }, fails(kInvalid)},
      {"Mul(-inf, 0)", [inf] { return static_cast<double>(fp::Mul(-inf, 0.0L)); }, fails(kInvalid)},
      {"Mul(NaN, 0)", [nan] { return static_cast<double>(fp::Mul(nan, 0.0L)); }, naNResult()},
      {"Sub(inf, inf)", [inf] { return static_cast<double>(fp::Sub(inf, inf)); }, fails(kInvalid)},
      {"Add(inf, -inf)", [inf] { return static_cast<double>(fp::Add(inf, -inf)); },
       fails(kInvalid)},
      {"Add(inf, 1)", [inf] { return static_cast<double>(fp::Add(inf, 1.0L)); }, exact(kInf)},
      {"Lt(NaN, 1)", [nan] { return fp::Lt(nan, 1.0L) ? 1.0 : 0.0; }, fails(kInvalid)},
      {"Le(1, NaN)", [nan] { return fp::Le(1.0L, nan) ? 1.0 : 0.0; }, fails(kInvalid)},
      {"Gt(NaN, NaN)", [nan] { return fp::Gt(nan, nan) ? 1.0 : 0.0; }, fails(kInvalid)},
      {"Eq(NaN, 0)", [nan] { return fp::Eq(nan, 0.0L) ? 1.0 : 0.0; }, fails(kInvalid)},
      {"Lt(-inf, inf)", [inf] { return fp::Lt(-inf, inf) ? 1.0 : 0.0; }, exact(1.0)},
      {CALL(static_cast<double>(fp::Ln(0.0))), fails(kInvalid)},
      {CALL(static_cast<double>(fp::Ln(-0.0))), fails(kInvalid)},
      {CALL(static_cast<double>(fp::Ln(-1e-300))), fails(kInvalid)},
      {CALL(static_cast<double>(fp::Ln(-kInf))), fails(kInvalid)},
      {CALL(static_cast<double>(fp::Ln(kInf))), exact(kInf)},
      {CALL(static_cast<double>(fp::Ln(kNaN))), naNResult()},
      {CALL(static_cast<double>(fp::Ln(1.0))), exact(0.0)},
      {CALL(static_cast<double>(fp::Exp(kInf))), fails(kInvalid)},
      {CALL(static_cast<double>(fp::Exp(-kInf))), fails(kInvalid)},
      {CALL(static_cast<double>(fp::Exp(-11357.0))), fails(kInvalid)},
      {CALL(static_cast<double>(fp::Exp(11357.0))), fails(kInvalid)},
      {CALL(static_cast<double>(fp::Exp(-11356.0))), exact(0.0)},  // tiny, quietly
      {CALL(static_cast<double>(fp::Exp(kNaN))), naNResult()},
      {CALL(static_cast<double>(fp::Exp(0.0))), exact(1.0)},
      {CALL(static_cast<double>(fp::Exp(-0.0))), exact(1.0)},
      {CALL(static_cast<double>(fp::Sqrt(-1e-300L))), fails(kInvalid)},
      {CALL(static_cast<double>(fp::Sqrt(-kInf))), fails(kInvalid)},
      {CALL(static_cast<double>(fp::Sqrt(-0.0L))), exact(-0.0)},
      {CALL(static_cast<double>(fp::Sqrt(kNaN))), naNResult()},
      {CALL(static_cast<double>(fp::Sqrt(2.25L))), exact(1.5)},
      {CALL(fp::ToDouble(static_cast<Ext>(DBL_MAX))), exact(DBL_MAX)},
      {CALL(fp::ToDouble(-1e309L)), fails(kOverflow)},
      {CALL(fp::ToDouble(1e4000L)), fails(kOverflow)},
      {CALL(fp::ToDouble(fp::kDoubleOverflow)), fails(kOverflow)},  // the tie goes to 2^1024
      {CALL(fp::ToDouble(std::nextafter(fp::kDoubleOverflow, 0.0L))), exact(DBL_MAX)},
      {CALL(fp::ToDouble(-std::numeric_limits<Ext>::infinity())), exact(-kInf)},
      {CALL(fp::ToDouble(std::numeric_limits<Ext>::quiet_NaN())), naNResult()},
      {CALL(fp::ToDouble(1e-4000L)), exact(0.0)},
      {CALL(fp::ToDouble(-1e-4000L)), exact(-0.0)},
      {CALL(fp::ToDouble(0x1p-1074L)), exact(0x1p-1074)},
  };
  runTable(table);
}

// The exponential fails from |x| * log2(e) >= 16384 on, that is from x = -11356.5234 down.
TEST(CheckedOpsTest, ExponentialLimitSitsAt16384TimesLn2) {
  namespace fp = rfmath::internal;
  // A first guess that may be off by some doubles. The first loop walks down to a value that
  // passes the test, the second up again to the first one that does not, so limit ends as the
  // smallest positive double whose product reaches 16384.
  double limit = static_cast<double>(16384.0L * std::numbers::ln2_v<Ext>);
  while (std::fabs(Ext{limit}) * std::numbers::log2e_v<Ext> >= 16384.0L)
    limit = std::nextafter(limit, 0.0);
  while (std::fabs(Ext{limit}) * std::numbers::log2e_v<Ext> < 16384.0L)
    limit = std::nextafter(limit, kInf);
  EXPECT_NEAR(limit, 11356.5234, 1e-4);
  // The last double that still passes; together with limit it pins the boundary to a single step.
  const double inside = std::nextafter(limit, 0.0);
  EXPECT_GT(fp::Exp(-inside), 0.0L);  // an extended denormal, no failure
  EXPECT_EQ(static_cast<double>(fp::Exp(-inside)), 0.0);
  check(call([&] { return static_cast<double>(fp::Exp(-limit)); }), fails(kInvalid));
}

// The elementary functions agree with the C library's long double ones to a few units in the
// last place of the extended result.
TEST(CheckedOpsTest, ElementaryFunctionsMatchTheLibrary) {
  namespace fp = rfmath::internal;
  // Distance in units of the last place of want. frexp gives want = m * 2^e with m from 0.5 up to
  // 1, and with 64 significant bits the last one weighs 2^(e - 64). For want = 1 that is e = 1 and
  // a unit of 2^-63.
  auto ulps = [](Ext got, Ext want) {
    // Covers equal infinities too, for which the subtraction would give a NaN.
    if (got == want) return 0.0L;
    int e = 0;
    std::frexp(want, &e);
    return std::fabs(got - want) / std::ldexp(1.0L, e - 64);
  };
  std::mt19937_64 rng(20240611);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  Ext worstLn = 0, worstExp = 0, worstAtan = 0;
  for (int i = 0; i < 20000; ++i) {
    // Odd draws spread the argument over the binary exponents of a double; even ones stay within
    // 0.03 of 1, where the logarithm is close to zero and a small absolute error weighs most. An
    // exponent from 1024 up makes the argument infinity; both logarithms are then infinity and
    // ulps() returns 0.
    const double lnArg = i % 2 ? std::exp2(unit(rng) * 1070.0) : 1.0 + unit(rng) * 0.03;
    worstLn = std::max(worstLn, ulps(fp::Ln(lnArg), std::log(Ext{lnArg})));
    // Odd draws cover the range up to the 709 that Power lets through, even ones the neighbourhood
    // of 0, where the result is close to 1.
    const double expArg = i % 2 ? unit(rng) * 709.0 : unit(rng) * 0.02;
    worstExp = std::max(worstExp, ulps(fp::Exp(expArg), std::exp(Ext{expArg})));
    // Odd draws are positive and run from e^-30 to e^30, even ones cover both signs and reach a
    // little beyond 1 and -1.
    const Ext atanArg = i % 2 ? std::exp(Ext{unit(rng)} * 30.0L) : Ext{unit(rng)} * 1.1L;
    worstAtan = std::max(worstAtan, ulps(fp::Atan(atanArg), std::atan(atanArg)));
  }
  EXPECT_LE(worstLn, 3.0L);
  EXPECT_LE(worstExp, 3.0L);
  EXPECT_LE(worstAtan, 3.0L);
  EXPECT_LE(ulps(fp::Ln(0x1p-1074), std::log(0x1p-1074L)), 3.0L);  // denormal arguments
  EXPECT_LE(ulps(fp::Ln(3e-310), std::log(Ext{3e-310})), 3.0L);
  // Compared after rounding to double: the result lies at the bottom of the double range, near
  // 2^-1074.
  EXPECT_EQ(static_cast<double>(fp::Exp(-745.0)), static_cast<double>(std::exp(-745.0L)));
  EXPECT_EQ(fp::Atan(0.0L), 0.0L);
  // A separate check of the sign, because EXPECT_EQ treats both zeros as equal.
  EXPECT_TRUE(std::signbit(fp::Atan(-0.0L)));
  EXPECT_EQ(fp::Atan(std::numeric_limits<Ext>::infinity()), std::numbers::pi_v<Ext> / 2);
  EXPECT_EQ(fp::Atan(-1.0L), -std::numbers::pi_v<Ext> / 4);
  EXPECT_TRUE(std::isnan(fp::Atan(std::numeric_limits<Ext>::quiet_NaN())));
}

// ---- private primitives -------------------------------------------------------------------

TEST(PrimitivesTest, Log10PowerArcSin) {
  // Confirms the constant before the table relies on it. Fatal, because the rows around the limit
  // would otherwise test some other d.
  ASSERT_EQ(static_cast<double>(rfmath::internal::kLn10 * kExponent709), 709.0);
  // One step of the exponent is 2^-44 here and moves d by about 1.3E-13, more than the 1.1E-13
  // between neighbouring doubles at 709, so d is sure to land above the limit.
  const double above709 = std::nextafter(kExponent709, kInf);
  // Log10 and ArcSin answer an argument outside their domain with 0.0 and the flag. Power works
  // through d = ln(|x|) * y: d above 709 gives 1.7E307 without the flag, and a d too negative for
  // the exponential fails. A zero base gives 0.0, even with the exponent 0. With a negative base
  // an odd exponent flips the sign, as in (-2)^3 = -8, an even one does not, and a fraction such
  // as 1/3 gives 0.0 with the flag. ArcSin(1.0) fails because it divides by sqrt(1 - 1) = 0.
  const std::vector<Case> table = {
      {CALL(Log10(0.0)), exact(0.0, true)},
      {CALL(Log10(-0.0)), exact(0.0, true)},
      {CALL(Log10(-5.0)), exact(0.0, true)},
      {CALL(Log10(1.0)), exact(0.0)},
      {CALL(Log10(1000.0)), exact(3.0)},
      {CALL(Log10(0.01)), exact(-2.0)},
      {CALL(Log10(kInf)), exact(kInf)},
      {CALL(Log10(-kInf)), exact(0.0, true)},
      {CALL(Log10(kNaN)), naNResult()},
      {CALL(Power(0.0, -1.0)), exact(0.0)},
      {CALL(Power(0.0, 0.0)), exact(0.0)},
      {CALL(Power(-0.0, 3.0)), exact(0.0)},
      {CALL(Power(-8.0, 1.0 / 3.0)), exact(0.0, true)},
      {CALL(Power(-2.0, 3.0)), about(-8.0, 1e-15)},
      {CALL(Power(-2.0, 2.0)), exact(4.0)},
      {CALL(Power(-2.0, 2000.0)), exact(1.7E307)},  // even: d > 709
      {CALL(Power(-2.0, 2001.0)), exact(1.7E307)},  // odd: the sentinel stays positive
      {CALL(Power(-2.0, -3.0)), about(-0.125, 1e-15)},
      {CALL(Power(-2.0, 1e300)), exact(1.7E307)},  // even, without any integer conversion
      {CALL(Power(-2.0, 0x1p63 + 0x1p11)), exact(1.7E307)},
      {CALL(Power(-2.0, -1e300)), fails(kInvalid)},  // e^d with d = -6.9e299
      {CALL(Power(-2.0, kInf)), fails(kInvalid)},    // inf - trunc(inf)
      {CALL(Power(10.0, 307.9)), about(7.94E307, 1e-3)},
      {CALL(Power(10.0, 308.0)), exact(1.7E307)},
      {CALL(Power(10.0, kExponent709)), about(8.2184E307, 1e-4)},  // d = 709 is computed
      {"Power(10, next above 709)", [above709] { return Power(10.0, above709); }, exact(1.7E307)},
      {CALL(Power(10.0, 0.0)), exact(1.0)},
      {CALL(Power(10.0, -0.0)), exact(1.0)},
      {CALL(Power(10.0, -400.0)), exact(0.0)},        // underflows quietly
      {CALL(Power(10.0, -4932.0)), exact(0.0)},       // still inside the exponential's range
      {CALL(Power(10.0, -4933.0)), fails(kInvalid)},  // d = -11358.3
      {CALL(Power(10.0, 1e308)), fails(kOverflow)},   // d beyond the double range
      {CALL(Power(10.0, kNaN)), fails(kInvalid)},     // the test d > 709 meets a NaN
      {CALL(Power(kNaN, 1.0)), fails(kInvalid)},
      {CALL(Power(kInf, 0.0)), fails(kInvalid)},  // ln(inf) * 0
      {CALL(Power(kInf, 1.0)), exact(1.7E307)},
      {CALL(Power(2.0, 0.5)), about(std::sqrt(2.0), 1e-15)},
      {CALL(ArcSin(-0.1)), exact(0.0, true)},
      {CALL(ArcSin(1.0000000000000002)), exact(0.0, true)},
      {CALL(ArcSin(0.0)), exact(0.0)},
      {CALL(ArcSin(-0.0)), exact(-0.0)},
      {CALL(ArcSin(0.5)), about(std::numbers::pi / 6, 1e-15)},
      {CALL(ArcSin(1.0)), fails(kDivZero)},
      {CALL(ArcSin(kNaN)), fails(kInvalid)},
  };
  runTable(table);
}

// ---- reflection conversions ---------------------------------------------------------------

TEST(ReflectionTest, MinMax) {
  // Both pick by comparing, and a tie returns the second argument, which shows only in the sign of
  // a zero. A NaN on either side fails in the comparison instead of being returned or skipped.
  const std::vector<Case> table = {
      {CALL(Min(0.3, 0.0)), exact(0.0)},       {CALL(Max(1.2, 1.0)), exact(1.2)},
      {CALL(Max(-0.05, 0.0)), exact(0.0)},     {CALL(Min(-1.0, 2.0)), exact(-1.0)},
      {CALL(Min(0.0, -0.0)), exact(-0.0)},     {CALL(Max(0.0, -0.0)), exact(-0.0)},  // the second
      {CALL(Max(-0.0, 0.0)), exact(0.0)},      {CALL(Min(-kInf, 1.0)), exact(-kInf)},
      {CALL(Min(kNaN, 1.0)), fails(kInvalid)}, {CALL(Max(1.0, kNaN)), fails(kInvalid)},
  };
  runTable(table);
}

// The routines differ in what a failure does. RCtoSWR, RCtoRL, RLtoRC and MLtoRC let an FpFault
// out, for example for a NaN. RCtoML, SWRtoRC, DBToVoltRatio and DirectivityError deal with it
// themselves, and the flag tells the caller, except when 1 - rc * rc overflows in RCtoML. So
// RCtoML(1.0E200) gives a plain 0.0, while RCtoML(1.3e154), whose square still fits a double, goes
// on to the logarithm of a negative number and gives -0.0 with the flag.
TEST(ReflectionTest, Conversions) {
  // MLtoRC shows where a result turns into exactly 1. At 159 dB the ratio 10^-15.9 is 1.26E-16 and
  // the root lies 6.3E-17 below 1, more than half of the 1.1E-16 to the next double, so it rounds
  // down. At 160 dB the distance is 5E-17 and it rounds to 1.0. The pairs 98641.50 / 98641.52 and
  // 49320.75 / 49320.76 enclose the limit of the exponential: 98641.52 * 0.05 * ln(10) is
  // 11356.525, past 11356.5234.
  const std::vector<Case> table = {
      {CALL(RCtoSWR(1.0)), exact(9999.0, true)},
      {CALL(RCtoSWR(0.5)), exact(3.0)},
      {CALL(RCtoSWR(0.0)), exact(1.0)},
      {CALL(RCtoSWR(1.5)), exact(-5.0)},
      {CALL(RCtoSWR(-0.5)), about(1.0 / 3.0, 1e-15)},
      {CALL(RCtoSWR(std::nextafter(1.0, 0.0))), exact(0x1p54)},  // 2^54 - 1, rounded
      {CALL(RCtoSWR(DBL_MAX)), exact(-1.0)},
      {CALL(RCtoSWR(kInf)), fails(kInvalid)},  // inf / -inf
      {CALL(RCtoSWR(kNaN)), fails(kInvalid)},
      {CALL(RCtoRL(0.0)), exact(0.0, true)},
      {CALL(RCtoRL(-0.0)), exact(0.0, true)},
      {CALL(RCtoRL(-0.3)), exact(0.0, true)},
      {CALL(RCtoRL(0.1)), exact(20.0)},
      {CALL(RCtoRL(0.01)), exact(40.0)},
      {CALL(RCtoRL(1.0)), exact(-0.0)},
      {CALL(RCtoRL(2.0)), about(-6.0206, 1e-5)},
      {CALL(RCtoRL(kInf)), exact(-kInf)},
      {CALL(RCtoRL(kNaN)), fails(kInvalid)},
      {CALL(RCtoML(1.0)), exact(-0.0, true)},
      {CALL(RCtoML(1.5)), exact(-0.0, true)},
      {CALL(RCtoML(-1.0)), exact(-0.0, true)},
      {CALL(RCtoML(0.0)), exact(-0.0)},
      {CALL(RCtoML(0.5)), about(1.2494, 1e-4)},
      {CALL(RCtoML(1.0E200)), exact(0.0)},  // the overflow of 1 - rc * rc, flag untouched
      {CALL(RCtoML(-1.0E200)), exact(0.0)},
      {CALL(RCtoML(1.3e154)), exact(-0.0, true)},  // 1 - rc * rc still a double
      {CALL(RCtoML(kInf)), exact(-0.0, true)},     // ln(-inf)
      {CALL(RCtoML(kNaN)), naNResult()},
      {CALL(SWRtoRC(-1.0)), exact(0.0, true)},
      {CALL(SWRtoRC(3.0)), exact(0.5)},
      {CALL(SWRtoRC(1.0)), exact(0.0)},
      {CALL(SWRtoRC(0.5)), about(-0.3333, 2e-4)},
      {CALL(SWRtoRC(kInf)), exact(0.0, true)},  // inf / inf
      {CALL(SWRtoRC(kNaN)), naNResult()},
      {CALL(RLtoRC(-0.001)), exact(0.0, true)},
      {CALL(RLtoRC(0.0)), exact(1.0)},
      {CALL(RLtoRC(-0.0)), exact(1.0)},
      {CALL(RLtoRC(20.0)), about(0.1, 1e-15)},
      {CALL(RLtoRC(98641.50)), exact(0.0)},  // just inside the exponential's range
      {CALL(RLtoRC(98641.52)), fails(kInvalid)},
      {CALL(RLtoRC(100000.0)), fails(kInvalid)},
      {CALL(RLtoRC(kInf)), fails(kInvalid)},
      {CALL(RLtoRC(kNaN)), fails(kInvalid)},
      {CALL(MLtoRC(-1.0)), exact(0.0, true)},
      {CALL(MLtoRC(0.0)), exact(0.0)},
      {CALL(MLtoRC(3.0)), about(0.7068, 1e-3)},
      {CALL(MLtoRC(159.0)), exact(std::nextafter(1.0, 0.0))},
      {CALL(MLtoRC(160.0)), exact(1.0)},
      {CALL(MLtoRC(200.0)), exact(1.0)},
      {CALL(MLtoRC(49320.75)), exact(1.0)},
      {CALL(MLtoRC(49320.76)), fails(kInvalid)},
      {CALL(MLtoRC(50000.0)), fails(kInvalid)},
      {CALL(MLtoRC(kNaN)), fails(kInvalid)},
      {CALL(DBToVoltRatio(20.0)), about(10.0, 1e-15)},
      {CALL(DBToVoltRatio(0.0)), exact(1.0)},
      {CALL(DBToVoltRatio(6158.0)), about(7.94E307, 1e-3)},
      {CALL(DBToVoltRatio(6200.0)), exact(1.7E307)},
      {CALL(DBToVoltRatio(-98641.50)), exact(0.0)},
      {CALL(DBToVoltRatio(-98641.52)), exact(0.0, true)},
      {CALL(DBToVoltRatio(-100000.0)), exact(0.0, true)},
      {CALL(DBToVoltRatio(kInf)), exact(1.7E307)},
      {CALL(DBToVoltRatio(-kInf)), exact(0.0, true)},
      {CALL(DBToVoltRatio(kNaN)), exact(0.0, true)},
      // D = 10^-1 comes through Power's rounded d, a hair below 0.1: 1.25 * D.
      {CALL(DirectivityError(0.5, 20.0)), about(0.125, 1e-15)},
      {CALL(DirectivityError(0.5, 20.0)), exact(0.12499999999999997)},
      {CALL(DirectivityError(0.0, 30.0)), about(0.031623, 1e-5)},
      {CALL(DirectivityError(0.5, 100000.0)), exact(0.0, true)},
      {CALL(DirectivityError(0.5, -20.0)), about(12.5, 1e-15)},
      {CALL(DirectivityError(1.0, -6200.0)), exact(3.4E307)},
      {CALL(DirectivityError(4.0, -6200.0)), exact(0.0, true)},  // 17 * 1.7E307 overflows
      {CALL(DirectivityError(1e200, 0.0)), exact(0.0, true)},
      {CALL(DirectivityError(kInf, 20.0)), exact(kInf)},
      {CALL(DirectivityError(kInf, 100000.0)), exact(0.0, true)},  // inf * 0
      {CALL(DirectivityError(0.5, kNaN)), exact(0.0, true)},
  };
  runTable(table);
}

// ---- mismatch error limits ----------------------------------------------------------------

TEST(MismatchTest, Limits) {
  // The phase and mismatch limits rest on the product p = |x * y|. For 0.5 and 0.5 it is 0.25:
  // arcsin(0.25) is 14.48 degrees, 20 * log10(1.25) is 1.938 dB and 20 * log10(0.75) is -2.499 dB.
  // At p = 1 the phase fails with a division by zero while the lower limit gives 0.0 with the
  // flag; at a finite p above 1 the phase does the same. A p beyond the double range leaves
  // MaxPhaseError and MaxMisUpr as an overflow, but MaxMisLow catches it.
  const std::vector<Case> table = {
      {CALL(RadToDeg(std::numbers::pi)), about(180.0, 1e-15)},
      {CALL(RadToDeg(-0.0)), exact(-0.0)},
      {CALL(RadToDeg(kInf)), exact(kInf)},
      {CALL(RadToDeg(1e308)), fails(kOverflow)},
      {CALL(MaxPhaseError(0.5, 0.5)), about(14.4775, 1e-5)},
      {CALL(MaxPhaseError(1.0, 0.5)), about(30.0, 1e-14)},
      {CALL(MaxPhaseError(0.0, 0.9)), exact(0.0)},
      {CALL(MaxPhaseError(-0.5, 0.5)), exact(MaxPhaseError(0.5, 0.5))},
      {CALL(MaxPhaseError(-0.5, -0.5)), exact(MaxPhaseError(0.5, 0.5))},
      {CALL(MaxPhaseError(0.5, 2.5)), exact(0.0, true)},
      {CALL(MaxPhaseError(1.0, 1.0)), fails(kDivZero)},
      {CALL(MaxPhaseError(2.0, 0.5)), fails(kDivZero)},
      {CALL(MaxPhaseError(-1.0, 1.0)), fails(kDivZero)},
      {CALL(MaxPhaseError(1e200, 1e200)), fails(kOverflow)},
      {CALL(MaxPhaseError(0.0, kInf)), fails(kInvalid)},
      {CALL(MaxPhaseError(kNaN, 0.5)), fails(kInvalid)},
      {CALL(MaxPhaseError(std::nextafter(1.0, 0.0), 1.0)), about(89.99999914622635, 1e-12)},
      {CALL(MaxMisUpr(0.5, 0.5)), about(1.9382, 1e-4)},
      {CALL(MaxMisLow(0.5, 0.5)), about(-2.4988, 1e-4)},
      {CALL(MaxMisUpr(0.0, 0.7)), exact(0.0)},
      {CALL(MaxMisLow(0.0, 0.7)), exact(0.0)},
      {CALL(MaxMisLow(1.0, 1.0)), exact(0.0, true)},
      {CALL(MaxMisLow(2.0, 0.9)), exact(0.0, true)},
      {CALL(MaxMisLow(-2.0, 0.9)), exact(0.0, true)},
      {CALL(MaxMisLow(1e200, 1e200)), exact(0.0, true)},  // overflow caught by the guard
      {CALL(MaxMisUpr(1.0, 1.0)), about(6.0206, 1e-5)},
      {CALL(MaxMisUpr(1e200, 1e200)), fails(kOverflow)},
      {CALL(MaxMisUpr(1e300, -1e8)), about(6160.0, 1e-15)},
      {CALL(MaxMisUpr(0.0, kInf)), fails(kInvalid)},
      {CALL(MaxMisLow(0.0, kInf)), exact(0.0, true)},
      {CALL(MaxMisUpr(kInf, 1.0)), exact(kInf)},
      {CALL(MaxMisUpr(kNaN, 1.0)), naNResult()},
      {CALL(MaxSWR(1.5, 2.0)), exact(3.0)},
      {CALL(MaxSWR(9999.0, 9999.0)), exact(99980001.0)},
      {CALL(MaxSWR(1e200, 1e200)), fails(kOverflow)},
  };
  runTable(table);
}

// ---- level conversions --------------------------------------------------------------------

TEST(LevelTest, Logarithmic) {
  // A flagged result need not be 0.0 here. MicrovoltsToDBm(0.0) gets a flagged 0 from Log10 and
  // still subtracts 113. VoltsToDBm scales to microvolts first: 1 V gives log10(1E6) = 6 and 6 *
  // 20 - 113 = 7. If that scaling overflows, the failure comes before the offset and the result is
  // 0.0 instead of -113.
  const std::vector<Case> table = {
      {CALL(PwrRatioToDB(100.0)), exact(20.0)},
      {CALL(VoltRatioToDB(10.0)), exact(20.0)},
      {CALL(PwrRatioToDB(0.0)), exact(0.0, true)},
      {CALL(PwrRatioToDB(-0.0)), exact(0.0, true)},
      {CALL(VoltRatioToDB(-2.0)), exact(0.0, true)},
      {CALL(PwrRatioToDB(kInf)), exact(kInf)},
      {CALL(PwrRatioToDB(kNaN)), naNResult()},
      {CALL(MilliwattsToDBm(1.0)), exact(0.0)},
      {CALL(MilliwattsToDBm(-1.0)), exact(0.0, true)},
      {CALL(WattsToDBm(1.0)), exact(30.0)},
      {CALL(WattsToDBm(0.0)), exact(0.0, true)},
      {CALL(WattsToDBm(1e306)), exact(0.0, true)},  // x * 1000 overflows: the guard
      {CALL(WattsToDBm(-1e306)), exact(0.0, true)},
      {CALL(WattsToDBm(1e305)), about(3080.0, 1e-15)},
      {CALL(WattsToDBm(kInf)), exact(kInf)},
      {CALL(MicrovoltsToDBm(1.0)), exact(-113.0)},
      {CALL(MicrovoltsToDBm(0.0)), exact(-113.0, true)},
      {CALL(VoltsToDBm(1.0)), exact(7.0)},
      {CALL(VoltsToDBm(-1.0)), exact(-113.0, true)},
      {CALL(VoltsToDBm(0.0)), exact(-113.0, true)},
      {CALL(VoltsToDBm(1e303)), exact(0.0, true)},  // x * 1000000 overflows: the guard
      {CALL(VoltsToDBm(kNaN)), naNResult()},
  };
  runTable(table);
  // The input is 10^(113 / 20), the level at which the offset of 113 cancels. The bound is
  // absolute because about() scales its tolerance with the expected value, which is 0 here.
  EXPECT_NEAR(MicrovoltsToDBm(446683.59215096361), 0.0, 1e-12);
}

// Plain offsets: none of these rows sets the flag, and an infinity or a NaN passes through.
// DBL_MAX + 30 rounds back to DBL_MAX, since neighbouring doubles are about 2E292 apart there.
TEST(LevelTest, Additive) {
  const std::vector<Case> table = {
      {CALL(DBWToDBm(0.0)), exact(30.0)},        {CALL(DBuVToDBm(113.0)), exact(0.0)},
      {CALL(DBmToDBW(30.0)), exact(0.0)},        {CALL(DBmToDBuV(0.0)), exact(113.0)},
      {CALL(DBmToDBV(0.0)), exact(-7.0)},        {CALL(DBmToDBV(7.0)), exact(0.0)},
      {CALL(DBWToDBm(-30.0)), exact(0.0)},       {CALL(DBmToDBuV(-113.0)), exact(0.0)},
      {CALL(DBWToDBm(DBL_MAX)), exact(DBL_MAX)}, {CALL(DBmToDBW(-kInf)), exact(-kInf)},
      {CALL(DBmToDBV(kNaN)), naNResult()},
  };
  runTable(table);
}

// The unit factor is applied to the result of Power, so the sentinel is scaled as well:
// DBmToWatts(3100.0) is 1.7E307 * 0.001 = 1.7E304. An exponent below the range of the exponential
// is caught and gives 0.0 with the flag, while a mere underflow gives 0.0 without it.
TEST(LevelTest, Exponential) {
  // DBmToMicrovolts uses (x + 113) / 20 as exponent. 6045 gives 307.9 and d = 708.97, which is
  // computed; 6046 gives 307.95 and d = 709.08, which yields the sentinel. On the low side
  // -98754.50 + 113 is -98641.50, the same limit as for DBToVoltRatio.
  const std::vector<Case> table = {
      {CALL(DBToPwrRatio(10.0)), about(10.0, 1e-15)},
      {CALL(DBToPwrRatio(0.0)), exact(1.0)},
      {CALL(DBmToMilliwatts(0.0)), exact(1.0)},
      {CALL(DBmToWatts(30.0)), about(1.0, 1e-15)},
      {CALL(DBmToMicrovolts(0.0)), about(446683.59, 1e-8)},
      {CALL(DBmToVolts(7.0)), about(1.0, 1e-15)},
      {CALL(DBToPwrRatio(3079.0)), about(7.94E307, 1e-3)},
      {CALL(DBToPwrRatio(3080.0)), exact(1.7E307)},
      {CALL(DBmToMilliwatts(3080.0)), exact(1.7E307)},
      {CALL(DBmToWatts(3100.0)), about(1.7E304, 1e-15)},
      {CALL(DBmToMicrovolts(6045.0)), about(7.94E307, 1e-3)},
      {CALL(DBmToMicrovolts(6046.0)), exact(1.7E307)},
      {CALL(DBmToVolts(6100.0)), about(1.7E301, 1e-15)},
      {CALL(DBToPwrRatio(-3080.0)), about(1E-308, 1e-6)},  // a denormal
      {CALL(DBToPwrRatio(-4000.0)), exact(0.0)},           // underflow, no flag
      {CALL(DBToPwrRatio(-49320.75)), exact(0.0)},         // last inside the range
      {CALL(DBToPwrRatio(-49320.76)), exact(0.0, true)},
      {CALL(DBToPwrRatio(-50000.0)), exact(0.0, true)},
      {CALL(DBmToMilliwatts(-50000.0)), exact(0.0, true)},
      {CALL(DBmToWatts(-50000.0)), exact(0.0, true)},
      {CALL(DBmToMicrovolts(-98754.50)), exact(0.0)},
      {CALL(DBmToMicrovolts(-98754.52)), exact(0.0, true)},
      {CALL(DBmToVolts(-100000.0)), exact(0.0, true)},
      {CALL(DBToPwrRatio(DBL_MAX)), exact(1.7E307)},
      {CALL(DBToPwrRatio(-DBL_MAX)), exact(0.0, true)},
      {CALL(DBToPwrRatio(kNaN)), exact(0.0, true)},  // the compare d > 709 meets a NaN
      {CALL(DBmToVolts(kInf)), about(1.7E301, 1e-15)},
  };
  runTable(table);
}

// ---- the flag -----------------------------------------------------------------------------

struct Routine {
  const char* name;
  // A common shape for the sweeps below; a routine with one parameter ignores the second argument.
  std::function<double(double, double)> call;
  bool guarded;  // a guard of its own: no failure ever leaves it
};

// Both sweeps below take their routines from here, so a new routine is covered only once it has a
// row. The guarded member must match its behaviour: true forbids any FpFault, while false merely
// permits one.
const std::vector<Routine>& allRoutines() {
  static const std::vector<Routine> all = {
      {"Log10", [](double x, double) { return Log10(x); }, true},
      {"Power", [](double x, double y) { return Power(x, y); }, false},
      {"ArcSin", [](double x, double) { return ArcSin(x); }, false},
      {"Min", [](double x, double y) { return Min(x, y); }, false},
      {"Max", [](double x, double y) { return Max(x, y); }, false},
      {"RCtoSWR", [](double x, double) { return RCtoSWR(x); }, false},
      {"RCtoRL", [](double x, double) { return RCtoRL(x); }, false},
      {"RCtoML", [](double x, double) { return RCtoML(x); }, true},
      {"SWRtoRC", [](double x, double) { return SWRtoRC(x); }, true},
      {"RLtoRC", [](double x, double) { return RLtoRC(x); }, false},
      {"MLtoRC", [](double x, double) { return MLtoRC(x); }, false},
      {"DBToVoltRatio", [](double x, double) { return DBToVoltRatio(x); }, true},
      {"DirectivityError", [](double x, double y) { return DirectivityError(x, y); }, true},
      {"RadToDeg", [](double x, double) { return RadToDeg(x); }, false},
      {"MaxPhaseError", [](double x, double y) { return MaxPhaseError(x, y); }, false},
      {"MaxMisUpr", [](double x, double y) { return MaxMisUpr(x, y); }, false},
      {"MaxMisLow", [](double x, double y) { return MaxMisLow(x, y); }, true},
      {"MaxSWR", [](double x, double y) { return MaxSWR(x, y); }, false},
      {"PwrRatioToDB", [](double x, double) { return PwrRatioToDB(x); }, true},
      {"VoltRatioToDB", [](double x, double) { return VoltRatioToDB(x); }, true},
      {"MilliwattsToDBm", [](double x, double) { return MilliwattsToDBm(x); }, true},
      {"WattsToDBm", [](double x, double) { return WattsToDBm(x); }, true},
      {"DBWToDBm", [](double x, double) { return DBWToDBm(x); }, true},
      {"DBuVToDBm", [](double x, double) { return DBuVToDBm(x); }, true},
      {"MicrovoltsToDBm", [](double x, double) { return MicrovoltsToDBm(x); }, true},
      {"VoltsToDBm", [](double x, double) { return VoltsToDBm(x); }, true},
      {"DBToPwrRatio", [](double x, double) { return DBToPwrRatio(x); }, true},
      {"DBmToDBW", [](double x, double) { return DBmToDBW(x); }, true},
      {"DBmToDBuV", [](double x, double) { return DBmToDBuV(x); }, true},
      {"DBmToDBV", [](double x, double) { return DBmToDBV(x); }, true},
      {"DBmToMilliwatts", [](double x, double) { return DBmToMilliwatts(x); }, true},
      {"DBmToWatts", [](double x, double) { return DBmToWatts(x); }, true},
      {"DBmToMicrovolts", [](double x, double) { return DBmToMicrovolts(x); }, true},
      {"DBmToVolts", [](double x, double) { return DBmToVolts(x); }, true},
  };
  return all;
}

// Once set, the flag stays set: no routine clears it, on success or on any other outcome.
TEST(FlagTest, NoRoutineClearsTheFlag) {
  const double inputs[] = {0.5, 2.0, 0.0, 1.0, -1.0, 1e200, kNaN};
  for (const Routine& r : allRoutines()) {
    for (double x : inputs) {
      SCOPED_TRACE(std::string(r.name) + "(" + std::to_string(x) + ")");
      // call() reads the flag after a caught failure too, so calls that end in an FpFault are
      // checked as well.
      const Outcome o = call([&] { return r.call(x, 0.5); }, /*flagBefore=*/true);
      EXPECT_TRUE(o.flag);
    }
  }
}

// Any double may come in: every call ends with a value or an FpFault, and a guarded routine
// never lets a failure out. A guarded routine that returns 0.0 after a failure has set the flag.
TEST(FlagTest, EveryDoubleIsAcceptedEverywhere) {
  // Besides the extremes of a double, some values sit at the limits of the routines. As a level in
  // dB 3079.5 gives the power exponent 307.95 and d = 709.08, just above 709; -49321 gives d =
  // -11356.58, just past the exponential's range, and so does 98642 as a return loss. The square
  // of 1e154 still fits a double, that of 1e300 does not.
  const double specials[] = {
      kNaN,     -kNaN,   kInf,      -kInf,   DBL_MAX,
      -DBL_MAX, DBL_MIN, 0x1p-1074, -0.0,    0.0,
      1.0,      -1.0,    1e154,     -1e154,  1e300,
      -709.0,   3079.5,  -49321.0,  98642.0, std::numeric_limits<double>::signaling_NaN()};
  for (const Routine& r : allRoutines()) {
    for (double x : specials) {
      for (double y : specials) {
        SCOPED_TRACE(std::string(r.name) + "(" + std::to_string(x) + ", " + std::to_string(y) +
                     ")");
        Outcome o;
        // call() has already caught any FpFault, so what this macro can still see is an exception
        // of another type.
        EXPECT_NO_THROW(o = call([&] { return r.call(x, y); }));
        if (r.guarded) {
          EXPECT_FALSE(o.fault.has_value());
        }
        // The flag was false before the call, so a failure that leaves a routine must not have set
        // it on the way out.
        if (o.fault) {
          EXPECT_FALSE(o.flag);
        }
      }
    }
  }
}

// ---- the rounding points ------------------------------------------------------------------

namespace fp = rfmath::internal;

// The formulas written out with their rounding points: extended inside, a double at each result
// and at each argument handed on.
double refLog10(double x) { return static_cast<double>(fp::Ln(x) / fp::kLn10); }
// Power for base 10 alone, without the cases for zero or negative bases. d is rounded to double
// first, and both the test against 709 and the exponential see the rounded value, which matters
// right at the limit.
double refPower10(double e) {
  const double d = static_cast<double>(fp::kLn10 * e);
  return d > 709.0 ? 1.7E307 : static_cast<double>(fp::Exp(d));
}
// Ext{x} * x keeps the square in extended precision, where x * x would round it to double first.
// Plain operators replace the checked ones, so x has to stay below 1.
double refArcSin(double x) {
  return static_cast<double>(fp::Atan(x / std::sqrt(1.0L - Ext{x} * x)));
}
double refDBToPwrRatio(double x) { return refPower10(static_cast<double>(0.1L * x)); }
double refDBmToMicrovolts(double x) {
  return refPower10(static_cast<double>((x + 113.0L) * 0.05L));
}
double refMicrovoltsToDBm(double x) {
  return static_cast<double>(Ext{refLog10(x)} * 20.0L - 113.0L);
}

struct Property {
  const char* name;
  std::function<double(double, double)> routine;
  std::function<double(double, double)> reference;
  // The same formula with a rounding point moved or left out; it must differ somewhere in the
  // sample, which shows the sample can see the rounding points.
  std::function<double(double, double)> variant;
  // Chosen so that no draw sets the flag: RCtoRL starts at 1e-6 to avoid the logarithm of 0, and
  // the ranges that end at 0.999 keep 1 - x * x or 1 - x * y above zero.
  double lo, hi;  // inputs drawn uniformly from [lo, hi)
};

TEST(RoundingTest, RoutinesFollowTheirFormulaWithItsRoundingPoints) {
  // Known single points first.
  EXPECT_EQ(DBToPwrRatio(30.0), Power(10.0, 3.0));  // 0.1 * 30 reaches Power as exactly 3.0
  // In double arithmetic 2^-50 + 113 would round to 113, where neighbouring values are 2^-46
  // apart, and the result would be a plain -7. The 64-bit significand holds the sum, and -7 +
  // 2^-50 is itself a double.
  EXPECT_EQ(DBmToDBV(0x1p-50), -7.0 + 0x1p-50);     // + 113 - 120 in extended, one rounding

  // The L suffix carries meaning in these lambdas: one long double operand makes an operation
  // extended, and a static_cast<double> marks a rounding point. Adding or removing either can
  // change the last bit of a result, so a reference has to be edited together with the routine it
  // mirrors.
  const std::vector<Property> properties = {
      {"RCtoSWR", [](double x, double) { return RCtoSWR(x); },
       [](double x, double) { return static_cast<double>((1.0L + x) / (1.0L - x)); },
       [](double x, double) { return (1.0 + x) / (1.0 - x); }, -0.99, 0.99},
      {"RCtoRL", [](double x, double) { return RCtoRL(x); },
       [](double x, double) { return static_cast<double>(refLog10(x) * -20.0L); },
       [](double x, double) { return static_cast<double>(fp::Ln(x) / fp::kLn10 * -20.0L); }, 1e-6,
       1.0},
      {"RCtoML", [](double x, double) { return RCtoML(x); },
       [](double x, double) {
         // The square and the difference are extended; the rounding comes before the logarithm,
         // because Log10 takes a double.
         return static_cast<double>(refLog10(static_cast<double>(1.0L - Ext{x} * x)) * -10.0L);
       },
       [](double x, double) { return static_cast<double>(refLog10(1.0 - x * x) * -10.0L); }, 0.0,
       0.999},
      {"SWRtoRC", [](double x, double) { return SWRtoRC(x); },
       [](double x, double) { return static_cast<double>((x - 1.0L) / (x + 1.0L)); },
       [](double x, double) { return (x - 1.0) / (x + 1.0); }, 1.0, 100.0},
      {"RLtoRC", [](double x, double) { return RLtoRC(x); },
       [](double x, double) { return refPower10(static_cast<double>(x * -0.05L)); },
       [](double x, double) { return refPower10(x * -0.05); }, 0.0, 200.0},
      {"MLtoRC", [](double x, double) { return MLtoRC(x); },
       [](double x, double) {
         // Power hands back a double, so the ratio is rounded before it is subtracted from 1.
         const double p = refPower10(static_cast<double>(x * -0.1L));
         return static_cast<double>(std::sqrt(1.0L - p));
       },
       [](double x, double) { return std::sqrt(1.0 - refPower10(static_cast<double>(x * -0.1L))); },
       0.0, 30.0},
      {"DBToVoltRatio", [](double x, double) { return DBToVoltRatio(x); },
       [](double x, double) { return refPower10(static_cast<double>(0.05L * x)); },
       [](double x, double) { return refPower10(0.05 * x); }, -300.0, 300.0},
      {"DirectivityError", [](double x, double y) { return DirectivityError(x, y); },
       [](double x, double y) {
         // The directivity enters with its sign turned: 20 dB becomes the ratio 10^-1.
         const double d = refPower10(static_cast<double>(0.05L * -y));
         return static_cast<double>(Ext{x} * x * d + d);
       },
       [](double x, double y) {
         const double d = refPower10(static_cast<double>(0.05L * -y));
         return x * x * d + d;
       },
       0.0, 1.0},
      {"RadToDeg", [](double x, double) { return RadToDeg(x); },
       [](double x, double) { return static_cast<double>(57.295779513082320880L * x); },
       [](double x, double) { return 57.295779513082320880 * x; }, -10.0, 10.0},
      {"MaxPhaseError", [](double x, double y) { return MaxPhaseError(x, y); },
       [](double x, double y) {
         // Two roundings lie inside: the product on its way into ArcSin and the angle on its way
         // into RadToDeg.
         const double a = refArcSin(static_cast<double>(std::fabs(Ext{x} * y)));
         return static_cast<double>(57.295779513082320880L * a);
       },
       [](double x, double y) {
         const Ext p = std::fabs(Ext{x} * y);
         return static_cast<double>(57.295779513082320880L * fp::Atan(p / std::sqrt(1.0L - p * p)));
       },
       0.0, 0.999},
      {"MaxMisUpr", [](double x, double y) { return MaxMisUpr(x, y); },
       [](double x, double y) {
         // The sum 1 + |x * y| is rounded once as a whole when it becomes the argument of Log10.
         return static_cast<double>(refLog10(static_cast<double>(1.0L + std::fabs(Ext{x} * y))) *
                                    20.0L);
       },
       [](double x, double y) {
         return static_cast<double>(refLog10(1.0 + std::fabs(x * y)) * 20.0L);
       },
       0.0, 1.0},
      {"MaxMisLow", [](double x, double y) { return MaxMisLow(x, y); },
       [](double x, double y) {
         return static_cast<double>(refLog10(static_cast<double>(1.0L - std::fabs(Ext{x} * y))) *
                                    20.0L);
       },
       [](double x, double y) {
         return static_cast<double>(refLog10(1.0 - std::fabs(x * y)) * 20.0L);
       },
       0.0, 0.999},
      {"WattsToDBm", [](double x, double) { return WattsToDBm(x); },
       [](double x, double) {
         // The scaling by 1000 comes before the logarithm; the variant adds 30 afterwards, which
         // is equal on paper but not in the last bits.
         return static_cast<double>(refLog10(static_cast<double>(x * 1000.0L)) * 10.0L);
       },
       [](double x, double) { return static_cast<double>(fp::Ln(x) / fp::kLn10 * 10.0L + 30.0L); },
       1e-9, 1e3},
      {"MicrovoltsToDBm", [](double x, double) { return MicrovoltsToDBm(x); },
       [](double x, double) { return refMicrovoltsToDBm(x); },
       [](double x, double) { return refLog10(x) * 20.0 - 113.0; }, 1e-3, 1e7},
      {"VoltsToDBm", [](double x, double) { return VoltsToDBm(x); },
       [](double x, double) { return refMicrovoltsToDBm(static_cast<double>(x * 1000000.0L)); },
       nullptr, 1e-9, 10.0},  // one rounding before Log10, as a double product has
      {"DBToPwrRatio", [](double x, double) { return DBToPwrRatio(x); },
       [](double x, double) { return refDBToPwrRatio(x); },
       [](double x, double) { return refPower10(0.1 * x); }, -300.0, 300.0},
      {"DBmToMilliwatts", [](double x, double) { return DBmToMilliwatts(x); },
       [](double x, double) { return refDBToPwrRatio(x); },
       [](double x, double) {  // d straight from the extended exponent
         const double d = static_cast<double>(fp::kLn10 * (0.1L * x));
         return static_cast<double>(fp::Exp(d));
       },
       -300.0, 300.0},
      {"DBmToWatts", [](double x, double) { return DBmToWatts(x); },
       [](double x, double) { return static_cast<double>(refDBToPwrRatio(x) * 0.001L); },
       [](double x, double) { return refDBToPwrRatio(x) * 0.001; }, -300.0, 300.0},
      {"DBmToMicrovolts", [](double x, double) { return DBmToMicrovolts(x); },
       [](double x, double) { return refDBmToMicrovolts(x); },
       [](double x, double) { return refPower10((x + 113.0) * 0.05); }, -300.0, 300.0},
      {"DBmToVolts", [](double x, double) { return DBmToVolts(x); },
       [](double x, double) { return static_cast<double>(refDBmToMicrovolts(x) * 0.000001L); },
       [](double x, double) { return refDBmToMicrovolts(x) * 0.000001; }, -300.0, 300.0},
      {"DBmToDBV", [](double x, double) { return DBmToDBV(x); },
       [](double x, double) { return static_cast<double>(x + 113.0L - 120.0L); },
       [](double x, double) { return x + 113.0 - 120.0; }, -1.0, 1.0},
      {"DBWToDBm", [](double x, double) { return DBWToDBm(x); },
       [](double x, double) { return static_cast<double>(x + 30.0L); }, nullptr, -1.0, 1.0},
  };

  // A fixed seed keeps the draws the same from run to run, so a reported x and y can be
  // reproduced.
  std::mt19937_64 rng(7);
  for (const Property& p : properties) {
    SCOPED_TRACE(p.name);
    std::uniform_real_distribution<double> dist(p.lo, p.hi);
    int differs = 0;
    for (int i = 0; i < 2000; ++i) {
      const double x = dist(rng);
      const double y = dist(rng);
      // Needed because the flag is sticky and an earlier test may have left it set.
      MathError = false;
      const double got = p.routine(x, y);
      // Ends the whole test at the first mismatch, unlike the tables: the ASSERT sits in the test
      // body itself, so later properties are not tried.
      ASSERT_EQ(got, p.reference(x, y)) << "x = " << x << ", y = " << y;
      ASSERT_FALSE(MathError);
      if (p.variant && got != p.variant(x, y)) ++differs;
    }
    // A property with a null variant is compared with its reference alone. For the others one
    // differing draw in 2000 is enough; with none, a routine with a misplaced rounding could pass
    // the comparison above unnoticed.
    if (p.variant) {
      EXPECT_GT(differs, 0) << "the sample cannot tell the rounding points apart";
    }
  }
}

}  // namespace
