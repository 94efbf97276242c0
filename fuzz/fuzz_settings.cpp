// The settings file fuzzer: arbitrary bytes as the file, then load, save, load again.
//
// The save may only rewrite the first "Options" section's two key lines, add the missing ones
// (and the section), and give the old last line a line end when something follows it. Every
// other line must come back byte for byte (a byte order mark in front too), the values must
// round-trip, and a second save must change nothing. The check reads the file with its own small
// parser, not the editor's.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "settings/Settings.h"

namespace {

namespace fs = std::filesystem;

// A config directory of our own for the whole run; tmpfs when there is one, as every save
// fsyncs.
class ConfigDir {
 public:
  ConfigDir() {
    std::string templ = (fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp");
    templ += "/sparvik-fuzz-XXXXXX";
    if (::mkdtemp(templ.data()) == nullptr) std::abort();
    dir_ = templ;
    ::setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
  }
  ~ConfigDir() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

void check(bool ok) {
  if (!ok) std::abort();
}

void writeBytes(const fs::path& path, const std::uint8_t* data, std::size_t size) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  check(fd >= 0);
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    check(n > 0);
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  check(::close(fd) == 0);
}

std::string readBytes(const fs::path& path) {
  std::string out;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  check(fd >= 0);
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    check(n >= 0);
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

// Lines with their line ends ("\n", "\r\n" or none for an unterminated last line).
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t nl = text.find('\n');
    std::size_t len = nl == std::string_view::npos ? text.size() : nl + 1;
    lines.push_back(text.substr(0, len));
    text.remove_prefix(len);
  }
  return lines;
}

std::string_view ending(std::string_view line) {
  if (line.ends_with("\r\n")) return line.substr(line.size() - 2);
  if (line.ends_with("\n")) return line.substr(line.size() - 1);
  return {};
}

std::string_view content(std::string_view line) {
  return line.substr(0, line.size() - ending(line).size());
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

struct Parsed {
  bool header = false;
  bool key = false;
  std::string_view name;
  std::string_view value;
};

Parsed parse(std::string_view line) {
  Parsed p;
  std::string_view s = trim(content(line));
  if (s.empty()) return p;
  if (s.front() == '[') {
    std::size_t close = s.find(']');
    if (close != std::string_view::npos) {
      p.header = true;
      p.name = trim(s.substr(1, close - 1));
      return p;
    }
  }
  if (s.front() == ';') return p;
  std::size_t eq = content(line).find('=');
  if (eq == std::string_view::npos) return p;
  p.key = true;
  p.name = trim(content(line).substr(0, eq));
  p.value = content(line).substr(eq + 1);
  return p;
}

// Tracks whether a walk over lines is inside the first "Options" section.
class SectionState {
 public:
  bool inFirstOptions() const { return state_ == 1; }
  void see(std::string_view line) {
    Parsed p = parse(line);
    if (!p.header) return;
    if (state_ == 1)
      state_ = 2;
    else if (state_ == 0 && sameName(p.name, "Options"))
      state_ = 1;
  }

 private:
  int state_ = 0;  // 0 before, 1 inside, 2 after
};

struct Written {
  std::string places;
  std::string hints;
};

// A line the save may have produced: our key with exactly the value written, no blanks.
bool ourLine(std::string_view line, const Written& w) {
  std::string_view c = content(line);
  std::size_t eq = c.find('=');
  if (eq == std::string_view::npos) return false;
  std::string_view key = c.substr(0, eq);
  std::string_view value = c.substr(eq + 1);
  return (sameName(key, "DecimalPlaces") && value == w.places) ||
         (sameName(key, "HelpHints") && value == w.hints);
}

void checkKept(std::string_view before, std::string_view after, const Written& w) {
  // A byte order mark in front stays in front; the lines are those after it.
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  if (before.starts_with(kMark)) {
    check(after.starts_with(kMark));
    before.remove_prefix(kMark.size());
    after.remove_prefix(kMark.size());
  }
  const std::vector<std::string_view> o = Lines(before);
  const std::vector<std::string_view> n = Lines(after);
  SectionState section;
  std::size_t i = 0;
  std::size_t j = 0;
  int replaced = 0;
  int inserted = 0;
  while (i < o.size() || j < n.size()) {
    if (i < o.size() && j < n.size()) {
      if (o[i] == n[j]) {
        section.see(o[i++]);
        ++j;
        continue;
      }
      // The old last line without a line end may gain one when something follows it.
      std::string_view rest =
          n[j].starts_with(o[i]) ? n[j].substr(o[i].size()) : std::string_view("x");
      if (i + 1 == o.size() && ending(o[i]).empty() && (rest == "\n" || rest == "\r\n")) {
        section.see(o[i++]);
        ++j;
        continue;
      }
    }
    check(j < n.size());
    if (ourLine(n[j], w)) {
      if (i < o.size()) {
        Parsed old = parse(o[i]);
        std::size_t eq = content(n[j]).find('=');
        std::string_view newKey = content(n[j]).substr(0, eq);
        if (section.inFirstOptions() && old.key && old.name == newKey &&
            (ending(o[i]) == ending(n[j]) || ending(o[i]).empty())) {
          ++replaced;
          section.see(o[i++]);
          ++j;
          continue;
        }
      }
      ++inserted;
      ++j;
      continue;
    }
    // A new section only ever comes after everything that was there.
    check(i == o.size() && content(n[j]) == "[Options]");
    ++inserted;
    ++j;
  }
  check(replaced <= 2 && inserted <= 3);

  // The first "Options" section of the result holds what was written.
  SectionState state;
  bool placesSeen = false;
  bool hintsSeen = false;
  for (std::string_view line : n) {
    state.see(line);
    if (!state.inFirstOptions()) continue;
    Parsed p = parse(line);
    if (!p.key) continue;
    if (!placesSeen && sameName(p.name, "DecimalPlaces")) {
      placesSeen = true;
      check(p.value == w.places);
    }
    if (!hintsSeen && sameName(p.name, "HelpHints")) {
      hintsSeen = true;
      check(p.value == w.hints);
    }
  }
  check(placesSeen && hintsSeen);
}

void save() {
  try {
    sparvik::SaveSettings();
  } catch (...) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ConfigDir config;
  const fs::path file = config.dir() / "Sparvik.INI";
  writeBytes(file, data, size);
  const std::string before(reinterpret_cast<const char*>(data), size);

  sparvik::LoadSettings();
  const std::int16_t places = sparvik::DecimalPlaces;
  const bool hints = sparvik::HelpHints;
  save();
  const std::string after = readBytes(file);
  checkKept(before, after, Written{std::to_string(places), hints ? "1" : "0"});

  sparvik::DecimalPlaces = static_cast<std::int16_t>(places + 1);
  sparvik::HelpHints = !hints;
  sparvik::LoadSettings();
  check(sparvik::DecimalPlaces == places && sparvik::HelpHints == hints);

  save();
  check(readBytes(file) == after);
  return 0;
}
