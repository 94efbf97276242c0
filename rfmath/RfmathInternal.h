// Internals of the RF math: the extended-precision type, the checked operations that turn a
// floating-point failure into an FpFault, and the private routines Log10, Power and ArcSin.
// Only rfmath/Rfmath.cpp and the project's own tests include this header.
#pragma once

#include <cmath>
#include <limits>

#include "rfmath/DoubleRange.h"
#include "rfmath/Rfmath.h"

namespace rfmath::internal {

// The arithmetic is defined in the x87 extended format; on x86-64 Linux that is long double.
using Ext = long double;
static_assert(std::numeric_limits<Ext>::digits == 64, "long double must be the x87 80-bit format");
static_assert(std::numeric_limits<Ext>::max_exponent == 16384);

// Out of line and never inlined, so the checked operations stay small on the normal path.
[[noreturn]] void Fail(FpFaultKind kind);

// An arithmetic result that is NaN although no operand was: inf - inf, 0 * inf, inf / inf.
inline void CheckInvalid(Ext r, Ext a, Ext b) {
  if (std::isnan(r)) [[unlikely]] {
    if (!std::isnan(a) && !std::isnan(b)) Fail(FpFaultKind::InvalidOperation);
  }
}

inline Ext Add(Ext a, Ext b) {
  const Ext r = a + b;
  CheckInvalid(r, a, b);
  return r;
}

inline Ext Sub(Ext a, Ext b) {
  const Ext r = a - b;
  CheckInvalid(r, a, b);
  return r;
}

inline Ext Mul(Ext a, Ext b) {
  const Ext r = a * b;
  CheckInvalid(r, a, b);
  return r;
}

// 0 / 0 is invalid, a finite non-zero value over zero is a division by zero. As on the FPU, an
// infinity over zero is a signed infinity and a NaN dividend stays NaN, both without a failure.
// The zero divisor is handled here, so no division by zero is ever evaluated.
inline Ext Div(Ext a, Ext b) {
  if (b == 0.0L) [[unlikely]] {
    if (std::isnan(a)) return a;
    if (a == 0.0L) Fail(FpFaultKind::InvalidOperation);
    if (std::isfinite(a)) Fail(FpFaultKind::DivisionByZero);
    const Ext inf = std::numeric_limits<Ext>::infinity();
    return std::signbit(a) != std::signbit(b) ? -inf : inf;
  }
  const Ext r = a / b;
  CheckInvalid(r, a, b);
  return r;
}

// Ordered comparisons. The FPU's compare signals an invalid operation for a NaN operand, so a
// NaN that reaches a test fails there rather than silently taking one branch.
inline void CheckOrdered(Ext a, Ext b) {
  if (std::isnan(a) || std::isnan(b)) [[unlikely]]
    Fail(FpFaultKind::InvalidOperation);
}
inline bool Lt(Ext a, Ext b) {
  CheckOrdered(a, b);
  return a < b;
}
inline bool Le(Ext a, Ext b) {
  CheckOrdered(a, b);
  return a <= b;
}
inline bool Gt(Ext a, Ext b) {
  CheckOrdered(a, b);
  return a > b;
}
inline bool Eq(Ext a, Ext b) {
  CheckOrdered(a, b);
  return a == b;
}

// Natural logarithm of a double: zero of either sign and negative values (-inf included) are
// invalid; ln(+inf) is +inf and a NaN passes through.
Ext Ln(double x);

// Exponential of a double: invalid once |x| * log2(e) reaches 16384 (x <= -11356.5234 on the
// negative side, and both infinities); smaller results underflow quietly to tiny extended values.
// A NaN passes through.
Ext Exp(double x);

// Arc tangent; never fails. A NaN passes through, the infinities give +-pi/2.
Ext Atan(Ext x);

// ln(10), as Ln(10.0) gives it; Log10 and Power divide and multiply by it.
inline constexpr Ext kLn10 = 0x935D8DDDAAA8AC17p-62L;

// Square root: negative values (-inf included) are invalid; -0 gives -0, NaN passes.
inline Ext Sqrt(Ext x) {
  if (x < 0.0L) [[unlikely]]
    Fail(FpFaultKind::InvalidOperation);
  return std::sqrt(x);
}

using rfmath::kDoubleOverflow;

// Rounding to double: a finite value that rounds beyond the double range overflows. Infinities
// and NaN round to themselves, tiny values to denormals or zero, all without a failure.
inline double ToDouble(Ext x) {
  // The quick test is against the largest double, a constant the FPU loads fast; only values
  // past it (and NaN) meet the exact limit.
  if (!(std::fabs(x) <= std::numeric_limits<double>::max())) [[unlikely]] {
    if (std::fabs(x) >= kDoubleOverflow && !std::isinf(x)) Fail(FpFaultKind::Overflow);
  }
  return static_cast<double>(x);
}

// The private routines of the unit.
double Log10(double x);
double Power(double base, double exponent);
double ArcSin(double x);

}  // namespace rfmath::internal
