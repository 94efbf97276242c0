// Renders the program's picture to the PNG icon sizes at build time, so the installed icons
// always match the SVG the about box shows.
//
//   render_icons [--raw] <picture.svg> <output dir> <size>...
//
// writes <output dir>/<size>x<size>/apps/<id>.png for each size, named by the application id the
// desktop file and the application use (sparvik/Config.h). With --raw it writes <id>.rgba
// instead: the bare pixels, RGBA8888 premultiplied, row after row, which the window icon reads
// at start-up without an image decoder.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QSvgRenderer>
#include <QTextStream>
#include <cstdlib>

#include "sparvik/Config.h"

namespace {

constexpr int kMinSize = 8;
constexpr int kMaxSize = 1024;

int Fail(const QString& message) {
  QTextStream(stderr) << "render_icons: " << message << '\n';
  return EXIT_FAILURE;
}

// The picture centred in a square, its aspect kept, on a transparent ground.
QImage render(QSvgRenderer& svg, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QSizeF picture = svg.defaultSize();
  if (picture.isEmpty()) picture = svg.viewBoxF().size();
  if (picture.isEmpty()) picture = QSizeF(size, size);
  picture.scale(size, size, Qt::KeepAspectRatio);
  const QRectF target((size - picture.width()) / 2, (size - picture.height()) / 2, picture.width(),
                      picture.height());
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  svg.render(&painter, target);
  painter.end();
  return image;
}

// Byte order, not word order, so the file reads the same on any machine.
bool writeRaw(const QImage& image, const QString& file) {
  const QImage pixels = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  for (int y = 0; y < pixels.height(); ++y) {
    const auto row = reinterpret_cast<const char*>(pixels.constScanLine(y));
    const qint64 bytes = qint64(pixels.width()) * 4;
    if (out.write(row, bytes) != bytes) return false;
  }
  return out.flush();
}

}  // namespace

int main(int argc, char* argv[]) {
  // A build machine has no display; the picture needs fonts, hence a GUI application.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);

  QStringList args = app.arguments();
  const bool raw = args.size() > 1 && args.at(1) == QStringLiteral("--raw");
  if (raw) args.removeAt(1);
  if (args.size() < 4)
    return Fail("usage: render_icons [--raw] <picture.svg> <output dir> <size>...");

  QSvgRenderer svg(args.at(1));
  if (!svg.isValid()) return Fail("cannot read the picture " + args.at(1));

  const QDir out(args.at(2));
  for (qsizetype i = 3; i < args.size(); ++i) {
    bool ok = false;
    const int size = args.at(i).toInt(&ok);
    if (!ok || size < kMinSize || size > kMaxSize) return Fail("bad icon size " + args.at(i));

    const QString dir = QStringLiteral("%1x%1/apps").arg(size);
    if (!out.mkpath(dir)) return Fail("cannot create " + out.filePath(dir));
    const QString file = out.filePath(dir + QLatin1Char('/') + QLatin1String(sparvik::kAppId) +
                                      (raw ? QStringLiteral(".rgba") : QStringLiteral(".png")));
    const QImage image = render(svg, size);
    if (!(raw ? writeRaw(image, file) : image.save(file, "PNG")))
      return Fail("cannot write " + file);
  }
  return EXIT_SUCCESS;
}
