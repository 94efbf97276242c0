// What the program's windows share in their looks: a dialog's row of buttons, and the place in
// the middle of the screen where a window opens.
#pragma once

#include <QScrollArea>
#include <QStyle>

class QDialog;
class QDialogButtonBox;
class QMargins;
class QPoint;
class QPushButton;
class QRect;
class QSize;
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

// Moves a window to the middle of its screen's available area, never left of or above it.
// Called as it is first shown, when its size is known and it is not yet framed.
void centreOnScreen(QWidget& window);

// The window manager's frame round a window: known once the window is framed (on some platforms
// as soon as it is made); before that, the style's title bar and a border stand in for it, so a
// window placed before it shows leaves room for its frame and its caption.
QMargins windowFrame(const QWidget& window);

// The top left corner of a frame of size `outer` centred in `area`, never left of or above it:
// a window larger than the area keeps its caption and its left edge in it, where it can be
// reached and moved.
QPoint centredIn(const QRect& area, const QSize& outer);

// The part of a dialog above its row of buttons, in a scroll area that shows it whole where the
// screen has room, and scrolls it (or squeezes it, down to its least size) where it has not, so
// the buttons stay on the screen. Without a frame or a scroll bar it looks as the part alone.
class ScrollingPart : public QScrollArea {
 public:
  ScrollingPart(QWidget* contents, QWidget* dialog);

  // The most the part may take, or an invalid size for no bound (its whole size).
  void setRoom(const QSize& room);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 private:
  // A size of the contents with the room its scroll bars take in the part's room.
  QSize withBars(const QSize& size) const;

  QSize room_;
};

// As a dialog is first shown, when its screen is known: its scrolling part takes no more than
// the screen's available area leaves beside the rest of the dialog and its frame. A dialog that
// fits keeps its size; one that does not is made as large as the area allows.
void fitToScreen(QDialog& dialog, ScrollingPart& part);

// The most a window's inside may take of a screen's available area, its frame around it; never
// empty.
QSize roomWithin(const QRect& area, const QMargins& frame);

}  // namespace sparvik
