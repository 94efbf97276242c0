// The two settings and their INI file (stubs until the editor lands).
#include "settings/Settings.h"

#include <cstdlib>

namespace sparvik {

std::int16_t DecimalPlaces = 3;
bool HelpHints = true;

std::filesystem::path SettingsFilePath() {
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home ? home : "") / ".config" / "Sparvik.INI";
}

void LoadSettings() {}

void SaveSettings() {}

}  // namespace sparvik
