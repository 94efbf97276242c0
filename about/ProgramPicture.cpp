// The program's picture, drawn from the one SVG in the resources, so the about box, the window
// icon and the installed icons all show the same thing.
#include "about/ProgramPicture.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSize>
#include <QSvgRenderer>

// The resources live in a static library: without this call the linker may leave them out.
static void InitAboutResources() { Q_INIT_RESOURCE(about); }

namespace sparvik {

namespace {
constexpr const char* kPicture = ":/about/sparvik.svg";
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
}  // namespace

QPixmap ProgramPicture(const QSize& size) {
  if (size.isEmpty()) return {};
  static const bool once = (InitAboutResources(), true);
  (void)once;
  QSvgRenderer renderer(QString::fromLatin1(kPicture));
  QPixmap pixmap(size);
  pixmap.fill(Qt::transparent);
  if (!renderer.isValid()) return {};
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // Stretched to fill the size asked for, as the about box's image does.
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  return pixmap;
}

QIcon ProgramIcon() {
  QIcon icon;
  for (int side : kIconSizes) icon.addPixmap(ProgramPicture(QSize(side, side)));
  return icon;
}

}  // namespace sparvik
