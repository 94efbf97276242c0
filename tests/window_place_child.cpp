// Shows the main window once on whatever screen the platform offers and prints where it went,
// for the placement tests: they start this with a screen size and a scale factor of their own,
// which a process can only take at its start.
//
// Prints one line: the screen's available area, the window's frame, the window's inner size,
// the notebook's size and least size, whether each scroll bar of the page area shows, and
// whether the window moved or changed its size after it was shown.
//
// With the argument "dialogs" it prints, instead, one line per dialog (the about box, the
// decimal places dialog, the print results dialog, the print font dialog): its name, the
// screen's available area, its frame as it shows, its inner size, the place on the screen that
// its buttons take together, and whether any part of it scrolls.
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

#include "about/Rf_about.h"
#include "app/Reflmain.h"
#include "printing/Prntunit.h"
#include "settings/Decplace.h"
#include "ui/Modal.h"

int main(int argc, char** argv) {
  QTemporaryDir config;  // a settings file of its own, never the user's
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  QApplication app(argc, argv);
  sparvik::TReflect window;
  window.show();
  if (argc > 1 && std::strcmp(argv[1], "dialogs") == 0) {
    QCoreApplication::processEvents();
    sparvik::FontColourDialog fonts(&window, sparvik::FontChoice{});
    for (QDialog* dialog : std::initializer_list<QDialog*>{&window.AboutBox(), &window.DeciPlcs(),
                                                           &window.PrintSelection(), &fonts}) {
      dialog->show();  // as a modal showing shows it, without waiting for an answer
      QCoreApplication::processEvents();
      const QRect area = dialog->screen()->availableGeometry();
      const QRect frame = dialog->frameGeometry();
      QRect buttons;
      for (const QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->isVisibleTo(dialog))
          buttons |= QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
      bool scrolls = false;
      for (const QScrollBar* bar : dialog->findChildren<QScrollBar*>())
        scrolls = scrolls || (bar->isVisibleTo(dialog) && bar->maximum() > 0 &&
                              qobject_cast<QScrollArea*>(bar->parentWidget()->parentWidget()));
      std::printf("%s  %d %d %d %d  %d %d %d %d  %d %d  %d %d %d %d  %d\n",
                  qPrintable(dialog->objectName()), area.x(), area.y(), area.width(), area.height(),
                  frame.x(), frame.y(), frame.width(), frame.height(), dialog->width(),
                  dialog->height(), buttons.x(), buttons.y(), buttons.width(), buttons.height(),
                  scrolls ? 1 : 0);
      dialog->hide();
    }
    return 0;
  }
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
