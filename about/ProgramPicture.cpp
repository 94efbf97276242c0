// The program's picture (first cut: an empty picture).
#include "about/ProgramPicture.h"

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace sparvik {

QPixmap ProgramPicture(const QSize& size) { return QPixmap(size); }
QIcon ProgramIcon() { return QIcon(); }

}  // namespace sparvik
