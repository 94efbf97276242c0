// The two settings that outlive a run and the INI file that keeps them.
#pragma once

#include <cstdint>
#include <filesystem>

namespace sparvik {

extern std::int16_t DecimalPlaces;  // 3 until the settings are read
extern bool HelpHints;              // true until the settings are read

// $XDG_CONFIG_HOME/Sparvik.INI, else $HOME/.config/Sparvik.INI
std::filesystem::path SettingsFilePath();
// Never throws for a missing or malformed file.
void LoadSettings();
// Throws std::runtime_error("Unable to write to <file>").
void SaveSettings();

}  // namespace sparvik
