// The program's picture, drawn from the one SVG that also gives the installed icons.
#pragma once

class QIcon;
class QPixmap;
class QSize;

namespace sparvik {

QPixmap programPicture(const QSize& size);
QIcon ProgramIcon();

}  // namespace sparvik
