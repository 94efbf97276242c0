#include "ui/DialogParts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLayout>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QScrollBar>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace sparvik {

namespace {
constexpr QSize kButtonSize(77, 27);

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

QDialogButtonBox* makeButtonRow(QWidget* dialog) {
  auto* row = new QDialogButtonBox(Qt::Horizontal, dialog);
  row->setCenterButtons(true);
  return row;
}

QPushButton* addKindButton(QDialogButtonBox* row, const char* name, const QString& caption,
                           QStyle::StandardPixmap glyph) {
  auto* button = new QPushButton(caption, row);
  button->setObjectName(QLatin1String(name));
  button->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
  button->setIcon(row->style()->standardIcon(glyph, nullptr, button));
  button->setMinimumSize(kButtonSize);
  row->addButton(button, QDialogButtonBox::ActionRole);
  return button;
}

void giveDialogBorder(QDialog& dialog) {
  // Customized, the window manager is told which buttons the frame has, and not given its own.
  dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void centreOnScreen(QWidget& window) {
  const QScreen* where = window.screen();
  if (where == nullptr) return;
  window.move(centredIn(where->availableGeometry(), window.frameGeometry().size()));
}

QPoint centredIn(const QRect& area, const QSize& outer) {
  return {area.left() + std::max(0, (area.width() - outer.width()) / 2),
          area.top() + std::max(0, (area.height() - outer.height()) / 2)};
}

QSize roomWithin(const QRect& area, const QMargins& frame) {
  return area.marginsRemoved(frame).size().expandedTo(QSize(1, 1));
}

ScrollingPart::ScrollingPart(QWidget* contents, QWidget* dialog) : QScrollArea(dialog) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  // The part's controls take the focus, never the area; Tab still scrolls to them.
  setFocusPolicy(Qt::NoFocus);
  setWidget(contents);
}

void ScrollingPart::setRoom(const QSize& room) {
  room_ = room;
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

QSize ScrollingPart::withBars(const QSize& size) const {
  // Scrolling one way takes a scroll bar's room from the other.
  const QSize least = leastOf(*widget());
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const bool across = room_.width() < least.width();
  const bool down =
      room_.height() < least.height() || (across && room_.height() < least.height() + bar);
  const bool acrossToo = across || (down && room_.width() < least.width() + bar);
  return size + QSize(down ? bar : 0, acrossToo ? bar : 0);
}

void fitToScreen(QDialog& dialog, ScrollingPart& part) {
  const QScreen* where = dialog.screen();
  QLayout* layout = dialog.layout();
  if (where == nullptr || layout == nullptr) return;
  part.setRoom(QSize());
  layout->activate();
  const QSize room = roomWithin(where->availableGeometry(), windowFrame(dialog));
  // A dialog of a fixed size takes its whole size; another may be made smaller, down to its
  // least size, as Qt does on a small screen.
  const bool fixed = layout->sizeConstraint() == QLayout::SetFixedSize;
  const QSize need = fixed ? layout->totalSizeHint() : layout->totalMinimumSize();
  if (need.width() <= room.width() && need.height() <= room.height()) return;
  // The part stands above the rest: its room is what the margins, the buttons and the spacing
  // leave.
  const QSize around = need - (fixed ? part.sizeHint() : part.minimumSizeHint());
  part.setRoom((room - around).expandedTo(QSize(1, 1)));
  layout->activate();  // the dialog takes its new size now, before it is placed
  if (!fixed) dialog.resize(dialog.size().boundedTo(room));
}

QMargins windowFrame(const QWidget& window) {
  if (const QWindow* handle = window.windowHandle()) {
    const QMargins framed = handle->frameMargins();
    if (!framed.isNull()) return framed;
  }
  const int border =
      window.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
  const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
  return {border, title + border, border, border};
}

}  // namespace sparvik
