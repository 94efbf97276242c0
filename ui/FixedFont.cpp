#include "ui/FixedFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>

namespace sparvik {

namespace {
// Some monospaced faces do not say so; what counts is that every character is as wide as the next.
bool evenlySpaced(const QFont& font) {
  const QFontMetrics metrics(font);
  return metrics.horizontalAdvance(QLatin1Char('i')) ==
             metrics.horizontalAdvance(QLatin1Char('W')) &&
         metrics.horizontalAdvance(QLatin1Char(' ')) == metrics.horizontalAdvance(QLatin1Char('0'));
}
}  // namespace

QFont systemFixedPitchFont() {
  QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  if (QFontInfo(system).fixedPitch() || evenlySpaced(system)) return system;
  // A platform without a theme (offscreen, a bare X server) answers with its general font;
  // ask the font matcher for a monospace face of the same size instead.
  system.setFamilies({QStringLiteral("monospace")});
  system.setStyleHint(QFont::Monospace);
  system.setFixedPitch(true);
  if (evenlySpaced(system)) return system;
  // Under a Japanese, Chinese or Korean locale the matcher puts a face of that script first,
  // whatever was asked for, and such a face sets a blank at less than half a digit: the columns
  // of blank-padded numbers no longer line up. The first fixed-pitch face for Latin text that
  // is installed sets them evenly.
  const QStringList families = QFontDatabase::families(QFontDatabase::Latin);
  for (const QString& family : families) {
    if (!QFontDatabase::isFixedPitch(family) || !QFontDatabase::isSmoothlyScalable(family))
      continue;
    QFont face = system;
    face.setFamilies({family});
    if (evenlySpaced(face)) return face;
  }
  return system;
}

}  // namespace sparvik
