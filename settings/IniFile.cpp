// A small INI editor that keeps every line it does not change.
//
// The file is scanned line by line in one pass and edited by splicing the original text, so a
// file of any content (binary junk, NUL bytes, megabytes) costs linear time and no per-line
// storage. A line ends at "\n"; a "\r" right before it belongs to the line end, so CRLF and LF
// lines keep their own endings.
#include "settings/IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <random>
#include <stdexcept>
#include <system_error>

namespace sparvik {

namespace {

// A settings file beyond this is not ours to hold in memory: it reads as empty and is not
// rewritten (rewriting would need all of it).
constexpr std::size_t kMaxFileSize = 64u << 20;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

struct Line {
  std::size_t begin = 0;
  std::size_t contentEnd = 0;  // where the line end ("\r\n", "\n" or nothing) starts
  std::size_t end = 0;         // just past the line end
};

enum class Kind { Blank, Header, Comment, Key, Other };

struct Parsed {
  Kind kind = Kind::Other;
  std::string_view name;   // section name of a header, key name of a key line (trimmed)
  std::string_view value;  // the raw text after "=" of a key line
};

// Walks the lines of a text; next() is false after the last one.
class LineWalker {
 public:
  explicit LineWalker(std::string_view text) : text_(text) {}
  bool next(Line& line) {
    if (pos_ >= text_.size()) return false;
    line.begin = pos_;
    std::size_t nl = text_.find('\n', pos_);
    if (nl == std::string_view::npos) {
      line.contentEnd = line.end = text_.size();
    } else {
      line.contentEnd = (nl > pos_ && text_[nl - 1] == '\r') ? nl - 1 : nl;
      line.end = nl + 1;
    }
    pos_ = line.end;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

Parsed parse(std::string_view content) {
  Parsed p;
  std::string_view s = content;
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  if (trim(s).empty()) {
    p.kind = Kind::Blank;
    return p;
  }
  if (s.front() == '[') {
    std::size_t close = s.find(']');
    if (close != std::string_view::npos) {
      p.kind = Kind::Header;
      p.name = trim(s.substr(1, close - 1));
      return p;
    }
  }
  if (s.front() == ';') {
    p.kind = Kind::Comment;
    return p;
  }
  std::size_t eq = s.find('=');
  if (eq != std::string_view::npos) {
    p.kind = Kind::Key;
    p.name = trim(s.substr(0, eq));
    p.value = s.substr(eq + 1);
  }
  return p;
}

// Where a key sits in the first section of its name.
struct Location {
  bool sectionFound = false;
  bool keyFound = false;
  Line keyLine;          // the key's line, when found
  std::string_view key;  // its spelling in the file
  std::string_view value;
  Line lastNonBlank;  // the section's last non-blank line (its header at least)
};

Location find(std::string_view text, std::string_view section, std::string_view key) {
  Location loc;
  LineWalker walker(text);
  Line line;
  while (walker.next(line)) {
    Parsed p = parse(text.substr(line.begin, line.contentEnd - line.begin));
    if (p.kind == Kind::Header) {
      if (loc.sectionFound) break;  // past the first matching section
      if (sameName(p.name, section)) {
        loc.sectionFound = true;
        loc.lastNonBlank = line;
      }
      continue;
    }
    if (!loc.sectionFound) continue;
    if (p.kind == Kind::Key && sameName(p.name, key)) {
      loc.keyFound = true;
      loc.keyLine = line;
      loc.key = p.name;
      loc.value = p.value;
      return loc;
    }
    if (p.kind != Kind::Blank) loc.lastNonBlank = line;
  }
  return loc;
}

// The line end most lines of the text use; LF for a tie or a text without line ends.
std::string_view dominantLineEnd(std::string_view text) {
  std::size_t crlf = 0;
  std::size_t lf = 0;
  for (std::size_t i = text.find('\n'); i != std::string_view::npos; i = text.find('\n', i + 1))
    (i > 0 && text[i - 1] == '\r') ? ++crlf : ++lf;
  return crlf > lf ? "\r\n" : "\n";
}

// ---- file access ----------------------------------------------------------------------

enum class ReadResult { Ok, Missing, Failed };

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// Reads a regular file whole. O_NONBLOCK keeps a FIFO in its place from blocking the open.
ReadResult readWholeFile(const std::filesystem::path& path, std::string& out,
                         struct stat* info = nullptr) {
  out.clear();
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return ReadResult::Failed;
  if (static_cast<std::uintmax_t>(st.st_size) > kMaxFileSize) return ReadResult::Failed;
  out.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return ReadResult::Failed;
    }
    if (n == 0) break;
    if (out.size() + static_cast<std::size_t>(n) > kMaxFileSize) return ReadResult::Failed;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  if (info != nullptr) *info = st;
  return ReadResult::Ok;
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The file a write must replace: a symlink is followed to its target, so the link stays.
std::optional<std::filesystem::path> writeTarget(std::filesystem::path path) {
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    std::filesystem::file_status st = std::filesystem::symlink_status(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) return std::nullopt;
    if (!std::filesystem::is_symlink(st)) return path;
    std::filesystem::path link = std::filesystem::read_symlink(path, ec);
    if (ec) return std::nullopt;
    path = link.is_absolute() ? link : path.parent_path() / link;
  }
  return std::nullopt;  // a loop of links
}

std::string tempName(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  static std::mt19937 rng{std::random_device{}()};
  // The name is kept short, so a long file name cannot push it beyond the name limit.
  std::string base = target.filename().string().substr(0, 64);
  return "." + base + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
         std::to_string(rng() & 0xFFFFFF);
}

// Replaces target with text in one rename; false on any failure, the temp file removed.
bool replaceFile(const std::filesystem::path& target, std::string_view text,
                 const struct stat* original) {
  std::filesystem::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  std::filesystem::path temp;
  int raw = -1;
  for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
    temp = dir / tempName(target);
    raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                 original != nullptr ? 0600 : 0666);
    if (raw < 0 && errno != EEXIST) return false;
  }
  if (raw < 0) return false;
  Fd fd(raw);
  bool ok = true;
  if (original != nullptr) {
    // Owner first: a change of owner may clear the set-id bits that fchmod then restores.
    if (::fchown(fd.get(), original->st_uid, original->st_gid) != 0) {
      // Not ours to change (an ordinary user editing their own file needs none of it).
    }
    ok = ::fchmod(fd.get(), original->st_mode & 07777) == 0;
  }
  ok = ok && writeAll(fd.get(), text) && ::fsync(fd.get()) == 0;
  ok = (::close(fd.release()) == 0) && ok;
  ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself lasts only once the directory is on disk; failing that is no data loss.
  Fd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dirFd.get() >= 0) ::fsync(dirFd.get());
  return true;
}

}  // namespace

std::optional<std::int32_t> parseIniInteger(std::string_view text, bool hexPrefix0x) {
  std::string buffer;
  if (hexPrefix0x && text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    buffer = "$";
    buffer.append(text.substr(2));
    text = buffer;
  }
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;  // blanks are spaces; a tab is no blank
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i < text.size() && text[i] == '$') {
    ++i;
    if (i == text.size()) return std::nullopt;
    std::uint64_t v = 0;
    for (; i < text.size(); ++i) {
      char c = text[i];
      unsigned d;
      if (c >= '0' && c <= '9')
        d = static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f')
        d = static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        d = static_cast<unsigned>(c - 'A' + 10);
      else
        return std::nullopt;
      v = v * 16 + d;
      if (v > 0xFFFFFFFFu) return std::nullopt;  // more than 32 bits is no integer
    }
    // Like a 32-bit register: bit 31 makes it negative, and a sign negates modulo 2^32.
    std::uint32_t bits = static_cast<std::uint32_t>(v);
    if (negative) bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
  }
  if (i == text.size()) return std::nullopt;
  std::uint64_t v = 0;
  const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<unsigned>(c - '0');
    if (v > limit) return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? 0 - v : v);
}

std::optional<std::string> iniReadString(std::string_view text, std::string_view section,
                                         std::string_view key) {
  Location loc = find(text, section, key);
  if (!loc.keyFound) return std::nullopt;
  std::string_view value = trim(loc.value);
  // One pair of matching quotes around the whole value goes, as the Windows reader does.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return std::string(value);
}

std::string iniWriteString(std::string_view text, std::string_view section, std::string_view key,
                           std::string_view value) {
  Location loc = find(text, section, key);
  std::string out;
  if (loc.keyFound) {
    out.reserve(text.size() + loc.key.size() + value.size() + 1);
    out.append(text.substr(0, loc.keyLine.begin));
    out.append(loc.key).append("=").append(value);
    out.append(text.substr(loc.keyLine.contentEnd));
    return out;
  }
  std::string_view eol = dominantLineEnd(text);
  out.reserve(text.size() + section.size() + key.size() + value.size() + 8);
  if (loc.sectionFound) {
    std::size_t at = loc.lastNonBlank.end;
    out.append(text.substr(0, at));
    if (loc.lastNonBlank.contentEnd == loc.lastNonBlank.end) out.append(eol);  // no line end
    out.append(key).append("=").append(value).append(eol);
    out.append(text.substr(at));
    return out;
  }
  out.append(text);
  if (!text.empty() && text.back() != '\n') out.append(eol);
  out.append("[").append(section).append("]").append(eol);
  out.append(key).append("=").append(value).append(eol);
  return out;
}

TIniFile::TIniFile(std::filesystem::path fileName) : fileName_(std::move(fileName)) {}

std::optional<std::string> TIniFile::readString(std::string_view section,
                                                std::string_view key) const {
  try {
    std::string text;
    if (readWholeFile(fileName_, text) != ReadResult::Ok) return std::nullopt;
    return iniReadString(text, section, key);
  } catch (...) {
    return std::nullopt;  // out of memory: read as a missing file
  }
}

std::int32_t TIniFile::readInteger(std::string_view section, std::string_view key,
                                   std::int32_t defaultValue) const {
  std::optional<std::string> value = readString(section, key);
  if (!value) return defaultValue;
  return parseIniInteger(*value).value_or(defaultValue);
}

bool TIniFile::readBool(std::string_view section, std::string_view key, bool defaultValue) const {
  return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
  bool ok = false;
  try {
    std::optional<std::filesystem::path> target = writeTarget(fileName_);
    if (target) {
      std::error_code ec;
      std::filesystem::path dir = target->parent_path();
      if (!dir.empty()) std::filesystem::create_directories(dir, ec);
      std::string text;
      struct stat info {};
      ReadResult read = ec ? ReadResult::Failed : readWholeFile(*target, text, &info);
      if (read != ReadResult::Failed)
        ok = replaceFile(*target, iniWriteString(text, section, key, value),
                         read == ReadResult::Ok ? &info : nullptr);
    }
  } catch (...) {
    ok = false;
  }
  if (!ok) throw std::runtime_error("Unable to write to " + fileName_.string());
}

void TIniFile::writeInteger(std::string_view section, std::string_view key, std::int32_t value) {
  writeString(section, key, std::to_string(value));
}

void TIniFile::writeBool(std::string_view section, std::string_view key, bool value) {
  writeString(section, key, value ? "1" : "0");
}

}  // namespace sparvik
