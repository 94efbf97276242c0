// The two text rules on arbitrary bytes: an edit's text through ParseNumber and, when it is a
// number, the panel text FormatResult makes of it. The first byte picks the decimal places, so
// the fuzzer also walks the scientific form (negative places) and the clamp beyond 18; the rest
// is the edit's text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/TextRules.h"
#include "rfmath/Rfmath.h"
#include "settings/Settings.h"

namespace {

constexpr int kMinPlaces = -3;
constexpr int kMaxPlaces = 25;
// FormatResult shows at most this many decimals, whatever the setting says.
constexpr int kShownPlaces = 18;

[[noreturn]] void Fail(const char* what, std::string_view text, const std::string& result) {
  std::fprintf(stderr, "fuzz_textrules: %s\n  input:  \"%.*s\"\n  places: %d\n  result: \"%s\"\n",
               what, static_cast<int>(text.size()), text.data(), sparvik::DecimalPlaces,
               result.c_str());
  std::abort();
}

// A number beyond the double range is the one failure ParseNumber may report by throwing.
bool parse(std::string_view text, double& value, bool& overflow) {
  overflow = false;
  try {
    return sparvik::ParseNumber(text, value);
  } catch (const rfmath::FpFault& fault) {
    if (fault.kind() != rfmath::FpFaultKind::Overflow) throw;
    overflow = true;
    return false;
  }
}

bool isFixedForm(const std::string& result) {
  return result.find_first_of("EN") == std::string::npos;  // no exponent, no NAN, no INF
}

void checkResult(std::string_view text, double value) {
  const std::string result = sparvik::FormatResult(value);

  if (result.size() < 10) Fail("result narrower than its panel", text, result);
  if (result.size() > 255) Fail("result longer than a control text", text, result);
  for (const char c : result) {
    if (c < 0x20 || c > 0x7e) Fail("result is not printable ASCII", text, result);
  }
  if (!isFixedForm(result)) return;

  double again = 0.0;
  bool overflow = false;
  if (!parse(result, again, overflow)) Fail("fixed-form result does not parse again", text, result);

  // The text differs from the value by the rounding to the shown places, by the 18 significant
  // digits it is taken from, and by the reading back into a double.
  const int places = sparvik::DecimalPlaces > kShownPlaces ? kShownPlaces : sparvik::DecimalPlaces;
  const long double v = value;
  const long double tolerance =
      0.5L * std::pow(10.0L, -places) * (1.0L + 1e-12L) + 4e-16L * std::fabs(v) + 1e-300L;
  if (std::fabs(static_cast<long double>(again) - v) > tolerance) {
    Fail("fixed-form result reads back as another number", text, result);
  }
  if (std::signbit(again) != std::signbit(value) && again != 0.0) {
    Fail("fixed-form result changed its sign", text, result);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  sparvik::DecimalPlaces =
      static_cast<std::int16_t>(kMinPlaces + data[0] % (kMaxPlaces - kMinPlaces + 1));
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  double value = 0.0;
  bool overflow = false;
  if (!parse(text, value, overflow)) return 0;
  if (!std::isfinite(value)) {
    Fail("ParseNumber gave a number that is not finite", text, std::to_string(value));
  }
  checkResult(text, value);
  return 0;
}
