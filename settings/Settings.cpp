// The two settings and the INI file that keeps them between runs.
#include "settings/Settings.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/IniFile.h"

namespace sparvik {

std::int16_t DecimalPlaces = 3;
bool HelpHints = true;

namespace {

constexpr const char* kFileName = "Sparvik.INI";
constexpr const char* kConfigName = ".config/Sparvik.INI";
constexpr const char* kSection = "Options";

// A relative directory would be read against whatever the current directory is.
bool isAbsolute(const char* dir) { return dir != nullptr && dir[0] == '/'; }

// dir/rest, with a separator only where dir does not end in one, as path's operator/ joins. Made
// in one piece: operator/ would page in the library's string growing code at every start.
std::filesystem::path inDir(std::string_view dir, std::string_view rest) {
  const std::size_t slash = dir.empty() || dir.back() == '/' ? 0 : 1;
  std::string text(dir.size() + slash + rest.size(), '/');
  dir.copy(text.data(), dir.size());
  rest.copy(text.data() + dir.size() + slash, rest.size());
  return std::filesystem::path(std::move(text));
}

}  // namespace

std::filesystem::path SettingsFilePath() {
  // The XDG rule: a relative XDG_CONFIG_HOME is to be ignored.
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (isAbsolute(xdg)) return inDir(xdg, kFileName);
  // A relative HOME counts as not set, like a relative XDG_CONFIG_HOME.
  const char* home = std::getenv("HOME");
  if (!isAbsolute(home)) {
    const passwd* pw = ::getpwuid(::getuid());
    home = pw != nullptr ? pw->pw_dir : nullptr;
  }
  // No home at all: the bare name, as the program always gave it.
  if (!isAbsolute(home)) return kFileName;
  return inDir(home, kConfigName);
}

void LoadSettings() {
  try {
    const TIniFile ini(SettingsFilePath());
    // Only the low 16 bits count, without a range test: 65539 reads as 3.
    DecimalPlaces = static_cast<std::int16_t>(ini.readInteger(kSection, "DecimalPlaces", 3));
    HelpHints = ini.readBool(kSection, "HelpHints", true);
  } catch (...) {
    DecimalPlaces = 3;
    HelpHints = true;
  }
}

void SaveSettings() {
  TIniFile ini(SettingsFilePath());
  ini.writeInteger(kSection, "DecimalPlaces", DecimalPlaces);
  ini.writeBool(kSection, "HelpHints", HelpHints);
}

}  // namespace sparvik
