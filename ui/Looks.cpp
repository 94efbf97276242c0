#include "ui/Looks.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace sparvik {

namespace {

// The palette the widget would have without the colours the pages set on it.
QPalette inherited(const QWidget& widget) { return QApplication::palette(&widget); }

double luminance(const QColor& colour) {
  auto linear = [](double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  const QColor rgb = colour.toRgb();
  return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

// `text` mixed towards white (on a dark background) or black until it is legible on `behind`:
// the colour keeps its hue as far as legibility allows.
QColor legibleOn(const QColor& text, const QColor& behind) {
  const QColor towards = luminance(behind) < 0.5 ? QColor(Qt::white) : QColor(Qt::black);
  QColor mixed = text;
  for (int step = 1; step <= 20 && contrastRatio(mixed, behind) < kLegibleContrast; ++step) {
    const double share = step / 20.0;
    mixed = QColor::fromRgbF(
        static_cast<float>(text.redF() + (towards.redF() - text.redF()) * share),
        static_cast<float>(text.greenF() + (towards.greenF() - text.greenF()) * share),
        static_cast<float>(text.blueF() + (towards.blueF() - text.blueF()) * share));
  }
  return mixed;
}

}  // namespace

bool darkPalette(const QPalette& palette) {
  return palette.color(QPalette::Window).lightness() <
         palette.color(QPalette::WindowText).lightness();
}

bool coloursMayChange(const QEvent& event) {
  return event.type() == QEvent::PaletteChange || event.type() == QEvent::StyleChange;
}

double contrastRatio(const QColor& a, const QColor& b) {
  const double first = luminance(a);
  const double second = luminance(b);
  return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor titleColour(const QWidget& widget) {
  const QPalette palette = inherited(widget);
  if (!darkPalette(palette)) return Qt::black;
  return legibleOn(palette.color(QPalette::WindowText), palette.color(QPalette::Window));
}

QColor panelBackground(const QWidget& widget) {
  const QPalette palette = inherited(widget);
  return darkPalette(palette) ? palette.color(QPalette::Base) : QColor(Qt::white);
}

QColor panelText(const QWidget& widget) {
  const QPalette palette = inherited(widget);
  if (!darkPalette(palette)) return Qt::black;
  return legibleOn(palette.color(QPalette::Text), palette.color(QPalette::Base));
}

QColor errorColour(const QWidget& widget) { return formColourOnWindow(widget, Qt::red); }

QColor formColourOnWindow(const QWidget& widget, const QColor& form) {
  const QPalette palette = inherited(widget);
  if (!darkPalette(palette)) return form;
  return legibleOn(form, palette.color(QPalette::Window));
}

QColor linkColour(const QWidget& widget) {
  const QPalette palette = inherited(widget);
  const QColor link = palette.color(QPalette::Link);
  if (!darkPalette(palette)) return link;
  return legibleOn(link, palette.color(QPalette::Base));
}

QColor bevelShadow(const QWidget& widget) {
  const QPalette palette = inherited(widget);
  if (!darkPalette(palette)) return palette.color(QPalette::Dark);
  return palette.color(QPalette::Window).darker(200);
}

QColor bevelLit(const QWidget& widget) {
  const QPalette palette = inherited(widget);
  if (!darkPalette(palette)) return palette.color(QPalette::Mid);
  return palette.color(QPalette::Window).lighter(170);
}

}  // namespace sparvik
