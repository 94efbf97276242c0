#include "rfmath/Rfmath.h"

#include <cmath>

#include "rfmath/RfmathInternal.h"

namespace rfmath {

using internal::Add;
using internal::ArcSin;
using internal::Div;
using internal::Eq;
using internal::Exp;
using internal::Ext;
using internal::Gt;
using internal::Le;
using internal::Ln;
using internal::Log10;
using internal::Lt;
using internal::Mul;
using internal::Power;
using internal::Sqrt;
using internal::Sub;
using internal::ToDouble;

bool MathError = false;

const char* FpFault::what() const noexcept {
  switch (kind_) {
    case FpFaultKind::InvalidOperation:
      return "Invalid floating point operation";
    case FpFaultKind::DivisionByZero:
      return "Floating point division by zero";
    case FpFaultKind::Overflow:
      return "Floating point overflow";
  }
  return "Invalid floating point operation";
}

namespace internal {

void Fail(FpFaultKind kind) { throw FpFault(kind); }

double Log10(double x) {
  try {
    return ToDouble(Div(Ln(x), Ln(10.0L)));
  } catch (const FpFault&) {
    MathError = true;
    return 0.0;
  }
}

// No guard: the exponential's failure for d <= -11356.5234 goes to the caller.
double Power(double base, double exponent) {
  if (Eq(base, 0.0L)) return 0.0;
  const double d = ToDouble(Mul(Ln(std::fabs(Ext{base})), exponent));
  if (Lt(base, 0.0L)) {
    // A negative base only takes integer exponents. inf - trunc(inf) is invalid, NaN fails the
    // test.
    if (!Eq(Sub(exponent, std::trunc(Ext{exponent})), 0.0L)) {
      MathError = true;
      return 0.0;
    }
    // fmod is exact, so the parity of any integer-valued double is found without converting it
    // to an integer type (every double of magnitude 2^53 or more is even).
    if (std::fmod(Ext{exponent}, 2.0L) != 0.0L) {
      return ToDouble(Gt(d, 709.0L) ? 1.7E307L : -Exp(d));
    }
  }
  return ToDouble(Gt(d, 709.0L) ? 1.7E307L : Exp(d));
}

// No guard: x = 1.0 divides by zero and that failure goes to the caller.
double ArcSin(double x) {
  if (Gt(x, 1.0L)) {
    MathError = true;
    return 0.0;
  }
  if (Lt(x, 0.0L)) {
    MathError = true;
    return 0.0;
  }
  const Ext s = Sqrt(Sub(1.0L, Mul(x, x)));
  return ToDouble(std::atan(Div(x, s)));
}

}  // namespace internal

double Min(double a, double b) { return Lt(a, b) ? a : b; }

double Max(double a, double b) { return Gt(a, b) ? a : b; }

// 9999.0 stands for an infinite ratio.
double RCtoSWR(double rc) {
  if (Eq(rc, 1.0L)) {
    MathError = true;
    return 9999.0;
  }
  return ToDouble(Div(Add(1.0L, rc), Sub(1.0L, rc)));
}

double RCtoRL(double rc) {
  if (Le(rc, 0.0L)) {
    MathError = true;
    return 0.0;
  }
  return ToDouble(Mul(Log10(rc), -20.0L));
}

// For |rc| >= 1 Log10 flags and gives 0.0, so the result is -0.0. The guard only meets the
// overflow of 1 - rc * rc for huge rc, and leaves the flag alone.
double RCtoML(double rc) {
  try {
    const double a = ToDouble(Sub(1.0L, Mul(rc, rc)));
    return ToDouble(Mul(Log10(a), -10.0L));
  } catch (const FpFault&) {
    return 0.0;
  }
}

double SWRtoRC(double swr) {
  try {
    return ToDouble(Div(Sub(swr, 1.0L), Add(swr, 1.0L)));
  } catch (const FpFault&) {
    MathError = true;
    return 0.0;
  }
}

// No guard: from rl = 98641.48 dB on the exponential fails and the failure goes to the caller.
double RLtoRC(double rl) {
  if (Lt(rl, 0.0L)) {
    MathError = true;
    return 0.0;
  }
  return Power(10.0, ToDouble(Mul(rl, -0.05L)));
}

// No guard: from ml = 49320.74 dB on the exponential fails and the failure goes to the caller.
double MLtoRC(double ml) {
  if (Lt(ml, 0.0L)) {
    MathError = true;
    return 0.0;
  }
  const double p = Power(10.0, ToDouble(Mul(ml, -0.1L)));
  return ToDouble(Sqrt(Sub(1.0L, p)));
}

double DBToVoltRatio(double x) {
  try {
    return Power(10.0, ToDouble(Mul(0.05L, x)));
  } catch (const FpFault&) {
    MathError = true;
    return 0.0;
  }
}

double DirectivityError(double rc, double directivity) {
  try {
    const double d = DBToVoltRatio(-directivity);
    return ToDouble(Add(Mul(Mul(rc, rc), d), d));
  } catch (const FpFault&) {
    MathError = true;
    return 0.0;
  }
}

// 180/pi, one unit in the last place above the nearest extended value: significand
// E52EE0D31E0FBDC4, biased exponent 4004 hex.
constexpr Ext kDegreeFactor = 57.295779513082320880L;

double RadToDeg(double x) { return ToDouble(Mul(kDegreeFactor, x)); }

// No guard: a product of exactly 1 divides by zero in ArcSin, and a product beyond the double
// range overflows; both go to the caller.
double MaxPhaseError(double rc1, double rc2) {
  const double p = ToDouble(std::fabs(Mul(rc1, rc2)));
  return RadToDeg(ArcSin(p));
}

// No guard: only a product beyond the double range can fail (overflow), and that goes to the
// caller.
double MaxMisUpr(double rc1, double rc2) {
  const double a = ToDouble(Add(1.0L, std::fabs(Mul(rc1, rc2))));
  return ToDouble(Mul(Log10(a), 20.0L));
}

double MaxMisLow(double rc1, double rc2) {
  try {
    const double a = ToDouble(Sub(1.0L, std::fabs(Mul(rc1, rc2))));
    return ToDouble(Mul(Log10(a), 20.0L));
  } catch (const FpFault&) {
    MathError = true;
    return 0.0;
  }
}

double MaxSWR(double swr1, double swr2) { return ToDouble(Mul(swr1, swr2)); }

// Level conversions. Each has its own guard; the logarithmic ones go on with Log10's 0.0.

namespace {

// Runs a level conversion under its guard.
template <typename F>
double Guarded(F&& body) {
  try {
    return body();
  } catch (const FpFault&) {
    MathError = true;
    return 0.0;
  }
}

}  // namespace

double PwrRatioToDB(double x) {
  return Guarded([&] { return ToDouble(Mul(Log10(x), 10.0L)); });
}

double VoltRatioToDB(double x) {
  return Guarded([&] { return ToDouble(Mul(Log10(x), 20.0L)); });
}

double MilliwattsToDBm(double x) {
  return Guarded([&] { return ToDouble(Mul(Log10(x), 10.0L)); });
}

double WattsToDBm(double x) {
  return Guarded([&] { return MilliwattsToDBm(ToDouble(Mul(x, 1000.0L))); });
}

double DBWToDBm(double x) {
  return Guarded([&] { return ToDouble(Add(x, 30.0L)); });
}

double DBuVToDBm(double x) {
  return Guarded([&] { return ToDouble(Sub(x, 113.0L)); });
}

double MicrovoltsToDBm(double x) {
  return Guarded([&] { return ToDouble(Sub(Mul(Log10(x), 20.0L), 113.0L)); });
}

double VoltsToDBm(double x) {
  return Guarded([&] { return MicrovoltsToDBm(ToDouble(Mul(x, 1000000.0L))); });
}

double DBToPwrRatio(double x) {
  return Guarded([&] { return Power(10.0, ToDouble(Mul(0.1L, x))); });
}

double DBmToDBW(double x) {
  return Guarded([&] { return ToDouble(Sub(x, 30.0L)); });
}

double DBmToDBuV(double x) {
  return Guarded([&] { return ToDouble(Add(x, 113.0L)); });
}

double DBmToDBV(double x) {
  return Guarded([&] { return ToDouble(Sub(Add(x, 113.0L), 120.0L)); });
}

double DBmToMilliwatts(double x) {
  return Guarded([&] { return Power(10.0, ToDouble(Mul(0.1L, x))); });
}

double DBmToWatts(double x) {
  return Guarded([&] { return ToDouble(Mul(DBmToMilliwatts(x), 0.001L)); });
}

double DBmToMicrovolts(double x) {
  return Guarded([&] { return Power(10.0, ToDouble(Mul(Add(x, 113.0L), 0.05L))); });
}

double DBmToVolts(double x) {
  return Guarded([&] { return ToDouble(Mul(DBmToMicrovolts(x), 0.000001L)); });
}

}  // namespace rfmath
