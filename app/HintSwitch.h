// The application-wide hint switch: while it is off, no control shows its fly-over hint.
#pragma once

namespace sparvik {

void setHintsEnabled(bool on);  // installs the tool tip filter on the application once
bool hintsEnabled();

}  // namespace sparvik
