// The main window as a screen reader meets it: what it is told while the user types, and where it
// is told the characters of a result stand.
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/Panels.h"
#include "gui_window_fixture.h"

namespace sparvik::window_test {
namespace {

struct Heard {
  QAccessible::Event type;
  QObject* object;
  QAccessible::Role role;
  std::string name;
};

std::vector<Heard>* heard = nullptr;

void recordEvent(QAccessibleEvent* event) {
  if (heard == nullptr) return;
  QAccessibleInterface* read = event->accessibleInterface();
  heard->push_back({event->type(), event->object(),
                    read != nullptr ? read->role() : QAccessible::NoRole,
                    read != nullptr ? read->text(QAccessible::Name).toStdString() : std::string()});
}

// A screen reader listening: offscreen nobody does, and Qt then tells nothing.
class ScreenReader : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    platform_ = QGuiApplicationPrivate::platformIntegration()->accessibility();
    ASSERT_NE(platform_, nullptr);
    wasActive_ = platform_->isActive();
    saved_ = QAccessible::installUpdateHandler(recordEvent);
    heard = &events;
    platform_->setActive(true);
  }

  void TearDown() override {
    if (platform_ != nullptr) {
      platform_->setActive(wasActive_);
      QAccessible::installUpdateHandler(saved_);
    }
    heard = nullptr;
    WindowTest::TearDown();
  }

  // The notifications told since the last clear(), as (event, name said).
  std::vector<std::pair<QAccessible::Event, std::string>> notices(QObject* panel) const {
    std::vector<std::pair<QAccessible::Event, std::string>> told;
    for (const Heard& event : events)
      if (event.role == QAccessible::Notification && event.object->parent() == panel)
        told.emplace_back(event.type, event.name);
    return told;
  }

  std::vector<Heard> events;

 private:
  QPlatformAccessibility* platform_ = nullptr;
  bool wasActive_ = false;
  QAccessible::UpdateHandler saved_ = nullptr;
};

// The error panel never has the focus, so a reader speaks none of its own changes; a message
// that comes is told as a notification, which readers speak wherever the user is.
TEST_F(ScreenReader, AMathErrorIsToldAsANotificationWhereverTheUserIs) {
  struct Case {
    const char* what;
    int page;
    const char* panel;
    const char* input;
    const char* fault;  // typed into the input
    const char* list;   // then the list, if any, turned to `item`
    const char* item;
    const char* mend;  // typed into the input
  };
  const Case cases[] = {
      {"no number", 0, "Refl0Err", "InputNum", "abc", nullptr, nullptr, "3"},
      {"a reflection coefficient of 1, by the list", 0, "Refl0Err", "InputNum", "1", "ParmChoice",
       "Reflection Coefficient", "0.5"},
      {"mismatch, no number", 1, "Refl1Err", "Mis1Input", "x", nullptr, nullptr, "1"},
      {"log/linear, no number", 2, "Refl2Err", "LogLinInput", "-", nullptr, nullptr, "2"},
  };
  const auto fault = [this](const Case& c) {
    typeInto(c.input, QLatin1String(c.fault));
    if (c.list != nullptr) choose(c.list, findCombo(c.list)->findText(QLatin1String(c.item)));
  };
  for (const Case& c : cases) {
    TReflect& reflect = openShown();
    reflect.TabbedNotebook1->setCurrentIndex(c.page);
    auto* panel = find<QLabel>(c.panel);
    events.clear();
    fault(c);
    ASSERT_EQ(panel->text().toStdString(), "Math Error") << c.what;
    // Its name first, which a reader would otherwise have kept from an earlier message.
    const auto shown = notices(panel);
    ASSERT_EQ(shown.size(), 2u) << c.what;
    EXPECT_EQ(shown.back().first, QAccessible::ObjectShow) << c.what;
    EXPECT_EQ(shown.back().second, "Math Error") << c.what;
    EXPECT_EQ(shown[shown.size() - 2].first, QAccessible::NameChanged) << c.what;

    // The notice is the panel's, in the tree a reader walks, and shows while the message does.
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(panel);
    ASSERT_EQ(read->childCount(), 1) << c.what;
    QAccessibleInterface* notice = read->child(0);
    EXPECT_EQ(notice->role(), QAccessible::Notification) << c.what;
    EXPECT_EQ(notice->parent()->object(), panel) << c.what;
    EXPECT_EQ(read->indexOfChild(notice), 0) << c.what;
    EXPECT_FALSE(notice->state().invisible) << c.what;
    // The panel itself reads as before.
    EXPECT_EQ(read->text(QAccessible::Name), "Error message: Math Error") << c.what;

    // Typing on while the message stays tells nothing more.
    events.clear();
    fault(c);
    EXPECT_TRUE(notices(panel).empty()) << c.what;

    events.clear();
    typeInto(c.input, QLatin1String(c.mend));
    ASSERT_EQ(panel->text().toStdString(), "") << c.what;
    const auto gone = notices(panel);
    ASSERT_EQ(gone.size(), 1u) << c.what;
    EXPECT_EQ(gone[0].first, QAccessible::ObjectHide) << c.what;
    EXPECT_TRUE(notice->state().invisible) << c.what;
    window.reset();
  }
}

// A key that changes every result tells a reader of the new texts, and moves no panel's caret
// there and back: results are padded to one length, and a result the panel holds whole shows
// from its start wherever the cursor is.
TEST_F(ScreenReader, ANewResultMovesNoCaret) {
  openShown();
  const auto panels = window->TabbedNotebook1->widget(0)->findChildren<ResultPanel*>();
  ASSERT_EQ(panels.size(), 12);
  typeInto("InputNum", "2");
  for (const char* typed : {"5", ".", "7", "0", "abc"}) {
    std::vector<qsizetype> before;
    for (ResultPanel* panel : panels) before.push_back(panel->text().size());
    events.clear();
    QTest::keyClicks(findEdit("InputNum"), QLatin1String(typed));
    for (qsizetype i = 0; i < panels.size(); ++i) {
      ResultPanel* panel = panels[i];
      const std::string name = panel->objectName().toStdString();
      const auto moved = std::count_if(events.begin(), events.end(), [&](const Heard& event) {
        return event.type == QAccessible::TextCaretMoved && event.object == panel;
      });
      // Only a text of another length (such as "Infinite") moves the cursor, to its end.
      EXPECT_EQ(moved, panel->text().size() == before[i] ? 0 : 1) << name << " after " << typed;
      // and the panel paints its numbers itself as before.
      if (panel->text().contains(QLatin1Char('.'))) {
        EXPECT_TRUE(panel->paintsItself()) << name;
      }
    }
  }
  // A result longer than the panel is shown from its start.
  ResultPanel* panel = panels.front();
  panel->showResult(QString(40, QLatin1Char('8')));
  EXPECT_TRUE(panel->cut());
  EXPECT_EQ(panel->cursorPosition(), 0);
  EXPECT_TRUE(panel->paintsItself());
}

// A reader turning to a page hears its tab and the input the focus goes to, never the error
// panel: a message the page already shows is told once for each turn, after the focus, as a new
// message is. Pages without a message tell nothing, nor does the page turned away from.
TEST_F(ScreenReader, TurningToAPageTellsTheMessageItShowsOnce) {
  TReflect& reflect = openShown();
  const auto key = [&reflect](Qt::Key pressed, Qt::KeyboardModifiers modifiers, int step) {
    return [&reflect, pressed, modifiers, step](int page) {
      ASSERT_EQ((reflect.PageIndex() + step) % 4, page);
      QTest::keyClick(QApplication::focusWidget(), pressed, modifiers);
    };
  };
  std::vector<PageTurn> ways = {
      {"Ctrl+Tab", key(Qt::Key_Tab, Qt::ControlModifier, 1)},
      {"Ctrl+Shift+Tab", key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 3)},
      {"Ctrl+PgDn", key(Qt::Key_PageDown, Qt::ControlModifier, 1)},
      {"Ctrl+PgUp", key(Qt::Key_PageUp, Qt::ControlModifier, 3)},
  };
  for (PageTurn& turn : mouseTurns(reflect)) ways.push_back(std::move(turn));
  const char* const panels[] = {"Refl0Err", "Refl1Err", "Refl2Err", nullptr};
  const char* const inputs[] = {"InputNum", "Mis1Input", "LogLinInput", "ConstantsList"};
  const char* const faults[] = {"abc", "x", "-"};
  for (int page = 0; page < 3; ++page) typeInto(inputs[page], QLatin1String(faults[page]));

  // Every turn of a round, one way; `told` says which pages show a message.
  const auto round = [&](const PageTurn& way, const std::vector<int>& order, const bool(&told)[4]) {
    for (int page : order) {
      events.clear();
      way.turn(page);
      ASSERT_EQ(reflect.PageIndex(), page) << way.how;
      std::vector<std::pair<QAccessible::Event, std::string>> heard;
      std::ptrdiff_t focusAt = -1;
      std::ptrdiff_t firstNotice = -1;
      for (std::size_t i = 0; i < events.size(); ++i) {
        const Heard& event = events[i];
        if (event.type == QAccessible::Focus &&
            event.object == reflect.findChild<QObject*>(QLatin1String(inputs[page])))
          focusAt = static_cast<std::ptrdiff_t>(i);
        if (event.role != QAccessible::Notification) continue;
        if (firstNotice < 0) firstNotice = static_cast<std::ptrdiff_t>(i);
        // Only the notice of the page turned to.
        EXPECT_EQ(event.object->parent()->objectName().toStdString(),
                  panels[page] != nullptr ? panels[page] : "none")
            << way.how << " to " << page;
        heard.emplace_back(event.type, event.name);
      }
      const std::string what = std::string(way.how) + " to page " + std::to_string(page);
      if (!told[page]) {
        EXPECT_TRUE(heard.empty()) << what;
        continue;
      }
      const std::vector<std::pair<QAccessible::Event, std::string>> once = {
          {QAccessible::NameChanged, "Math Error"}, {QAccessible::ObjectShow, "Math Error"}};
      EXPECT_EQ(heard, once) << what;
      EXPECT_GE(focusAt, 0) << what;
      EXPECT_GT(firstNotice, focusAt) << what << ": the focus would cut the message off";
      QAccessibleInterface* notice =
          QAccessible::queryAccessibleInterface(find<QLabel>(panels[page]))->child(0);
      ASSERT_NE(notice, nullptr) << what;
      EXPECT_FALSE(notice->state().invisible) << what;
    }
  };
  const bool allTold[4] = {true, true, true, false};
  for (const PageTurn& way : ways) {
    reflect.setPageIndex(0);
    const bool back =
        way.how == std::string("Ctrl+Shift+Tab") || way.how == std::string("Ctrl+PgUp");
    round(way, back ? std::vector<int>{3, 2, 1, 0} : std::vector<int>{1, 2, 3, 0}, allTold);
  }
  // A page whose message is mended tells nothing when turned to.
  typeInto("Mis1Input", "1");
  const bool someTold[4] = {true, false, true, false};
  round(ways[0], {1, 2, 3, 0}, someTold);
  EXPECT_TRUE(modal.errors.empty());
}

// Where a reader is told a result's characters stand is where they are painted: a reader that
// shows or magnifies the character read finds it there.
TEST_F(WindowTest, AResultsCharactersAreWhereTheyArePainted) {
  openShown();
  for (const char* name : {"Ret_Loss", "RC_Low", "SWR_Upr"}) {
    auto* panel = find<ResultPanel>(name);
    ASSERT_NE(panel, nullptr);
    for (const QString& result : {QStringLiteral("     6.502"), QStringLiteral("  -123.456")}) {
      panel->showResult(result);
      QAccessibleTextInterface* text =
          QAccessible::queryAccessibleInterface(panel)->textInterface();
      const QImage shot = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
      const qreal scale = shot.devicePixelRatio();
      const int edge = qCeil(scale);  // the bevel, one pixel of the panel's
      const QRgb paper = panel->palette().color(QPalette::Base).rgb();
      for (int offset = 0; offset < result.size(); ++offset) {
        if (result.at(offset) == QLatin1Char(' ')) continue;
        const QRect place = text->characterRect(offset);
        ASSERT_FALSE(place.isEmpty()) << name << offset;
        const QRect local(panel->mapFromGlobal(place.topLeft()), place.size());
        // The ink in the character's columns (one pixel of overhang either side allowed) lies
        // within its rectangle's rows.
        int inkTop = shot.height();
        int inkBottom = -1;
        for (int y = edge; y < shot.height() - edge; ++y)  // inside the bevel
          for (int x = qRound((local.left() + 1) * scale); x < qRound(local.right() * scale); ++x)
            if (shot.pixel(x, y) != paper) {
              inkTop = std::min(inkTop, y);
              inkBottom = std::max(inkBottom, y);
            }
        ASSERT_GE(inkBottom, 0) << name << " nothing painted at " << offset;
        EXPECT_GE(inkTop, qFloor(local.top() * scale)) << name << " " << offset;
        EXPECT_LE(inkBottom, qCeil((local.bottom() + 1) * scale)) << name << " " << offset;
        // A digit stands on the line's baseline.
        if (result.at(offset).isDigit()) {
          EXPECT_NEAR(inkBottom + 1, (local.top() + panel->fontMetrics().ascent()) * scale, scale)
              << name << " " << offset;
        }
        // and nothing of it stands left of its rectangle where a blank is before it.
        if (offset == 0 || result.at(offset - 1) != QLatin1Char(' ')) continue;
        for (int y = edge; y < shot.height() - edge; ++y) {
          for (int x = qRound((local.left() - 3) * scale); x < qRound((local.left() - 1) * scale);
               ++x) {
            EXPECT_EQ(shot.pixel(x, y), paper) << name << " " << offset << " at " << x;
          }
        }
      }
    }
  }
}

// What a reader was given of a panel's notice does not outlive it: once the window is gone,
// neither the notice's interface nor the panel's is reached by the ids a reader holds, and
// asking a page's error panel again, in a new window, makes a notice of its own.
TEST_F(ScreenReader, ANoticesInterfaceGoesWithItsPanel) {
  openShown();
  typeInto("InputNum", "abc");
  auto* panel = find<QLabel>("Refl0Err");
  QAccessibleInterface* read = QAccessible::queryAccessibleInterface(panel);
  ASSERT_EQ(read->childCount(), 1);
  const QAccessible::Id panelId = QAccessible::uniqueId(read);
  const QAccessible::Id noticeId = QAccessible::uniqueId(read->child(0));
  EXPECT_NE(panelId, noticeId);
  window.reset();
  EXPECT_EQ(QAccessible::accessibleInterface(noticeId), nullptr);
  EXPECT_EQ(QAccessible::accessibleInterface(panelId), nullptr);

  openShown();
  typeInto("InputNum", "abc");
  read = QAccessible::queryAccessibleInterface(find<QLabel>("Refl0Err"));
  ASSERT_EQ(read->childCount(), 1);
  EXPECT_EQ(read->child(0)->text(QAccessible::Name), "Math Error");
  EXPECT_EQ(read->child(0)->parent(), read);
}

// The words a reader says of a text, lower case, without the punctuation between them.
std::vector<QString> wordsOf(const QString& said) {
  std::vector<QString> words;
  for (const QString& word :
       said.toLower().split(QRegularExpression(QStringLiteral("[\\s:,;]+")), Qt::SkipEmptyParts))
    words.push_back(word);
  return words;
}

// What a reader says of a control: its label, then its name unless the two are the same.
std::vector<QString> saidOf(QAccessibleInterface& control) {
  std::vector<QString> said;
  const QString name = control.text(QAccessible::Name);
  for (const auto& [by, relation] : control.relations(QAccessible::Label)) {
    const QString label = by->text(QAccessible::Name);
    said.push_back(label == name ? label : label + QLatin1Char(' ') + name);
  }
  return said;
}

bool saysAWordTwice(const QString& said) {
  std::vector<QString> words = wordsOf(said);
  std::sort(words.begin(), words.end());
  return std::adjacent_find(words.begin(), words.end()) != words.end();
}

// A reader says a label's name, and a control's label and then its name. Neither says the
// label's words twice, and a label of signs is said in words alone.
TEST_F(WindowTest, EachNameSaysItsLabelOnce) {
  TReflect& reflect = open();
  for (int page = 0; page < 3; ++page) {
    for (QWidget* control : reflect.TabbedNotebook1->widget(page)->findChildren<QWidget*>()) {
      QAccessibleInterface* read = QAccessible::queryAccessibleInterface(control);
      if (read == nullptr) continue;
      const std::string what = control->objectName().toStdString();
      const QString name = read->text(QAccessible::Name);
      // A label that shows its text after its name shows it once.
      if (auto* label = qobject_cast<QLabel*>(control); label != nullptr) {
        const QString shown = label->text().trimmed();
        if (!shown.isEmpty()) {
          EXPECT_LE(name.count(shown), 1) << what << ": " << name.toStdString();
        }
      }
      for (const QString& said : saidOf(*read))
        EXPECT_FALSE(saysAWordTwice(said)) << what << " is said \"" << said.toStdString() << "\"";
    }
  }

  // The signs read in words, with what shows kept as the text.
  struct Said {
    const char* label;
    const char* name;
    const char* shown;
  };
  for (const Said& label :
       {Said{"Label36", "Ratio to 1", ": 1"}, Said{"Label22", "Plus or minus", "+ / -"}}) {
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(find<QWidget>(label.label));
    EXPECT_EQ(read->text(QAccessible::Name).toStdString(), label.name) << label.label;
    EXPECT_EQ(read->text(QAccessible::Value).toStdString(), label.shown) << label.label;
    ASSERT_NE(read->textInterface(), nullptr) << label.label;
    EXPECT_EQ(read->textInterface()->text(0, read->textInterface()->characterCount()).toStdString(),
              label.shown)
        << label.label;
  }
  // Whichever unit the list chooses, the unit beside it is said, once.
  for (const char* list : {"InputUnits", "ParmChoice", "ParmChoice2"}) {
    auto* units = find<QComboBox>(list);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(units);
    const QLabel* unit = nullptr;
    for (const auto& [by, relation] : read->relations(QAccessible::Label))
      unit = qobject_cast<const QLabel*>(by->object());
    ASSERT_NE(unit, nullptr) << list;
    for (int index = 0; index < units->count(); ++index) {
      choose(list, index);
      const std::vector<QString> said = saidOf(*read);
      ASSERT_EQ(said.size(), 1u) << list << " " << index;
      const std::string heard = said.front().toStdString();
      EXPECT_FALSE(saysAWordTwice(said.front())) << list << " is said \"" << heard << "\"";
      EXPECT_TRUE(said.front().contains(unit->text()))
          << heard << " without " << unit->text().toStdString();
      EXPECT_EQ(QAccessible::queryAccessibleInterface(const_cast<QLabel*>(unit))
                    ->text(QAccessible::Value)
                    .toStdString(),
                unit->text().toStdString());
    }
  }
  // The input named as its label reads.
  EXPECT_EQ(QAccessible::queryAccessibleInterface(find<QWidget>("CouplerDirect"))
                ->text(QAccessible::Name)
                .toStdString(),
            "Coupler Directivity:");
}

// Without a listening reader the panels make nothing for one, when a message comes or when
// its page is turned to.
TEST_F(WindowTest, AnErrorPanelMakesNoNoticeWhileNoReaderListens) {
  open();
  typeInto("InputNum", "abc");
  auto* panel = find<QLabel>("Refl0Err");
  ASSERT_EQ(panel->text().toStdString(), "Math Error");
  EXPECT_TRUE(panel->children().isEmpty());
  // nor when its page is turned to again.
  for (int page : {1, 0, 2, 0}) window->setPageIndex(page);
  EXPECT_TRUE(panel->children().isEmpty());
}

}  // namespace
}  // namespace sparvik::window_test
