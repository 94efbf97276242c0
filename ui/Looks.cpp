#include "ui/Looks.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace sparvik {

namespace {

// The palette the widget would have without the colours the pages set on it.
QPalette inherited(const QWidget& widget) { return QApplication::palette(&widget); }

// A colour's relative luminance, with `curve` for the power part of the channels' transfer
// curve (y^2.4); near black the curve is straight.
template <typename Curve>
double luminanceWith(const QColor& colour, Curve curve) {
  auto linear = [&curve](double channel) {
    return channel <= 0.04045 ? channel / 12.92 : curve((channel + 0.055) / 1.055);
  };
  const QColor rgb = colour.toRgb();
  return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double luminance(const QColor& colour) {
  return luminanceWith(colour, [](double y) { return std::pow(y, 2.4); });
}

// Whether two colours' contrast is at least `ratio`, where that is plain without computing it:
// y^2.4 lies between y^3 and y^2 (y is at most 1), which bounds each luminance. Nothing more is
// needed for the usual palettes, and std::pow is not called: its code and tables, first paged in
// at the window's first paint, made the program 0.2 MB larger.
bool plainlyContrasting(const QColor& a, const QColor& b, double ratio) {
  const auto least = [](const QColor& colour) {
    return luminanceWith(colour, [](double y) { return y * y * y; });
  };
  const auto most = [](const QColor& colour) {
    return luminanceWith(colour, [](double y) { return y * y; });
  };
  return least(a) + 0.05 >= ratio * (most(b) + 0.05) || least(b) + 0.05 >= ratio * (most(a) + 0.05);
}

// `from` with `share` (0 to 1) of `towards` mixed in.
QColor mix(const QColor& from, const QColor& towards, double share) {
  return QColor::fromRgbF(
      static_cast<float>(from.redF() + (towards.redF() - from.redF()) * share),
      static_cast<float>(from.greenF() + (towards.greenF() - from.greenF()) * share),
      static_cast<float>(from.blueF() + (towards.blueF() - from.blueF()) * share));
}

// `text` mixed towards white (on a dark background) or black until it is legible on `behind`
// and on `alsoBehind`: the colour keeps its hue as far as legibility allows.
QColor legibleOnBoth(const QColor& text, const QColor& behind, const QColor& alsoBehind) {
  const QColor towards = luminance(behind) < 0.5 ? QColor(Qt::white) : QColor(Qt::black);
  QColor mixed = text;
  for (int step = 1; step <= 20 && std::min(contrastRatio(mixed, behind),
                                            contrastRatio(mixed, alsoBehind)) < kLegibleContrast;
       ++step)
    mixed = mix(text, towards, step / 20.0);
  return mixed;
}

QColor legibleOn(const QColor& text, const QColor& behind) {
  return legibleOnBoth(text, behind, behind);
}

// The colour the style fills a tabbed page with, which the pages' titles and error panels stand
// on. It need not be the window's: Fusion fills the page lighter (a dark window of #323232, as
// GTK's dark themes bring it, gives a page of #3e3e3e), and a colour just legible on the window
// was not on the page. A style that leaves the page unfilled shows the window. Drawn once per
// palette and style, only for dark palettes.
QColor tabPageColour(const QPalette& palette, const QStyle* style) {
  struct Answer {
    QRgb window = 0, button = 0;
    const QStyle* style = nullptr;
    QString styleName;
    QColor colour;
  };
  static Answer last;
  const QColor window = palette.color(QPalette::Window);
  if (style == nullptr) return window;
  if (last.style == style && last.styleName == style->name() && last.window == window.rgba() &&
      last.button == palette.color(QPalette::Button).rgba())
    return last.colour;
  // The page's inside, its frame drawn beyond the picture's edges.
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(window);
  {
    QPainter painter(&picture);
    QStyleOptionTabWidgetFrame option;
    option.palette = palette;
    option.state = QStyle::State_Enabled;
    option.rect = QRect(-8, -8, 24, 24);
    style->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter);
  }
  last = {window.rgba(), palette.color(QPalette::Button).rgba(), style, style->name(),
          picture.pixelColor(4, 4)};
  return last.colour;
}

// A bevel's edge as the palette gives it, unless it all but vanishes into the window (a black
// window has no darker tone, and lightening black leaves it black): then a grey between the
// window and its text, `share` of the way to the text. Asked at every paint of every panel, for
// the same few colours: the last answer for each edge (each has its own share) is kept, so a
// repaint measures no contrast.
QColor standingOff(const QColor& edge, const QPalette& palette, double share) {
  constexpr double kSeen = 1.3;
  struct Answer {
    QRgb edge, window, text;
    double share;
    QColor colour;
  };
  static Answer answers[2] = {{0, 0, 0, -1, {}}, {0, 0, 0, -1, {}}};
  Answer& last = answers[share < 0.375 ? 0 : 1];
  const QColor window = palette.color(QPalette::Window);
  const QColor text = palette.color(QPalette::WindowText);
  if (last.edge == edge.rgba() && last.window == window.rgba() && last.text == text.rgba() &&
      last.share == share)
    return last.colour;
  const bool seen = plainlyContrasting(edge, window, kSeen) || contrastRatio(edge, window) >= kSeen;
  const QColor colour = seen ? edge : mix(window, text, share);
  last = {edge.rgba(), window.rgba(), text.rgba(), share, colour};
  return colour;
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
  return legibleOnBoth(palette.color(QPalette::WindowText), palette.color(QPalette::Window),
                       tabPageColour(palette, widget.style()));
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

QColor errorColour(const QWidget& widget) {
  const QPalette palette = inherited(widget);
  if (!darkPalette(palette)) return Qt::red;
  return legibleOnBoth(Qt::red, palette.color(QPalette::Window),
                       tabPageColour(palette, widget.style()));
}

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

// The shadow stays the darker edge and the lit one the lighter, so a panel still looks lowered.
QColor bevelShadow(const QWidget& widget) {
  const QPalette palette = inherited(widget);
  if (!darkPalette(palette)) return standingOff(palette.color(QPalette::Dark), palette, 0.5);
  return standingOff(palette.color(QPalette::Window).darker(200), palette, 0.25);
}

QColor bevelLit(const QWidget& widget) {
  const QPalette palette = inherited(widget);
  if (!darkPalette(palette)) return standingOff(palette.color(QPalette::Mid), palette, 0.25);
  return standingOff(palette.color(QPalette::Window).lighter(170), palette, 0.5);
}

}  // namespace sparvik
