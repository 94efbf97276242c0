// The two text rules every page and the report share: an edit's text to a number, a result to
// the text of its panel. Both are independent of the locale: the decimal point is always ".".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sparvik {

// The most characters any text holds: an edit's text, a caption, a hint, an error panel's
// stored message and a line of the report are all short strings.
inline constexpr std::size_t kMaxTextLength = 255;

// false: the text is no number. Throws rfmath::FpFault (Overflow) for a number beyond the double
// range.
bool ParseNumber(std::string_view text, double& value);

// Right-aligned in 10 characters with DecimalPlaces decimals; applies DecimalPlaces at the time
// of the call.
std::string FormatResult(double x);

}  // namespace sparvik
