// The decimal places dialog on its own: how it opens, what its spin edit takes, and what OK,
// Cancel and Help do with DecimalPlaces.
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "gui_window_fixture.h"
#include "settings/Decplace.h"
#include "settings/Settings.h"
#include "ui/Help.h"

namespace sparvik::decimal_dialog_test {
namespace {

using window_test::HelpCall;
using window_test::readFile;
using window_test::RecordingHelp;

// Each test gets its own fixture, so the dialog and the help recorder start fresh, while
// DecimalPlaces, the help engine and the help file name are global to the program. SetUp and
// TearDown keep those from leaking into the next test.
class DecimalDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // Read before the name is replaced below, or TearDown would put back the test's own name.
    savedFile = helpFileName();
    setHelpEngine(&help);
    setHelpFileName("SPARVIK.HLP");
  }

  void TearDown() override {
    // The recorder is a member and dies with the fixture, so the global pointer to it must be
    // cleared first.
    setHelpEngine(nullptr);
    setHelpFileName(savedFile);
    // Set to a fixed 3 rather than a saved value, so what a test stored does not carry over.
    DecimalPlaces = 3;
  }

  // Shown as the menu command shows it, minus the modal wait.
  TDeciPlcs& open(std::int16_t places) {
    // Assigned before show(), because the dialog fills its edit from the setting as it is shown.
    DecimalPlaces = places;
    dialog.show();
    return dialog;
  }

  // Needed where a test reads QApplication::focusWidget() or relies on real focus changes, which
  // require an active window. A failed assertion here ends only this helper, not the test that
  // called it.
  void activate() {
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  }

  // Replaces the spin edit's text as a user does: select all, then type.
  void typeInto(const QString& text) {
    dialog.DeciEdit1->selectAll();
    // Typing an empty string sends no key at all and would leave the selected text in place, so
    // Backspace deletes it.
    if (text.isEmpty())
      QTest::keyClick(dialog.DeciEdit1, Qt::Key_Backspace);
    else
      QTest::keyClicks(dialog.DeciEdit1, text);
  }

  // As a std::string, so a failure prints it readably.
  std::string text() const { return dialog.DeciEdit1->text().toStdString(); }

  // Sends the event straight to the spin edit, so its leaving code runs without an active window
  // and without any other widget taking the focus.
  void loseFocus() {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(dialog.DeciEdit1, &out);
  }

  RecordingHelp help;
  std::string savedFile;
  TDeciPlcs dialog;
};

TEST_F(DecimalDialog, LooksAsTheFormSays) {
  open(3);
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Decimal Places");
  std::vector<std::string> labels;
  for (const char* name : {"Label1", "Label2", "Label3"}) {
    auto* label = dialog.findChild<QLabel*>(QLatin1String(name));
    ASSERT_NE(label, nullptr) << name;
    labels.push_back(label->text().toStdString());
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"Select number of decimal places",
                                              "to display in result.", "Decimal Places:"}));
  EXPECT_EQ(dialog.OKBtn->text().toStdString(), "OK");
  EXPECT_EQ(dialog.CancelBtn->text().toStdString(), "Cancel");
  EXPECT_EQ(dialog.HelpBtn->text().toStdString(), "&Help");
  EXPECT_TRUE(dialog.OKBtn->isDefault());
  EXPECT_EQ(dialog.DeciEdit1->minimum(), 0);
  EXPECT_EQ(dialog.DeciEdit1->maximum(), 18);
  EXPECT_EQ(dialog.DeciEdit1->singleStep(), 1);
  // Two characters also leave room for numbers outside 0 to 18, such as 99 or -5, which later
  // tests type.
  EXPECT_EQ(dialog.DeciEdit1->findChild<QLineEdit*>()->maxLength(), 2);
  // A dialog border: the user cannot resize it.
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  EXPECT_EQ(dialog.size(), dialog.minimumSize());
}

TEST_F(DecimalDialog, OkHasTheFocusWhenItOpensAndTabFollowsTheForm) {
  open(3);
  // The dialog's own focusWidget() is set even before the window is active, so this check can
  // precede activate().
  EXPECT_EQ(dialog.focusWidget(), dialog.OKBtn);
  activate();
  dialog.DeciEdit1->setFocus();
  // Tabbing starts in the spin edit, and the fourth step returns there, which shows that the order
  // closes into a ring.
  const QWidget* expected[] = {dialog.OKBtn, dialog.CancelBtn, dialog.HelpBtn, dialog.DeciEdit1};
  for (const QWidget* next : expected) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
  }
  // Shown again, it opens on OK once more.
  dialog.hide();
  open(3);
  EXPECT_EQ(dialog.focusWidget(), dialog.OKBtn);
}

struct Opening {
  std::int16_t stored;
  int shown;
};

TEST_F(DecimalDialog, OpensOnTheSettingBroughtIntoRange) {
  // Beyond both ends the nearest bound is shown: 25 gives 18 and -1 gives 0. The last two are the
  // extremes of the 16-bit setting.
  const Opening cases[] = {{3, 3}, {0, 0}, {18, 18}, {25, 18}, {-1, 0}, {32767, 18}, {-32768, 0}};
  for (const Opening& c : cases) {
    open(c.stored);
    EXPECT_EQ(dialog.DeciEdit1->value(), c.shown) << "stored " << c.stored;
    EXPECT_EQ(text(), std::to_string(c.shown)) << "stored " << c.stored;
    // Opening alone never touches the setting.
    EXPECT_EQ(DecimalPlaces, c.stored);
    // Showing a visible dialog again would do nothing, so it is hidden to make the next open() a
    // real showing.
    dialog.hide();
  }
}

struct Typed {
  const char* text;
  std::int16_t stored;  // DecimalPlaces after OK, starting from 7
};

// Differs from every number in kTyped, so a 7 after OK can only mean the setting was left alone.
constexpr std::int16_t kBefore = 7;

// OK applies no range: 25, 99 and -5 are stored as typed. Text that is not a whole number keeps
// the old setting, and "1." counts as such rather than as 1.
const Typed kTyped[] = {
    {"5", 5},  {"0", 0},      {"18", 18},     {"25", 25},     {"99", 99},     {"-5", -5},
    {"+3", 3}, {"", kBefore}, {"-", kBefore}, {"+", kBefore}, {".", kBefore}, {"1.", kBefore},
};

// One way to end the dialog, with a name for failure messages. The dialog is passed in, so the
// tables need no access to the fixture.
struct Closing {
  const char* how;
  std::function<void(TDeciPlcs&)> close;
};

TEST_F(DecimalDialog, OkAndEnterTakeTheTextAsItStands) {
  const Closing ways[] = {
      {"OK button", [](TDeciPlcs& d) { d.OKBtn->click(); }},
      // Enter in the spin edit goes to the default button without bringing 25 down to 18 first.
      {"Enter", [](TDeciPlcs& d) { QTest::keyClick(d.DeciEdit1, Qt::Key_Return); }},
  };
  for (const Closing& way : ways) {
    for (const Typed& c : kTyped) {
      open(kBefore);
      typeInto(QString::fromLatin1(c.text));
      // Makes sure the edit took every character first; otherwise a refused key would look like a
      // wrong result from OK.
      ASSERT_EQ(text(), c.text);
      way.close(dialog);
      EXPECT_EQ(DecimalPlaces, c.stored) << way.how << ", typed \"" << c.text << "\"";
      EXPECT_EQ(dialog.result(), QDialog::Accepted) << way.how << ", " << c.text;
      EXPECT_FALSE(dialog.isVisible()) << way.how << ", " << c.text;
    }
  }
}

TEST_F(DecimalDialog, CancelEscapeAndTheWindowsCloseLeaveTheSetting) {
  const Closing ways[] = {
      {"Cancel button", [](TDeciPlcs& d) { d.CancelBtn->click(); }},
      {"Escape", [](TDeciPlcs& d) { QTest::keyClick(d.DeciEdit1, Qt::Key_Escape); }},
      {"window close", [](TDeciPlcs& d) { d.close(); }},
  };
  for (const Closing& way : ways) {
    open(kBefore);
    // A valid number other than 7, so storing it by mistake would show.
    typeInto("12");
    way.close(dialog);
    EXPECT_EQ(DecimalPlaces, kBefore) << way.how;
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << way.how;
    EXPECT_FALSE(dialog.isVisible()) << way.how;
  }
}

TEST_F(DecimalDialog, EveryShowingStartsFromTheSettingNotFromWhatWasTyped) {
  open(kBefore);
  typeInto("12");
  dialog.CancelBtn->click();
  open(kBefore);
  EXPECT_EQ(text(), "7");
  typeInto("");
  dialog.CancelBtn->click();
  open(kBefore);  // the same value as last time: the empty text must still go
  EXPECT_EQ(text(), "7");
  dialog.CancelBtn->click();
  open(4);
  EXPECT_EQ(text(), "4");
}

TEST_F(DecimalDialog, HelpAsksForTopic46AndTheDialogStaysOpen) {
  open(kBefore);
  typeInto("9");
  dialog.HelpBtn->click();
  // Comparing the whole list also proves that one click makes exactly one help call.
  EXPECT_EQ(help.calls, (std::vector<HelpCall>{{"SPARVIK.HLP", kHelpContext, 46}}));
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(text(), "9");
  EXPECT_EQ(DecimalPlaces, kBefore);
}

TEST_F(DecimalDialog, RefusesEveryKeyButDigitsSignsAndThePoint) {
  open(3);
  // The edit holds one character of the two it allows, so a refusal here comes from the key and
  // not from the length limit.
  for (const char* key : {"a", "x", "E", "e", " ", ",", "$", "/", "_", "#"}) {
    typeInto("3");
    QTest::keyClicks(dialog.DeciEdit1, QString::fromLatin1(key));
    EXPECT_EQ(text(), "3") << "key " << key;
  }
  typeInto("123");
  EXPECT_EQ(text(), "12") << "at most two characters";
  typeInto("4");
  QTest::keyClick(dialog.DeciEdit1, Qt::Key_Backspace);
  EXPECT_EQ(text(), "") << "control keys still work";
}

struct Step {
  const char* text;
  Qt::Key key;
  const char* after;
};

// The outcomes match stepping from the typed number and then limiting the result: 25 down is 24,
// shown as 18, not 17, and -5 up is -4, shown as 0. Text without a number steps as if from 0, so
// up gives 1 and down stays at 0.
TEST_F(DecimalDialog, StepsByOneWithinTheRange) {
  const Step cases[] = {
      {"5", Qt::Key_Up, "6"},   {"5", Qt::Key_Down, "4"}, {"18", Qt::Key_Up, "18"},
      {"0", Qt::Key_Down, "0"}, {"25", Qt::Key_Up, "18"}, {"25", Qt::Key_Down, "18"},
      {"-5", Qt::Key_Up, "0"},  {"", Qt::Key_Up, "1"},    {"", Qt::Key_Down, "0"},
      {"-", Qt::Key_Up, "1"},   {".", Qt::Key_Up, "1"},   {"17", Qt::Key_Up, "18"},
  };
  for (const Step& c : cases) {
    open(3);
    typeInto(QString::fromLatin1(c.text));
    QTest::keyClick(dialog.DeciEdit1, c.key);
    EXPECT_EQ(text(), c.after) << "\"" << c.text << "\" " << (c.key == Qt::Key_Up ? "up" : "down");
    dialog.hide();
  }
}

// The setting is a number of the program's own: the spin edit shows and reads it in ASCII digits
// in every locale, also where the locale writes its numbers in other digits, and OK stores
// what it shows. A digit of another script cannot be typed in.
TEST_F(DecimalDialog, ShowsStepsAndStoresAsciiDigitsInEveryLocale) {
  // A default-constructed QLocale is the current default. Restore puts it back when the test ends,
  // even if it ends early.
  const QLocale saved;
  struct Restore {
    QLocale locale;
    ~Restore() { QLocale::setDefault(locale); }
  } restore{saved};
  const char* const locales[] = {"ar_EG", "fa_IR", "hi_IN", "de_DE", "tr_TR", "ja_JP"};
  for (const char* name : locales) {
    QLocale::setDefault(QLocale(QLatin1String(name)));
    // Built after the default locale is switched, unlike the fixture's dialog, which exists before
    // the loop starts.
    TDeciPlcs inLocale;
    DecimalPlaces = 12;
    inLocale.show();
    EXPECT_EQ(inLocale.DeciEdit1->text().toStdString(), "12") << name;
    QTest::keyClick(inLocale.DeciEdit1, Qt::Key_Up);
    EXPECT_EQ(inLocale.DeciEdit1->text().toStdString(), "13") << name;
    const QString localDigit = QLocale().toString(5);
    // Locales that write 5 in ASCII have no foreign digit to try, so the check is skipped for
    // them.
    if (localDigit != QStringLiteral("5")) {
      // With 13 selected, an accepted digit would replace it and be noticed; without the
      // selection, the two-character limit alone could block it.
      inLocale.DeciEdit1->selectAll();
      // The event is built by hand because the digit has no Qt key code of its own and travels
      // only as the event's text.
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, localDigit);
      QApplication::sendEvent(inLocale.DeciEdit1, &press);
      EXPECT_EQ(inLocale.DeciEdit1->text().toStdString(), "13") << name;
    }
    inLocale.OKBtn->click();
    EXPECT_EQ(DecimalPlaces, 13) << name;
  }
}

struct Leaving {
  const char* text;
  const char* after;
  std::int16_t stored;  // after OK, from kBefore
};

// Leaving the edit changes what OK stores: 25 becomes 18 here, whereas Enter straight from the
// edit stores 25. A plus sign is dropped, so "+9" reads "9", and text without a number stays as
// typed and keeps the setting at 7.
TEST_F(DecimalDialog, LeavingTheEditBringsAWholeNumberIntoRange) {
  const Leaving cases[] = {
      {"25", "18", 18},  {"-5", "0", 0},      {"7", "7", 7},       {"+9", "9", 9},
      {"", "", kBefore}, {"-", "-", kBefore}, {".", ".", kBefore},
  };
  for (const Leaving& c : cases) {
    open(kBefore);
    typeInto(QString::fromLatin1(c.text));
    // Must come before OK, since click() in code presses the button without moving the focus out
    // of the edit.
    loseFocus();
    EXPECT_EQ(text(), c.after) << "\"" << c.text << "\"";
    dialog.OKBtn->click();
    EXPECT_EQ(DecimalPlaces, c.stored) << "\"" << c.text << "\"";
  }
}

TEST_F(DecimalDialog, ClickingOkFromTheEditLeavesItFirst) {
  // The mouse moves the focus to OK before the click, so the edit has brought 25 to 18.
  open(kBefore);
  // A real mouse click moves the focus only in an active window, and that move is what this test
  // depends on.
  activate();
  dialog.DeciEdit1->setFocus();
  typeInto("25");
  QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
  EXPECT_EQ(DecimalPlaces, 18);
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(DecimalDialog, NeverWritesTheSettingsFileItself) {
  const std::filesystem::path file = SettingsFilePath();
  // The file may or may not exist where the tests run. Both cases are covered: a missing file must
  // stay missing, and a present one must keep its contents.
  const bool existed = std::filesystem::exists(file);
  const std::string before = existed ? readFile(file) : std::string();
  open(kBefore);
  // Accepting 11 changes the setting from 7, so a dialog that saved on OK would be caught; the
  // second showing checks Cancel too.
  typeInto("11");
  dialog.OKBtn->click();
  open(kBefore);
  dialog.CancelBtn->click();
  EXPECT_EQ(std::filesystem::exists(file), existed);
  if (existed) {
    EXPECT_EQ(readFile(file), before);
  }
}

}  // namespace
}  // namespace sparvik::decimal_dialog_test
