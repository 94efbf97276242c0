// A small INI editor that keeps every line it does not change.
//
// The file is scanned line by line in one pass and edited by splicing the original text, so a
// file of any content (binary junk, NUL bytes, megabytes) costs linear time and no per-line
// storage. A line ends at "\n"; a "\r" right before it belongs to the line end, so CRLF and LF
// lines keep their own endings.
#include "settings/IniFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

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

// A UTF-8 byte order mark at the start (Windows editors write one): not part of the first line.
std::string_view byteOrderMark(std::string_view text) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  return text.substr(0, kMark.size()) == kMark ? kMark : std::string_view();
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

// Reads an open regular file whole, from its start.
bool readAll(int fd, std::string& out, struct stat& st) {
  out.clear();
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (static_cast<std::uintmax_t>(st.st_size) > kMaxFileSize) return false;
  char buffer[65536];
  // Only a file larger than the buffer is gathered piece by piece. The settings file, read at
  // every start, becomes the string in one construction, which keeps the library's string
  // growing code (another 64 kB of its code to page in) out of start-up.
  if (static_cast<std::uintmax_t>(st.st_size) > sizeof buffer)
    out.reserve(static_cast<std::size_t>(st.st_size));
  for (;;) {
    ssize_t n = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(out.size()));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    if (out.size() + static_cast<std::size_t>(n) > kMaxFileSize) return false;
    if (out.empty())
      out = std::string(buffer, static_cast<std::size_t>(n));
    else
      out.append(buffer, static_cast<std::size_t>(n));
  }
}

// O_NONBLOCK keeps a FIFO in the file's place from blocking the open.
constexpr int kOpenFlags = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

ReadResult readWholeFile(const std::filesystem::path& path, std::string& out) {
  out.clear();
  Fd fd(::open(path.c_str(), O_RDONLY | kOpenFlags));
  if (fd.get() < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
  struct stat st {};
  return readAll(fd.get(), out, st) ? ReadResult::Ok : ReadResult::Failed;
}

bool writeAllAt(int fd, std::string_view data, off_t offset) {
  while (!data.empty()) {
    ssize_t n = ::pwrite(fd, data.data(), data.size(), offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
    offset += n;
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

// Temp files are ".<name>.tmp-<pid>-<count>-<random>"; the name is cut short so that a long
// file name cannot push it beyond the name limit.
std::string tempPrefix(const std::filesystem::path& target) {
  return "." + target.filename().string().substr(0, 64) + ".tmp-";
}

std::string tempName(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  static std::mt19937 rng{std::random_device{}()};
  return tempPrefix(target) + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
         std::to_string(rng() & 0xFFFFFF);
}

// The pid in a name of our temp pattern (after the prefix: digits, "-", digits, "-", digits).
std::optional<pid_t> tempOwnerPid(std::string_view rest) {
  pid_t pid = 0;
  int groups = 0;
  std::size_t digits = 0;
  for (char c : rest) {
    if (c >= '0' && c <= '9') {
      if (groups == 0) {
        if (pid > 99999999) return std::nullopt;
        pid = pid * 10 + (c - '0');
      }
      ++digits;
    } else if (c == '-' && digits > 0 && groups < 2) {
      ++groups;
      digits = 0;
    } else {
      return std::nullopt;
    }
  }
  if (groups != 2 || digits == 0 || pid <= 0) return std::nullopt;
  return pid;
}

// A save that takes this long is no save in progress: its temp file is litter whatever the pid.
constexpr time_t kStaleTempAge = 3600;

// Removes the temp files that killed saves left beside target. Only names of our own pattern,
// only regular files of ours, and only when the saving process is gone (or the file is far too
// old for a save in progress): another instance saving at this moment keeps its temp file.
void removeStaleTemps(const std::filesystem::path& dir, const std::filesystem::path& target) {
  Fd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dirFd.get() < 0) return;
  Fd listingFd(::dup(dirFd.get()));
  // Closed however the listing ends: running out of memory for a name must not keep it open.
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(
      listingFd.get() < 0 ? nullptr : ::fdopendir(listingFd.get()), ::closedir);
  if (listing == nullptr) return;
  listingFd.release();  // closedir closes it
  const std::string prefix = tempPrefix(target);
  const time_t now = ::time(nullptr);
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(listing.get())) {
    std::string_view name = entry->d_name;
    if (name.substr(0, prefix.size()) != prefix) continue;
    std::optional<pid_t> pid = tempOwnerPid(name.substr(prefix.size()));
    struct stat st {};
    if (!pid || ::fstatat(dirFd.get(), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
      continue;
    const bool ownerGone = *pid != ::getpid() && ::kill(*pid, 0) != 0 && errno == ESRCH;
    if (ownerGone || now - st.st_mtime > kStaleTempAge) stale.emplace_back(name);
  }
  for (const std::string& name : stale) ::unlinkat(dirFd.get(), name.c_str(), 0);
}

enum class Replace { Done, Failed, NotHere, Exists };

// Replaces target with text in one rename. NotHere: a rename could not keep the file as it is
// (a folder we may not create in, an owner or mode we cannot give a new file, a sticky folder);
// the caller then writes in place. Exists: there was no file to replace (original is null), but
// another run made one meanwhile, which is left as it is. The temp file never survives a failure.
Replace replaceFile(const std::filesystem::path& target, std::string_view text,
                    const struct stat* original) {
  std::filesystem::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  std::filesystem::path temp;
  int raw = -1;
  for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
    temp = dir / tempName(target);
    raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                 original != nullptr ? 0600 : 0666);
    if (raw < 0 && errno != EEXIST) return original != nullptr ? Replace::NotHere : Replace::Failed;
  }
  if (raw < 0) return Replace::Failed;
  Fd fd(raw);
  auto drop = [&](Replace why) {
    ::unlink(temp.c_str());
    return why;
  };
  // Owner first: a change of owner may clear the set-id bits that fchmod then restores.
  if (original != nullptr && (::fchown(fd.get(), original->st_uid, original->st_gid) != 0 ||
                              ::fchmod(fd.get(), original->st_mode & 07777) != 0))
    return drop(Replace::NotHere);
  bool ok = writeAllAt(fd.get(), text, 0) && ::fsync(fd.get()) == 0;
  ok = (::close(fd.release()) == 0) && ok;
  if (!ok) return drop(Replace::Failed);
  // A new file must not replace one another run has made since: that one is edited instead.
  int renamed = original != nullptr ? ::rename(temp.c_str(), target.c_str())
                                    : ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(),
                                                  RENAME_NOREPLACE);
  if (renamed != 0 && original == nullptr && errno == EEXIST) return drop(Replace::Exists);
  // A system that cannot promise it, however it says so (a file system that does not know the
  // flag, a kernel without the call, a container's filter): the plain rename, as before.
  // ENOTSUP is EOPNOTSUPP here.
  if (renamed != 0 && original == nullptr &&
      (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP))
    renamed = ::rename(temp.c_str(), target.c_str());
  if (renamed != 0) {
    // A sticky folder refuses to replace a file that is not ours, though we may write it.
    const bool refused = errno == EPERM || errno == EACCES;
    return drop(refused && original != nullptr ? Replace::NotHere : Replace::Failed);
  }
  // The rename itself lasts only once the directory is on disk; failing that is no data loss.
  Fd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dirFd.get() >= 0) ::fsync(dirFd.get());
  return Replace::Done;
}

// Writes text over the open file old was read from, as safely as a write in place can be: the
// whole text in one write from the start, then the length, then fsync. Room for a longer text
// is reserved first, so a full disk fails before the first byte changes; a write that fails
// all the same puts the old bytes back.
bool writeInPlace(int fd, std::string_view old, std::string_view text) {
  if (text.size() > old.size()) {
    const int r = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(text.size()));
    if (r != 0 && errno != EOPNOTSUPP && errno != ENOSYS) return false;
  }
  if (!writeAllAt(fd, text, 0) || ::ftruncate(fd, static_cast<off_t>(text.size())) != 0) {
    if (writeAllAt(fd, old, 0)) (void)::ftruncate(fd, static_cast<off_t>(old.size()));
    return false;
  }
  return ::fsync(fd) == 0;
}

// Takes the edit lock on an open file or folder, waiting for another run's edit to end, for as
// long as is left of the object's wait, which the time waited here is taken from. No locks there
// (some network file systems), or a holder that does not let go: the edit goes on unguarded, as
// one of a single run is.
void waitForLock(int fd, std::chrono::steady_clock::duration& left) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point giveUp = Clock::now() + left;
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const Clock::time_point now = Clock::now();
    if (errno != EWOULDBLOCK || now >= giveUp) break;
    std::this_thread::sleep_for(
        std::min<Clock::duration>(std::chrono::milliseconds(2), giveUp - now));
  }
  left = std::max(giveUp - Clock::now(), Clock::duration::zero());
}

// Whether the open file is still the one at target, not one replaced meanwhile.
bool stillThere(int fd, const std::filesystem::path& target) {
  struct stat open {};
  struct stat named {};
  return ::fstat(fd, &open) == 0 && ::stat(target.c_str(), &named) == 0 &&
         open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// One edit of the file at path: by rename where that keeps the file what it is (its one name,
// owner and mode), otherwise in place. A file we may not write is not touched at all. Every run
// shares the file, so edits are one at a time, each on the content the last one left: two runs
// saving at once otherwise wrote one text over the other in place (a longer one's tail left
// after the shorter), or renamed an edit of the content before the other's. The locks are held
// to the end of the rename or the write: the folder's, as a rename gives the name a new file
// (whose own lock a waiting run would never have asked for), then the file's, as a file of
// several names is written in place from each of their folders.
bool editFile(const std::filesystem::path& path,
              const std::function<std::string(std::string_view)>& edit,
              std::chrono::steady_clock::duration& lockWaitLeft) {
  std::optional<std::filesystem::path> target = writeTarget(path);
  if (!target) return false;
  std::filesystem::path dir = target->parent_path();
  if (!dir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return false;
  }
  removeStaleTemps(dir.empty() ? "." : dir, *target);
  Fd folder(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() >= 0) waitForLock(folder.get(), lockWaitLeft);
  // Each turn meets a file that a program other than ours has just made or replaced.
  for (int attempt = 0; attempt < 16; ++attempt) {
    // Opening for writing asks the file's own permissions (and those of every link to it).
    Fd fd(::open(target->c_str(), O_RDWR | kOpenFlags));
    if (fd.get() < 0) {
      if (errno != ENOENT) return false;
      const Replace made = replaceFile(*target, edit({}), nullptr);
      if (made == Replace::Exists) continue;
      return made == Replace::Done;
    }
    waitForLock(fd.get(), lockWaitLeft);
    if (!stillThere(fd.get(), *target)) continue;
    std::string old;
    struct stat st {};
    if (!readAll(fd.get(), old, st)) return false;
    const std::string text = edit(old);
    // A second hard link would keep the old content under its name after a rename.
    if (st.st_nlink == 1) {
      const Replace replaced = replaceFile(*target, text, &st);
      if (replaced != Replace::NotHere) return replaced == Replace::Done;
    }
    return writeInPlace(fd.get(), old, text);
  }
  return false;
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
  text.remove_prefix(byteOrderMark(text).size());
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
  // The mark stays in front; everything after it is edited as a file without one.
  std::string out(byteOrderMark(text));
  text.remove_prefix(out.size());
  Location loc = find(text, section, key);
  if (loc.keyFound) {
    out.reserve(out.size() + text.size() + loc.key.size() + value.size() + 1);
    out.append(text.substr(0, loc.keyLine.begin));
    out.append(loc.key).append("=").append(value);
    out.append(text.substr(loc.keyLine.contentEnd));
    return out;
  }
  std::string_view eol = dominantLineEnd(text);
  out.reserve(out.size() + text.size() + section.size() + key.size() + value.size() + 8);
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
    ok = editFile(
        fileName_, [&](std::string_view text) { return iniWriteString(text, section, key, value); },
        lockWaitLeft_);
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
