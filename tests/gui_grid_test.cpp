// The result grid as a person meets it: panels of a page alike and aligned, sized by the decimal
// places and never by what they show, legible in a light and a dark palette.
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/Panels.h"
#include "dark_palette.h"
#include "gui_window_fixture.h"
#include "ui/Looks.h"

namespace sparvik::window_test {
namespace {

TEST(ResultColumns, FollowTheDecimalsAboveThePageWidth) {
  struct Case {
    int page;
    int decimals;
    int columns;
  };
  const Case cases[] = {
      {10, 0, 10},  {10, 3, 10},  {10, 4, 10},   // up to four decimals fit the ten characters
      {10, 5, 11},  {10, 18, 24}, {10, 25, 24},  // more than 18 count as 18
      {10, -1, 10},                              // the two-digit scientific form
      {13, 3, 13},  {13, 12, 18}, {19, 3, 19},  {19, 18, 24},
  };
  for (const Case& row : cases)
    EXPECT_EQ(resultColumns(row.page, row.decimals), row.columns)
        << row.page << " columns, " << row.decimals << " decimals";
}

const char* const kPages[] = {"ReturnLossView", "MismatchView", "LogLinView"};

// The result panels of a page, by name.
std::map<std::string, ResultPanel*> panelsOf(TReflect& reflect, int page) {
  std::map<std::string, ResultPanel*> panels;
  for (ResultPanel* panel : reflect.TabbedNotebook1->widget(page)->findChildren<ResultPanel*>())
    panels[panel->objectName().toStdString()] = panel;
  return panels;
}

// Every control of every computing page where it stands, and the window's size.
struct Geometry {
  QSize window;
  std::map<std::string, QRect> controls;
  bool operator==(const Geometry&) const = default;
};

Geometry measure(TReflect& reflect) {
  Geometry now{reflect.size(), {}};
  for (int page = 0; page < 3; ++page)
    for (QWidget* control :
         reflect.TabbedNotebook1->widget(page)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      now.controls[control->objectName().toStdString()] = control->geometry();
  return now;
}

void settle(TReflect& reflect) {
  for (int page = 0; page < 4; ++page) {
    reflect.setPageIndex(page);
    QCoreApplication::processEvents();
  }
  reflect.setPageIndex(0);
  QCoreApplication::processEvents();
}

class WindowGrid : public WindowTest {
 protected:
  // The decimal places command, answered with that many decimals.
  void decimalsCommand(TReflect& reflect, int count) {
    modal.onDialog = [count](QDialog&) {
      DecimalPlaces = static_cast<std::int16_t>(count);
      return int{QDialog::Accepted};
    };
    reflect.findChild<QAction*>(QStringLiteral("DecimalPlaces1"))->trigger();
    QCoreApplication::processEvents();
  }
};

TEST_F(WindowGrid, PanelsOfAPageAreAlikeAlignedAndWideEnoughForTheDecimals) {
  for (int decimals : {0, 3, 18}) {
    writeFile(SettingsFilePath(), "[Options]\nDecimalPlaces=" + std::to_string(decimals) + "\n");
    TReflect& reflect = openShown();
    settle(reflect);
    int pageWidth[3] = {};
    for (int page = 0; page < 3; ++page) {
      const auto panels = panelsOf(reflect, page);
      ASSERT_FALSE(panels.empty()) << kPages[page];
      const ResultPanel* first = panels.begin()->second;
      pageWidth[page] = first->width();
      const QFontMetrics metrics(first->font());
      for (const auto& [name, panel] : panels) {
        EXPECT_EQ(panel->size(), first->size()) << name << " at " << decimals;
        // Room for every character of a result with these decimals, up to 9999.
        EXPECT_GE(panel->width(), metrics.horizontalAdvance(QString(panel->columns(), '0')))
            << name;
        EXPECT_GE(panel->columns(), decimals >= 3 ? std::min(decimals, 18) + 6 : 10) << name;
        // The start-up results all show whole.
        EXPECT_FALSE(panel->cut()) << name << " '" << panel->text().toStdString() << "'";
      }
    }
    // The form's 90, 120 and 170 pixels, in characters of the panels' font, until the decimals
    // need more.
    if (decimals <= 3) {
      EXPECT_LT(pageWidth[0], pageWidth[1]);
      EXPECT_LT(pageWidth[1], pageWidth[2]);
    }
    // Panels of one column share their left edge, panels of one row their top.
    const std::vector<std::vector<const char*>> columns = {
        {"Ret_Loss", "Mis_Loss", "Ref_Coef", "SWR_Nom"},
        {"RL_low", "ML_Low", "RC_Low", "SWR_Low"},
        {"RL_Upr", "ML_Upr", "RC_Upr", "SWR_Upr"},
        {"MaxSWRText", "MaxPhaseText", "MaxMisLowText"},
        {"dB_Box", "dBu_Box", "PwrRatio_box", "VoltRatio_box"}};
    for (const auto& column : columns)
      for (const char* name : column)
        EXPECT_EQ(find<QWidget>(name)->x(), find<QWidget>(column.front())->x()) << name;
    for (const char* name : {"RL_low", "RL_Upr"})
      EXPECT_EQ(find<QWidget>(name)->y(), find<QWidget>("Ret_Loss")->y()) << name;
    EXPECT_EQ(find<QWidget>("MaxMisUprText")->y(), find<QWidget>("MaxMisLowText")->y());
    window.reset();
  }
}

TEST_F(WindowGrid, TheDecimalsCommandResizesThePanelsAndNothingElseDoes) {
  TReflect& reflect = openShown();
  settle(reflect);
  const int narrow = find<QWidget>("Ret_Loss")->width();
  int asked = 18;
  modal.onDialog = [&asked](QDialog&) {
    DecimalPlaces = static_cast<std::int16_t>(asked);
    return int{QDialog::Accepted};
  };
  reflect.findChild<QAction*>(QStringLiteral("DecimalPlaces1"))->trigger();
  QCoreApplication::processEvents();
  const int wide = find<QWidget>("Ret_Loss")->width();
  EXPECT_GT(wide, narrow);
  for (const auto& [name, panel] : panelsOf(reflect, 0)) EXPECT_EQ(panel->width(), wide) << name;
  asked = 3;
  reflect.findChild<QAction*>(QStringLiteral("DecimalPlaces1"))->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(find<QWidget>("Ret_Loss")->width(), narrow);
}

// An edit in a column of panels is as wide as they are at any decimal places, so its unit stays
// beside it instead of standing off where the wider panels end.
TEST_F(WindowGrid, EditsInAColumnOfPanelsKeepTheirUnitBesideThem) {
  struct Sharer {
    int page;
    const char* edit;
    const char* panel;
    const char* unit;
  };
  const Sharer sharers[] = {{0, "CouplerDirect", "RL_Upr", "Label21"},
                            {1, "Mis2Input", "MaxSWRText", "MLUnit2"},
                            {2, "LogLinInput", "dB_Box", "LLUnit"}};
  TReflect& reflect = openShown();
  int asked = 3;
  modal.onDialog = [&asked](QDialog&) {
    DecimalPlaces = static_cast<std::int16_t>(asked);
    return int{QDialog::Accepted};
  };
  std::map<std::string, int> gapAtThree;
  for (int count : {3, 18, 3}) {
    asked = count;
    reflect.findChild<QAction*>(QStringLiteral("DecimalPlaces1"))->trigger();
    for (const Sharer& each : sharers) {
      reflect.setPageIndex(each.page);
      settle(reflect);
      const QWidget* edit = find<QWidget>(each.edit);
      const std::string what = std::string(each.edit) + " at " + std::to_string(count);
      EXPECT_EQ(edit->width(), find<QWidget>(each.panel)->width()) << what;
      EXPECT_EQ(edit->x(), find<QWidget>(each.panel)->x()) << what;
      const int gap = find<QWidget>(each.unit)->x() - edit->geometry().right();
      if (count == 3 && !gapAtThree.count(each.edit)) gapAtThree[each.edit] = gap;
      EXPECT_EQ(gap, gapAtThree[each.edit]) << what;
    }
  }
  EXPECT_TRUE(modal.errors.empty());
}

// More decimals while running: the window grows to show the wider pages whole where the screen
// has room, as it would have at start, stays inside the screen, and gives the room back when
// the decimals go down again. A window the user resized keeps its size while the width stays.
TEST_F(WindowGrid, TheWindowFollowsTheDecimalsCommandWithinTheScreen) {
  TReflect& reflect = openShown();
  settle(reflect);
  const QSize first = reflect.size();
  const QRect area = reflect.screen()->availableGeometry();
  auto* scroller = reflect.findChild<QScrollArea*>(QStringLiteral("PageScroller"));
  ASSERT_NE(scroller, nullptr);
  const auto decimals = [&](int count) { decimalsCommand(reflect, count); };
  for (int count : {12, 18}) {
    decimals(count);
    const std::string what = std::to_string(count) + " decimals";
    EXPECT_TRUE(area.contains(reflect.frameGeometry())) << what;
    // Whole where it fits: no sideways scrolling unless the window spans the screen.
    if (reflect.frameGeometry().width() < area.width()) {
      EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible()) << what;
      EXPECT_GE(scroller->viewport()->width(), reflect.TabbedNotebook1->minimumSizeHint().width())
          << what;
    }
  }
  EXPECT_GT(reflect.width(), first.width());
  decimals(3);
  EXPECT_EQ(reflect.size(), first);
  EXPECT_TRUE(area.contains(reflect.frameGeometry()));

  const QSize enlarged = first + QSize(40, 30);
  reflect.resize(enlarged);
  QCoreApplication::processEvents();
  decimals(4);
  EXPECT_EQ(reflect.size(), enlarged);
  // Made smaller than the pages, it stays so while the decimals leave their width alone.
  const QSize shrunk = first - QSize(100, 40);
  reflect.resize(shrunk);
  QCoreApplication::processEvents();
  decimals(4);
  decimals(3);
  EXPECT_EQ(reflect.size(), shrunk);
  EXPECT_TRUE(modal.errors.empty());
}

// Maximized, the window leaves the pages' new width alone; given back its earlier size, it
// takes that width then, as if the decimals had changed in that size: wider, and back again.
TEST_F(WindowGrid, AMaximizedWindowTakesTheNewDecimalsWidthWhenRestored) {
  TReflect& reflect = openShown();
  settle(reflect);
  const QSize first = reflect.size();
  auto* scroller = reflect.findChild<QScrollArea*>(QStringLiteral("PageScroller"));
  ASSERT_NE(scroller, nullptr);
  const auto restoredAfter = [&](int count) {
    reflect.showMaximized();
    QCoreApplication::processEvents();
    decimalsCommand(reflect, count);
    reflect.showNormal();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  };
  restoredAfter(18);
  EXPECT_GT(reflect.width(), first.width());
  EXPECT_TRUE(reflect.screen()->availableGeometry().contains(reflect.frameGeometry()));
  EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible());
  EXPECT_GE(scroller->viewport()->width(), reflect.TabbedNotebook1->minimumSizeHint().width());
  restoredAfter(3);
  EXPECT_EQ(reflect.size(), first);
  EXPECT_TRUE(modal.errors.empty());
}

// The view scrolls for the room the page shown lacks, never for the room a wider page would
// want: on a window narrower or lower than the widest page, a page that fits shows no scroll
// bar, and one that does not fit scrolls to its own edge and no further. At 3 and 18 decimals,
// where the log/linear page is far narrower than the others.
TEST_F(WindowGrid, TheViewScrollsForThePageShownNotTheWidest) {
  TReflect& reflect = openShown();
  settle(reflect);
  auto* scroller = reflect.findChild<QScrollArea*>(QStringLiteral("PageScroller"));
  ASSERT_NE(scroller, nullptr);
  for (const int count : {3, 18}) {
    decimalsCommand(reflect, count);
    const QSize whole = reflect.size();
    for (const QSize less : {QSize(1, 0), QSize(40, 0), QSize(140, 0), QSize(0, 60)}) {
      reflect.resize(whole - less);
      for (int index = 0; index < reflect.TabbedNotebook1->count(); ++index) {
        reflect.setPageIndex(index);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        SCOPED_TRACE(std::to_string(count) + " decimals, page " + std::to_string(index) +
                     ", window " + std::to_string(reflect.width()) + " x " +
                     std::to_string(reflect.height()));
        const QWidget* page = reflect.TabbedNotebook1->currentWidget();
        const QSize least = page->minimumSizeHint();
        EXPECT_GE(page->width(), least.width());
        EXPECT_GE(page->height(), least.height());
        // Any scroll room is room the page needs: scrolled, it stands at its least size.
        if (scroller->horizontalScrollBar()->maximum() > 0) {
          EXPECT_EQ(page->width(), least.width());
        }
        if (scroller->verticalScrollBar()->maximum() > 0) {
          EXPECT_EQ(page->height(), least.height());
        }
      }
    }
    reflect.resize(whole);
    QCoreApplication::processEvents();
  }
  EXPECT_TRUE(modal.errors.empty());
}

// Results that grow long, from a reflection coefficient near 1 to levels in scientific form,
// faults and no numbers: nothing on any page moves and the window keeps its size.
TEST_F(WindowGrid, TypingNeverMovesAControlOrResizesTheWindow) {
  writeFile(SettingsFilePath(), "[Options]\nDecimalPlaces=18\n");
  TReflect& reflect = openShown();
  settle(reflect);
  const Geometry before = measure(reflect);
  choose("ParmChoice", 1);
  struct Typed {
    int page;
    const char* edit;
    const char* text;
  };
  const Typed typed[] = {
      {0, "InputNum", "0.999999999"}, {0, "CouplerDirect", "80"},  {0, "InputNum", "1"},
      {0, "InputNum", "abc"},         {0, "InputNum", "0.5"},      {1, "Mis1Input", "0.99999"},
      {1, "Mis1Input", "x"},          {2, "LogLinInput", "1e300"}, {2, "LogLinInput", "0.5"},
      {2, "LogLinInput", "-1e300"},   {2, "LogLinInput", "1e300"}};
  for (const Typed& row : typed) {
    reflect.setPageIndex(row.page);
    typeInto(row.edit, QString::fromLatin1(row.text));
    if (row.page == 2) choose("InputUnits", 6);  // watts: the levels run to 26 characters
    QCoreApplication::processEvents();
    EXPECT_EQ(measure(reflect), before) << row.edit << " '" << row.text << "'";
  }
  // The long ones are cut with a mark, yet kept whole.
  auto* watts = find<ResultPanel>("PwrRatio_box");
  EXPECT_TRUE(watts->cut());
  EXPECT_EQ(watts->text().toStdString(), reflect.logLin().PwrRatio_box);
  EXPECT_TRUE(modal.errors.empty());
}

// Counts the relayouts a widget is asked for.
class LayoutRequests : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::LayoutRequest) ++count;
    return false;
  }
  int count = 0;
};

// A keystroke repaints the panels it changes and nothing else: no panel asks its page for a
// relayout, which would climb to the notebook and repaint the whole page.
TEST_F(WindowGrid, ResultsWrittenWhileTypingAskForNoRelayout) {
  TReflect& reflect = openShown();
  settle(reflect);
  struct Typed {
    int page;
    const char* edit;
  };
  for (const Typed& row : {Typed{0, "InputNum"}, Typed{0, "CouplerDirect"}, Typed{1, "Mis2Input"},
                           Typed{2, "LogLinInput"}}) {
    reflect.setPageIndex(row.page);
    QWidget* page = reflect.TabbedNotebook1->widget(row.page);
    findEdit(row.edit)->setText(QStringLiteral("2"));
    QCoreApplication::processEvents();
    LayoutRequests requests;
    page->installEventFilter(&requests);
    QTest::keyClicks(findEdit(row.edit), "1.234567");
    QCoreApplication::processEvents();
    page->removeEventFilter(&requests);
    EXPECT_EQ(requests.count, 0) << row.edit;
  }
}

// What a panel's picture shows at a point, the last logical pixel being the last device one
// at any scale.
QColor pixelOf(QWidget& widget, int x, int y) {
  const QImage picture = widget.grab().toImage();
  auto device = [](int at, int logical, int pixels) {
    return at == logical - 1 ? pixels - 1 : at * pixels / logical;
  };
  return picture.pixelColor(device(x, widget.width(), picture.width()),
                            device(y, widget.height(), picture.height()));
}

TEST_F(WindowGrid, ThePanelsBevelIsClosedAndABlankErrorPanelIsFlat) {
  TReflect& reflect = openShown();
  settle(reflect);
  auto* panel = find<QWidget>("Mis_Loss");
  const QColor window = reflect.palette().color(QPalette::Window);
  const int w = panel->width();
  const int h = panel->height();
  // Every edge stands off both the window and the panel's white inside.
  for (QPoint edge :
       {QPoint(0, h / 2), QPoint(w / 2, 0), QPoint(w - 1, h / 2), QPoint(w / 2, h - 1)}) {
    const QColor seen = pixelOf(*panel, edge.x(), edge.y());
    EXPECT_GT(contrastRatio(seen, Qt::white), 1.3) << edge.x() << "," << edge.y();
    EXPECT_GT(contrastRatio(seen, window), 1.1) << edge.x() << "," << edge.y();
  }
  // Lowered: the top edge is darker than the bottom one.
  EXPECT_LT(pixelOf(*panel, w / 2, 0).lightness(), pixelOf(*panel, w / 2, h - 1).lightness());

  auto* error = find<QWidget>("Refl0Err");
  const QImage blank = error->grab().toImage();
  const QColor background = blank.pixelColor(blank.width() / 2, blank.height() / 2);
  for (int x = 0; x < blank.width(); ++x)
    for (int y : {0, blank.height() - 1}) ASSERT_EQ(blank.pixelColor(x, y), background) << x;
  typeInto("InputNum", "abc");
  ASSERT_EQ(text("Refl0Err"), "Math Error");
  const QImage shown = error->grab().toImage();
  EXPECT_NE(shown.pixelColor(shown.width() / 2, shown.height() - 1), background);
}

class WindowPalette : public WindowTest {
 protected:
  void TearDown() override {
    WindowTest::TearDown();
    QApplication::setPalette(saved_);
  }
  QPalette saved_ = QApplication::palette();
};

struct Colours {
  QColor window, title, panelText, panelBase, error;
};

Colours seen(TReflect& reflect) {
  auto* title = reflect.findChild<QLabel*>(QStringLiteral("Label5"));
  auto* panel = reflect.findChild<QLineEdit*>(QStringLiteral("Ret_Loss"));
  auto* error = reflect.findChild<QLabel*>(QStringLiteral("Refl0Err"));
  return {title->palette().color(QPalette::Window), title->palette().color(QPalette::WindowText),
          panel->palette().color(QPalette::Text), panel->palette().color(QPalette::Base),
          error->palette().color(QPalette::WindowText)};
}

TEST_F(WindowPalette, TheFormsColoursOnALightPaletteAndLegibleOnesOnADarkOne) {
  Colours light = seen(open());
  EXPECT_EQ(light.title, QColor(Qt::black));
  EXPECT_EQ(light.panelBase, QColor(Qt::white));
  EXPECT_EQ(light.panelText, QColor(Qt::black));
  EXPECT_EQ(light.error, QColor(Qt::red));
  window.reset();

  QApplication::setPalette(darkTestPalette());
  const Colours dark = seen(open());
  EXPECT_EQ(dark.title, QColor(230, 230, 230));
  EXPECT_EQ(dark.panelBase, QColor(35, 35, 35));
  EXPECT_GE(contrastRatio(dark.title, dark.window), kLegibleContrast);
  EXPECT_GE(contrastRatio(dark.panelText, dark.panelBase), kLegibleContrast);
  EXPECT_GE(contrastRatio(dark.error, dark.window), kLegibleContrast);
  EXPECT_GT(dark.error.red(), dark.error.green());  // still a red
  // The bevel stands off the dark window on both sides.
  auto* panel = window->findChild<QWidget*>(QStringLiteral("Ret_Loss"));
  EXPECT_GT(contrastRatio(bevelShadow(*panel), dark.window), 1.3);
  EXPECT_GT(contrastRatio(bevelLit(*panel), dark.window), 1.3);
  EXPECT_GT(contrastRatio(bevelLit(*panel), dark.panelBase), 1.3);

  // A palette changed while the window is open is followed too.
  QApplication::setPalette(saved_);
  QCoreApplication::processEvents();  // the widgets learn of it from posted events
  light = seen(*window);
  EXPECT_EQ(light.title, QColor(Qt::black));
  EXPECT_EQ(light.panelBase, QColor(Qt::white));
  EXPECT_EQ(light.error, QColor(Qt::red));
}

// The title and the error message stand on the page as the style fills it, which Fusion makes
// lighter than a dark window (#323232 gives #3e3e3e under GTK's dark themes): legible on the
// window alone, the error's lightened red was 4.05:1 on the page.
TEST_F(WindowPalette, OnADarkPaletteTheTitleAndErrorAreLegibleOnThePageTheStylePaints) {
  const QString savedStyle = QApplication::style()->name();
  for (const QColor ground : {QColor(50, 50, 50), QColor(53, 53, 53)}) {
    QApplication::setStyle(QStringLiteral("Fusion"));
    QPalette dark = darkTestPalette();
    dark.setColor(QPalette::Window, ground);
    dark.setColor(QPalette::Button, ground);
    QApplication::setPalette(dark);
    TReflect& reflect = openShown();
    settle(reflect);
    typeInto("InputNum", "abc");
    ASSERT_EQ(text("Refl0Err"), "Math Error");
    auto* error = reflect.findChild<QWidget*>(QStringLiteral("Refl0Err"));
    auto* title = reflect.findChild<QWidget*>(QStringLiteral("Label5"));
    // Inside the error panel's bevel, left of its message: what the message stands on.
    const QPoint inside = error->mapTo(&reflect, QPoint(3, error->height() / 2));
    const QColor page = pixelOf(reflect, inside.x(), inside.y());
    const std::string what = ground.name().toStdString();
    EXPECT_NE(page, ground) << what << ": Fusion fills its pages lighter";
    const Colours seenNow = seen(reflect);
    EXPECT_GE(contrastRatio(seenNow.error, page), kLegibleContrast) << what;
    EXPECT_GE(contrastRatio(seenNow.error, ground), kLegibleContrast) << what;
    EXPECT_GE(contrastRatio(title->palette().color(QPalette::WindowText), page), kLegibleContrast)
        << what;
    EXPECT_GT(seenNow.error.red(), seenNow.error.green()) << what << ": still a red";
    window.reset();
  }
  QApplication::setStyle(savedStyle);
}

// High-contrast palettes, a black window with white text and a white one with black text: the
// panels' bevels and the error panel's stay visible, lowered and raised, on the window and on
// the panel's inside (a black window has no darker tone, and black lightened stays black).
TEST_F(WindowPalette, HighContrastPalettesKeepTheBevels) {
  for (const bool black : {true, false}) {
    const QColor ground = black ? QColor(Qt::black) : QColor(Qt::white);
    const QColor ink = black ? QColor(Qt::white) : QColor(Qt::black);
    QPalette contrast(ground);
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
      contrast.setColor(role, ground);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      contrast.setColor(role, ink);
    QApplication::setPalette(contrast);
    TReflect& reflect = openShown();
    settle(reflect);
    const std::string what = black ? "white on black" : "black on white";
    auto* panel = reflect.findChild<QWidget*>(QStringLiteral("Mis_Loss"));
    const QColor inside = panel->palette().color(QPalette::Base);
    const int w = panel->width();
    const int h = panel->height();
    for (QPoint edge :
         {QPoint(0, h / 2), QPoint(w / 2, 0), QPoint(w - 1, h / 2), QPoint(w / 2, h - 1)}) {
      const QColor seen = pixelOf(*panel, edge.x(), edge.y());
      EXPECT_GT(contrastRatio(seen, ground), 1.3) << what << " at " << edge.x() << "," << edge.y();
      EXPECT_GT(contrastRatio(seen, inside), 1.3) << what << " at " << edge.x() << "," << edge.y();
    }
    EXPECT_LT(pixelOf(*panel, w / 2, 0).lightness(), pixelOf(*panel, w / 2, h - 1).lightness())
        << what << ": lowered";

    auto* error = reflect.findChild<QWidget*>(QStringLiteral("Refl0Err"));
    typeInto("InputNum", "abc");
    ASSERT_EQ(text("Refl0Err"), "Math Error");
    const int ew = error->width();
    const int eh = error->height();
    for (QPoint edge :
         {QPoint(0, eh / 2), QPoint(ew / 2, 0), QPoint(ew - 1, eh / 2), QPoint(ew / 2, eh - 1)})
      EXPECT_GT(contrastRatio(pixelOf(*error, edge.x(), edge.y()), ground), 1.3)
          << what << ": error panel at " << edge.x() << "," << edge.y();
    EXPECT_GT(pixelOf(*error, ew / 2, 0).lightness(), pixelOf(*error, ew / 2, eh - 1).lightness())
        << what << ": raised";
    window.reset();
  }
}

// An edge keeps the palette's own tone exactly where that tone stands off the window (1.3:1), so
// the quick answer for plain palettes never differs from the measured one: greys and bright
// colours either side of the line, on light windows.
TEST_F(WindowPalette, AnEdgeKeepsThePalettesToneExactlyWhereItStandsOff) {
  QWidget widget;
  const QColor windows[] = {QColor(0xefefef), QColor(Qt::white), QColor(Qt::yellow),
                            QColor(0xa0c0ff), QColor(0x909090)};
  std::vector<QColor> tones;
  for (int grey = 0; grey <= 255; grey += 3) tones.emplace_back(grey, grey, grey);
  for (QColor bright : {QColor(Qt::yellow), QColor(Qt::cyan), QColor(Qt::green), QColor(0xffd0d0),
                        QColor(0xd0d0ff), QColor(Qt::blue), QColor(Qt::red)})
    tones.push_back(bright);
  int kept = 0;
  int replaced = 0;
  for (const QColor& window : windows)
    for (const QColor& tone : tones) {
      QPalette palette(window);
      palette.setColor(QPalette::Window, window);
      palette.setColor(QPalette::WindowText, Qt::black);
      palette.setColor(QPalette::Dark, tone);
      QApplication::setPalette(palette);
      const bool standsOff = contrastRatio(tone, window) >= 1.3;
      EXPECT_EQ(bevelShadow(widget) == tone, standsOff)
          << tone.name().toStdString() << " on " << window.name().toStdString();
      (standsOff ? kept : replaced) += 1;
    }
  // Both sides of the line were tried.
  EXPECT_GT(kept, 50);
  EXPECT_GT(replaced, 50);
}

// The desktop changed under a running window: its palette, its font, its style. The window then
// looks as one started that way: its size, and every control's place, font and pixels on every
// page (a page not shown keeps old measures where nothing asks again).
class WindowFollowsDesktop : public WindowTest {
 protected:
  void TearDown() override {
    WindowTest::TearDown();
    QApplication::setPalette(savedPalette_);
    QApplication::setFont(savedFont_);
    QApplication::setStyle(savedStyle_);
  }

  struct Look {
    QSize window;
    std::map<std::string, QRect> places;
    std::map<std::string, QFont> fonts;
    std::map<std::string, QImage> pixels;
  };

  static Look lookOf(TReflect& reflect) {
    Look look{reflect.size(), {}, {}, {}};
    for (int page = 0; page < 4; ++page) {
      reflect.setPageIndex(page);
      QCoreApplication::processEvents();
      for (QWidget* control : reflect.TabbedNotebook1->widget(page)->findChildren<QWidget*>()) {
        const std::string name = control->objectName().toStdString();
        if (name.empty() || name.starts_with("qt_")) continue;
        look.places[name] = control->geometry();
        look.fonts[name] = control->font();
        look.pixels[name] = control->grab().toImage();
      }
    }
    reflect.setPageIndex(0);
    QCoreApplication::processEvents();
    return look;
  }

  static std::string describe(const QRect& rect) {
    return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " +
           std::to_string(rect.width()) + "x" + std::to_string(rect.height());
  }

  // A window shown before the change against one opened after it.
  void expectAsStartedThatWay(const std::function<void()>& change, const std::string& what) {
    TReflect changed;
    changed.findChild<QLineEdit*>(QStringLiteral("InputNum"))->setText(QStringLiteral("1.5"));
    changed.show();
    settle(changed);
    change();
    QCoreApplication::processEvents();  // the widgets learn of it from posted events
    QCoreApplication::processEvents();  // and the window then refits
    const Look seen = lookOf(changed);
    TReflect& fresh = openShown();
    findEdit("InputNum")->setText(QStringLiteral("1.5"));
    settle(fresh);
    const Look expected = lookOf(fresh);
    EXPECT_EQ(seen.window, expected.window)
        << what << ": window " << describe(QRect(QPoint(), seen.window)) << " against "
        << describe(QRect(QPoint(), expected.window));
    ASSERT_EQ(seen.places.size(), expected.places.size()) << what;
    for (const auto& [name, place] : expected.places) {
      const QRect at = seen.places.at(name);
      EXPECT_EQ(at, place) << what << ": " << name << " at " << describe(at) << " against "
                           << describe(place);
      EXPECT_EQ(seen.fonts.at(name), expected.fonts.at(name))
          << what << ": " << name << " in " << seen.fonts.at(name).toString().toStdString()
          << " against " << expected.fonts.at(name).toString().toStdString();
      if (at.size() == place.size()) {
        EXPECT_EQ(seen.pixels.at(name), expected.pixels.at(name)) << what << ": " << name;
      }
    }
    window.reset();
  }

  QPalette savedPalette_ = QApplication::palette();
  QFont savedFont_ = QApplication::font();
  QString savedStyle_ = QApplication::style()->name();
};

TEST_F(WindowFollowsDesktop, APaletteChangedWhileItRuns) {
  QPalette contrast(Qt::black);
  for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
    contrast.setColor(role, Qt::black);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    contrast.setColor(role, Qt::white);
  // Another dark palette that differs only in what the panels take from it.
  QPalette otherDark = darkTestPalette();
  otherDark.setColor(QPalette::Base, QColor(20, 20, 60));
  const std::pair<const char*, QPalette> palettes[] = {
      {"dark", darkTestPalette()},
      {"another dark", otherDark},
      {"high contrast", contrast},
      {"light again", savedPalette_},
  };
  for (const auto& [what, palette] : palettes)
    expectAsStartedThatWay([&palette] { QApplication::setPalette(palette); }, what);
}

TEST_F(WindowFollowsDesktop, AFontChangedWhileItRuns) {
  for (const double scale : {1.5, 0.75, 1.0}) {
    QFont font = savedFont_;
    font.setPointSizeF(savedFont_.pointSizeF() * scale);
    expectAsStartedThatWay([&font] { QApplication::setFont(font); },
                           "font scaled by " + std::to_string(scale));
  }
}

TEST_F(WindowFollowsDesktop, AStyleChangedWhileItRuns) {
  const QString other = savedStyle_.compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0
                            ? "Fusion"
                            : "Windows";
  expectAsStartedThatWay([&other] { QApplication::setStyle(other); }, other.toStdString());
  expectAsStartedThatWay([this] { QApplication::setStyle(savedStyle_); },
                         savedStyle_.toStdString());
}

}  // namespace
}  // namespace sparvik::window_test
