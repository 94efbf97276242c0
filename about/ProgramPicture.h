// The program's picture, from the one SVG that also gives the window and installed icons.
#pragma once

class QIcon;
class QPixmap;
class QSize;

namespace sparvik {

// The picture stretched to the size asked for, drawn from the SVG (the about box).
QPixmap programPicture(const QSize& size);
// The window icon: the picture pre-rendered at 16, 24, 32, 48 and 64 px; other sizes are scaled
// from the nearest larger one.
QIcon ProgramIcon();

}  // namespace sparvik
