// The settings file fuzzer: arbitrary bytes as the file, then load, save, load again.
//
// The save may only rewrite the first "Options" section's two key lines, add the missing ones
// (and the section), and give the old last line a line end when something follows it. Every
// other line must come back byte for byte, the values must round-trip, and a second save must
// change nothing. The check reads the file with its own small parser, not the editor's.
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

void Check(bool ok) {
  if (!ok) std::abort();
}

void WriteBytes(const fs::path& path, const std::uint8_t* data, std::size_t size) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  Check(fd >= 0);
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    Check(n > 0);
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  Check(::close(fd) == 0);
}

std::string ReadBytes(const fs::path& path) {
  std::string out;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  Check(fd >= 0);
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    Check(n >= 0);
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

std::string_view Ending(std::string_view line) {
  if (line.ends_with("\r\n")) return line.substr(line.size() - 2);
  if (line.ends_with("\n")) return line.substr(line.size() - 1);
  return {};
}

std::string_view Content(std::string_view line) {
  return line.substr(0, line.size() - Ending(line).size());
}

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
  return s;
}

bool SameName(std::string_view a, std::string_view b) {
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

Parsed Parse(std::string_view line) {
  Parsed p;
  std::string_view s = Trim(Content(line));
  if (s.empty()) return p;
  if (s.front() == '[') {
    std::size_t close = s.find(']');
    if (close != std::string_view::npos) {
      p.header = true;
      p.name = Trim(s.substr(1, close - 1));
      return p;
    }
  }
  if (s.front() == ';') return p;
  std::size_t eq = Content(line).find('=');
  if (eq == std::string_view::npos) return p;
  p.key = true;
  p.name = Trim(Content(line).substr(0, eq));
  p.value = Content(line).substr(eq + 1);
  return p;
}

// Tracks whether a walk over lines is inside the first "Options" section.
class SectionState {
 public:
  bool inFirstOptions() const { return state_ == 1; }
  void see(std::string_view line) {
    Parsed p = Parse(line);
    if (!p.header) return;
    if (state_ == 1)
      state_ = 2;
    else if (state_ == 0 && SameName(p.name, "Options"))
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
bool OurLine(std::string_view line, const Written& w) {
  std::string_view c = Content(line);
  std::size_t eq = c.find('=');
  if (eq == std::string_view::npos) return false;
  std::string_view key = c.substr(0, eq);
  std::string_view value = c.substr(eq + 1);
  return (SameName(key, "DecimalPlaces") && value == w.places) ||
         (SameName(key, "HelpHints") && value == w.hints);
}

void CheckKept(std::string_view before, std::string_view after, const Written& w) {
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
      if (i + 1 == o.size() && Ending(o[i]).empty() && (rest == "\n" || rest == "\r\n")) {
        section.see(o[i++]);
        ++j;
        continue;
      }
    }
    Check(j < n.size());
    if (OurLine(n[j], w)) {
      if (i < o.size()) {
        Parsed old = Parse(o[i]);
        std::size_t eq = Content(n[j]).find('=');
        std::string_view newKey = Content(n[j]).substr(0, eq);
        if (section.inFirstOptions() && old.key && old.name == newKey &&
            (Ending(o[i]) == Ending(n[j]) || Ending(o[i]).empty())) {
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
    Check(i == o.size() && Content(n[j]) == "[Options]");
    ++inserted;
    ++j;
  }
  Check(replaced <= 2 && inserted <= 3);

  // The first "Options" section of the result holds what was written.
  SectionState state;
  bool placesSeen = false;
  bool hintsSeen = false;
  for (std::string_view line : n) {
    state.see(line);
    if (!state.inFirstOptions()) continue;
    Parsed p = Parse(line);
    if (!p.key) continue;
    if (!placesSeen && SameName(p.name, "DecimalPlaces")) {
      placesSeen = true;
      Check(p.value == w.places);
    }
    if (!hintsSeen && SameName(p.name, "HelpHints")) {
      hintsSeen = true;
      Check(p.value == w.hints);
    }
  }
  Check(placesSeen && hintsSeen);
}

void Save() {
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
  WriteBytes(file, data, size);
  const std::string before(reinterpret_cast<const char*>(data), size);

  sparvik::LoadSettings();
  const std::int16_t places = sparvik::DecimalPlaces;
  const bool hints = sparvik::HelpHints;
  Save();
  const std::string after = ReadBytes(file);
  CheckKept(before, after, Written{std::to_string(places), hints ? "1" : "0"});

  sparvik::DecimalPlaces = static_cast<std::int16_t>(places + 1);
  sparvik::HelpHints = !hints;
  sparvik::LoadSettings();
  Check(sparvik::DecimalPlaces == places && sparvik::HelpHints == hints);

  Save();
  Check(ReadBytes(file) == after);
  return 0;
}
