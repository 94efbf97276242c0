// The program's way to its printing module: found in fixed places only, opened once.
#pragma once

#include <filesystem>
#include <vector>

#include "printing/PrintBackend.h"

namespace sparvik {

// Where the module may be, in this order: beside the executable (the build tree), then the
// installed library directory as seen from the executable. Both follow from the executable's
// real path; never the current directory or the environment, whose files anyone may have put
// there.
std::vector<std::filesystem::path> printModulePlaces();

// Opens the module at path and returns its backend. Throws std::runtime_error saying why when
// it cannot be opened, has no entry point or was built for another version of the interface.
PrintBackend& openPrintModule(const std::filesystem::path& path);

}  // namespace sparvik
