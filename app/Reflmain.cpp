// The main window. It builds the four pages, runs the start-up of the form and carries the menu
// commands; every command and every page event runs inside runGuarded, so a fault becomes the
// error report and never reaches Qt's event loop.
#include "app/Reflmain.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QWindow>
#include <algorithm>

#include "about/Rf_about.h"
#include "app/ConstantsView.h"
#include "app/HelpWindow.h"
#include "app/HintSwitch.h"
#include "app/LabelAccessible.h"
#include "app/LogLinView.h"
#include "app/MismatchView.h"
#include "app/Panels.h"
#include "app/ReturnLossView.h"
#include "printing/Prntunit.h"
#include "printing/SharedPrinter.h"
#include "rfmath/Rfmath.h"
#include "settings/Decplace.h"
#include "settings/Settings.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"
#include "ui/Help.h"
#include "ui/Modal.h"

namespace sparvik {

namespace {
// The form's outer size at start; the window grows if the fonts need more room.
constexpr int kStartWidth = 641;
constexpr int kStartHeight = 334;

// The label just right of an input in its grid row: its unit ("dB", ": 1"), read with it.
const QLabel* unitBeside(const QWidget& control) {
  if (qobject_cast<const QLineEdit*>(&control) == nullptr || control.parentWidget() == nullptr)
    return nullptr;
  auto* grid = qobject_cast<QGridLayout*>(control.parentWidget()->layout());
  const int at = grid != nullptr ? grid->indexOf(&control) : -1;
  if (at < 0) return nullptr;
  int row, column, rows, columns;
  grid->getItemPosition(at, &row, &column, &rows, &columns);
  const QLayoutItem* beside = grid->itemAtPosition(row, column + columns);
  auto* unit = beside != nullptr ? qobject_cast<const QLabel*>(beside->widget()) : nullptr;
  return unit != nullptr && unit->isVisible() ? unit : nullptr;
}

// The least scroll that shows `control` whole, with its unit where both fit, or its top left
// corner where it is larger than the view. Where the view has room, the grid's spacing round
// them shows too, so that neither sits flush with the view's edge as if cut there.
void showWhole(QScrollArea& area, const QWidget& control) {
  QRect place(control.mapTo(area.widget(), QPoint(0, 0)), control.size());
  const QSize view = area.viewport()->size();
  const auto fits = [&view](const QRect& r) {
    return r.width() <= view.width() && r.height() <= view.height();
  };
  if (const QLabel* unit = unitBeside(control)) {
    const QRect both = place | QRect(unit->mapTo(area.widget(), QPoint(0, 0)), unit->size());
    if (fits(both)) place = both;
  }
  if (auto* grid = control.parentWidget() != nullptr
                       ? qobject_cast<QGridLayout*>(control.parentWidget()->layout())
                       : nullptr) {
    const QMargins room(
        std::max(0, grid->horizontalSpacing()), std::max(0, grid->verticalSpacing()),
        std::max(0, grid->horizontalSpacing()), std::max(0, grid->verticalSpacing()));
    const QRect roomy = place.marginsAdded(room) & area.widget()->rect();
    if (fits(roomy)) place = roomy;
  }
  const auto bring = [](QScrollBar* bar, int start, int length, int shown) {
    if (length > shown || start < bar->value())
      bar->setValue(start);
    else if (start + length > bar->value() + shown)
      bar->setValue(start + length - shown);
  };
  bring(area.horizontalScrollBar(), place.left(), place.width(), view.width());
  bring(area.verticalScrollBar(), place.top(), place.height(), view.height());
}

// The pages' scroll area. Qt's brings an edit reached by Tab into view only as far as its text
// cursor, leaving the rest of the field, selected to be typed over, out of sight.
class PageScroller : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;

 protected:
  bool focusNextPrevChild(bool next) override {
    if (!QScrollArea::focusNextPrevChild(next)) return false;
    const QWidget* now = QApplication::focusWidget();
    if (now != nullptr && widget() != nullptr && widget()->isAncestorOf(now))
      showWhole(*this, *now);
    return true;
  }
};

// The notebook in the pages' scroll area. A notebook wants the room of its widest page, so the
// view would scroll for room the page shown leaves empty (83 px on the log/linear page at 18
// decimals): the view scrolls for what the page shown needs. The window's size still follows
// the widest page (the notebook's own hints), so turning a page never resizes it.
class PageHolder : public QWidget {
 public:
  explicit PageHolder(QTabWidget* notebook) : notebook_(notebook) {
    notebook->setParent(this);
    connect(notebook, &QTabWidget::currentChanged, this, &PageHolder::hintsChanged);
  }

  QSize sizeHint() const override { return notebook_->sizeHint(); }

  QSize minimumSizeHint() const override {
    const QSize whole = notebook_->minimumSizeHint();
    const QWidget* page = notebook_->currentWidget();
    const auto* stack = page != nullptr ? page->parentWidget() : nullptr;
    if (stack == nullptr) return whole;
    // The notebook's tab bar and frame round its stack of pages, and the page shown in it.
    const QSize shown = page->minimumSizeHint().expandedTo(page->minimumSize());
    return (whole - stack->minimumSizeHint() + shown).boundedTo(whole);
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    notebook_->setGeometry(rect());
  }

  bool event(QEvent* event) override {
    // The notebook asks for another size (more decimals, a new font): so does the holder. The
    // holder has no layout, so Qt tells it so by this event; nothing is added to the events the
    // notebook itself receives.
    if (event->type() == QEvent::LayoutRequest) hintsChanged();
    return QWidget::event(event);
  }

 private:
  void hintsChanged() {
    updateGeometry();
    // The scroll area works its scroll bars out again from the new least size.
    if (QWidget* view = parentWidget(); view != nullptr && view->parentWidget() != nullptr)
      QCoreApplication::postEvent(view->parentWidget(), new QEvent(QEvent::LayoutRequest));
  }

  QTabWidget* notebook_;
};

}  // namespace

TReflect::TReflect() {
  setDefaultHelpEngine(&defaultHelpEngine);  // the help window, whatever the link order
  setObjectName(QStringLiteral("Reflect"));
  setWindowTitle(QStringLiteral("Sparvik"));
  setAccessibleName(QStringLiteral("Sparvik"));

  TabbedNotebook1 = new Notebook(this);
  TabbedNotebook1->setObjectName(QStringLiteral("TabbedNotebook1"));
  TabbedNotebook1->setAccessibleName(QStringLiteral("Pages"));
  returnLoss_ = new ReturnLossView;
  mismatch_ = new MismatchView;
  logLin_ = new LogLinView;
  constants_ = new ConstantsView;
  TabbedNotebook1->addTab(returnLoss_, QStringLiteral("Return Loss Calculator"));
  TabbedNotebook1->addTab(mismatch_, QStringLiteral("Mismatch Error Limits"));
  TabbedNotebook1->addTab(logLin_, QStringLiteral("Log <=> Linear"));
  TabbedNotebook1->addTab(constants_, QStringLiteral("Fundamental Constants"));
  // As the form stores it; start-up turns to the first page.
  TabbedNotebook1->setCurrentIndex(1);
  // On a screen too small for the pages (a netbook, a large scale factor) the notebook scrolls
  // instead of pushing the window past the screen's edges.
  pageScroller_ = new PageScroller(this);
  pageScroller_->setObjectName(QStringLiteral("PageScroller"));
  pageScroller_->setFrameShape(QFrame::NoFrame);
  pageScroller_->setWidgetResizable(true);
  // The pages' controls take the focus, never the area.
  pageScroller_->setFocusPolicy(Qt::NoFocus);
  pageScroller_->setWidget(new PageHolder(TabbedNotebook1));
  setCentralWidget(pageScroller_);

  buildMenu();
  runGuarded(this, [this] { FormCreate(); });
  // The user starts typing at once, and after turning to a page types into that page.
  focusFirstInput();
  connect(TabbedNotebook1, &QTabWidget::currentChanged, this, [this] {
    if (QWidget* first = focusFirstInput()) showFromItsStart(first);
    // A reader then also hears the message the page shows, once for each turn.
    if (QAccessible::isActive() && TabbedNotebook1->currentWidget() != nullptr)
      retellErrorPanelsUnder(*TabbedNotebook1->currentWidget());
  });

  // Every page is made by now, so the size is known before the window shows: it maps once.
  placeOnScreen();
}

QSize TReflect::naturalSize() const {
  // What the pages need, as the main window's layout would give it without the scroll area,
  // and never less than the form's own size.
  const QSize pages = TabbedNotebook1->minimumSizeHint().expandedTo(TabbedNotebook1->sizeHint());
  const int menu = menuBar()->heightForWidth(pages.width());
  const QSize content(pages.width(),
                      (menu > 0 ? menu : menuBar()->sizeHint().height()) + pages.height());
  return content.expandedTo(QSize(kStartWidth, kStartHeight));
}

void TReflect::placeOnScreen() {
  QScreen* where = screen();
  if (where == nullptr) {
    resize(naturalSize());
    return;
  }
  const QRect area = where->availableGeometry();
  if (windowHandle() == nullptr) {
    create();  // made, not shown: it may know its frame now
    watchScreens();
  }
  const QMargins frame = windowFrame(*this);
  const QSize inner = naturalSize().boundedTo(roomWithin(area, frame));
  const QSize outer = inner.grownBy(frame);
  // Centred, and never above or left of the area: the menu and the first input stay in reach.
  const QPoint corner = centredIn(area, outer);
  setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), inner));
  placedSize_ = inner;
}

void TReflect::refitToPages() {
  if (!isVisible()) {
    placeOnScreen();
    return;
  }
  if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
    // Restored, the window manager gives it its earlier size, narrower than the pages may
    // now want: the refit waits for that.
    refitWhenRestored_ = true;
    sizeWhenRefitLeft_ = size();
    return;
  }
  refitWhenRestored_ = false;
  QScreen* where = screen();
  if (where == nullptr) return;
  const QRect area = where->availableGeometry();
  const QMargins frame = windowFrame(*this);
  const QSize room = roomWithin(area, frame);
  const QSize wanted = naturalSize().boundedTo(room);
  const QSize inner = size() == placedSize_ ? wanted : size().expandedTo(wanted).boundedTo(room);
  // Where it stands, pulled back inside the area if it grew past an edge; never left of or
  // above it, so the menu stays in reach.
  QRect outer(frameGeometry().topLeft(), inner.grownBy(frame));
  if (outer.right() > area.right()) outer.moveRight(area.right());
  if (outer.bottom() > area.bottom()) outer.moveBottom(area.bottom());
  if (outer.left() < area.left()) outer.moveLeft(area.left());
  if (outer.top() < area.top()) outer.moveTop(area.top());
  setGeometry(QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), inner));
  placedSize_ = inner;
}

void TReflect::refitIfRestored() {
  if (!refitWhenRestored_ ||
      (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
    return;
  // Still the size it had while maximized: its earlier size is on its way.
  if (size() == sizeWhenRefitLeft_) return;
  refitToPages();
}

void TReflect::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  refitIfRestored();
}

void TReflect::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) refitIfRestored();
  // The window sets no colour itself: any new application palette reaches it.
  if (event->type() == QEvent::PaletteChange && placedSize_.isValid()) followPaletteUnder(*this);
  // The window sets no font itself either: a new application font is a font change of its own.
  const bool resized = event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange;
  // Before the window is first placed its size is worked out anyway.
  if (!resized || !placedSize_.isValid() || refitQueued_) return;
  refitQueued_ = true;
  // Once every control has the new font or style and has told its layout so.
  QMetaObject::invokeMethod(
      this,
      [this] {
        refitQueued_ = false;
        fitTitles(*this);
        // A page not shown keeps the measures its layouts took until it shows again; the
        // window's size is worked out from every page.
        for (int page = 0; page < TabbedNotebook1->count(); ++page)
          if (QLayout* grid = TabbedNotebook1->widget(page)->layout()) grid->activate();
        refitToPages();
      },
      Qt::QueuedConnection);
}

void TReflect::watchScreens() {
  // Queued: the window system reports a new screen in the middle of a move, and Qt gives the
  // windows of a screen taken away to a screen left only after it has told of its going.
  connect(windowHandle(), &QWindow::screenChanged, this, &TReflect::fitToNewScreen,
          Qt::QueuedConnection);
  connect(qApp, &QGuiApplication::screenRemoved, this, &TReflect::bringBackOtherWindows,
          Qt::QueuedConnection);
  watchArea();
}

void TReflect::watchArea() {
  // A screen made smaller (another resolution) or given less room (a panel) is as a new one.
  disconnect(watchedArea_);
  if (const QScreen* where = screen())
    watchedArea_ = connect(where, &QScreen::availableGeometryChanged, this,
                           &TReflect::fitToNewScreen, Qt::QueuedConnection);
}

void TReflect::bringBackOtherWindows() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top != this && top->isVisible() &&
        (top->windowType() == Qt::Window || top->windowType() == Qt::Dialog))
      bringBackOnScreen(*top);
}

void TReflect::fitToNewScreen() {
  watchArea();
  if (!isVisible() ||
      (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
    return;
  const QScreen* where = screen();
  if (where == nullptr) return;
  const QSize room = roomWithin(where->availableGeometry(), windowFrame(*this));
  const bool placed = size() == placedSize_;
  // A size the user gave it and a screen bounded is taken again on a screen that has the room.
  if (!placed && size() != boundedUsersSize_) usersSize_ = size();
  QSize inner = (placed ? naturalSize() : usersSize_).boundedTo(room);
  // Across the edge of two screens, growing may carry the window's middle over to the other one,
  // which makes that one its screen and shrinks it again there, and so on for ever: there it
  // grows no further. Shrinking to fit is always done.
  const QRect at = geometry();
  if (QGuiApplication::screenAt(at.center()) == where &&
      QGuiApplication::screenAt(QRect(at.topLeft(), inner).center()) != where)
    inner = inner.boundedTo(size());
  if (inner != size()) resize(inner);
  (placed ? placedSize_ : boundedUsersSize_) = inner;
  bringBackOnScreen(*this);
}

TReflect::~TReflect() = default;

QMenu* TReflect::addMenu(const char* name, const QString& caption) {
  QMenu* menu = menuBar()->addMenu(caption);
  menu->setObjectName(QLatin1String(name));
  menu->menuAction()->setObjectName(QLatin1String(name));
  menu->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
  return menu;
}

QAction* TReflect::addItem(QMenu* menu, const char* name, const QString& caption,
                           void (TReflect::*click)()) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(QLatin1String(name));
  connect(item, &QAction::triggered, this, click);
  return item;
}

void TReflect::buildMenu() {
  menuBar()->setObjectName(QStringLiteral("MainMenu1"));
  menuBar()->setAccessibleName(QStringLiteral("Menu"));

  QMenu* file = addMenu("File1", QStringLiteral("&File"));
  addItem(file, "Print1", QStringLiteral("&Print ..."), &TReflect::Print1Click);
  addItem(file, "PrintFont1", QStringLiteral("Print &Font ..."), &TReflect::PrintFont1Click);
  addItem(file, "PrinterSetup1", QStringLiteral("&Printer Setup ..."),
          &TReflect::PrinterSetup1Click);
  file->addSeparator()->setObjectName(QStringLiteral("N1"));
  addItem(file, "Exit1", QStringLiteral("&Exit"), &TReflect::Exit1Click);

  QMenu* tools = addMenu("Tools1", QStringLiteral("&Tools"));
  addItem(tools, "Reflectometer1", QStringLiteral("&Return Loss Calculator"),
          &TReflect::Reflectometer1Click);
  addItem(tools, "MismatchErrorLimits1", QStringLiteral("&Mismatch Error Limits"),
          &TReflect::MismatchErrorLimits1Click);
  addItem(tools, "LogLinear1", QStringLiteral("&Log <=> Linear"), &TReflect::LogLinear1Click);
  addItem(tools, "Constants1", QStringLiteral("&Fundamental Constants"),
          &TReflect::Constants1Click);

  QMenu* options = addMenu("Options1", QStringLiteral("&Options"));
  addItem(options, "DecimalPlaces1", QStringLiteral("&Decimal Places ..."),
          &TReflect::DecimalPlaces1Click);
  HelpHintsItem =
      addItem(options, "HelpHints", QStringLiteral("&Help Hints"), &TReflect::HelpHintsClick);
  HelpHintsItem->setCheckable(true);
  HelpHintsItem->setChecked(true);

  QMenu* help = addMenu("Help1", QStringLiteral("&Help"));
  addItem(help, "Help", QStringLiteral("&Help ..."), &TReflect::HelpClick);
  help->addSeparator()->setObjectName(QStringLiteral("N2"));
  addItem(help, "About1", QStringLiteral("&About ..."), &TReflect::About1Click);
}

void TReflect::FormCreate() {
  setPageIndex(0);
  // A selection the program makes runs no handler: only QComboBox::activated is bound.
  returnLoss_->setParmChoice(0);
  mismatch_->setParmChoice2(0);
  logLin_->setInputUnits(0);
  // Each assignment of a new text runs the page as the edit's change event does.
  returnLoss_->setInputNum(QStringLiteral("1.1"));
  returnLoss_->setCouplerDirect(QStringLiteral("30"));
  runGuarded(this, [] { LoadSettings(); });
  fitResultPanels(*this, DecimalPlaces);
  setHintsEnabled(sparvik::HelpHints);
  HelpHintsItem->setChecked(sparvik::HelpHints);
  InputNumChange();
  logLin_->setLogLinInput(QStringLiteral("1.1"));
  logLin_->setInputUnits(0);
  LogLinInputChange();
  rfmath::MathError = false;
  // The first run stops at the still empty second input; the second computes the page.
  mismatch_->setMis1Input(QStringLiteral("1.1"));
  mismatch_->setMis2Input(QStringLiteral("1.1"));
  TErrPanel* panels[] = {&returnLoss_->errorPanelState(), &mismatch_->errorPanelState(),
                         &logLin_->errorPanelState()};
  for (TErrPanel* panel : panels) panel->SetErrorMessage("Math Error");
  for (TErrPanel* panel : panels) panel->ClearErrorMessage();
  returnLoss_->showOutputs();
  mismatch_->showOutputs();
  logLin_->showOutputs();
  setHelpFileName("SPARVIK.HLP");
}

void TReflect::closeEvent(QCloseEvent* event) {
  event->accept();
  QCoreApplication::exit(0);
}

QWidget* TReflect::focusFirstInput() {
  QWidget* first = nullptr;
  switch (PageIndex()) {
    case 0:
      first = returnLoss_->InputNum;
      break;
    case 1:
      first = mismatch_->Mis1Input;
      break;
    case 2:
      first = logLin_->LogLinInput;
      break;
    case 3:
      first = constants_->ConstantsListBox;
      break;
    default:
      return nullptr;
  }
  // Turning a page computes nothing, so this is no enter event.
  focusQuietly(first);
  // Selected, as the Tab key leaves an edit, so what the user types replaces it.
  if (auto* edit = qobject_cast<QLineEdit*>(first)) edit->selectAll();
  return first;
}

void TReflect::showFromItsStart(QWidget* control) {
  // A page turned keeps the view where the last page had it, and Qt's scroll area centres a
  // control wider than the view (the constants list on a small screen), leaving the first
  // letters of its lines out of sight.
  showWhole(*pageScroller_, *control);
}

int TReflect::PageIndex() const { return TabbedNotebook1->currentIndex(); }

void TReflect::setPageIndex(int index) { TabbedNotebook1->setCurrentIndex(index); }

const ReturnLossPage& TReflect::returnLoss() const { return returnLoss_->model(); }
const MismatchPage& TReflect::mismatch() const { return mismatch_->model(); }
const LogLinPage& TReflect::logLin() const { return logLin_->model(); }
std::vector<std::string> TReflect::constantsLines() const { return constants_->Lines(); }

void TReflect::InputNumChange() { returnLoss_->InputNumChange(); }
void TReflect::Mis1InputChange() { mismatch_->Mis1InputChange(); }
void TReflect::LogLinInputChange() { logLin_->LogLinInputChange(); }

void TReflect::Print1Click() {
  runGuarded(this, [this] { modalSeam().execDialog(PrintSelection()); });
}

void TReflect::PrintFont1Click() {
  runGuarded(this, [this] { sparvik::choosePrinterFont(this); });
}

void TReflect::PrinterSetup1Click() {
  runGuarded(this, [this] { sparvik::setUpPrinter(this); });
}

void TReflect::Exit1Click() {
  runGuarded(this, [this] {
    // "what to quit" is the program's own wording, kept on purpose.
    if (!modalSeam().confirm(this, QStringLiteral("Are you sure you what to quit this program?")))
      return;
    // Closes a help window the program opened; harmless when there is none.
    helpCommand(kHelpQuit, 0);
    QCoreApplication::exit(0);
  });
}

// The page commands only turn the page; what it shows stays as it was.
void TReflect::Reflectometer1Click() {
  runGuarded(this, [this] { setPageIndex(0); });
}
void TReflect::MismatchErrorLimits1Click() {
  runGuarded(this, [this] { setPageIndex(1); });
}
void TReflect::LogLinear1Click() {
  runGuarded(this, [this] { setPageIndex(2); });
}
void TReflect::Constants1Click() {
  runGuarded(this, [this] { setPageIndex(3); });
}

void TReflect::DecimalPlaces1Click() {
  // One guard round the whole command: a failed save, or a fault in one page, abandons the rest.
  runGuarded(this, [this] {
    modalSeam().execDialog(DeciPlcs());
    const QSize wanted = naturalSize();
    // The panels take the setting's width before the save, which may fail: the pages then show
    // its decimals at their next change, and would show them cut.
    fitResultPanels(*this, DecimalPlaces);
    // Only a change of the pages' width moves the window: a cancelled dialog leaves it as is.
    if (naturalSize() != wanted) refitToPages();
    SaveSettings();
    returnLoss_->runInputNumChange();
    mismatch_->runMis1InputChange();
    logLin_->runLogLinInputChange();
  });
}

void TReflect::HelpHintsClick() {
  runGuarded(this, [this] {
    sparvik::HelpHints = !sparvik::HelpHints;
    HelpHintsItem->setChecked(sparvik::HelpHints);
    setHintsEnabled(sparvik::HelpHints);
    SaveSettings();
  });
}

void TReflect::HelpClick() {
  runGuarded(this, [] { helpCommand(kHelpIndex, 0); });
}

void TReflect::About1Click() {
  runGuarded(this, [this] { modalSeam().execDialog(AboutBox()); });
}

TAboutBox& TReflect::AboutBox() {
  if (!aboutBox_) aboutBox_ = std::make_unique<TAboutBox>(this);
  return *aboutBox_;
}

TDeciPlcs& TReflect::DeciPlcs() {
  if (!deciPlcs_) deciPlcs_ = std::make_unique<TDeciPlcs>(this);
  return *deciPlcs_;
}

TPrintSelection& TReflect::PrintSelection() {
  if (!printSelection_) printSelection_ = std::make_unique<TPrintSelection>(this, *this);
  return *printSelection_;
}

}  // namespace sparvik
