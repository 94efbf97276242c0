// Our help engine: a non-modal window that shows one topic of the help file at a time.
#pragma once

#include <filesystem>
#include <string>

#include "app/Help.h"

namespace sparvik {

// The engine used when no test has put another in place; the window is made on first use.
HelpEngine& DefaultHelpEngine();

// Where a bare help file name is found: next to the executable, then in the installed data
// directory; never in the current directory. Empty when it is in neither place.
std::filesystem::path FindHelpFile(const std::string& fileName);

}  // namespace sparvik
