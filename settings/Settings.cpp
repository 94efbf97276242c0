// The two settings and the INI file that keeps them between runs.
#include "settings/Settings.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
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

// What this run last read from the file or wrote into it: each key's text there (none when the
// key was missing) and the setting's value at that moment. Every run shares the one file, so a
// setting this run has not changed since, but that another run (or a hand edit) has changed in
// the file meanwhile, keeps the file's new value: writing back this run's old one would undo the
// other's choice.
struct KnownFile {
  std::filesystem::path path;
  std::optional<std::string> placesText;
  std::optional<std::string> hintsText;
  std::int16_t places = 3;
  bool hints = true;
};
std::optional<KnownFile> known;

// The text a save writes for one key, chosen from the key's text in the file at that moment:
// this run's value, unless this run left the setting as it knew it and the file's text has
// changed since.
std::string saveKey(TIniFile& ini, const char* key, bool unchangedHere,
                    const std::optional<std::string>& knownText, const std::string& ours) {
  return ini.updateString(kSection, key, [&](const std::optional<std::string>& now) {
    return unchangedHere && now && now != knownText ? *now : ours;
  });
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
    KnownFile read{SettingsFilePath(), {}, {}, 3, true};
    const TIniFile ini(read.path);
    read.placesText = ini.readString(kSection, "DecimalPlaces");
    read.hintsText = ini.readString(kSection, "HelpHints");
    // Only the low 16 bits count, without a range test: 65539 reads as 3.
    if (read.placesText)
      read.places = static_cast<std::int16_t>(parseIniInteger(*read.placesText).value_or(3));
    if (read.hintsText) read.hints = parseIniInteger(*read.hintsText).value_or(1) != 0;
    DecimalPlaces = read.places;
    HelpHints = read.hints;
    known = std::move(read);
  } catch (...) {
    DecimalPlaces = 3;
    HelpHints = true;
    known.reset();
  }
}

void SaveSettings() {
  const std::filesystem::path path = SettingsFilePath();
  TIniFile ini(path);
  // A file this run has not read or written yet gets this run's values.
  const bool knows = known && known->path == path;
  KnownFile was = knows ? *known : KnownFile{path, {}, {}, DecimalPlaces, HelpHints};
  const std::string ownPlaces = std::to_string(DecimalPlaces);
  const std::string places = saveKey(ini, "DecimalPlaces", knows && DecimalPlaces == was.places,
                                     was.placesText, ownPlaces);
  if (places == ownPlaces) {
    was.placesText = places;
    was.places = DecimalPlaces;
  }
  known = was;
  const std::string ownHints = HelpHints ? "1" : "0";
  const std::string hints =
      saveKey(ini, "HelpHints", knows && HelpHints == was.hints, was.hintsText, ownHints);
  if (hints == ownHints) {
    was.hintsText = hints;
    was.hints = HelpHints;
  }
  known = std::move(was);
}

}  // namespace sparvik
