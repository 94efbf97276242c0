// The colours the windows give their titles, result panels, error panels and other texts in a
// fixed colour. The form's own colours (black titles, white panels, red errors, the about box's
// blue) hold on a light palette; on a dark one they would be black on dark grey and glaring
// white, so there the palette's own colours are used, or the form's lightened.
#pragma once

#include <QColor>

class QEvent;
class QPalette;
class QWidget;

namespace sparvik {

// Light text on a dark window: a dark theme, or a dark palette a user chose.
bool darkPalette(const QPalette& palette);

// Whether the colours above may have changed for a widget getting this event: a new application
// palette reaches the widgets as a palette change of their own, a new style may bring one.
bool coloursMayChange(const QEvent& event);

// The contrast ratio of two colours, 1 to 21, as the usual legibility guidelines count it.
double contrastRatio(const QColor& a, const QColor& b);

// The least legible contrast the pages accept between a text and what is behind it.
inline constexpr double kLegibleContrast = 4.5;

// The colour of a page title, a result panel's text and background, and the error message, for
// the application palette `widget` inherits. Titles and error messages stand on a tabbed page:
// on a dark palette they are legible on the window and on the page as the style fills it.
QColor titleColour(const QWidget& widget);
QColor panelBackground(const QWidget& widget);
QColor panelText(const QWidget& widget);
QColor errorColour(const QWidget& widget);
// A text in one of the form's fixed colours on the window (the error's red, the about box's
// blue): that colour on a light palette, lightened on a dark one until it is legible.
QColor formColourOnWindow(const QWidget& widget, const QColor& form);
// The colour of a link in a text on the palette's base: the palette's own, lightened on a dark
// palette that leaves it as dark as the default blue.
QColor linkColour(const QWidget& widget);

// The two edges of a panel's bevel: the one in shadow and the lit one. Both stand off the
// window: the style's light edge is white, which vanishes beside a white panel on a light window,
// and a dark palette's dark and mid tones vanish into a dark one; on a black window, where no
// tone is darker, both are greys between the window and its text.
QColor bevelShadow(const QWidget& widget);
QColor bevelLit(const QWidget& widget);

}  // namespace sparvik
