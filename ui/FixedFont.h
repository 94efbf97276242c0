// The platform's fixed-pitch font, for the results on screen and the report on paper alike.
#pragma once

#include <QFont>

namespace sparvik {

// A font in which a blank, a digit and every letter are one advance wide: results are padded
// with blanks to a width, and the report and the constants table are laid out in columns. The
// platform's own fixed-pitch font where it is one; else a fixed-pitch face installed.
QFont systemFixedPitchFont();

}  // namespace sparvik
