// The file being written that a sudden end of the program must not leave behind.
#pragma once

namespace sparvik {

// Names the file (a report's partial file, from its making to its rename into place) that a
// second ending signal, which ends the program at once (EndingSignals.h), removes first. Null
// for none. The path is copied; one of PATH_MAX bytes or more is not kept.
void setUnfinishedFile(const char* path) noexcept;

// Removes that file, if one is named: async-signal-safe, for the signal handler.
void removeUnfinishedFile() noexcept;

}  // namespace sparvik
