// The program's picture, drawn from the one SVG in the resources, so the about box, the window
// icon and the installed icons all show the same thing.
#include "about/ProgramPicture.h"

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSize>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <algorithm>
#include <memory>

#include "sparvik/Config.h"

// The resources live in a static library: without this call the linker may leave them out.
static void initAboutResources() { Q_INIT_RESOURCE(about); }

namespace sparvik {

namespace {
constexpr const char* kPicture = ":/about/sparvik.svg";

std::unique_ptr<QSvgRenderer> loadPicture() {
  static const bool once = (initAboutResources(), true);
  (void)once;
  return std::make_unique<QSvgRenderer>(QString::fromLatin1(kPicture));
}

QPixmap draw(QSvgRenderer& renderer, const QSize& size) {
  if (size.isEmpty() || !renderer.isValid()) return {};
  QPixmap pixmap(size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // Stretched to fill the size asked for, as the about box's image does.
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  return pixmap;
}

// The window icon, drawn at a size only when that size is asked for: a desktop wants one or two
// of them, and some platforms none, so drawing every size at start-up would be waste.
class PictureIconEngine : public QIconEngine {
 public:
  QIconEngine* clone() const override { return new PictureIconEngine(*this); }
  QString key() const override { return QStringLiteral("SparvikPicture"); }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes;
    for (int side : kIconSizes) sizes.append(QSize(side, side));
    return sizes;
  }
  // Square, as the picture is, and never larger than asked.
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int side = std::max(0, std::min(size.width(), size.height()));
    return {side, side};
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    const int side = actualSize(size, mode, state).width();
    if (side == 0) return {};
    QPixmap& drawn = drawn_[side];
    if (drawn.isNull()) {
      if (!renderer_) renderer_ = loadPicture();
      drawn = draw(*renderer_, QSize(side, side));
    }
    if (mode == QIcon::Normal || drawn.isNull()) return drawn;
    // A disabled or selected look, as the style makes it for any other icon.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr) return drawn;
    QStyleOption option;
    option.palette = QApplication::palette();
    return QApplication::style()->generatedIconPixmap(mode, drawn, &option);
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
    const QSize side = actualSize(rect.size(), mode, state);
    QPixmap drawn = pixmap(side * ratio, mode, state);
    drawn.setDevicePixelRatio(ratio);
    painter->drawPixmap(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, side, rect), drawn);
  }

 private:
  // Shared by the copies QIcon makes; read once, on the first size asked for.
  std::shared_ptr<QSvgRenderer> renderer_;
  QHash<int, QPixmap> drawn_;
};

}  // namespace

QPixmap programPicture(const QSize& size) {
  if (size.isEmpty()) return {};
  return draw(*loadPicture(), size);
}

QIcon ProgramIcon() { return QIcon(new PictureIconEngine); }

}  // namespace sparvik
