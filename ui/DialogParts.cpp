/*
 * Builds a dialog's button row, sets its border and centres a window on its screen; the row must
 * exist first, as each button is created in it and takes its glyph from the row's style.
 */
#include "ui/DialogParts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QScreen>
#include <QSize>
#include <QString>
#include <QWidget>

namespace sparvik {

namespace {
constexpr QSize kButtonSize(77, 27);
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
  // Works on a copy, as remove edits in place: "&Help" stays on the button and "Help" is read out.
  button->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
  button->setIcon(row->style()->standardIcon(glyph, nullptr, button));
  // Only a lower bound, so a longer caption can still widen the button.
  button->setMinimumSize(kButtonSize);
  row->addButton(button, QDialogButtonBox::ActionRole);
  return button;
}

// Replaces all the window's flags, and Qt hides a window already shown when they change, so call
// this before showing the dialog.
void giveDialogBorder(QDialog& dialog) {
  // Customized, the window manager is told which buttons the frame has, and not given its own.
  dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void centreOnScreen(QWidget& window) {
  const QScreen* where = screenOf(window);
  // With no screen to measure against, the window keeps its position.
  if (where == nullptr) return;
  window.move(centredIn(where->availableGeometry(), window.frameGeometry().size()));
}

}  // namespace sparvik
