// Reading rows of values from a stream of bytes: bounded lines, checked text, fields split by
// commas or tabs. Memory stays the same however long the input is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sparvik::cli {

// The longest line kept, line end excluded. A longer line is read through and thrown away in
// chunks, never held, and answered as a bad row. 64 KiB is far more than any row of values.
inline constexpr std::size_t kMaxLineBytes = 64 * 1024;

enum class LineFault { None, TooLong, HasNul, BadUtf8 };

struct Line {
  std::string_view text;     // without "\n" or "\r\n"; empty for a line that is too long
  std::uint64_t number = 0;  // 1 for the first line
  LineFault fault = LineFault::None;
};

// What a fault means, for the row's error column and the message on standard error.
std::string_view lineFaultText(LineFault fault);

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF).
bool isValidUtf8(std::string_view text);

class LineReader {
 public:
  // Fills the buffer with up to size bytes and gives their count; 0 is the end of the input.
  using Source = std::function<std::size_t(char* buffer, std::size_t size)>;

  explicit LineReader(Source source, std::size_t maxLineBytes = kMaxLineBytes);

  // The next line; false at the end of the input. The text stays valid until the next call.
  bool next(Line& line);

 private:
  bool fill();  // false at the end of the input
  void finish(Line& line, std::size_t begin, std::size_t end);

  Source source_;
  std::size_t maxLine_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;
  std::uint64_t number_ = 0;
};

// Splits a line into fields at commas and tabs. A field that starts with a double quote runs to
// the next lone double quote, with "" standing for one quote, as in CSV. Only the first
// kMaxFields fields are kept; count tells how many there were. False for an unclosed quote or a
// quote followed by something other than a separator (then unclosed tells which).
inline constexpr std::size_t kMaxFields = 32;
struct Fields {
  std::vector<std::string> values;  // the first kMaxFields
  std::size_t count = 0;
  bool semicolon = false;  // a ";" outside quotes, as spreadsheets write for decimal-comma locales
  bool unclosed = false;   // a quote that is never closed
  bool mixed = false;      // both commas and tabs between values: a decimal comma, most likely
};
bool splitFields(std::string_view line, Fields& fields);

}  // namespace sparvik::cli
