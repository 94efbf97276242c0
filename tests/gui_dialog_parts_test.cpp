// What every window shares: the dialogs' button rows keep the forms' order whatever the desktop's
// convention, and each window opens in the middle of its screen.
#include <QDialog>
#include <QDialogButtonBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "about/Rf_about.h"
#include "gui_window_fixture.h"
#include "printing/Prntunit.h"
#include "settings/Decplace.h"
#include "ui/Modal.h"
#include "ui/ScreenFit.h"

namespace sparvik::dialog_parts_test {
namespace {

// A style that lays out dialog buttons in one desktop's order.
class ButtonLayoutStyle : public QProxyStyle {
 public:
  explicit ButtonLayoutStyle(QDialogButtonBox::ButtonLayout layout) : layout_(layout) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_DialogButtonLayout) return layout_;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }

 private:
  QDialogButtonBox::ButtonLayout layout_;
};

struct Dialog {
  const char* name;
  std::function<QDialog&(TReflect&)> get;
  std::vector<std::string> buttons;  // object names, left to right as the form has them
};

const Dialog kDialogs[] = {
    {"DecimalPlaces",
     [](TReflect& w) -> QDialog& { return w.DeciPlcs(); },
     {"OKBtn", "CancelBtn", "HelpBtn"}},
    {"PrintResults",
     [](TReflect& w) -> QDialog& { return w.PrintSelection(); },
     {"OKBtn", "CancelBtn", "HelpBtn"}},
    {"About", [](TReflect& w) -> QDialog& { return w.AboutBox(); }, {"OKButton"}},
};

class DialogParts : public window_test::WindowTest {
 protected:
  // Object names of the dialog's buttons, left to right as they show.
  static std::vector<std::string> buttonsLeftToRight(QDialog& dialog) {
    std::vector<QPushButton*> buttons;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
      if (button->isVisible()) buttons.push_back(button);
    std::sort(buttons.begin(), buttons.end(),
              [](const QPushButton* a, const QPushButton* b) { return a->x() < b->x(); });
    std::vector<std::string> names;
    for (const QPushButton* button : buttons) names.push_back(button->objectName().toStdString());
    return names;
  }
};

TEST_F(DialogParts, ButtonsKeepTheFormsOrderOnEveryDesktop) {
  TReflect& reflect = open();
  for (const Dialog& each : kDialogs) {
    QDialog& dialog = each.get(reflect);
    auto* row = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(row, nullptr) << each.name;
    for (const auto layout : {QDialogButtonBox::WinLayout, QDialogButtonBox::KdeLayout,
                              QDialogButtonBox::GnomeLayout, QDialogButtonBox::MacLayout}) {
      ButtonLayoutStyle style(layout);
      row->setStyle(&style);
      dialog.show();
      EXPECT_EQ(buttonsLeftToRight(dialog), each.buttons) << each.name << " layout " << layout;
      for (QPushButton* button : row->findChildren<QPushButton*>()) {
        EXPECT_GE(button->width(), 77) << each.name;
        EXPECT_GE(button->height(), 27) << each.name;
        EXPECT_FALSE(button->icon().isNull())
            << each.name << " " << button->objectName().toStdString();
      }
      dialog.hide();
      row->setStyle(nullptr);
    }
  }
}

// A dialog border: the frame offers Close and nothing that would minimize or maximize a
// fixed-size, usually modal, dialog; no "What's this" button either.
TEST_F(DialogParts, EveryDialogHasADialogBorder) {
  TReflect& reflect = open();
  auto expectDialogBorder = [](const QDialog& dialog, const char* name) {
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog) << name;
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint) << name;
    EXPECT_TRUE(flags & Qt::WindowTitleHint) << name;
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint) << name;
    for (const Qt::WindowType unwanted :
         {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
          Qt::WindowContextHelpButtonHint})
      EXPECT_FALSE(flags & unwanted) << name << " " << unwanted;
  };
  for (const Dialog& each : kDialogs) expectDialogBorder(each.get(reflect), each.name);
  // The print font dialog is made when asked for; it keeps a frame the user can resize.
  FontColourDialog fonts(&reflect, FontChoice{});
  expectDialogBorder(fonts, "Font");
}

// Within a pixel: an odd difference of sizes cannot be halved exactly.
void expectInTheMiddle(const QWidget& window, const char* name) {
  ASSERT_NE(window.screen(), nullptr) << name;
  const QPoint middle = window.screen()->availableGeometry().center();
  const QPoint centre = window.frameGeometry().center();
  EXPECT_LE(std::abs(centre.x() - middle.x()), 1) << name << " at " << centre.x();
  EXPECT_LE(std::abs(centre.y() - middle.y()), 1) << name << " at " << centre.y();
}

TEST_F(DialogParts, EveryWindowOpensInTheMiddleOfItsScreen) {
  TReflect& reflect = open();
  reflect.show();
  expectInTheMiddle(reflect, "Main window");
  // A dialog goes to the middle of the screen, not over its owner as Qt would put it.
  reflect.move(reflect.screen()->availableGeometry().topLeft());
  for (const Dialog& each : kDialogs) {
    QDialog& dialog = each.get(reflect);
    dialog.show();
    expectInTheMiddle(dialog, each.name);
    dialog.hide();
  }
}

// Before a window manager frames a dialog (on X11, until it is mapped), its frame is taken as
// its owner's, not the style's far larger guess, which left a dialog that fits scrolling on a
// small screen. A window with no owner, or without a frame, keeps the guess.
TEST_F(DialogParts, ADialogNotFramedYetIsFramedAsItsOwner) {
  QWidget owner;
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  const QMargins owners = windowFrame(owner);
  ASSERT_FALSE(owners.isNull());
  QWidget alone;
  const QMargins guess = windowFrame(alone);
  ASSERT_NE(guess, owners) << "the style guesses the platform's frame: nothing to tell apart";
  QDialog dialog(&owner);
  EXPECT_EQ(windowFrame(dialog), owners);
  QDialog frameless(&owner, Qt::FramelessWindowHint);
  EXPECT_EQ(windowFrame(frameless), guess);
}

// A dialog that fits its screen does not scroll for a pixel it is given less than it asked for:
// at a fractional scale factor the window system rounds the window's edges, and the print results
// dialog at 1280 x 800 at scale 1.5 came out one pixel narrower, with both scroll bars showing.
TEST_F(DialogParts, ADialogWithRoomDoesNotScrollForAPixelTheWindowSystemTakes) {
  TReflect& reflect = open();
  reflect.show();
  for (const Dialog& each : kDialogs) {
    SCOPED_TRACE(each.name);
    QDialog& dialog = each.get(reflect);
    auto* part = dialog.findChild<ScrollingPart*>();
    if (part == nullptr) continue;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QSize asked = dialog.size();
    dialog.windowHandle()->resize(asked - QSize(1, 1));  // as the window system answers
    QTest::qWait(20);  // the scroll bars follow by a queued layout request
    ASSERT_EQ(dialog.size(), asked - QSize(1, 1)) << "the platform kept the size asked for";
    EXPECT_FALSE(part->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(part->verticalScrollBar()->isVisible());
    dialog.hide();
  }
}

}  // namespace
}  // namespace sparvik::dialog_parts_test
