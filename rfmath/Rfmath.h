// RF math: conversions between reflection quantities, mismatch error limits and level units.
//
// How the arithmetic works:
// - Arguments and results are doubles. Inside a routine everything runs in x87 extended
//   precision (long double, 64-bit significand), left to right as the formula is written, and is
//   rounded to double only at the routine's result, at each argument handed to another routine,
//   and at the exponent product d inside Power. Constants keep the width they are stored in:
//   small exact values, or extended literals such as 0.05L and the degree factor.
// - Trouble is reported three ways. A domain test or a guard sets MathError and returns a
//   sentinel (0.0, or 9999.0 for an infinite SWR; callers go on computing with it, so RCtoML
//   gives -0.0 and MicrovoltsToDBm -113.0); Power returns 1.7E307 for a too large result without
//   the flag; and a floating-point failure throws FpFault. Nothing here clears MathError.
// - Failures are detected explicitly by checked operations, never by traps or fenv flags:
//   InvalidOperation for ln of zero or less, sqrt of a negative, 0/0, an exponential with
//   |x| * log2(e) >= 16384, inf - inf, 0 * inf, inf / inf and a compare with a NaN;
//   DivisionByZero for a non-zero value over zero; Overflow for a finite value that rounds
//   beyond the double range. A guard is a try/catch around a routine's whole body, its final
//   rounding included: it sets MathError (except in RCtoML) and returns 0.0. A guarded routine
//   that is called handles its own failures; one without a guard (Power, RLtoRC, MLtoRC, ArcSin,
//   MaxPhaseError, MaxMisUpr, ...) lets FpFault pass to its caller, which is how a page sees a
//   failure and no result.
// - Underflow is no failure: tiny results become denormals or zero.
// - Any double may come in. As on the FPU: arithmetic, ln, exp and sqrt pass a NaN on without a
//   failure and a NaN rounds to double quietly (a signalling NaN is taken as a quiet one), but an
//   ordered compare (<, <=, >, =) with a NaN is an invalid operation. ln(+inf) is +inf, exp of
//   an infinity is invalid, and an infinity rounds to double without an overflow.
// - ln, exp and atan are our own table-driven extended routines (RfmathInternal.h, with the
//   private Log10, Power and ArcSin), within about one unit in the last place of the extended
//   result and two to four times faster than the C library's long double ones.
#pragma once

#include <exception>

namespace rfmath {

enum class FpFaultKind { InvalidOperation, DivisionByZero, Overflow };

// A floating-point failure that left the math.
class FpFault : public std::exception {
 public:
  explicit FpFault(FpFaultKind kind) noexcept : kind_(kind) {}
  FpFaultKind kind() const noexcept { return kind_; }
  // "Invalid floating point operation", "Floating point division by zero",
  // "Floating point overflow"
  const char* what() const noexcept override;

 private:
  FpFaultKind kind_;
};

extern bool MathError;

double Min(double a, double b);
double Max(double a, double b);
double RCtoSWR(double rc);
double RCtoRL(double rc);
double RCtoML(double rc);
double SWRtoRC(double swr);
double RLtoRC(double rl);
double MLtoRC(double ml);
double DBToVoltRatio(double x);
double DirectivityError(double rc, double directivity);
double RadToDeg(double x);
double MaxPhaseError(double rc1, double rc2);
double MaxMisUpr(double rc1, double rc2);
double MaxMisLow(double rc1, double rc2);
double MaxSWR(double swr1, double swr2);
double PwrRatioToDB(double x);
double VoltRatioToDB(double x);
double MilliwattsToDBm(double x);
double WattsToDBm(double x);
double DBWToDBm(double x);
double DBuVToDBm(double x);
double MicrovoltsToDBm(double x);
double VoltsToDBm(double x);
double DBToPwrRatio(double x);
double DBmToDBW(double x);
double DBmToDBuV(double x);
double DBmToDBV(double x);
double DBmToMilliwatts(double x);
double DBmToWatts(double x);
double DBmToMicrovolts(double x);
double DBmToVolts(double x);

}  // namespace rfmath
