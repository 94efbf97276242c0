// Where the double range ends for a value held in extended precision. The RF math's rounding to
// double and the input text rule both fail at this one limit.
#pragma once

namespace rfmath {

// The smallest extended magnitude that rounds to infinity as a double: the midpoint between the
// largest double and 2^1024 (a tie, which goes to the even 2^1024).
inline constexpr long double kDoubleOverflow = 0x1.fffffffffffff8p1023L;

}  // namespace rfmath
