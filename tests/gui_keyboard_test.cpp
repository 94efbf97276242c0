// The keyboard, the clipboard and screen readers: where the focus goes, what enters an edit,
// how a result is copied and what an assistive tool reads.
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>

#include "app/EditInput.h"
#include "app/Panels.h"
#include "gui_window_fixture.h"

namespace sparvik::window_test {
namespace {

TEST(CleanInserted, DropsTheEndingLineBreakAndControlCharacters) {
  struct Case {
    const char* name;
    QString text;
    int cursor;  // just after what was put in
    QString kept;
    int keptCursor;
  };
  const QString formFeeds(201, QLatin1Char('\f'));
  const Case cases[] = {
      {"a cell", "1.5\n", 4, "1.5", 3},
      {"a cell from Windows", "1.5\r\n", 5, "1.5", 3},
      {"an old Mac's", "1.5\r", 4, "1.5", 3},
      {"only one line break goes", "1.5\n\n", 5, "1.5 ", 4},
      {"two values stay apart", "1\n2", 3, "1 2", 3},
      {"a tab too", "1\t2", 3, "1 2", 3},
      {"pasted in the middle", "21.5\n3", 5, "21.53", 4},
      {"form feeds", "\f1.5\f", 5, "1.5", 3},
      {"two hundred and one form feeds", formFeeds, 201, "", 0},
      {"other control characters",
       QString::fromUtf8("1\x01.\x1b"
                         "5\x7f"),
       6, "1.5", 3},
      {"before the cursor only", "\f1.5\f9", 5, "1.59", 3},
      {"a decimal comma stays", "1,5", 3, "1,5", 3},
      {"blanks stay", " 1.5 ", 5, " 1.5 ", 5},
      {"nothing", "", 0, "", 0},
  };
  for (const Case& row : cases) {
    QString text = row.text;
    int cursor = row.cursor;
    cleanInserted(text, cursor);
    EXPECT_EQ(text, row.kept) << row.name;
    EXPECT_EQ(cursor, row.keptCursor) << row.name;
  }
}

using WindowKeyboard = WindowTest;

const char* const kFirstInputs[] = {"InputNum", "Mis1Input", "LogLinInput", "ConstantsList"};

TEST_F(WindowKeyboard, StartsInTheFirstInputAndTypingThereComputes) {
  openShown();
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), "InputNum");
  // Typed over at once: the start-up text is selected.
  QTest::keyClicks(QApplication::focusWidget(), "5");
  EXPECT_EQ(findEdit("InputNum")->text(), "5");
  EXPECT_EQ(text("Mis_Loss"), "     5.000");
}

TEST_F(WindowKeyboard, EveryWayOfTurningAPageLeavesTheFocusInItsFirstInputAndComputesNothing) {
  TReflect& reflect = openShown();
  const std::string shown = text("Ret_Loss") + text("MaxSWRText") + text("dB_Box");
  DecimalPlaces = 0;  // a recompute would show at once
  std::vector<PageTurn> turns = mouseTurns(reflect);
  turns.push_back({"Ctrl+Tab", [&reflect](int page) {
                     while (reflect.PageIndex() != page)
                       QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                                       Qt::ControlModifier);
                   }});
  for (const PageTurn& how : turns)
    for (int page : {1, 2, 3, 0, 2, 0}) {
      how.turn(page);
      ASSERT_EQ(reflect.PageIndex(), page) << how.how;
      ASSERT_NE(QApplication::focusWidget(), nullptr) << how.how << " " << page;
      EXPECT_EQ(QApplication::focusWidget()->objectName(), kFirstInputs[page])
          << how.how << " to " << page;
      EXPECT_EQ(text("Ret_Loss"), shown.substr(0, 10)) << how.how << " to " << page;
    }
  EXPECT_EQ(text("Ret_Loss") + text("MaxSWRText") + text("dB_Box"), shown);
  EXPECT_TRUE(modal.errors.empty());
}

// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp turn the pages as in other tabbed windows,
// wherever the focus is on a page: the lists and the constants table have keys of their own for
// PgDn and PgUp, and a list took Ctrl+Tab's tab for a letter to search its items for.
TEST_F(WindowKeyboard, PageKeysTurnThePageFromEveryControl) {
  TReflect& reflect = openShown();
  const char* const controls[][4] = {{"InputNum", "ParmChoice", "CouplerDirect", "Mis_Loss"},
                                     {"Mis1Input", "Mis2Input", "ParmChoice2", "MaxSWRText"},
                                     {"LogLinInput", "InputUnits", "dB_Box", nullptr},
                                     {"ConstantsList", nullptr, nullptr, nullptr}};
  const std::string shown = text("Ret_Loss") + text("MaxSWRText") + text("dB_Box");
  for (int page = 0; page < 4; ++page)
    for (const char* name : controls[page]) {
      if (name == nullptr) continue;
      struct PageKey {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int step;
      };
      for (auto [key, modifiers, step] :
           {PageKey{Qt::Key_PageDown, Qt::ControlModifier, 1},
            PageKey{Qt::Key_PageUp, Qt::ControlModifier, 3},
            PageKey{Qt::Key_Tab, Qt::ControlModifier, 1},
            PageKey{Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 3}}) {
        reflect.setPageIndex(page);
        QWidget* control = find<QWidget>(name);
        control->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(control->hasFocus()) << name;
        const int row = qobject_cast<QComboBox*>(control) != nullptr
                            ? qobject_cast<QComboBox*>(control)->currentIndex()
                            : -1;
        QTest::keyClick(control, key, modifiers);
        EXPECT_EQ(reflect.PageIndex(), (page + step) % 4) << name << " key " << key;
        ASSERT_NE(QApplication::focusWidget(), nullptr) << name;
        EXPECT_EQ(QApplication::focusWidget()->objectName(), kFirstInputs[(page + step) % 4])
            << name << " key " << key;
        if (row >= 0) {
          EXPECT_EQ(qobject_cast<QComboBox*>(control)->currentIndex(), row) << name;
        }
      }
    }
  // Without Ctrl the keys stay the controls' own.
  reflect.setPageIndex(3);
  QTest::keyClick(find<QWidget>("ConstantsList"), Qt::Key_PageDown);
  EXPECT_EQ(reflect.PageIndex(), 3);
  EXPECT_EQ(text("Ret_Loss") + text("MaxSWRText") + text("dB_Box"), shown);
  EXPECT_TRUE(modal.errors.empty());
}

// On a window too small for a page, turning to it shows its first input from where it is read,
// its left edge: a control wider than the view (the constants list on a small screen) is not
// centred with the first letters of its lines out of sight.
TEST_F(WindowKeyboard, TurningAPageShowsItsFirstInputFromItsLeftEdge) {
  TReflect& reflect = openShown();
  reflect.resize(320, 240);
  auto* area = reflect.findChild<QScrollArea*>(QStringLiteral("PageScroller"));
  ASSERT_NE(area, nullptr);
  for (int page : {3, 0, 3, 1, 2, 3}) {
    // Wherever the last page left the view.
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum() / 2);
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    reflect.setPageIndex(page);
    QCoreApplication::processEvents();
    auto* first = find<QWidget>(kFirstInputs[page]);
    ASSERT_NE(first, nullptr);
    const QPoint shown = first->mapTo(area->viewport(), QPoint(0, 0));
    EXPECT_GE(shown.x(), 0) << kFirstInputs[page];
    EXPECT_LT(shown.x(), area->viewport()->width()) << kFirstInputs[page];
    EXPECT_GE(shown.y(), 0) << kFirstInputs[page];
    EXPECT_LT(shown.y(), area->viewport()->height()) << kFirstInputs[page];
  }
}

// On a window too small for a page, Tab and Shift+Tab bring the whole control they reach into
// view, not only its text cursor: an edit's text is selected as Tab enters it, and the user is to
// read it before typing over it.
TEST_F(WindowKeyboard, TabShowsTheWholeControlItReaches) {
  TReflect& reflect = openShown();
  reflect.resize(360, 260);
  QCoreApplication::processEvents();
  auto* area = reflect.findChild<QScrollArea*>(QStringLiteral("PageScroller"));
  ASSERT_NE(area, nullptr);
  ASSERT_GT(area->horizontalScrollBar()->maximum(), 0);
  int checked = 0;
  for (int page = 0; page < 3; ++page) {
    reflect.setPageIndex(page);
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
      for (int press = 0; press < 8; ++press) {
        QTest::keyClick(QApplication::focusWidget(), key);
        QWidget* now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr);
        if (!area->widget()->isAncestorOf(now) || qobject_cast<QTabBar*>(now) != nullptr) continue;
        const QRect shown(now->mapTo(area->viewport(), QPoint(0, 0)), now->size());
        const std::string where = now->objectName().toStdString() + " on page " +
                                  std::to_string(page) + " after key " + std::to_string(key);
        if (now->width() <= area->viewport()->width()) {
          EXPECT_GE(shown.left(), 0) << where;
          EXPECT_LE(shown.right(), area->viewport()->width() - 1) << where;
        }
        if (now->height() <= area->viewport()->height()) {
          EXPECT_GE(shown.top(), 0) << where;
          EXPECT_LE(shown.bottom(), area->viewport()->height() - 1) << where;
        }
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 20);
}

// An input reached by Tab is read with its unit beside it ("30 dB"): where the view has room
// for both, both come into view, from either side; where it has not, the input still shows whole,
// or from its left edge where it is wider than the view.
TEST_F(WindowKeyboard, TabShowsAnInputWithItsUnitWhereBothFit) {
  struct Input {
    int page;
    const char* name;
    const char* unit;
  };
  const Input inputs[] = {{0, "InputNum", "InputUnit"},
                          {0, "CouplerDirect", "Label21"},
                          {1, "Mis1Input", "MLUnit1"},
                          {1, "Mis2Input", "MLUnit2"},
                          {2, "LogLinInput", "LLUnit"}};
  TReflect& reflect = openShown();
  auto* area = reflect.findChild<QScrollArea*>(QStringLiteral("PageScroller"));
  ASSERT_NE(area, nullptr);
  for (const int width : {300, 360, 140}) {
    reflect.resize(width, 220);
    QCoreApplication::processEvents();
    for (const Input& input : inputs) {
      reflect.setPageIndex(input.page);
      QWidget* edit = find<QWidget>(input.name);
      QWidget* unit = find<QWidget>(input.unit);
      ASSERT_TRUE(edit != nullptr && unit != nullptr);
      auto* grid = qobject_cast<QGridLayout*>(edit->parentWidget()->layout());
      ASSERT_NE(grid, nullptr) << input.name;
      const int spacing = grid->horizontalSpacing();
      ASSERT_GT(spacing, 0);
      const QRect both = QRect(edit->mapTo(area->widget(), QPoint(0, 0)), edit->size()) |
                         QRect(unit->mapTo(area->widget(), QPoint(0, 0)), unit->size());
      for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        for (const bool fromRight : {false, true}) {
          const std::string where = std::string(input.name) + " at width " + std::to_string(width) +
                                    (fromRight ? ", from the right" : "") +
                                    (key == Qt::Key_Tab ? ", Tab" : ", Shift+Tab");
          // Reached from the control before it (or after it), with the view on either side.
          edit->setFocus(Qt::OtherFocusReason);
          QTest::keyClick(edit, key == Qt::Key_Tab ? Qt::Key_Backtab : Qt::Key_Tab);
          area->horizontalScrollBar()->setValue(fromRight ? area->horizontalScrollBar()->maximum()
                                                          : 0);
          QTest::keyClick(QApplication::focusWidget(), key);
          ASSERT_EQ(QApplication::focusWidget(), edit) << where;
          const int view = area->viewport()->width();
          const QRect shownEdit(edit->mapTo(area->viewport(), QPoint(0, 0)), edit->size());
          EXPECT_GE(shownEdit.left(), 0) << where;
          if (edit->width() <= view) {
            EXPECT_LE(shownEdit.right(), view - 1) << where;
          }
          if (both.width() <= view) {
            const QRect shownUnit(unit->mapTo(area->viewport(), QPoint(0, 0)), unit->size());
            EXPECT_GE(shownUnit.left(), 0) << where;
            EXPECT_LE(shownUnit.right(), view - 1) << where;
          }
          // Where the view has room for the grid's spacing on both sides too, the pair is not
          // left flush with the view's edge, as if cut there.
          if (both.width() + 2 * spacing <= view) {
            const QRect shown = both.translated(-area->horizontalScrollBar()->value(), 0);
            EXPECT_GE(shown.left(), std::min(spacing, both.left())) << where;
            EXPECT_LE(shown.right(), view - 1 - spacing) << where;
          }
        }
      }
    }
  }
}

// The enter event is the focus coming from another control; the window getting the focus back
// from a dialog, a message box or a menu is none, or a faulting text would report forever.
TEST_F(WindowKeyboard, EnteringTheInputFromAnotherControlComputesAndReturnDoesNot) {
  TReflect& reflect = openShown();
  QLineEdit* input = findEdit("InputNum");
  struct Case {
    Qt::FocusReason reason;
    bool computes;
  };
  const Case cases[] = {{Qt::TabFocusReason, true},    {Qt::BacktabFocusReason, true},
                        {Qt::MouseFocusReason, true},  {Qt::ShortcutFocusReason, true},
                        {Qt::OtherFocusReason, true},  {Qt::ActiveWindowFocusReason, false},
                        {Qt::PopupFocusReason, false}, {Qt::MenuBarFocusReason, false}};
  for (const Case& row : cases) {
    DecimalPlaces = 3;
    reflect.InputNumChange();
    DecimalPlaces = 0;
    QFocusEvent in(QEvent::FocusIn, row.reason);
    QApplication::sendEvent(input, &in);
    EXPECT_EQ(text("Ret_Loss") == "         7", row.computes) << "reason " << row.reason;
  }
  // Really moved there: back from the list, and by a click from the other edit.
  for (auto move : {std::function<void()>([&] {
                      findCombo("ParmChoice")->setFocus(Qt::TabFocusReason);
                      QTest::keyClick(findCombo("ParmChoice"), Qt::Key_Backtab);
                    }),
                    std::function<void()>([&] {
                      findEdit("CouplerDirect")->setFocus(Qt::TabFocusReason);
                      DecimalPlaces = 3;
                      reflect.InputNumChange();
                      DecimalPlaces = 0;
                      QTest::mouseClick(input, Qt::LeftButton);
                    })}) {
    DecimalPlaces = 3;
    reflect.InputNumChange();
    DecimalPlaces = 0;
    move();
    ASSERT_TRUE(input->hasFocus());
    EXPECT_EQ(text("Ret_Loss"), "         7");
  }
  // Return in the edit computes nothing, and a faulting text reports once, not per press.
  DecimalPlaces = 3;
  reflect.InputNumChange();
  DecimalPlaces = 0;
  QTest::keyClick(input, Qt::Key_Return);
  EXPECT_EQ(text("Ret_Loss"), "     6.502");
  input->setText(QStringLiteral("1E400"));
  ASSERT_EQ(modal.errors.size(), 1u);
  for (int press = 0; press < 3; ++press) QTest::keyClick(input, Qt::Key_Return);
  EXPECT_EQ(modal.errors.size(), 1u);
}

TEST_F(WindowKeyboard, TheKeypadsDecimalKeyTypesAPointInEveryLayout) {
  openShown();
  struct Key {
    const char* layout;
    Qt::Key key;
    const char* text;
  };
  const Key keys[] = {{"English", Qt::Key_Period, "."},
                      {"German", Qt::Key_Comma, ","},
                      {"German, as a period key", Qt::Key_Period, ","},
                      {"Arabic", Qt::Key_unknown, "\xd9\xab"}};
  for (const Key& row : keys) {
    QLineEdit* input = findEdit("InputNum");
    input->setText(QStringLiteral("1"));
    input->end(false);
    QTest::sendKeyEvent(QTest::Click, input, row.key, QString::fromUtf8(row.text),
                        Qt::KeypadModifier);
    QTest::keyClick(input, Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ(input->text(), "1.5") << row.layout;
    EXPECT_EQ(text("Mis_Loss"), "     1.500") << row.layout;
  }
  // The main keyboard's comma is a comma, and no number.
  typeInto("InputNum", "1,5");
  EXPECT_EQ(findEdit("InputNum")->text(), "1,5");
  EXPECT_EQ(text("Refl0Err"), "Math Error");
}

TEST_F(WindowKeyboard, PastingDropsTheEndingLineBreakAndControlCharacters) {
  openShown();
  struct Case {
    QString clipboard;
    const char* kept;
    const char* error;
  };
  const Case cases[] = {{"2.5\n", "2.5", ""},
                        {"2.5\r\n", "2.5", ""},
                        {QString(201, QLatin1Char('\f')) + "2.5", "2.5", ""},
                        {"2\n5", "2 5", "Math Error"},
                        {"2.5\n\n", "2.5 ", "Math Error"}};
  for (const Case& row : cases) {
    for (const char* name : {"InputNum", "Mis1Input", "LogLinInput"}) {
      QLineEdit* edit = findEdit(name);
      edit->setText(QStringLiteral("9"));
      edit->selectAll();
      QGuiApplication::clipboard()->setText(row.clipboard);
      edit->paste();
      EXPECT_EQ(edit->text().toStdString(), row.kept) << name;
    }
    EXPECT_EQ(text("Refl0Err"), row.error) << row.kept;
    if (*row.error == '\0') {
      EXPECT_EQ(text("Mis_Loss"), "     2.500");
    }
  }
  // Nor can one be typed.
  QLineEdit* input = findEdit("InputNum");
  input->setText(QStringLiteral("1"));
  input->end(false);
  for (const char* control : {"\f", "\x1b", "\x7f"})
    QTest::sendKeyEvent(QTest::Click, input, Qt::Key_unknown, QString::fromLatin1(control),
                        Qt::NoModifier);
  EXPECT_EQ(input->text(), "1");
}

// A paste is one step of the edit's undo, as typing is, also when its line break or control
// characters were dropped: a cell pasted from a spreadsheet is undone with Ctrl+Z.
TEST_F(WindowKeyboard, APasteIsUndoneAndRedoneLikeTyping) {
  openShown();
  using Paste = std::function<void(QLineEdit*)>;
  const std::pair<const char*, Paste> ways[] = {
      {"Ctrl+V", [](QLineEdit* edit) { QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier); }},
      {"Shift+Insert",
       [](QLineEdit* edit) { QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier); }},
      {"the context menu", [](QLineEdit* edit) {
         const QPoint where = edit->rect().center();
         QContextMenuEvent rightClick(QContextMenuEvent::Mouse, where, edit->mapToGlobal(where));
         QApplication::sendEvent(edit, &rightClick);
         auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
         ASSERT_NE(menu, nullptr);
         for (QAction* action : menu->actions())
           if (action->text().remove('&').startsWith("Paste")) action->trigger();
         menu->close();
       }}};
  for (const QString& clipboard : {QStringLiteral("2.5\n"), QStringLiteral("2.5\r\n"),
                                   QStringLiteral("\f2.5"), QStringLiteral("2.5")})
    for (const auto& [way, paste] : ways)
      for (const char* name : {"InputNum", "Mis1Input", "LogLinInput"}) {
        QLineEdit* edit = findEdit(name);
        edit->setFocus(Qt::OtherFocusReason);
        edit->setText(QStringLiteral("9"));
        edit->selectAll();
        QGuiApplication::clipboard()->setText(clipboard);
        paste(edit);
        ASSERT_EQ(edit->text().toStdString(), "2.5") << way << " " << name;
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(edit->text().toStdString(), "9") << way << " " << name;
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(edit->text().toStdString(), "2.5") << way << " " << name;
      }
  EXPECT_TRUE(modal.errors.empty());
}

// A paste is a step of its own, as in every edit: Ctrl+Z after it takes back the paste, not what
// was typed before it as well, and what is typed after it is undone first. Pasted at the cursor,
// and over a selection made as the user makes one.
TEST_F(WindowKeyboard, APasteAfterTypingIsUndoneOnItsOwn) {
  openShown();
  QLineEdit* edit = findEdit("InputNum");
  edit->setFocus(Qt::OtherFocusReason);
  edit->clear();
  QTest::keyClicks(edit, "12");
  QGuiApplication::clipboard()->setText(QStringLiteral("34\n"));
  for (const bool overSelection : {false, true}) {
    SCOPED_TRACE(overSelection ? "over a selection" : "at the cursor");
    const std::string before = overSelection ? "126" : "12";
    if (overSelection) {
      QTest::keyClicks(edit, "6");
      QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
    }
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(edit->text().toStdString(), "1234");
    QTest::keyClicks(edit, "5");
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit->text().toStdString(), "1234");
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit->text().toStdString(), before);
    edit->setText(QStringLiteral("12"));
  }
  EXPECT_TRUE(modal.errors.empty());
}

// The cleaned paste goes in as typing does: no longer than the edit holds, control characters
// dropped before the length is counted.
TEST_F(WindowKeyboard, APasteKeepsToTheEditsLength) {
  openShown();
  QLineEdit* edit = findEdit("InputNum");
  edit->setFocus(Qt::OtherFocusReason);
  for (const QString& clipboard :
       {QString(300, QLatin1Char('1')), QString(200, QLatin1Char('\f')) + QString(300, '1')}) {
    edit->setText(QStringLiteral("2"));
    edit->end(false);
    QGuiApplication::clipboard()->setText(clipboard);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), QStringLiteral("2") + QString(254, QLatin1Char('1')));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text().size(), 255);
  }
}

// Drops a text at the end of an edit, as a drag from another program does: over it, then let go.
void dropAtTheEnd(QLineEdit& edit, const QString& text) {
  QMimeData dragged;
  dragged.setText(text);
  const QPointF at(edit.width() - 4, edit.height() / 2.0);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&edit, &enter);
  QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&edit, &move);
  QDropEvent drop(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&edit, &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
}

// A drop goes in as a paste does: cleaned, and a step of its own in the undo, apart from the
// typing before and after it.
TEST_F(WindowKeyboard, ADropIsCleanedAndUndoneOnItsOwn) {
  openShown();
  for (const QString& dropped : {QStringLiteral("34\n"), QStringLiteral("34\r\n"),
                                 QStringLiteral("\f3\x1b"
                                                "4"),
                                 QStringLiteral("34")})
    for (const char* name : {"InputNum", "Mis1Input", "LogLinInput"}) {
      SCOPED_TRACE(name);
      SCOPED_TRACE(dropped.toStdString());
      QLineEdit* edit = findEdit(name);
      edit->setFocus(Qt::OtherFocusReason);
      edit->clear();
      QTest::keyClicks(edit, "12");
      dropAtTheEnd(*edit, dropped);
      ASSERT_EQ(edit->text().toStdString(), "1234");
      QTest::keyClicks(edit, "5");
      QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
      EXPECT_EQ(edit->text().toStdString(), "1234");
      QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
      EXPECT_EQ(edit->text().toStdString(), "12");
      QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
      EXPECT_EQ(edit->text().toStdString(), "1234");
    }
}

// A drop, from a result panel or another program, keeps to the edit's length as typing does, with
// the control characters dropped before the length is counted.
TEST_F(WindowKeyboard, ADropKeepsToTheEditsLength) {
  openShown();
  QLineEdit* edit = findEdit("InputNum");
  for (const QString& dropped :
       {QString(300, QLatin1Char('1')), QString(200, QLatin1Char('\f')) + QString(300, '1')}) {
    edit->setText(QString(250, QLatin1Char('2')));
    dropAtTheEnd(*edit, dropped);
    // It goes in where it lands, which a long text has scrolled; what counts is how much.
    EXPECT_EQ(edit->text().size(), 255);
    EXPECT_EQ(edit->text().count(QLatin1Char('1')), 5);
  }
}

// A result selected in its panel is dragged into an input by the mouse, and goes in there as one
// step of the undo; the panel keeps its text. Qt's edits start no drag unless asked to.
TEST_F(WindowKeyboard, AResultIsDraggedIntoAnInput) {
  // Shown, not waited on to be active: an X server without a window manager activates nothing.
  open().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  auto* panel = find<ResultPanel>("Ret_Loss");
  QLineEdit* input = findEdit("CouplerDirect");
  ASSERT_TRUE(panel != nullptr && input != nullptr);
  EXPECT_TRUE(panel->dragEnabled());
  if (QGuiApplication::platformName() == QLatin1String("offscreen"))
    GTEST_SKIP() << "the offscreen platform ends every drag as it starts";
  input->setFocus(Qt::OtherFocusReason);
  input->selectAll();
  QTest::keyClicks(input, "12");
  panel->setFocus(Qt::MouseFocusReason);
  panel->setSelection(5, 5);
  ASSERT_EQ(panel->selectedText().toStdString(), "6.502");
  // The drag runs a loop of its own until the button is let go over the input.
  const QPoint onNumber(panel->width() * 3 / 4, panel->height() / 2);
  const QPoint target(input->width() - 4, input->height() / 2);
  bool released = false;
  QTimer::singleShot(0, input, [&] {
    QTest::mouseMove(input, target);
    QTest::mouseMove(input, target - QPoint(1, 0));
    QTest::mouseRelease(input, Qt::LeftButton, {}, target - QPoint(1, 0));
    released = true;
  });
  QTest::mousePress(panel, Qt::LeftButton, {}, onNumber);
  QTest::mouseMove(panel, onNumber - QPoint(QApplication::startDragDistance() + 4, 0));
  ASSERT_TRUE(released) << "no drag started";
  // The drop comes back from the X server.
  for (int wait = 0; wait < 100 && input->text() == QLatin1String("12"); ++wait) QTest::qWait(20);
  EXPECT_EQ(input->text().toStdString(), "126.502");
  EXPECT_EQ(text("Ret_Loss"), "     6.502");
  QTest::keyClick(input, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(input->text().toStdString(), "12");
}

// The middle button pastes the X selection, cleaned and undone on its own; a middle click in the
// text an input method is composing is the method's, as in any edit, and pastes nothing.
TEST_F(WindowKeyboard, TheMiddleButtonPastesTheSelectionButNotIntoAComposition) {
  // Shown, not waited on to be active: an X server without a window manager activates nothing.
  open().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard->supportsSelection()) GTEST_SKIP() << "this platform has no X selection";
  QLineEdit* edit = findEdit("InputNum");
  edit->setFocus(Qt::OtherFocusReason);
  edit->clear();
  QTest::keyClicks(edit, "12");
  clipboard->setText(QStringLiteral("34\n"), QClipboard::Selection);
  const QPoint end(edit->width() - 4, edit->height() / 2);
  QTest::mouseClick(edit, Qt::MiddleButton, {}, end);
  ASSERT_EQ(edit->text().toStdString(), "1234");
  QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(edit->text().toStdString(), "12");

  QInputMethodEvent composing(QStringLiteral("7"), {});
  QApplication::sendEvent(edit, &composing);
  // Past the typed text is the composed one, where the cursor stands.
  QTest::mouseClick(edit, Qt::MiddleButton, {}, end);
  EXPECT_EQ(edit->text().toStdString(), "12");
  QInputMethodEvent committed(QString(), {});
  committed.setCommitString(QStringLiteral("7"));
  QApplication::sendEvent(edit, &committed);
  EXPECT_EQ(edit->text().toStdString(), "127");
  // Composed and put in, the text pastes again where the middle button is let go.
  QTest::mouseClick(edit, Qt::MiddleButton, {}, end);
  EXPECT_EQ(edit->text().toStdString(), "12734");
}

// Right-clicks the widget and, in the menu that pops up, triggers Copy if it is enabled; closes
// the menu either way. Whether Copy was there to take.
bool copyFromContextMenu(QWidget& widget) {
  const QPoint where = widget.rect().center();
  QContextMenuEvent rightClick(QContextMenuEvent::Mouse, where, widget.mapToGlobal(where));
  QApplication::sendEvent(&widget, &rightClick);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (menu == nullptr) return false;
  bool copied = false;
  for (QAction* action : menu->actions())
    if (action->text().remove('&').startsWith("Copy") && action->isEnabled()) {
      action->trigger();
      copied = true;
    }
  menu->close();
  return copied;
}

// Where in an input's text a double click lands, and what it selects: the number around it, up
// to the blanks, not the word Qt's edit would take (it ends at the point and the exponent's sign).
struct DoubleClickCase {
  const char* text;
  int at;  // the character clicked
  const char* selected;
};

TEST_F(WindowKeyboard, ADoubleClickInAnInputSelectsTheNumber) {
  openShown();
  const DoubleClickCase cases[] = {
      {"-12.345e3", 1, "-12.345e3"}, {"-12.345e3", 5, "-12.345e3"},
      {"-12.345e3", 8, "-12.345e3"}, {"1.1", 0, "1.1"},
      {"1 2.5", 3, "2.5"},           {"1 2.5", 0, "1"},
      {"  .5e-3", 4, ".5e-3"},
  };
  for (const char* name : {"InputNum", "Mis2Input", "LogLinInput"})
    for (const DoubleClickCase& row : cases) {
      SCOPED_TRACE(std::string(name) + " '" + row.text + "' at " + std::to_string(row.at));
      QLineEdit* edit = findEdit(name);
      edit->setText(QString::fromLatin1(row.text));
      // The middle of the character clicked: between the cursor's places before and after it.
      const auto cursorAt = [edit](int position) {
        edit->setCursorPosition(position);
        return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
      };
      const int x = (cursorAt(row.at) + cursorAt(row.at + 1)) / 2;
      edit->setCursorPosition(0);
      QTest::mouseDClick(edit, Qt::LeftButton, {}, QPoint(x, edit->height() / 2));
      EXPECT_EQ(edit->selectedText().toStdString(), row.selected);
    }
}

// Every result panel, outside the tab order, can be selected and copied.
TEST_F(WindowKeyboard, AResultIsCopiedByMouseKeyboardAndContextMenuOutsideTheTabOrder) {
  TReflect& reflect = openShown();
  for (int page = 0; page < 3; ++page) {
    reflect.setPageIndex(page);
    QWidget* start = QApplication::focusWidget();
    for (int press = 0; press < 40; ++press) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      EXPECT_EQ(qobject_cast<ResultPanel*>(QApplication::focusWidget()), nullptr) << page;
      if (QApplication::focusWidget() == start) break;
    }
  }
  reflect.setPageIndex(0);
  for (const char* name : {"Ret_Loss", "SWR_Upr"}) {
    auto* panel = find<ResultPanel>(name);
    QGuiApplication::clipboard()->clear();
    // A double click selects the number; Ctrl+C copies it.
    QTest::mouseDClick(panel, Qt::LeftButton, {}, panel->rect().center());
    ASSERT_TRUE(panel->hasFocus()) << name;
    EXPECT_EQ(panel->selectedText(), panel->text().trimmed()) << name;
    QTest::keyClick(panel, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), panel->text().trimmed()) << name;
    // The context menu copies what is selected, the blanks too.
    QGuiApplication::clipboard()->clear();
    panel->selectAll();
    std::unique_ptr<QMenu> menu(panel->createStandardContextMenu());
    QAction* copy = nullptr;
    for (QAction* action : menu->actions())
      if (action->text().remove('&').startsWith("Copy")) copy = action;
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isEnabled());
    copy->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), panel->text()) << name;
    // A right click with nothing selected offers the number to copy, not a grey Copy.
    panel->deselect();
    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(copyFromContextMenu(*panel)) << name;
    EXPECT_EQ(QGuiApplication::clipboard()->text(), panel->text().trimmed()) << name;
    // Nothing can be typed into it.
    const QString shown = panel->text();
    QTest::keyClicks(panel, "12");
    EXPECT_EQ(panel->text(), shown) << name;
  }
  EXPECT_EQ(text("Ret_Loss"), reflect.returnLoss().Ret_Loss);
}

// A line of the constants table is copied by Ctrl+C, and by a right click on it, which offers
// Copy as the panels do; a click off the lines offers nothing.
TEST_F(WindowKeyboard, AConstantsLineIsCopiedByKeyboardAndContextMenu) {
  TReflect& reflect = openShown();
  reflect.setPageIndex(3);
  auto* table = find<QListWidget>("ConstantsList");
  ASSERT_NE(table, nullptr);
  table->setCurrentRow(0);
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), table->item(0)->text());
  for (int row : {4, 24}) {
    table->scrollToItem(table->item(row));
    const QPoint on = table->visualItemRect(table->item(row)).center();
    QGuiApplication::clipboard()->clear();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, on, table->viewport()->mapToGlobal(on));
    QApplication::sendEvent(table->viewport(), &rightClick);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << row;
    ASSERT_EQ(menu->actions().size(), 1);
    QAction* copy = menu->actions().front();
    EXPECT_TRUE(copy->text().remove('&').startsWith("Copy")) << copy->text().toStdString();
    EXPECT_TRUE(copy->isEnabled());
    copy->trigger();
    menu->close();
    EXPECT_EQ(table->currentRow(), row);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), table->item(row)->text()) << row;
  }
  table->setMinimumHeight(table->sizeHintForRow(0) * 60);
  table->resize(table->width(), table->sizeHintForRow(0) * 60);
  table->scrollToTop();
  const QPoint belowTheLines(4, table->viewport()->height() - 2);
  ASSERT_EQ(table->itemAt(belowTheLines), nullptr);
  QContextMenuEvent offTheLines(QContextMenuEvent::Mouse, belowTheLines,
                                table->viewport()->mapToGlobal(belowTheLines));
  QApplication::sendEvent(table->viewport(), &offTheLines);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// The Menu key offers to copy the current line, also where the table was scrolled away from it:
// the line comes back into view and the menu opens on it, not off the table where it was.
TEST_F(WindowKeyboard, TheMenuKeyOpensTheCopyMenuOnTheCurrentLine) {
  TReflect& reflect = openShown();
  reflect.setPageIndex(3);
  auto* table = find<QListWidget>("ConstantsList");
  ASSERT_NE(table, nullptr);
  table->setFocus(Qt::OtherFocusReason);
  for (int row : {2, table->count() - 3}) {
    SCOPED_TRACE(row);
    table->setCurrentRow(row);
    if (row < table->count() / 2)
      table->scrollToBottom();
    else
      table->scrollToTop();
    QCoreApplication::processEvents();
    QWidget* lines = table->viewport();
    ASSERT_FALSE(lines->rect().intersects(table->visualItemRect(table->item(row))));
    // Where Qt sends the Menu key's event: at the current line, as the view tells it.
    const QPoint at = table->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, at, table->mapToGlobal(at));
    QApplication::sendEvent(table, &menuKey);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    const QRect shownLine = table->visualItemRect(table->item(row));
    EXPECT_TRUE(lines->rect().contains(shownLine.center())) << "the line stays out of view";
    const QRect tableOnScreen(lines->mapToGlobal(QPoint(0, 0)), lines->size());
    EXPECT_TRUE(tableOnScreen.contains(menu->geometry().topLeft()))
        << "the menu at " << menu->geometry().x() << "," << menu->geometry().y();
    QGuiApplication::clipboard()->clear();
    menu->actions().front()->trigger();
    menu->close();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), table->item(row)->text());
  }
}

TEST_F(WindowKeyboard, AScreenReaderReadsEveryResultTheErrorPanelAndTheListsLabels) {
  TReflect& reflect = open();
  for (int page = 0; page < 3; ++page)
    for (ResultPanel* panel : reflect.TabbedNotebook1->widget(page)->findChildren<ResultPanel*>()) {
      QAccessibleInterface* read = QAccessible::queryAccessibleInterface(panel);
      ASSERT_NE(read, nullptr);
      const std::string name = panel->objectName().toStdString();
      EXPECT_EQ(read->text(QAccessible::Name), panel->accessibleName()) << name;
      EXPECT_EQ(read->text(QAccessible::Value), panel->text()) << name;
      QAccessibleTextInterface* text = read->textInterface();
      ASSERT_NE(text, nullptr) << name;
      EXPECT_EQ(text->text(0, text->characterCount()), panel->text()) << name;
      // Read-only, never editable: a result is read and copied, not changed.
      EXPECT_TRUE(read->state().readOnly) << name;
      EXPECT_FALSE(read->state().editable) << name;
      EXPECT_EQ(read->editableTextInterface(), nullptr) << name;
      EXPECT_EQ(read->role(), QAccessible::EditableText) << name;
      // Its selection is the panel's, both ways.
      EXPECT_EQ(text->selectionCount(), 0) << name;
      if (panel->text().size() < 9) continue;  // a blank panel has nothing to select
      panel->setSelection(5, 3);
      int start = -1;
      int end = -1;
      ASSERT_EQ(text->selectionCount(), 1) << name;
      text->selection(0, &start, &end);
      EXPECT_EQ(std::make_pair(start, end), std::make_pair(5, 8)) << name;
      text->setSelection(0, 2, 9);
      EXPECT_EQ(panel->selectedText(), panel->text().mid(2, 7)) << name;
      text->removeSelection(0);
      EXPECT_FALSE(panel->hasSelectedText()) << name;
      panel->setCursorPosition(0);
    }
  // The inputs are edited; the error panel is read only.
  for (const char* name : {"InputNum", "CouplerDirect", "Mis1Input", "Mis2Input", "LogLinInput"}) {
    QAccessibleInterface* input = QAccessible::queryAccessibleInterface(find<QWidget>(name));
    EXPECT_TRUE(input->state().editable) << name;
    EXPECT_FALSE(input->state().readOnly) << name;
    EXPECT_NE(input->editableTextInterface(), nullptr) << name;
  }
  for (const char* name : {"Refl0Err", "Refl1Err", "Refl2Err"}) {
    QAccessibleInterface* error = QAccessible::queryAccessibleInterface(find<QWidget>(name));
    EXPECT_TRUE(error->state().readOnly) << name;
    EXPECT_FALSE(error->state().editable) << name;
  }
  // The result read is the one shown, also after a change.
  typeInto("InputNum", "3");
  QAccessibleInterface* mismatch = QAccessible::queryAccessibleInterface(find<QWidget>("Mis_Loss"));
  EXPECT_EQ(mismatch->textInterface()->text(0, 10), "     3.000");

  for (const char* name : {"Refl0Err", "Refl1Err", "Refl2Err"}) {
    QAccessibleInterface* error = QAccessible::queryAccessibleInterface(find<QWidget>(name));
    ASSERT_NE(error, nullptr) << name;
    EXPECT_EQ(error->text(QAccessible::Name), "Error message") << name;  // and nothing more
    EXPECT_EQ(error->text(QAccessible::Value), "") << name;
    ASSERT_NE(error->textInterface(), nullptr) << name;
    EXPECT_EQ(error->textInterface()->characterCount(), 0) << name;
  }
  typeInto("InputNum", "abc");
  QAccessibleInterface* error = QAccessible::queryAccessibleInterface(find<QWidget>("Refl0Err"));
  EXPECT_EQ(error->text(QAccessible::Value), "Math Error");
  EXPECT_EQ(error->text(QAccessible::Name), "Error message: Math Error");
  EXPECT_EQ(error->textInterface()->text(0, error->textInterface()->characterCount()),
            "Math Error");

  // A unit says its unit, whatever the list chose; a label named by its text says it once.
  const std::pair<const char*, const char*> read[] = {{"Label23", "Return Loss unit: dB"},
                                                      {"Label32", "Standing Wave Ratio unit: : 1"},
                                                      {"Label3", "Return Loss"},
                                                      {"Label5", "Return Loss Calculator"},
                                                      {"InputUnit", "Input unit: dB"},
                                                      {"MLUnit2", "Second value unit: dB"},
                                                      {"dBu_box_label", "Second level name"}};
  for (const auto& [label, said] : read)
    EXPECT_EQ(QAccessible::queryAccessibleInterface(find<QWidget>(label))->text(QAccessible::Name),
              said)
        << label;

  // Each list is labelled by the unit label beside it.
  const std::pair<const char*, const char*> labelled[] = {
      {"ParmChoice", "InputUnit"}, {"ParmChoice2", "MLUnit2"}, {"InputUnits", "LLUnit"}};
  for (const auto& [list, label] : labelled) {
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(find<QWidget>(list));
    const auto labels = read->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1) << list;
    EXPECT_EQ(labels.front().first->object(), find<QWidget>(label)) << list;
  }
}

}  // namespace
}  // namespace sparvik::window_test
