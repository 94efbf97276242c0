#include "app/TextRules.h"

#include <locale.h>
#include <stdlib.h>

#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "rfmath/DoubleRange.h"
#include "rfmath/Rfmath.h"
#include "settings/Settings.h"

namespace sparvik {

namespace {

// The exponent a user may type; beyond it the text is refused before any arithmetic.
constexpr int kMaxExponent = 4998;

// Up to 19 decimal digits always fit a 64-bit significand exactly.
constexpr int kFastDigits = 19;
// 10^27 = 2^27 * 5^27 with 5^27 < 2^64, so every power up to it is exact in long double.
constexpr int kFastPower = 27;

constexpr long double kPowersOfTen[kFastPower + 1] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
    1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
    1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// strtold follows the C locale of the thread; this one never changes, whatever the user's
// locale says about the decimal point.
locale_t classicLocale() {
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t{});
  if (loc == locale_t{}) throw std::runtime_error("The C locale is not available");
  return loc;
}

// Correctly rounded decimal to extended for the texts the fast path cannot take exactly. The
// mantissa is the validated text (sign, digits, point) without its exponent; the buffer only
// ever holds what was checked, since a string_view carries no terminator.
long double slowExtended(std::string_view mantissa, int exponent) {
  char local[320];
  std::string heap;
  char* buf = local;
  const std::size_t need = mantissa.size() + 8;  // "e", sign, 4 digits, NUL and a spare
  if (need > sizeof local) {
    heap.resize(need);
    buf = heap.data();
  }
  std::size_t n = mantissa.copy(buf, mantissa.size());
  buf[n++] = 'e';
  auto [end, ec] = std::to_chars(buf + n, buf + need - 1, exponent);
  (void)ec;  // the room was counted above
  *end = '\0';

  const int savedErrno = errno;
  const long double result = strtold_l(buf, nullptr, classicLocale());
  errno = savedErrno;
  return result;
}

// The 18 significant digits of a result and the decimal exponent of the first, correctly
// rounded from the exact binary value, ties to even: what std::to_chars gives, without its code
// and tables, which would be paged in at start-up for this alone.
constexpr int kSignificant = 18;
constexpr std::uint64_t kLowest18 = 100000000000000000ULL;  // 10^17
constexpr std::uint64_t kAbove18 = 10 * kLowest18;

__extension__ typedef unsigned __int128 Wide;

// Powers of ten up to 10^22 and of five up to 5^55, all below 2^128.
template <int kBase, int kCount>
constexpr std::array<Wide, kCount> widePowers() {
  std::array<Wide, kCount> powers{};
  Wide power = 1;
  for (int k = 0; k < kCount; ++k) {
    powers[k] = power;
    if (k + 1 < kCount) power *= kBase;
  }
  return powers;
}
constexpr auto kTens = widePowers<10, 23>();
constexpr auto kFives = widePowers<5, 56>();

// In 128-bit integers: x = m * 2^q scaled by 10^k to an 18-digit integer and its exact remainder.
// Covers about 1e-5 <= x < 1e47 (where the products fit), nearly every result; false elsewhere.
bool exactDigits(double x, char* digits, int& exponent) {
  if (x == 0) {
    for (int k = 0; k < kSignificant; ++k) digits[k] = '0';
    exponent = 0;
    return true;
  }
  if (!(x > 0) || !std::isfinite(x)) return false;
  // From the bits, not frexp and log10: the maths library's code for them would be paged in at
  // start-up for this alone.
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const int biased = static_cast<int>(bits >> 52);
  std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
  int q = -1074;
  if (biased != 0) {
    m |= std::uint64_t{1} << 52;
    q = biased - 1075;
  }
  // floor(log10(2^floor(log2 x))), which is the decimal exponent or one below it.
  const int binaryLog = q + std::bit_width(m) - 1;
  int e = (binaryLog * 78913) >> 18;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int k = kSignificant - 1 - e;
    Wide n = 0;
    int half = 0;  // the rest against half a unit of the last digit: -1 below, 0 equal, 1 above
    if (k >= 0) {
      if (k >= static_cast<int>(kTens.size())) return false;  // m * 10^k would not fit
      const Wide scaled = Wide(m) * kTens[k];
      if (q >= 0) {
        if (q > 40) return false;
        n = scaled << q;
        half = -1;
      } else {
        const int shift = -q;
        if (shift >= 127) return false;
        n = scaled >> shift;
        const Wide rest = scaled & ((Wide(1) << shift) - 1);
        const Wide halfUnit = Wide(1) << (shift - 1);
        half = rest < halfUnit ? -1 : rest == halfUnit ? 0 : 1;
      }
    } else {
      // x / 10^j = m * 2^(q - j) / 5^j; an odd divisor leaves no exact half.
      const int j = -k;
      if (j >= static_cast<int>(kFives.size()) || q < j || q - j > 127 - 53) return false;
      const Wide whole = Wide(m) << (q - j);
      n = whole / kFives[j];
      const Wide rest = whole % kFives[j];
      half = rest == 0 ? -1 : rest * 2 < kFives[j] ? -1 : 1;
    }
    if (n >= kAbove18) {
      ++e;
      continue;
    }
    if (n < kLowest18) {
      --e;
      continue;
    }
    auto value = static_cast<std::uint64_t>(n);
    if (half > 0 || (half == 0 && value % 2 == 1)) ++value;
    if (value == kAbove18) {
      value = kLowest18;
      ++e;
    }
    for (int k = kSignificant - 1; k >= 0; --k) {
      digits[k] = static_cast<char>('0' + value % 10);
      value /= 10;
    }
    exponent = e;
    return true;
  }
  return false;
}

// The same digits from the C library's exact formatter, for the values beyond the integers above.
void libraryDigits(double x, char* digits, int& exponent) {
  char sci[32];
  const locale_t previous = uselocale(classicLocale());
  const int written = std::snprintf(sci, sizeof sci, "%.17e", x);
  uselocale(previous);
  digits[0] = sci[0];
  for (int k = 1; k < kSignificant; ++k) digits[k] = sci[k + 1];
  const char* p = sci + kSignificant + 2;  // past "d.ddd...d" and the 'e'
  const bool negative = *p++ == '-';
  int e = 0;
  for (; p < sci + written; ++p) e = e * 10 + (*p - '0');
  exponent = negative ? -e : e;
}

}  // namespace

bool ParseNumber(std::string_view text, double& value) {
  const std::size_t size = text.size();
  std::size_t i = 0;
  while (i < size && text[i] == ' ') ++i;

  bool negative = false;
  if (i < size && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t digitsStart = i;

  // The significant digits go into m while they fit exactly; later ones only scale it.
  std::uint64_t m = 0;
  int digitsInM = 0;
  std::int64_t scale = 0;  // wide enough for any length of text
  bool inexact = false;
  bool anyDigit = false;
  bool point = false;

  for (; i < size && isDigit(text[i]); ++i) {
    anyDigit = true;
    const int d = text[i] - '0';
    if (m == 0 && d == 0) continue;
    if (digitsInM < kFastDigits) {
      m = m * 10 + static_cast<unsigned>(d);
      ++digitsInM;
    } else {
      ++scale;
      inexact = inexact || d != 0;
    }
  }
  if (i < size && text[i] == '.') {
    point = true;
    for (++i; i < size && isDigit(text[i]); ++i) {
      anyDigit = true;
      const int d = text[i] - '0';
      if (m == 0 && d == 0) {
        --scale;
      } else if (digitsInM < kFastDigits) {
        m = m * 10 + static_cast<unsigned>(d);
        ++digitsInM;
        --scale;
      } else {
        inexact = inexact || d != 0;
      }
    }
  }
  if (!anyDigit && !point) return false;
  const std::size_t mantissaEnd = i;

  int exponent = 0;
  if (i < size && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool expNegative = false;
    if (i < size && (text[i] == '+' || text[i] == '-')) {
      expNegative = text[i] == '-';
      ++i;
    }
    if (i >= size || !isDigit(text[i])) return false;
    for (; i < size && isDigit(text[i]); ++i) {
      // Saturate: the bound is checked below, and a long run of digits must not wrap.
      if (exponent <= kMaxExponent) exponent = exponent * 10 + (text[i] - '0');
    }
    if (exponent > kMaxExponent) return false;
    if (expNegative) exponent = -exponent;
  }
  if (i != size) return false;

  long double extended;
  if (m == 0) {
    extended = 0.0L;
  } else if (const std::int64_t e = scale + exponent;
             !inexact && e >= -kFastPower && e <= kFastPower) {
    // Both operands are exact, so the one rounding matches a correctly rounded conversion.
    const long double mantissa = static_cast<long double>(m);
    extended = e >= 0 ? mantissa * kPowersOfTen[e] : mantissa / kPowersOfTen[-e];
  } else {
    extended = slowExtended(text.substr(digitsStart, mantissaEnd - digitsStart), exponent);
    if (std::isinf(extended)) return false;  // beyond even the extended range
  }
  if (negative) extended = -extended;

  if (std::fabs(extended) >= rfmath::kDoubleOverflow) {
    throw rfmath::FpFault(rfmath::FpFaultKind::Overflow);
  }
  value = static_cast<double>(extended);
  return true;
}

std::string FormatResult(double x) {
  constexpr std::size_t kWidth = 10;
  constexpr int kDigits = 18;

  // Longest text: sign, 36 integer digits, point, 18 decimals.
  char out[64];
  std::size_t len = 0;

  if (std::isnan(x)) {
    for (char c : {'N', 'A', 'N'}) out[len++] = c;
  } else if (std::isinf(x)) {
    if (x < 0) out[len++] = '-';
    for (char c : {'I', 'N', 'F'}) out[len++] = c;
  } else {
    const bool negative = std::signbit(x);

    char digits[kDigits];
    int e = 0;
    if (!exactDigits(std::fabs(x), digits, e)) libraryDigits(std::fabs(x), digits, e);

    const int places = DecimalPlaces > kDigits ? kDigits : DecimalPlaces;
    int n = 0;  // significant digits of the scientific form, 0 for the fixed form
    if (places < 0) {
      n = 2;
      if (digits[2] >= '5') {
        if (digits[1] < '9') {
          ++digits[1];
        } else {
          digits[1] = '0';
          if (digits[0] < '9') {
            ++digits[0];
          } else {
            digits[0] = '1';
            ++e;
          }
        }
      }
    } else if (e >= 36) {
      n = kDigits;
    }

    if (n > 0) {
      out[len++] = negative ? '-' : ' ';
      out[len++] = digits[0];
      out[len++] = '.';
      for (int k = 1; k < n; ++k) out[len++] = digits[k];
      out[len++] = 'E';
      out[len++] = e < 0 ? '-' : '+';
      const int ae = e < 0 ? -e : e;
      out[len++] = static_cast<char>('0' + ae / 1000);
      out[len++] = static_cast<char>('0' + ae / 100 % 10);
      out[len++] = static_cast<char>('0' + ae / 10 % 10);
      out[len++] = static_cast<char>('0' + ae % 10);
    } else {
      // One char per decimal place, from 10^top down to 10^-places; the top place is spare
      // room for a carry out of the first digit.
      const int top = (e > 0 ? e : 0) + 1;
      const int count = top + places + 1;
      char place[64];
      for (int k = 0; k < count; ++k) place[k] = '0';
      // digits[k] sits at the power e - k, that is at index top - e + k.
      const int kept = e + places + 1;  // digits at or above the last place shown
      const int keep = kept < kDigits ? kept : kDigits;
      for (int k = 0; k < keep; ++k) place[top - e + k] = digits[k];
      if (kept >= 0 && kept < kDigits && digits[kept] >= '5') {
        int k = count - 1;
        while (place[k] == '9') place[k--] = '0';
        ++place[k];
      }

      if (negative) out[len++] = '-';
      int k = 0;
      while (k < top && place[k] == '0') ++k;  // the digit at 10^0 always shows
      for (; k <= top; ++k) out[len++] = place[k];
      if (places > 0) {
        out[len++] = '.';
        for (; k < count; ++k) out[len++] = place[k];
      }
    }
  }

  std::string text;
  const std::size_t pad = len < kWidth ? kWidth - len : 0;
  text.reserve(pad + len);
  text.append(pad, ' ');
  text.append(out, len);
  return text;
}

}  // namespace sparvik
