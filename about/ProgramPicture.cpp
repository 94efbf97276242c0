// The program's picture. The about box draws it from the one SVG in the resources; the window
// icon is the same picture pre-rendered from that SVG at build time, so start-up needs no SVG
// renderer. The installed icons come from the same SVG too.
#include "about/ProgramPicture.h"

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QSize>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

#include "sparvik/Config.h"

// The resources live in a static library: without this call the linker may leave them out.
static void initAboutResources() { Q_INIT_RESOURCE(about); }

namespace sparvik {

namespace {
constexpr const char* kPicture = ":/about/sparvik.svg";

// The format is named and nothing is guessed: left to guess, Qt loads every image plugin to
// ask each one whether it knows the file.
QImage readImage(const QString& path, const char* format, const QSize& scaled = {}) {
  static const bool once = (initAboutResources(), true);
  (void)once;
  QImageReader reader(path, format);
  reader.setAutoDetectImageFormat(false);
  if (scaled.isValid()) reader.setScaledSize(scaled);
  return reader.read();
}

// The pre-rendered pixels of one stored size, read straight from the resource: no decoder, no
// image plugin.
QImage storedPixels(int side) {
  static const bool once = (initAboutResources(), true);
  (void)once;
  const QResource pixels(
      QStringLiteral(":/about/icons/%1x%1/apps/%2.rgba").arg(side).arg(QLatin1String(kAppId)));
  const qsizetype bytes = qsizetype(side) * side * 4;
  if (!pixels.isValid() || pixels.compressionAlgorithm() != QResource::NoCompression ||
      pixels.size() != bytes)
    return {};
  // Uncompressed, the pixels are the program's own read-only data: wrapped, not copied.
  return QImage(pixels.data(), side, side, side * 4, QImage::Format_RGBA8888_Premultiplied);
}

QPixmap preRendered(int side) {
  const int* fit = std::lower_bound(std::begin(kWindowIconSizes), std::end(kWindowIconSizes), side);
  const int stored =
      fit != std::end(kWindowIconSizes) ? *fit : kWindowIconSizes[std::size(kWindowIconSizes) - 1];
  const QImage image = storedPixels(stored);
  if (image.isNull() || stored == side) return QPixmap::fromImage(image);
  return QPixmap::fromImage(
      image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// The window icon, read at a size only when that size is asked for: a desktop wants a few of
// them, and some platforms none.
class PictureIconEngine : public QIconEngine {
 public:
  QIconEngine* clone() const override { return new PictureIconEngine(*this); }
  QString key() const override { return QStringLiteral("SparvikPicture"); }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes;
    for (int side : kWindowIconSizes) sizes.append(QSize(side, side));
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
    if (drawn.isNull()) drawn = preRendered(side);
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
  QHash<int, QPixmap> drawn_;
};

}  // namespace

QPixmap programPicture(const QSize& size) {
  if (size.isEmpty()) return {};
  // Stretched to fill the size asked for, as the about box's image does.
  return QPixmap::fromImage(readImage(QString::fromLatin1(kPicture), "svg", size));
}

QIcon ProgramIcon() { return QIcon(new PictureIconEngine); }

}  // namespace sparvik
