// What the program's windows share in their looks: a dialog's row of buttons, and the place in
// the middle of the screen where a window opens (with what fits a window to its screen,
// ui/ScreenFit.h).
#pragma once

#include <QStyle>

#include "ui/ScreenFit.h"

class QDialog;
class QDialogButtonBox;
class QPushButton;
class QString;
class QWidget;

namespace sparvik {

// An empty row of buttons, centred below a dialog's contents. The buttons keep the order they
// are added in on every desktop: the platform's order by role would put Help first on KDE and
// GNOME, and the forms fix OK, Cancel, Help. So every button is an action of the row, and its
// handler is connected to the button itself.
QDialogButtonBox* makeButtonRow(QWidget* dialog);

// A button of a kind (OK, Cancel, Help): the caption, the style's glyph for the kind, at least
// the forms' 77 x 27, the object name the tests find it by, and the caption without its "&" for
// screen readers.
QPushButton* addKindButton(QDialogButtonBox* row, const char* name, const QString& caption,
                           QStyle::StandardPixmap glyph);

// A dialog border: a caption with a close button, and no button to minimize or maximize a
// fixed-size dialog (a modal one minimized would leave its owner blocked with nothing in sight).
void giveDialogBorder(QDialog& dialog);

// Moves a window to the middle of the available area of the screen it opens on (its owner's, see
// screenOf), never left of or above it.
// Called as it is first shown, when its size is known and it is not yet framed.
void centreOnScreen(QWidget& window);

}  // namespace sparvik
