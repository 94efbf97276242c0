// A palette built as a dark desktop theme brings it, for the tests of the pages' colours.
#pragma once

#include <QColor>
#include <QPalette>

namespace sparvik {

inline QPalette darkTestPalette() {
  QPalette dark(QColor(53, 53, 53));
  dark.setColor(QPalette::Window, QColor(53, 53, 53));
  dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
  dark.setColor(QPalette::Base, QColor(35, 35, 35));
  dark.setColor(QPalette::Text, QColor(230, 230, 230));
  dark.setColor(QPalette::Button, QColor(53, 53, 53));
  dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
  return dark;
}

}  // namespace sparvik
