// The two text rules every page and the report share: an edit's text to a number, a result to
// the text of its panel. Both are independent of the locale: the decimal point is always ".".
#pragma once

#include <string>
#include <string_view>

namespace sparvik {

// false: the text is no number. Throws rfmath::FpFault (Overflow) for a number beyond the double
// range.
bool ParseNumber(std::string_view text, double& value);

// Right-aligned in 10 characters with DecimalPlaces decimals; applies DecimalPlaces at the time
// of the call.
std::string FormatResult(double x);

}  // namespace sparvik
