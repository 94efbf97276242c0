// A small INI editor that behaves like the profile functions of a Windows user's file: names
// match without regard to case, and every line it does not change stays byte for byte.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sparvik {

// The profile integer rule: a leading "0x"/"0X" turns into "$"; then leading spaces, an
// optional sign, and decimal digits or "$" with hex digits, nothing after. Decimal must fit a
// signed 32-bit integer; hex must fit 32 bits and wraps like a register ("$FFFFFFFF" is -1).
// hexPrefix0x = false leaves out the "0x" step (the text of an edit, not of the file).
std::optional<std::int32_t> parseIniInteger(std::string_view text, bool hexPrefix0x = true);

// The value of key in section, blanks around it trimmed and one pair of matching quotes
// removed. The first section of that name and the first key in it win.
std::optional<std::string> iniReadString(std::string_view text, std::string_view section,
                                         std::string_view key);

// text with key set to value: an existing key's line becomes "key=value" (its spelling and
// line end kept), a missing key goes after the last non-blank line of its section, a missing
// section goes at the end. Nothing else changes. A UTF-8 byte order mark at the start is
// skipped by both and kept.
std::string iniWriteString(std::string_view text, std::string_view section, std::string_view key,
                           std::string_view value);

// The INI file object: every read and every write opens the file anew and releases it.
class TIniFile {
 public:
  explicit TIniFile(std::filesystem::path fileName);

  const std::filesystem::path& fileName() const { return fileName_; }

  // A missing, unreadable or odd file reads as empty; these never throw.
  std::optional<std::string> readString(std::string_view section, std::string_view key) const;
  std::int32_t readInteger(std::string_view section, std::string_view key,
                           std::int32_t defaultValue) const;
  bool readBool(std::string_view section, std::string_view key, bool defaultValue) const;

  // One whole-file edit each, through symlinks to their target, one run's edit at a time (locks
  // on the folder and the file; the writes of one object wait for them two seconds in all, so a
  // save of several keys never holds the window longer). By a temp file beside it,
  // fsync and rename where that keeps the file (one name, owner and mode kept); in place
  // otherwise (a read-only folder, more hard links). A file the user may not write is left
  // alone. Throws std::runtime_error("Unable to write to <fileName()>") and leaves no temp file;
  // temp files that killed saves left are removed.
  void writeString(std::string_view section, std::string_view key, std::string_view value);
  void writeInteger(std::string_view section, std::string_view key, std::int32_t value);
  void writeBool(std::string_view section, std::string_view key, bool value);

 private:
  std::filesystem::path fileName_;
  // What is left of the object's wait for other runs' locks. A save takes milliseconds; a lock
  // held longer belongs to a program that is stuck, and is then not waited for.
  std::chrono::steady_clock::duration lockWaitLeft_ = std::chrono::seconds(2);
};

}  // namespace sparvik
