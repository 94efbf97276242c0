// What fits a window to its screen: the room a screen leaves inside a window's frame, the frame
// itself, the centred place, and the part of a dialog that scrolls where the screen is too small
// for it. A library of its own, so the printing module, which links nothing of the program,
// fits its dialog the same way.
#pragma once

#include <QScrollArea>
#include <optional>
#include <utility>

class QDialog;
class QMargins;
class QPoint;
class QRect;
class QScreen;
class QSize;
class QWidget;

namespace sparvik {

// The window manager's frame round a window: known once the window is framed (on some platforms
// as soon as it is made); before that, the frame of the window it opens over where that one is
// framed, else the style's title bar and a border, so a window placed before it shows leaves
// room for its frame and its caption.
QMargins windowFrame(const QWidget& window);

// The screen a window is fitted to: while it is being shown (not yet on the screen), the screen
// of the window that opens it, where it has one, since a dialog opens over its owner; otherwise
// its own. Qt's guess for a window not yet shown is the screen under its last place, or the
// primary screen, wherever its owner stands.
QScreen* screenOf(const QWidget& window);

// The top left corner of a frame of size `outer` centred in `area`, never left of or above it:
// a window larger than the area keeps its caption and its left edge in it, where it can be
// reached and moved.
QPoint centredIn(const QRect& area, const QSize& outer);

// The part of a dialog above its row of buttons, in a scroll area that shows it whole where the
// screen has room, and scrolls it (or squeezes it, down to its least size) where it has not, so
// the buttons stay on the screen. Without a frame or a scroll bar it looks as the part alone.
class ScrollingPart : public QScrollArea {
  // A class of its own to findChild, which would otherwise take any scroll area for the part.
  Q_OBJECT

 public:
  ScrollingPart(QWidget* contents, QWidget* dialog);

  // The most the part may take, or an invalid size for no bound (its whole size).
  void setRoom(const QSize& room);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // Contents whose height follows their width (a text that wraps) keep that in the part.
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A size of the contents with the room its scroll bars take in the part's room.
  QSize withBars(const QSize& size) const;
  // Whether the contents scroll across and down in the part's room.
  std::pair<bool, bool> scrolls() const;

  QSize room_;
};

// As a dialog is first shown, when its screen is known: its scrolling part takes no more than
// the screen's available area leaves beside the rest of the dialog and its frame, then and when
// its contents grow later. A dialog that fits keeps its size; one that does not is made as large
// as the area allows.
void fitToScreen(QDialog& dialog, ScrollingPart& part);

// Moves a window that stands past an edge of its screen's available area (see screenOf) back
// inside it, caption first.
void keepOnScreen(QWidget& window);

// Brings a shown window that stands on no screen at all (its screen taken away: Qt gives it to a
// screen left but leaves it where it stood) back inside its screen's available area, caption
// first. A window that stands on some screen is left where it is: the user may be dragging it.
void bringBackOnScreen(QWidget& window);

// The most a window's inside may take of a screen's available area, its frame around it; never
// empty.
QSize roomWithin(const QRect& area, const QMargins& frame);

// Whether the program runs as a Wayland client. There the compositor places every window (none
// can place itself or learn where it stands), and it closes the windows a window owns when that
// window's native window goes.
bool isWaylandClient();
// Tests give either answer on any platform; nullopt gives back the platform's.
void setWaylandClientForTest(std::optional<bool> answer);

}  // namespace sparvik
