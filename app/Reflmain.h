// The main window: the four-page notebook, the menu and the commands behind it. It binds the
// page models to widgets and knows no RF math.
#pragma once

#include <QMainWindow>
#include <memory>
#include <string>
#include <vector>

#include "app/LogLinPage.h"
#include "app/MismatchPage.h"
#include "app/ReturnLossPage.h"
#include "printing/PrintSource.h"

class QAction;
class QCloseEvent;
class QMenu;
class QScrollArea;
class QTabWidget;

namespace sparvik {

class ReturnLossView;
class MismatchView;
class LogLinView;
class ConstantsView;
class TAboutBox;
class TDeciPlcs;
class TPrintSelection;

class TReflect : public QMainWindow, public PrintSource {
  Q_OBJECT

 public:
  TReflect();  // builds the layout, then runs FormCreate
  ~TReflect() override;

  QTabWidget* TabbedNotebook1 = nullptr;
  int PageIndex() const override;
  void setPageIndex(int index);

  // The pages as their controls show them right now (the report reads these).
  const ReturnLossPage& returnLoss() const override;
  const MismatchPage& mismatch() const override;
  const LogLinPage& logLin() const override;
  std::vector<std::string> constantsLines() const override;

  // The page handlers, run through the widgets (panels updated, faults reported).
  void InputNumChange();
  void Mis1InputChange();
  void LogLinInputChange();

  // Menu commands.
  void Print1Click();
  void PrintFont1Click();
  void PrinterSetup1Click();
  void Exit1Click();
  void Reflectometer1Click();
  void MismatchErrorLimits1Click();
  void LogLinear1Click();
  void Constants1Click();
  void DecimalPlaces1Click();
  void HelpHintsClick();
  void HelpClick();
  void About1Click();

  // The dialogs, each made on first use and then shown again and again.
  TAboutBox& AboutBox();
  TDeciPlcs& DeciPlcs();
  TPrintSelection& PrintSelection();

  // The check item "HelpHints" of the Options menu; the setting itself is sparvik::HelpHints.
  QAction* HelpHintsItem = nullptr;

 private:
  void FormCreate();
  void buildMenu();
  QMenu* addMenu(const char* name, const QString& caption);
  QAction* addItem(QMenu* menu, const char* name, const QString& caption,
                   void (TReflect::*click)());
  // Closing by the frame ends the program, even while the help window is open.
  void closeEvent(QCloseEvent* event) override;
  // A desktop font or style changed under the window: the pages want another size.
  void changeEvent(QEvent* event) override;
  // Given back its earlier size after being maximized, the window takes the pages' new width.
  void resizeEvent(QResizeEvent* event) override;
  // The focus to the first input of the page shown; returns that input.
  QWidget* focusFirstInput();
  // A page turned brings its first input into view.
  void showFromItsStart(QWidget* control);
  // The size the pages want, and the window sized and centred to it within the screen's
  // available area, frame included; the pages scroll where the area is too small.
  QSize naturalSize() const;
  void placeOnScreen();
  // After the decimal places change the pages' width: the window where it stands, resized to
  // what the pages now want within the screen, unless the user sized it (then it only grows).
  void refitToPages();
  // A refit left for when the window is no longer maximized or full screen, once it has its
  // earlier size back (the window manager may tell of the new state before the new size).
  void refitIfRestored();
  // On another screen (moved there, or its screen taken away), or its screen's room changed
  // (another resolution, a panel): the window as large as the pages
  // want within that screen, as if placed there, unless the user sized it (then the user's size,
  // bounded by the screen); where it stands, unless it stands on no screen at all.
  void fitToNewScreen();
  // A dialog, a message box or the help on a screen taken away comes back on one left.
  void bringBackOtherWindows();
  // The window's screen, and the room that screen leaves it, followed from now on.
  void watchScreens();
  void watchArea();

  ReturnLossView* returnLoss_ = nullptr;
  MismatchView* mismatch_ = nullptr;
  LogLinView* logLin_ = nullptr;
  ConstantsView* constants_ = nullptr;
  QScrollArea* pageScroller_ = nullptr;
  // The inner size the program last gave the window; another one is the user's.
  QSize placedSize_;
  // The size the user gave the window, and what a screen too small for it left of it.
  QSize usersSize_;
  QSize boundedUsersSize_;
  // A refit to the pages is on its way (a font or style change reaches every widget in turn).
  bool refitQueued_ = false;
  // The pages' width changed while the window was maximized or full screen, at this size.
  bool refitWhenRestored_ = false;
  QSize sizeWhenRefitLeft_;
  // The screen whose available area the window follows.
  QMetaObject::Connection watchedArea_;
  std::unique_ptr<TAboutBox> aboutBox_;
  std::unique_ptr<TDeciPlcs> deciPlcs_;
  std::unique_ptr<TPrintSelection> printSelection_;
};

}  // namespace sparvik
