// Shows the main window once on whatever screen the platform offers and prints where it went,
// for the placement tests: they start this with a screen size and a scale factor of their own,
// which a process can only take at its start.
//
// Prints one line: the screen's available area, the window's frame, the window's inner size,
// the notebook's size and least size, whether each scroll bar of the page area shows, and
// whether the window moved or changed its size after it was shown.
#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>

#include "app/Reflmain.h"

int main(int argc, char** argv) {
  QTemporaryDir config;  // a settings file of its own, never the user's
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  QApplication app(argc, argv);
  sparvik::TReflect window;
  window.show();
  const QRect shown = window.geometry();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  auto* scroller = window.findChild<QScrollArea*>(QStringLiteral("PageScroller"));
  if (scroller == nullptr) return 1;
  const QRect area = window.screen()->availableGeometry();
  const QRect frame = window.frameGeometry();
  const QSize pages = window.TabbedNotebook1->size();
  const QSize least = window.TabbedNotebook1->minimumSizeHint();
  std::printf("%d %d %d %d  %d %d %d %d  %d %d  %d %d  %d %d  %d %d  %d\n", area.x(), area.y(),
              area.width(), area.height(), frame.x(), frame.y(), frame.width(), frame.height(),
              window.width(), window.height(), pages.width(), pages.height(), least.width(),
              least.height(), scroller->horizontalScrollBar()->isVisible() ? 1 : 0,
              scroller->verticalScrollBar()->isVisible() ? 1 : 0,
              window.geometry() != shown ? 1 : 0);
  return 0;
}
