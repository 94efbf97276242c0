// The window and its dialogs on a desk of two screens: every dialog, message box and the help
// open on the screen of the window that asked for them and fit that screen; the main window
// takes the size a screen leaves it as it moves there, and comes back when its screen is taken
// away. The offscreen platform is told its screens while the tests run.
#include <qpa/qplatformnativeinterface.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/HelpWindow.h"
#include "gui_window_fixture.h"
#include "ui/Help.h"
#include "ui/Modal.h"
#include "ui/ScreenFit.h"

namespace sparvik::window_test {
namespace {

// A screen as the offscreen platform takes it: its place and size in device pixels and its
// logical dots per inch (144 scales it by 1.5).
struct ScreenPlace {
  const char* name;
  int x, y, width, height;
  int dpi = 96;
};

constexpr ScreenPlace kPrimary{"primary", 0, 0, 1280, 800};

// The platform's screens from now on: the primary one, and the second where there is one. A
// screen left out is taken away, as a monitor unplugged.
void setScreens(const std::optional<ScreenPlace>& second) {
  using SetConfiguration = void (*)(const QJsonObject&, QPlatformNativeInterface*);
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  ASSERT_NE(native, nullptr);
  auto set =
      reinterpret_cast<SetConfiguration>(native->nativeResourceForIntegration("setConfiguration"));
  ASSERT_NE(set, nullptr) << "the offscreen platform takes no screens at run time";
  QJsonArray screens;
  for (const std::optional<ScreenPlace>& place : {std::optional<ScreenPlace>(kPrimary), second}) {
    if (!place) continue;
    screens.append(QJsonObject{{"name", place->name},
                               {"x", place->x},
                               {"y", place->y},
                               {"width", place->width},
                               {"height", place->height},
                               {"logicalDpi", place->dpi},
                               {"logicalBaseDpi", 96},
                               {"dpr", 1.0}});
  }
  set(QJsonObject{{"screens", screens}}, native);
  QCoreApplication::processEvents();
}

QScreen* screenNamed(const char* name) {
  for (QScreen* screen : QGuiApplication::screens())
    if (screen->name() == QLatin1String(name)) return screen;
  return nullptr;
}

std::string describe(const QRect& rect) {
  return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " +
         std::to_string(rect.width()) + "x" + std::to_string(rect.height());
}

// What a modal window showed: its name, its frame and its screen, and whatever else the test
// looked at while it was open.
struct Shown {
  std::string name;
  QRect frame;
  QScreen* screen = nullptr;
};

// Runs a command that opens a modal window, looks at that window once it is up, then closes it.
// A command that opens nothing leaves the result empty instead of hanging.
Shown whileOpen(const std::function<void()>& command,
                const std::function<void(QWidget&)>& look = {}) {
  auto seen = std::make_shared<std::optional<Shown>>();
  auto poll = std::make_shared<std::function<void(int)>>();
  *poll = [seen, look, poll](int tries) {
    QTimer::singleShot(5, qApp, [seen, look, poll, tries] {
      if (!*poll) return;  // the command is over
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr || !modal->isVisible()) {
        if (tries > 0) (*poll)(tries - 1);
        return;
      }
      *seen = Shown{modal->objectName().toStdString(), modal->frameGeometry(), modal->screen()};
      if (look) look(*modal);
      if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
      else
        modal->close();
    });
  };
  (*poll)(400);
  command();
  *poll = nullptr;  // a poll still waiting ends, and answers no window of another test
  return seen->value_or(Shown{});
}

// A small help file, for the help window the dialogs' Help buttons open.
const std::string kHelpFile =
    "# test help\n"
    "@topic 0 Test Contents\n"
    "Contents.\n"
    "@topic 42 Print Topic\n"
    "How to print.\n"
    "@topic 46 Decimal Topic\n"
    "How to choose decimals.\n";

class TwoScreens : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_TRUE(helpDir.isValid());
    writeFile(std::filesystem::path(helpDir.path().toStdString()) / "SPARVIK.HLP", kHelpFile);
    setHelpSearchDirs({helpDir.path().toStdString()});
    setModalSeam(nullptr);   // the real dialogs and message boxes
    setHelpEngine(nullptr);  // and the real help window
  }

  void TearDown() override {
    if (QWidget* help = helpWindowIfMade()) delete help;  // placed afresh by the next test
    WindowTest::TearDown();
    setHelpSearchDirs({});
    setScreens(std::nullopt);
  }

  // The primary screen and that one beside it; gives that one.
  static QScreen* addSecond(const ScreenPlace& place) {
    setScreens(place);
    QScreen* second = screenNamed(place.name);
    EXPECT_NE(second, nullptr) << place.name;
    return second;
  }

  // The main window shown, then moved by the user to the middle of that screen.
  TReflect& shownOn(QScreen* screen) {
    TReflect& reflect = openShown();
    reflect.move(screen->availableGeometry().center() -
                 QPoint(reflect.frameGeometry().width(), reflect.frameGeometry().height()) / 2);
    QCoreApplication::processEvents();
    return reflect;
  }

  QTemporaryDir helpDir;
};

// On a screen right of, left of or below the primary one, one with another scale, and two too
// small for some dialogs (the smaller one for the about box and the print results dialog): each
// dialog, message box and the help opens on the screen of the main window and inside its available
// area, the program's own dialogs in its middle; the help beside the dialog whose Help button asked
// for it, where the screen has room for both.
TEST_F(TwoScreens, EveryDialogOpensOnTheScreenOfTheWindowAndFitsIt) {
  const ScreenPlace seconds[] = {
      {"right", 1280, 0, 800, 600}, {"left", -800, 100, 800, 600},
      {"below", 0, 800, 1024, 768}, {"scaled", 1280, 0, 1200, 900, 144},
      {"small", 1280, 0, 640, 400}, {"tiny", 1280, 0, 480, 320},
  };
  for (const ScreenPlace& second : seconds) {
    SCOPED_TRACE(second.name);
    QScreen* there = addSecond(second);
    ASSERT_NE(there, nullptr);
    const QRect area = there->availableGeometry();
    TReflect& reflect = shownOn(there);
    ASSERT_EQ(reflect.screen(), there);
    // The offscreen platform moves a window placed left of or above the origin by its frame's
    // width; a window manager places it where it is told.
    const int slack = area.left() < 0 || area.top() < 0 ? 4 : 0;
    const auto onThatScreen = [&](const Shown& shown, bool centred) {
      const std::string what = shown.name + " at " + describe(shown.frame) + " on " +
                               (shown.screen ? shown.screen->name().toStdString() : "none");
      EXPECT_FALSE(shown.name.empty()) << "nothing opened";
      EXPECT_EQ(shown.screen, there) << what;
      EXPECT_EQ(QGuiApplication::screenAt(shown.frame.center()), there) << what;
      EXPECT_TRUE(area.adjusted(0, 0, slack, slack).contains(shown.frame)) << what;
      EXPECT_LE(shown.frame.width(), area.width()) << what;
      EXPECT_LE(shown.frame.height(), area.height()) << what;
      if (centred && shown.frame.width() < area.width() && shown.frame.height() < area.height()) {
        EXPECT_LE((shown.frame.center() - area.center()).manhattanLength(), 8 + slack) << what;
      }
    };
    onThatScreen(whileOpen([&] { reflect.DecimalPlaces1Click(); }), true);
    onThatScreen(whileOpen([&] { reflect.Print1Click(); }), true);
    onThatScreen(whileOpen([&] { reflect.About1Click(); }), true);
    onThatScreen(whileOpen([&] { reflect.PrintFont1Click(); }), false);
    onThatScreen(whileOpen([&] { reflect.PrinterSetup1Click(); }), false);
    onThatScreen(whileOpen([&] { reflect.Exit1Click(); }), false);  // closed: the answer No
    onThatScreen(
        whileOpen([&] { modalSeam().errorReport(&reflect, QStringLiteral("Invalid operation")); }),
        false);
    QPrinter printer;
    onThatScreen(whileOpen([&] { modalSeam().printDialog(&reflect, printer); }), false);

    // The help from the dialog's Help button, beside the dialog on its screen.
    QRect dialogFrame, helpFrame;
    const Shown asked =
        whileOpen([&] { reflect.DecimalPlaces1Click(); },
                  [&](QWidget& dialog) {
                    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("HelpBtn"));
                    ASSERT_NE(button, nullptr);
                    button->click();
                    QCoreApplication::processEvents();
                    dialogFrame = dialog.frameGeometry();
                    if (QWidget* help = helpWindowIfMade(); help != nullptr && help->isVisible())
                      helpFrame = help->frameGeometry();
                  });
    EXPECT_EQ(asked.screen, there);
    ASSERT_FALSE(helpFrame.isNull()) << "no help";
    EXPECT_EQ(QGuiApplication::screenAt(helpFrame.center()), there) << describe(helpFrame);
    EXPECT_EQ(QGuiApplication::screenAt(dialogFrame.center()), there) << describe(dialogFrame);
    EXPECT_TRUE(area.adjusted(0, 0, slack, slack).contains(helpFrame)) << describe(helpFrame);
    if (dialogFrame.width() + helpFrame.width() <= area.width()) {
      EXPECT_LE(helpFrame.intersected(dialogFrame).width(), slack)
          << describe(helpFrame) << " over " << describe(dialogFrame);
    }
    if (QWidget* help = helpWindowIfMade()) delete help;  // placed afresh on the next screen
    window.reset();
  }
}

// On a screen too narrow or too low for the about box's least panel, the panel scrolls the way
// it does not fit and no other: the scroll bar's room comes out of the panel's empty room (on
// 320 x 240, as 640 x 480 at scale 2, it scrolled both ways).
TEST_F(TwoScreens, TheAboutBoxScrollsOnlyTheWayItDoesNotFit) {
  struct Case {
    ScreenPlace screen;
    bool across, down;
  };
  const Case cases[] = {
      {{"tiny", 1280, 0, 320, 240}, true, false},
      {{"narrow", 1280, 0, 240, 480}, true, false},
      {{"low", 1280, 0, 800, 180}, false, true},
      {{"small", 1280, 0, 480, 320}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen.name);
    QScreen* there = addSecond(c.screen);
    ASSERT_NE(there, nullptr);
    TReflect& reflect = shownOn(there);
    bool across = false, down = false;
    const Shown shown = whileOpen([&] { reflect.About1Click(); },
                                  [&](QWidget& box) {
                                    auto* part = box.findChild<ScrollingPart*>();
                                    ASSERT_NE(part, nullptr);
                                    across = part->horizontalScrollBar()->maximum() > 0;
                                    down = part->verticalScrollBar()->maximum() > 0;
                                  });
    EXPECT_EQ(shown.name, "AboutBox");
    EXPECT_TRUE(there->availableGeometry().contains(shown.frame)) << describe(shown.frame);
    EXPECT_EQ(across, c.across);
    EXPECT_EQ(down, c.down);
    window.reset();
  }
}

// The printer setup's options (Qt's Options button) shown and hidden again, on a screen too low
// for the options where the dialog opened: the dialog moves up to show them, and afterwards
// stands where it stood, at the size it had, each time; one the user moved stays where it is.
TEST_F(TwoScreens, ThePrinterSetupHasItsSizeAndPlaceAgainOnceItsOptionsAreHidden) {
  QScreen* there = addSecond({"small", 1280, 0, 640, 400});
  ASSERT_NE(there, nullptr);
  const QRect area = there->availableGeometry();
  TReflect& reflect = shownOn(there);
  QRect opened, shownAll, hiddenAgain, userMoved;
  std::vector<QRect> toggled;
  const Shown shown = whileOpen([&] { reflect.PrinterSetup1Click(); },
                                [&](QWidget& dialog) {
                                  auto* buttons = dialog.findChild<QDialogButtonBox*>();
                                  ASSERT_NE(buttons, nullptr);
                                  QAbstractButton* options = nullptr;
                                  for (QAbstractButton* button : buttons->buttons())
                                    if (buttons->buttonRole(button) == QDialogButtonBox::ResetRole)
                                      options = button;
                                  ASSERT_NE(options, nullptr);
                                  const auto press = [&] {
                                    options->click();
                                    QCoreApplication::processEvents();
                                    toggled.push_back(dialog.frameGeometry());
                                  };
                                  opened = dialog.frameGeometry();
                                  press();
                                  press();
                                  press();
                                  press();
                                  press();  // shown, then moved by the user
                                  dialog.move(dialog.pos() + QPoint(10, 0));
                                  userMoved = dialog.frameGeometry();
                                  press();
                                });
  EXPECT_EQ(shown.name, "printerSetupDialog");
  ASSERT_EQ(toggled.size(), 6u);
  ASSERT_LT(toggled[0].top(), opened.top()) << "the options fit below: nothing to put back";
  for (const QRect& frame : toggled) EXPECT_TRUE(area.contains(frame)) << describe(frame);
  EXPECT_EQ(toggled[1], opened) << describe(toggled[1]) << " against " << describe(opened);
  EXPECT_EQ(toggled[2], toggled[0]);
  EXPECT_EQ(toggled[3], opened);
  EXPECT_EQ(toggled[5].topLeft(), userMoved.topLeft());
}

// The help closed on one screen opens on the other when the window that asks for it is there
// now, from the menu and from a dialog's Help button; one left open stays where it is.
TEST_F(TwoScreens, AClosedHelpOpensOnTheScreenOfTheWindowThatAsks) {
  QScreen* right = addSecond({"right", 1280, 0, 800, 600});
  ASSERT_NE(right, nullptr);
  QScreen* primary = screenNamed(kPrimary.name);
  TReflect& reflect = shownOn(primary);
  reflect.HelpClick();
  QWidget* help = helpWindowIfMade();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(QGuiApplication::screenAt(help->frameGeometry().center()), primary);
  help->close();
  reflect.move(right->availableGeometry().topLeft() + QPoint(20, 20));
  QCoreApplication::processEvents();
  ASSERT_EQ(reflect.screen(), right);
  reflect.HelpClick();
  EXPECT_EQ(QGuiApplication::screenAt(help->frameGeometry().center()), right)
      << describe(help->frameGeometry());
  EXPECT_EQ(help->screen(), right);

  // Open: it stays where it is when asked for from the other screen.
  reflect.move(primary->availableGeometry().topLeft() + QPoint(20, 20));
  QCoreApplication::processEvents();
  const QRect open = help->frameGeometry();
  reflect.HelpClick();
  EXPECT_EQ(help->frameGeometry(), open);

  // Closed again, asked for from a dialog on the primary screen.
  help->close();
  QRect helpFrame;
  whileOpen([&] { reflect.DecimalPlaces1Click(); },
            [&](QWidget& dialog) {
              dialog.findChild<QPushButton*>(QStringLiteral("HelpBtn"))->click();
              QCoreApplication::processEvents();
              helpFrame = help->frameGeometry();
            });
  EXPECT_EQ(QGuiApplication::screenAt(helpFrame.center()), primary) << describe(helpFrame);
}

// On one screen, a closed help the user left partly past the screen's edge opens again where it
// was, as it always has: it is on no other screen.
TEST_F(TwoScreens, OnOneScreenAClosedHelpPartlyPastTheEdgeOpensWhereItWas) {
  setScreens(std::nullopt);
  QScreen* primary = screenNamed(kPrimary.name);
  ASSERT_NE(primary, nullptr);
  TReflect& reflect = shownOn(primary);
  reflect.HelpClick();
  QWidget* help = helpWindowIfMade();
  ASSERT_NE(help, nullptr);
  help->move(primary->geometry().right() - help->frameGeometry().width() / 3, 60);
  QCoreApplication::processEvents();
  const QRect left = help->frameGeometry();
  ASSERT_EQ(QGuiApplication::screenAt(left.center()), nullptr) << describe(left);
  help->close();
  reflect.HelpClick();
  EXPECT_EQ(help->frameGeometry(), left) << describe(help->frameGeometry());
}

// Moved to a screen too small for it, the window takes the size it would have been given there,
// and its pages scroll; moved back, it takes its whole size again. A size the user gave it is
// kept where it fits, only bounded where it does not, and taken again where it fits again.
TEST_F(TwoScreens, TheWindowTakesTheSizeAScreenLeavesItAsItMovesThere) {
  QScreen* small = addSecond({"small", 1280, 0, 640, 400});
  ASSERT_NE(small, nullptr);
  QScreen* primary = screenNamed(kPrimary.name);
  TReflect& reflect = shownOn(primary);
  const QSize whole = reflect.size();
  auto* scroller = reflect.findChild<QScrollArea*>(QStringLiteral("PageScroller"));
  ASSERT_NE(scroller, nullptr);
  ASSERT_FALSE(scroller->horizontalScrollBar()->isVisible());
  const QRect area = small->availableGeometry();

  reflect.move(area.topLeft());
  QCoreApplication::processEvents();
  ASSERT_EQ(reflect.screen(), small);
  QCoreApplication::processEvents();  // the pages laid out at the new size
  EXPECT_LE(reflect.frameGeometry().width(), area.width()) << describe(reflect.frameGeometry());
  EXPECT_LE(reflect.frameGeometry().height(), area.height()) << describe(reflect.frameGeometry());
  EXPECT_TRUE(area.contains(reflect.frameGeometry())) << describe(reflect.frameGeometry());
  // The widest page scrolls there (the view scrolls for the page shown).
  reflect.setPageIndex(1);
  QCoreApplication::processEvents();
  EXPECT_TRUE(scroller->horizontalScrollBar()->isVisible());
  reflect.setPageIndex(0);

  reflect.move(primary->availableGeometry().topLeft() + QPoint(40, 40));
  QCoreApplication::processEvents();
  ASSERT_EQ(reflect.screen(), primary);
  EXPECT_EQ(reflect.size(), whole);

  // Sized by the user: kept on a screen where it fits, bounded on one where it does not.
  const QSize users(whole.width() - 100, 360);
  reflect.resize(users);
  QCoreApplication::processEvents();
  reflect.move(area.topLeft());
  QCoreApplication::processEvents();
  ASSERT_EQ(reflect.screen(), small);
  EXPECT_EQ(reflect.width(), users.width());
  EXPECT_LE(reflect.frameGeometry().height(), area.height());
  reflect.move(primary->availableGeometry().topLeft() + QPoint(40, 40));
  QCoreApplication::processEvents();
  EXPECT_EQ(reflect.width(), users.width());

  // Larger than the small screen: bounded there, and the user's size again once back.
  const QSize large(whole.width() + 40, 500);
  reflect.resize(large);
  QCoreApplication::processEvents();
  reflect.move(area.topLeft());
  QCoreApplication::processEvents();
  ASSERT_EQ(reflect.screen(), small);
  EXPECT_TRUE(area.contains(reflect.frameGeometry())) << describe(reflect.frameGeometry());
  reflect.move(primary->availableGeometry().topLeft() + QPoint(40, 40));
  QCoreApplication::processEvents();
  ASSERT_EQ(reflect.screen(), primary);
  EXPECT_EQ(reflect.size(), large);
}

// Dragged over the edge to a smaller screen, the window shrinks to fit it, which carries its
// middle back over the edge. A window system then gives it to the larger screen again (as X11
// does as soon as its middle crosses; the offscreen platform at the next step of the drag), and
// growing there would carry it back: the window must settle at one size, not change it at every
// step of the drag, nor for ever where the user lets it go.
TEST_F(TwoScreens, AWindowAcrossTheEdgeOfTwoScreensSettlesAtOneSize) {
  QScreen* small = addSecond({"small", 1280, 0, 640, 400});
  ASSERT_NE(small, nullptr);
  TReflect& reflect = shownOn(screenNamed(kPrimary.name));
  const int half = reflect.frameGeometry().width() / 2;
  ASSERT_GT(half, small->availableGeometry().width() / 2 - 40) << "the window fits the screen";
  int changes = 0;
  QSize last = reflect.size();
  for (int left = 1280 - half - 4; left <= 1280 - half + 12; ++left) {
    reflect.move(left, 50);
    QCoreApplication::processEvents();
    if (reflect.size() != last) ++changes;
    last = reflect.size();
  }
  EXPECT_LE(changes, 1) << "last " << reflect.width() << " wide";
  // Let go further over, it fits that screen.
  reflect.move(small->availableGeometry().topLeft());
  QCoreApplication::processEvents();
  ASSERT_EQ(reflect.screen(), small);
  EXPECT_TRUE(small->availableGeometry().contains(reflect.frameGeometry()))
      << describe(reflect.frameGeometry());
}

// A second screen as large as the primary one, and the same screen at a lower resolution.
constexpr ScreenPlace kLargeSecond{"second", 1280, 0, 1280, 800};
constexpr ScreenPlace kSmallerSecond{"second", 1280, 0, 640, 400};

// Its screen made smaller (another resolution), the window takes the size that screen now leaves
// it; made larger again, it takes its whole size again.
TEST_F(TwoScreens, TheWindowFollowsItsScreenMadeSmallerAndLarger) {
  QScreen* second = addSecond(kLargeSecond);
  ASSERT_NE(second, nullptr);
  TReflect& reflect = shownOn(second);
  const QSize whole = reflect.size();
  setScreens(kSmallerSecond);
  QCoreApplication::processEvents();
  ASSERT_EQ(reflect.screen(), second);
  const QRect area = second->availableGeometry();
  ASSERT_EQ(area.width(), 640);
  EXPECT_LE(reflect.frameGeometry().width(), area.width()) << describe(reflect.frameGeometry());
  EXPECT_LE(reflect.frameGeometry().height(), area.height()) << describe(reflect.frameGeometry());
  setScreens(kLargeSecond);
  QCoreApplication::processEvents();
  EXPECT_EQ(reflect.size(), whole);
}

// A maximized window belongs to the window manager, which fits it to a changed screen itself: the
// program resizes it neither as a placed window nor as one the user sized, and it stays maximized.
TEST_F(TwoScreens, AMaximizedWindowIsLeftToTheWindowManagerWhenItsScreenChanges) {
  QScreen* second = addSecond(kLargeSecond);
  ASSERT_NE(second, nullptr);
  TReflect& reflect = shownOn(second);
  reflect.showMaximized();
  QCoreApplication::processEvents();
  ASSERT_TRUE(reflect.isMaximized());
  const QSize maximized = reflect.size();
  setScreens(kSmallerSecond);
  QCoreApplication::processEvents();
  ASSERT_EQ(reflect.screen(), second);
  EXPECT_TRUE(reflect.isMaximized());
  EXPECT_EQ(reflect.size(), maximized);
}

// The screen the window stands on taken away: the window comes back on the one left, inside its
// area, and not merely registered there while it stands beyond every screen. So does a modal
// dialog open there, which would otherwise block the program from out of sight.
TEST_F(TwoScreens, TheWindowComesBackWhenItsScreenIsTakenAway) {
  for (const ScreenPlace& second :
       {ScreenPlace{"right", 1280, 0, 800, 600}, ScreenPlace{"left", -800, 100, 800, 600}}) {
    SCOPED_TRACE(second.name);
    setScreens(second);
    TReflect& reflect = shownOn(screenNamed(second.name));
    ASSERT_EQ(reflect.screen(), screenNamed(second.name));
    const QSize size = reflect.size();
    setScreens(std::nullopt);
    QCoreApplication::processEvents();
    QScreen* primary = screenNamed(kPrimary.name);
    EXPECT_EQ(reflect.screen(), primary);
    EXPECT_TRUE(primary->availableGeometry().contains(reflect.frameGeometry()))
        << describe(reflect.frameGeometry());
    EXPECT_EQ(reflect.size(), size);
    window.reset();

    setScreens(second);
    TReflect& again = shownOn(screenNamed(second.name));
    QRect dialogFrame;
    whileOpen([&] { again.DecimalPlaces1Click(); },
              [&](QWidget& dialog) {
                EXPECT_EQ(dialog.screen(), screenNamed(second.name));
                setScreens(std::nullopt);
                QCoreApplication::processEvents();
                dialogFrame = dialog.frameGeometry();
              });
    EXPECT_TRUE(screenNamed(kPrimary.name)->availableGeometry().contains(dialogFrame))
        << describe(dialogFrame);
    window.reset();
  }
}

// The scale of the window's screen changed under it (another setting, the same screen): the
// window looks as one opened there, every control where it would stand and with its pixels.
TEST_F(TwoScreens, TheWindowFollowsItsScreensScale) {
  ScreenPlace place{"second", 1280, 0, 1280, 800};
  QScreen* second = addSecond(place);
  ASSERT_NE(second, nullptr);
  using Look = std::map<std::string, std::pair<QRect, QImage>>;
  auto lookOf = [](TReflect& reflect) {
    Look look;
    for (int page = 0; page < 4; ++page) {
      reflect.setPageIndex(page);
      QCoreApplication::processEvents();
      for (QWidget* control : reflect.TabbedNotebook1->widget(page)->findChildren<QWidget*>())
        if (!control->objectName().isEmpty() && !control->objectName().startsWith("qt_"))
          // The pixels of what shows text in the program's own colours and fonts; the inputs,
          // lists and the table also show the focus and the selection, which differ between
          // the two windows.
          look[control->objectName().toStdString()] = {
              control->geometry(),
              control->inherits("QLabel") || control->inherits("sparvik::ResultPanel")
                  ? control->grab().toImage()
                  : QImage()};
    }
    look["window"] = {QRect(QPoint(), reflect.size()), QImage()};
    return look;
  };
  std::unique_ptr<TReflect> changed;
  for (const int dpi : {144, 192, 96}) {
    if (!changed) {
      shownOn(second);
      changed = std::move(window);
    }
    changed->findChild<QLineEdit*>(QStringLiteral("InputNum"))->setText(QStringLiteral("1.5"));
    place.dpi = dpi;
    setScreens(place);
    QCoreApplication::processEvents();
    ASSERT_EQ(changed->screen(), second);
    const Look seen = lookOf(*changed);
    TReflect& fresh = shownOn(second);
    fresh.findChild<QLineEdit*>(QStringLiteral("InputNum"))->setText(QStringLiteral("1.5"));
    QCoreApplication::processEvents();
    const Look expected = lookOf(fresh);
    for (const auto& [name, look] : expected) {
      const auto& [at, pixels] = seen.at(name);
      EXPECT_EQ(at, look.first) << dpi << " dpi: " << name << " at " << describe(at) << " against "
                                << describe(look.first);
      if (at.size() == look.first.size()) {
        EXPECT_EQ(pixels, look.second) << dpi << " dpi: " << name;
      }
    }
    window.reset();
  }
}

}  // namespace
}  // namespace sparvik::window_test
