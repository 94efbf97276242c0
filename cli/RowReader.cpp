// Lines are cut out of one fixed buffer: a line is at most maxLine bytes, so the buffer never
// grows, and a longer line is counted off chunk by chunk until its end.
#include "cli/RowReader.h"

#include <cstring>
#include <utility>

namespace sparvik::cli {

namespace {

// Bytes asked of the source at once; large reads keep the cost per row low.
constexpr std::size_t kChunk = 64 * 1024;

bool isSeparator(char c) { return c == ',' || c == '\t'; }

}  // namespace

// The fault text, --help and the man page name the bound in figures.
static_assert(kMaxLineBytes == 65536,
              "say the new line bound in the fault text, --help and man page");

std::string_view lineFaultText(LineFault fault) {
  switch (fault) {
    case LineFault::TooLong:
      return "the line is longer than 65536 bytes";
    case LineFault::HasNul:
      return "the line holds a NUL byte";
    case LineFault::BadUtf8:
      return "the line is not valid UTF-8";
    case LineFault::None:
      break;
  }
  return {};
}

bool isValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = p + text.size();
  while (p < end) {
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    std::size_t more = 0;
    unsigned lowest = 0;  // the second byte's range keeps out overlong forms and surrogates
    unsigned highest = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
      lowest = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
      lowest = c == 0xE0 ? 0xA0 : 0x80;
      highest = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
      lowest = c == 0xF0 ? 0x90 : 0x80;
      highest = c == 0xF4 ? 0x8F : 0xBF;
    } else {
      return false;
    }
    if (static_cast<std::size_t>(end - p) <= more) return false;
    if (p[1] < lowest || p[1] > highest) return false;
    for (std::size_t k = 2; k <= more; ++k)
      if ((p[k] & 0xC0U) != 0x80U) return false;
    p += more + 1;
  }
  return true;
}

LineReader::LineReader(Source source, std::size_t maxLineBytes)
    : source_(std::move(source)), maxLine_(maxLineBytes), buffer_(maxLineBytes + 2 + kChunk) {}

bool LineReader::fill() {
  if (atEnd_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  const std::size_t room = buffer_.size() - end_;
  const std::size_t got = room == 0 ? 0 : source_(buffer_.data() + end_, room);
  if (got == 0) {
    atEnd_ = true;
    return false;
  }
  end_ += got;
  return true;
}

void LineReader::finish(Line& line, std::size_t begin, std::size_t end) {
  if (end > begin && buffer_[end - 1] == '\r') --end;
  line.number = ++number_;
  line.text = std::string_view(buffer_.data() + begin, end - begin);
  line.fault = LineFault::None;
  if (line.text.size() > maxLine_) {
    line.fault = LineFault::TooLong;
    line.text = {};
  } else if (line.text.find('\0') != std::string_view::npos) {
    line.fault = LineFault::HasNul;
  } else if (!isValidUtf8(line.text)) {
    line.fault = LineFault::BadUtf8;
  }
}

bool LineReader::next(Line& line) {
  std::size_t searched = begin_;  // bytes before this hold no line end
  for (;;) {
    const char* base = buffer_.data();
    const void* nl =
        searched < end_ ? std::memchr(base + searched, '\n', end_ - searched) : nullptr;
    if (nl != nullptr) {
      const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(nl) - base);
      finish(line, begin_, at);
      begin_ = at + 1;
      return true;
    }
    // One byte more than the bound may be the "\r" of "\r\n"; past that the line is too long.
    if (end_ - begin_ > maxLine_ + 1) {
      // Count the rest of the line off without keeping it.
      line.number = ++number_;
      line.text = {};
      line.fault = LineFault::TooLong;
      for (;;) {
        begin_ = end_ = 0;
        if (!fill()) return true;
        if (const void* p = std::memchr(buffer_.data(), '\n', end_)) {
          begin_ = static_cast<std::size_t>(static_cast<const char*>(p) - buffer_.data()) + 1;
          return true;
        }
      }
    }
    const std::size_t pending = end_ - begin_;
    if (!fill()) {
      if (begin_ == end_) return false;
      finish(line, begin_, end_);  // a last line without a line end
      begin_ = end_;
      return true;
    }
    searched = begin_ + pending;
  }
}

bool splitFields(std::string_view line, Fields& fields) {
  fields.count = 0;
  fields.semicolon = false;
  fields.unclosed = false;
  bool sawComma = false;
  bool sawTab = false;
  std::size_t i = 0;
  const std::size_t n = line.size();
  for (;;) {
    std::string* value = nullptr;
    if (fields.count < kMaxFields) {
      if (fields.values.size() <= fields.count) fields.values.emplace_back();
      value = &fields.values[fields.count];
      value->clear();
    }
    ++fields.count;
    if (i < n && line[i] == '"') {
      ++i;
      for (;;) {
        if (i >= n) {
          fields.unclosed = true;
          return false;
        }
        if (line[i] == '"') {
          if (i + 1 < n && line[i + 1] == '"') {
            if (value) value->push_back('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        if (value) value->push_back(line[i]);
        ++i;
      }
      if (i < n && !isSeparator(line[i])) return false;
    } else {
      const std::size_t start = i;
      while (i < n && !isSeparator(line[i])) {
        if (line[i] == ';') fields.semicolon = true;
        ++i;
      }
      if (value) value->assign(line.substr(start, i - start));
    }
    if (i >= n) break;
    (line[i] == ',' ? sawComma : sawTab) = true;
    ++i;  // past the separator; a separator at the end leaves one empty field after it
  }
  fields.mixed = sawComma && sawTab;
  return true;
}

}  // namespace sparvik::cli
