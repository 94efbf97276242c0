// Our help engine: a non-modal window that shows one topic of the help file at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/HelpFile.h"
#include "ui/Help.h"

class QWidget;

namespace sparvik {

// The engine used when no test has put another in place; the window is made on first use.
HelpEngine& defaultHelpEngine();

// Where a bare help file name is found: next to the executable, then in the installed data
// directory; never in the current directory. Empty when it is in neither place.
std::filesystem::path findHelpFile(const std::string& fileName);

// The directories findHelpFile looks in, in order. Relative entries are never searched, so the
// current directory cannot sneak in. Tests put their own temp dirs here; an empty list brings
// back the defaults (the executable's directory, then SPARVIK_DATADIR).
void setHelpSearchDirs(std::vector<std::filesystem::path> dirs);
std::vector<std::filesystem::path> helpSearchDirs();

// The help window once it has been made, else nullptr (kHelpQuit never makes it).
QWidget* helpWindowIfMade();

}  // namespace sparvik
