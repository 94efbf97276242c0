#include "ui/ScreenFit.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QRect>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace sparvik {

namespace {
// What a layout would give a widget, its own least and most sizes honoured: a widget of a fixed
// size has no hint of its own.
QSize hintOf(const QWidget& widget) {
  return widget.sizeHint()
      .expandedTo(widget.minimumSizeHint())
      .boundedTo(widget.maximumSize())
      .expandedTo(widget.minimumSize());
}

QSize leastOf(const QWidget& widget) {
  const QSize hinted = widget.minimumSizeHint();
  const QSize set = widget.minimumSize();
  return QSize(set.width() > 0 ? set.width() : hinted.width(),
               set.height() > 0 ? set.height() : hinted.height())
      .boundedTo(widget.maximumSize())
      .expandedTo(QSize(0, 0));
}
}  // namespace

ScrollingPart::ScrollingPart(QWidget* contents, QWidget* dialog) : QScrollArea(dialog) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  // The part's controls take the focus, never the area; Tab still scrolls to them.
  setFocusPolicy(Qt::NoFocus);
  setWidget(contents);
}

void ScrollingPart::setRoom(const QSize& room) {
  room_ = room;
  // A way the room holds the contents never scrolls: at a fractional scale factor the window
  // system may give the dialog a pixel less than it asked for (Qt rounds the window's edges),
  // and that pixel alone showed both scroll bars on a dialog with room to spare.
  const auto [across, down] =
      widget() != nullptr && room.isValid() ? scrolls() : std::pair(false, false);
  setHorizontalScrollBarPolicy(across ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(down ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  // Also when the room is the same: the contents may have changed their size meanwhile.
  updateGeometry();
}

QSize ScrollingPart::sizeHint() const {
  const QWidget* contents = widget();
  if (contents == nullptr) return QScrollArea::sizeHint();
  const QSize whole = hintOf(*contents);
  return room_.isValid() ? withBars(whole).boundedTo(room_).expandedTo(QSize(1, 1)) : whole;
}

QSize ScrollingPart::minimumSizeHint() const {
  const QWidget* contents = widget();
  if (contents == nullptr) return QScrollArea::minimumSizeHint();
  const QSize least = leastOf(*contents);
  return room_.isValid() ? withBars(least).boundedTo(room_).expandedTo(QSize(1, 1)) : least;
}

bool ScrollingPart::hasHeightForWidth() const {
  const QWidget* contents = widget();
  return contents != nullptr && contents->hasHeightForWidth();
}

int ScrollingPart::heightForWidth(int width) const {
  const QWidget* contents = widget();
  if (contents == nullptr || !contents->hasHeightForWidth())
    return QScrollArea::heightForWidth(width);
  const int height = contents->heightForWidth(width);
  return room_.isValid() ? std::min(height, room_.height()) : height;
}

bool ScrollingPart::eventFilter(QObject* watched, QEvent* event) {
  // Contents that grow or shrink (a dialog showing more of itself) ask their dialog again.
  if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
  return QScrollArea::eventFilter(watched, event);
}

std::pair<bool, bool> ScrollingPart::scrolls() const {
  // Scrolling one way takes a scroll bar's room from the other.
  const QSize least = leastOf(*widget());
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const bool across = room_.width() < least.width();
  const bool down =
      room_.height() < least.height() || (across && room_.height() < least.height() + bar);
  return {across || (down && room_.width() < least.width() + bar), down};
}

QSize ScrollingPart::withBars(const QSize& size) const {
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const auto [across, down] = scrolls();
  return size + QSize(down ? bar : 0, across ? bar : 0);
}

void fitToScreen(QDialog& dialog, ScrollingPart& part) {
  const QScreen* where = screenOf(dialog);
  QLayout* layout = dialog.layout();
  if (where == nullptr || layout == nullptr) return;
  // The contents as they are now, not as their last layout request left them.
  if (QLayout* inside = part.widget() != nullptr ? part.widget()->layout() : nullptr)
    inside->activate();
  part.setRoom(QSize());
  layout->activate();
  const QSize room = roomWithin(where->availableGeometry(), windowFrame(dialog));
  // A dialog of a fixed size takes its whole size; another may be made smaller, down to its
  // least size, as Qt does on a small screen.
  const bool fixed = layout->sizeConstraint() == QLayout::SetFixedSize;
  const QSize need = fixed ? layout->totalSizeHint() : layout->totalMinimumSize();
  // The part stands above the rest: its room is what the margins, the buttons and the spacing
  // leave.
  const QSize around = need - (fixed ? part.sizeHint() : part.minimumSizeHint());
  part.setRoom((room - around).expandedTo(QSize(1, 1)));
  layout->activate();  // the dialog takes its new size now, before it is placed
  if (!fixed) {
    // Sized again as Qt sizes it: a dialog that fills its contents in as it shows (the print
    // dialog's printers and file name) was sized before its part knew of them.
    dialog.adjustSize();
    dialog.resize(dialog.size().boundedTo(room));
    // Contents whose height follows their width (a note that wraps) need more height at the
    // dialog's width than its least size says: without it the part scrolls where it fits.
    if (layout->hasHeightForWidth()) {
      const int wanted =
          std::min(layout->totalMinimumHeightForWidth(dialog.width()), room.height());
      if (dialog.height() < wanted) dialog.resize(dialog.width(), wanted);
    }
  }
}

void keepOnScreen(QWidget& window) {
  const QScreen* where = screenOf(window);
  if (where == nullptr) return;
  const QRect area = where->availableGeometry();
  const QSize outer = window.size().grownBy(windowFrame(window));
  const QPoint at = window.pos();  // a window's position is its frame's
  const QPoint inside(
      std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())),
      std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
  if (inside != at) window.move(inside);
}

void bringBackOnScreen(QWidget& window) {
  const QRect outer = window.frameGeometry();
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (std::none_of(screens.begin(), screens.end(), [&outer](const QScreen* screen) {
        return screen->availableGeometry().intersects(outer);
      }))
    keepOnScreen(window);
}

QScreen* screenOf(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  const bool showing = handle == nullptr || !handle->isVisible();
  if (const QWidget* owner = window.parentWidget(); showing && owner != nullptr)
    if (QScreen* where = owner->window()->screen()) return where;
  return window.screen();
}

QPoint centredIn(const QRect& area, const QSize& outer) {
  return {area.left() + std::max(0, (area.width() - outer.width()) / 2),
          area.top() + std::max(0, (area.height() - outer.height()) / 2)};
}

QSize roomWithin(const QRect& area, const QMargins& frame) {
  return area.marginsRemoved(frame).size().expandedTo(QSize(1, 1));
}

namespace {
std::optional<bool> waylandForTest;
}  // namespace

bool isWaylandClient() {
  if (waylandForTest) return *waylandForTest;
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void setWaylandClientForTest(std::optional<bool> answer) { waylandForTest = answer; }

QMargins windowFrame(const QWidget& window) {
  const auto framed = [](const QWidget& framedWindow) {
    const QWindow* handle = framedWindow.windowHandle();
    return handle != nullptr ? handle->frameMargins() : QMargins();
  };
  if (const QMargins own = framed(window); !own.isNull()) return own;
  // Not framed yet (an X11 window manager frames a window once it is mapped), a dialog is framed
  // as the window it opens over: one window manager frames both alike, a dialog at most a little
  // smaller. The style's guess is larger than most frames, and on a small screen at a large
  // scale it left a dialog scrolling that fits.
  if (const QWidget* owner = window.parentWidget();
      owner != nullptr && !window.windowFlags().testFlag(Qt::FramelessWindowHint))
    if (const QMargins owners = framed(*owner->window()); !owners.isNull()) return owners;
  const int border =
      window.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
  const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
  return {border, title + border, border, border};
}

}  // namespace sparvik
