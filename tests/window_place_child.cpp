// Shows the main window once on whatever screen the platform offers and prints where it went,
// for the placement tests: they start this with a screen size and a scale factor of their own,
// which a process can only take at its start.
//
// Prints one line: the screen's available area, the window's frame, the window's inner size,
// the notebook's size and least size, whether each scroll bar of the page area shows, and
// whether the window moved or changed its size after it was shown.
//
// With the argument "dialogs" it prints, instead, one line per dialog (the about box, the
// decimal places dialog, the print results dialog, the print font dialog, the printer setup as it
// opens, the chooser of its output file, its printer properties, and the setup with its options
// shown): its name, the
// screen's available area, its frame as it shows, its inner size, the place on the screen that
// its buttons take together (those outside a part that scrolls), and whether any part of it
// scrolls.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "about/Rf_about.h"
#include "app/Reflmain.h"
#include "printing/Prntunit.h"
#include "printing/SystemPrintDialog.h"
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
    QPrinter printer;
    sparvik::SystemPrintDialog setup(printer, &window, sparvik::SystemPrintDialog::Use::Setup);
    // The printer setup twice: as it opens, and with its options shown (its Options button).
    QAbstractButton* options = nullptr;
    if (auto* buttons = setup.findChild<QDialogButtonBox*>())
      for (QAbstractButton* button : buttons->buttons())
        if (buttons->buttonRole(button) == QDialogButtonBox::ResetRole) options = button;
    if (options == nullptr) return 1;
    const auto describe = [](QDialog* dialog) {
      QCoreApplication::processEvents();
      const QRect area = dialog->screen()->availableGeometry();
      const QRect frame = dialog->frameGeometry();
      QRect buttons;
      // The row of buttons below the contents; buttons within a part that scrolls are reached
      // by scrolling.
      for (const QPushButton* button : dialog->findChildren<QPushButton*>()) {
        bool scrolled = false;
        for (const QWidget* up = button->parentWidget(); up != dialog; up = up->parentWidget())
          scrolled = scrolled || qobject_cast<const QScrollArea*>(up) != nullptr;
        if (button->isVisibleTo(dialog) && !scrolled)
          buttons |= QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
      }
      bool scrolls = false;
      for (const QScrollBar* bar : dialog->findChildren<QScrollBar*>())
        scrolls = scrolls || (bar->isVisibleTo(dialog) && bar->maximum() > 0 &&
                              qobject_cast<QScrollArea*>(bar->parentWidget()->parentWidget()));
      std::printf("%s  %d %d %d %d  %d %d %d %d  %d %d  %d %d %d %d  %d\n",
                  qPrintable(dialog->objectName()), area.x(), area.y(), area.width(), area.height(),
                  frame.x(), frame.y(), frame.width(), frame.height(), dialog->width(),
                  dialog->height(), buttons.x(), buttons.y(), buttons.width(), buttons.height(),
                  scrolls ? 1 : 0);
    };
    for (QDialog* dialog :
         std::initializer_list<QDialog*>{&window.AboutBox(), &window.DeciPlcs(),
                                         &window.PrintSelection(), &fonts, &setup, &setup}) {
      if (!dialog->isVisible()) {
        dialog->show();  // as a modal showing shows it, without waiting for an answer
      } else {
        options->click();
        dialog->setObjectName(dialog->objectName() + QStringLiteral("WithOptions"));
      }
      describe(dialog);
      if (dialog == &setup && !dialog->objectName().endsWith(QStringLiteral("WithOptions"))) {
        // The chooser of the output file, behind the button beside its name (on the PDF entry).
        auto* list = setup.findChild<QComboBox*>(QStringLiteral("printers"));
        auto* browse = setup.findChild<QAbstractButton*>(QStringLiteral("fileBrowser"));
        if (list == nullptr || browse == nullptr) return 1;
        list->setCurrentIndex(list->count() - 1);
        // The modal dialog a button of the setup opens, described under that name and closed.
        const auto describeOpened = [&](QAbstractButton* button, const QString& name) {
          bool seen = false;
          QTimer::singleShot(0, [&] {
            if (auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                shown != nullptr && shown != &setup) {
              QCoreApplication::processEvents();  // kept on the screen once Qt has placed it
              shown->setObjectName(name);
              describe(shown);
              seen = true;
              shown->reject();
            }
          });
          button->click();
          return seen;
        };
        if (!describeOpened(browse, QStringLiteral("OutputFileChooser"))) return 1;
        // Qt's printer properties, behind the Properties button.
        auto* properties = setup.findChild<QAbstractButton*>(QStringLiteral("properties"));
        if (properties == nullptr ||
            !describeOpened(properties, QStringLiteral("PrinterProperties")))
          return 1;
      }
      if (dialog != &setup) dialog->hide();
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
  // The page shown, which the view scrolls for.
  const QSize pages = window.TabbedNotebook1->currentWidget()->size();
  const QSize least = window.TabbedNotebook1->currentWidget()->minimumSizeHint();
  std::printf("%d %d %d %d  %d %d %d %d  %d %d  %d %d  %d %d  %d %d  %d\n", area.x(), area.y(),
              area.width(), area.height(), frame.x(), frame.y(), frame.width(), frame.height(),
              window.width(), window.height(), pages.width(), pages.height(), least.width(),
              least.height(), scroller->horizontalScrollBar()->isVisible() ? 1 : 0,
              scroller->verticalScrollBar()->isVisible() ? 1 : 0,
              window.geometry() != shown ? 1 : 0);
  return 0;
}
