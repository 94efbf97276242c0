// The main window right after start-up: its pages, their first results, its menu and its looks.
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QFontInfo>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>

#include "about/ProgramPicture.h"
#include "app/Constants.h"
#include "app/DeferredIconStyle.h"
#include "app/LogLinPage.h"
#include "app/ReturnLossPage.h"
#include "app/Widgets.h"
#include "gui_window_fixture.h"

namespace sparvik::window_test {
namespace {

using WindowStartup = WindowTest;

struct Shown {
  const char* control;
  const char* text;
};

TEST_F(WindowStartup, OpensOnTheReturnLossPageWithFourTabsInOrder) {
  TReflect& reflect = open();
  EXPECT_EQ(reflect.windowTitle(), "Sparvik");
  EXPECT_EQ(reflect.PageIndex(), 0);
  ASSERT_EQ(reflect.TabbedNotebook1->count(), 4);
  const char* captions[] = {"Return Loss Calculator", "Mismatch Error Limits", "Log <=> Linear",
                            "Fundamental Constants"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(reflect.TabbedNotebook1->tabText(i), captions[i]);
  EXPECT_GE(reflect.width(), 641);
  EXPECT_GE(reflect.height(), 334);
}

TEST_F(WindowStartup, ThreePagesShowTheirWorkedExamplesAndBlankErrorPanels) {
  open();
  // Numbers are blank-padded to ten characters, and the panels show the blanks.
  const Shown shown[] = {
      {"Ret_Loss", "     6.502"},
      {"RL_low", "     7.244"},
      {"RL_Upr", "     5.819"},
      {"Mis_Loss", "     1.100"},
      {"ML_Low", "     0.908"},
      {"ML_Upr", "     1.319"},
      {"Ref_Coef", "     0.473"},
      {"RC_Low", "     0.434"},
      {"RC_Upr", "     0.512"},
      {"SWR_Nom", "     2.795"},
      {"SWR_Low", "     2.536"},
      {"SWR_Upr", "     3.096"},
      {"InputUnit", "dB"},
      {"Refl0Err", ""},
      {"MaxSWRText", "     7.813"},
      {"MaxPhaseText", "    12.930"},
      {"MaxMisLowText", "    -2.200"},
      {"MaxMisUprText", "     1.754"},
      {"MLUnit1", "dB"},
      {"MLUnit2", "dB"},
      {"Refl1Err", ""},
      {"dB_Box", "     1.100"},
      {"dBu_Box", ""},
      {"PwrRatio_box", "     1.288"},
      {"VoltRatio_box", "     1.135"},
      {"dB_box_Label", "dB"},
      {"dBu_box_label", ""},
      {"PwrRatio_box_label", "Power Ratio"},
      {"VoltRatio_box_Label", "Voltage Ratio"},
      {"dB_Box_Unit", "dB"},
      {"dBu_box_unit", ""},
      {"PwrRatio_box_unit", ""},
      {"VoltRatio_box_unit", ""},
      {"LLUnit", "dB"},
      {"Refl2Err", ""},
  };
  for (const Shown& row : shown) EXPECT_EQ(text(row.control), row.text) << row.control;

  const Shown inputs[] = {{"InputNum", "1.1"},
                          {"CouplerDirect", "30"},
                          {"Mis1Input", "1.1"},
                          {"Mis2Input", "1.1"},
                          {"LogLinInput", "1.1"}};
  for (const Shown& row : inputs) EXPECT_EQ(findEdit(row.control)->text(), row.text) << row.control;
  for (const char* combo : {"ParmChoice", "ParmChoice2", "InputUnits"})
    EXPECT_EQ(findCombo(combo)->currentIndex(), 0) << combo;
}

TEST_F(WindowStartup, HintsFollowTheFirstItemOfEachList) {
  open();
  const Shown hints[] = {
      {"InputNum", "Enter mismatch loss"},  // not the form's "Enter Parameter"
      {"ParmChoice", "Select Input Parameter"},   {"CouplerDirect", "Enter Coupler Directivity"},
      {"Mis1Input", "Enter first mismatch loss"}, {"Mis2Input", "Enter second mismatch loss"},
      {"ParmChoice2", "Select Input Parameter"},  {"LogLinInput", "Enter dB number"},
      {"InputUnits", "Select Input Parameter"},   {"Refl0Err", "Error Message Panel"},
      {"Refl1Err", "Error Message Panel"},        {"Refl2Err", "Error Message Panel"},
  };
  for (const Shown& row : hints) EXPECT_EQ(hint(row.control), row.text) << row.control;
  EXPECT_TRUE(hintsEnabled());
}

TEST_F(WindowStartup, ModelsTheReportReadsMatchTheWidgets) {
  TReflect& reflect = open();
  EXPECT_EQ(reflect.returnLoss().InputNum, "1.1");
  EXPECT_EQ(reflect.returnLoss().CouplerDirect, "30");
  EXPECT_EQ(reflect.returnLoss().ParmChoice, 0);
  EXPECT_EQ(reflect.returnLoss().Ret_Loss, text("Ret_Loss"));
  EXPECT_EQ(reflect.returnLoss().SWR_Upr, text("SWR_Upr"));
  EXPECT_EQ(reflect.mismatch().Mis2Input, "1.1");
  EXPECT_EQ(reflect.mismatch().MaxMisUprText, text("MaxMisUprText"));
  EXPECT_EQ(reflect.logLin().LogLinInput, "1.1");
  EXPECT_EQ(reflect.logLin().VoltRatio_box, text("VoltRatio_box"));
  EXPECT_EQ(reflect.constantsLines(), ConstantsList);
}

TEST_F(WindowStartup, ConstantsListShowsTheTableUnsortedInAFixedPitchFont) {
  open();
  auto* list = find<QListWidget>("ConstantsList");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 35);
  for (int row = 0; row < list->count(); ++row)
    EXPECT_EQ(list->item(row)->text().toStdString(), ConstantsList[static_cast<size_t>(row)]);
  EXPECT_FALSE(list->isSortingEnabled());
  EXPECT_TRUE(evenlySpaced(list->font()));
}

// The table's columns line up only when no line is cut, so the list is wide enough for its
// longest line as the list itself lays it out, at every decimal-places width of the window.
TEST_F(WindowStartup, ConstantsListShowsEveryLineWhole) {
  TReflect& reflect = openShown();
  reflect.setPageIndex(3);
  auto* list = find<QListWidget>("ConstantsList");
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&reflect));
  QCoreApplication::processEvents();
  const QFontMetrics metrics(list->font());
  int longest = 0;
  for (int row = 0; row < list->count(); ++row)
    longest = std::max(longest, metrics.horizontalAdvance(list->item(row)->text()));
  // However narrow the window gets: the list's own minimum holds the line beside the scroll bar.
  EXPECT_GE(list->minimumWidth(),
            longest + 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width());
  EXPECT_GE(list->viewport()->width(), longest);
  EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
}

TEST_F(WindowStartup, DropDownListsHoldTheirItemsInOrderWithTheFirstChosen) {
  TReflect& reflect = open();
  struct List {
    const char* name;
    std::span<const std::string_view> items;
    int chosen;  // as the page's model holds it
  };
  const List lists[] = {{"ParmChoice", ParmChoiceItems, reflect.returnLoss().ParmChoice},
                        {"ParmChoice2", ParmChoiceItems, reflect.mismatch().ParmChoice2},
                        {"InputUnits", InputUnitsItems, reflect.logLin().InputUnits}};
  for (const List& list : lists) {
    SCOPED_TRACE(list.name);
    auto* combo = find<QComboBox>(list.name);
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(static_cast<size_t>(combo->count()), list.items.size());
    for (int row = 0; row < combo->count(); ++row)
      EXPECT_EQ(combo->itemText(row).toStdString(), list.items[static_cast<size_t>(row)]);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(list.chosen, 0);
  }
}

TEST_F(WindowStartup, SettingsFileDecidesDecimalsAndHints) {
  writeFile(SettingsFilePath(), "[Options]\nDecimalPlaces=0\nHelpHints=0\n");
  TReflect& reflect = open();
  // Every result shown once start-up is over uses the file's decimals, the mismatch page too.
  EXPECT_EQ(text("Ret_Loss"), "         7");
  EXPECT_EQ(text("MaxSWRText"), "         8");
  EXPECT_EQ(text("dB_Box"), "         1");
  EXPECT_FALSE(hintsEnabled());
  ASSERT_NE(reflect.HelpHintsItem, nullptr);
  EXPECT_FALSE(reflect.HelpHintsItem->isChecked());
}

TEST_F(WindowStartup, MakesNoDialogAndCallsNoHelp) {
  TReflect& reflect = open();
  EXPECT_TRUE(reflect.findChildren<QDialog*>().isEmpty());
  EXPECT_TRUE(help.calls.empty());
  EXPECT_TRUE(modal.errors.empty());
  EXPECT_EQ(helpFileName(), "SPARVIK.HLP");
}

TEST_F(WindowStartup, MenuBarCarriesTheFourMenusWithTheirItems) {
  TReflect& reflect = open();
  struct Item {
    const char* name;
    const char* caption;
  };
  struct Menu {
    const char* name;
    const char* caption;
    std::vector<Item> items;
  };
  const Menu menus[] = {
      {"File1",
       "&File",
       {{"Print1", "&Print ..."},
        {"PrintFont1", "Print &Font ..."},
        {"PrinterSetup1", "&Printer Setup ..."},
        {"N1", ""},
        {"Exit1", "&Exit"}}},
      {"Tools1",
       "&Tools",
       {{"Reflectometer1", "&Return Loss Calculator"},
        {"MismatchErrorLimits1", "&Mismatch Error Limits"},
        {"LogLinear1", "&Log <=> Linear"},
        {"Constants1", "&Fundamental Constants"}}},
      {"Options1",
       "&Options",
       {{"DecimalPlaces1", "&Decimal Places ..."}, {"HelpHints", "&Help Hints"}}},
      {"Help1", "&Help", {{"Help", "&Help ..."}, {"N2", ""}, {"About1", "&About ..."}}},
  };
  const QList<QAction*> bar = reflect.menuBar()->actions();
  ASSERT_EQ(bar.size(), 4);
  for (int m = 0; m < 4; ++m) {
    const Menu& menu = menus[m];
    EXPECT_EQ(bar[m]->text(), menu.caption);
    QMenu* popup = bar[m]->menu();
    ASSERT_NE(popup, nullptr) << menu.name;
    EXPECT_EQ(popup->objectName(), menu.name);
    const QList<QAction*> items = popup->actions();
    ASSERT_EQ(items.size(), static_cast<qsizetype>(menu.items.size())) << menu.name;
    for (size_t i = 0; i < menu.items.size(); ++i) {
      QAction* item = items[static_cast<qsizetype>(i)];
      EXPECT_EQ(item->objectName(), menu.items[i].name);
      const bool separator = std::string(menu.items[i].caption).empty();
      EXPECT_EQ(item->isSeparator(), separator) << menu.items[i].name;
      if (!separator) {
        EXPECT_EQ(item->text(), menu.items[i].caption);
        EXPECT_TRUE(item->shortcut().isEmpty()) << menu.items[i].name;
      }
    }
  }
  ASSERT_NE(reflect.HelpHintsItem, nullptr);
  EXPECT_EQ(reflect.HelpHintsItem->objectName(), "HelpHints");
  EXPECT_TRUE(reflect.HelpHintsItem->isCheckable());
  EXPECT_TRUE(reflect.HelpHintsItem->isChecked());
}

// Every control: a name tests and the report find it by, an accessible name for screen readers,
// and a hint only where the form gives one.
TEST_F(WindowStartup, EveryControlIsNamedAndOnlyEditsListsAndErrorPanelsHaveHints) {
  TReflect& reflect = open();
  const QStringList hinted = {"InputNum",  "ParmChoice",  "CouplerDirect", "Mis1Input",
                              "Mis2Input", "ParmChoice2", "LogLinInput",   "InputUnits",
                              "Refl0Err",  "Refl1Err",    "Refl2Err"};
  // The controls of each page as the form lists them.
  const QStringList pages[] = {
      {"Label5",  "Refl0Err", "InputNum", "InputUnit", "ParmChoice", "Label20",  "CouplerDirect",
       "Label21", "Label6",   "Label7",   "Label8",    "Label9",     "Label3",   "Label4",
       "Label1",  "Label2",   "Ret_Loss", "RL_low",    "RL_Upr",     "Mis_Loss", "ML_Low",
       "ML_Upr",  "Ref_Coef", "RC_Low",   "RC_Upr",    "SWR_Nom",    "SWR_Low",  "SWR_Upr",
       "Label23", "Label25",  "Label26",  "Label27",   "Label28",    "Label29",  "Label30",
       "Label31", "Label32"},
      {"Label10",   "Refl1Err",      "Label17",     "Mis1Input",     "MLUnit1",
       "Mis2Input", "MLUnit2",       "ParmChoice2", "Label13",       "MaxSWRText",
       "Label36",   "Label11",       "Label22",     "MaxPhaseText",  "Label35",
       "Label12",   "MaxMisLowText", "Label33",     "MaxMisUprText", "Label34"},
      {"Label18", "Refl2Err", "Label19", "LogLinInput", "LLUnit", "InputUnits", "dB_box_Label",
       "dB_Box", "dB_Box_Unit", "dBu_box_label", "dBu_Box", "dBu_box_unit", "PwrRatio_box_label",
       "PwrRatio_box", "PwrRatio_box_unit", "VoltRatio_box_Label", "VoltRatio_box",
       "VoltRatio_box_unit"},
      {"Label24", "ConstantsList"},
  };
  for (int page = 0; page < reflect.TabbedNotebook1->count(); ++page) {
    QWidget* view = reflect.TabbedNotebook1->widget(page);
    EXPECT_FALSE(view->accessibleName().isEmpty());
    QStringList names;
    for (QWidget* control : view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      const QString name = control->objectName();
      names << name;
      EXPECT_FALSE(name.isEmpty()) << control->metaObject()->className() << " on page " << page;
      EXPECT_FALSE(control->accessibleName().isEmpty()) << name.toStdString();
      EXPECT_EQ(!control->toolTip().isEmpty(), hinted.contains(name)) << name.toStdString();
    }
    names.sort();
    QStringList expected = pages[page];
    expected.sort();
    EXPECT_EQ(names, expected) << "page " << page;
  }
}

TEST_F(WindowStartup, ResultPanelsErrorPanelsAndTitlesLookTheirPart) {
  open();
  auto* panel = find<QLineEdit>("Ret_Loss");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(evenlySpaced(panel->font()));
  EXPECT_TRUE(panel->isReadOnly());
  EXPECT_EQ(panel->palette().color(QPalette::Base), QColor(Qt::white));
  EXPECT_EQ(panel->palette().color(QPalette::Text), QColor(Qt::black));
  EXPECT_TRUE(panel->alignment() & Qt::AlignLeft);
  // Out of the tab order, yet a click gives it the focus to select and copy from.
  EXPECT_EQ(panel->focusPolicy(), Qt::ClickFocus);

  auto* error = find<QLabel>("Refl1Err");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->palette().color(QPalette::WindowText), QColor(Qt::red));

  auto* title = find<QLabel>("Label10");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "Mismatch Error Limits Calculator");
  EXPECT_TRUE(title->font().bold());
  EXPECT_GT(QFontInfo(title->font()).pixelSize(), QFontInfo(panel->font()).pixelSize());
}

// The pages' labels measure a line of plain text once per text; what they ask the layout for must
// stay what QLabel itself would ask, in every set-up the program or a user's desktop brings.
struct LabelSetUp {
  const char* name;
  std::function<void(QLabel&)> apply;
};

const LabelSetUp kLabelSetUps[] = {
    {"plain", [](QLabel&) {}},
    {"result panel",
     [](QLabel& label) {
       label.setFont(fixedPitchFont());
       label.setFrameStyle(QFrame::Panel | QFrame::Sunken);
       label.setMargin(2);
       label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
       label.setTextFormat(Qt::PlainText);
     }},
    {"error panel",
     [](QLabel& label) {
       label.setFrameStyle(QFrame::Panel | QFrame::Raised);
       label.setMargin(2);
       label.setAlignment(Qt::AlignCenter);
     }},
    {"title",
     [](QLabel& label) {
       QFont big = label.font();
       big.setPointSizeF(big.pointSizeF() * 2);
       big.setBold(true);
       label.setFont(big);
       label.setAlignment(Qt::AlignCenter);
     }},
    {"indent, bottom right",
     [](QLabel& label) {
       label.setIndent(5);
       label.setAlignment(Qt::AlignRight | Qt::AlignBottom);
     }},
    {"frame without indent",
     [](QLabel& label) {
       label.setFrameStyle(QFrame::Box | QFrame::Plain);
       label.setLineWidth(3);
       label.setIndent(0);
     }},
    {"wide margin, top",
     [](QLabel& label) {
       label.setMargin(7);
       label.setAlignment(Qt::AlignTop | Qt::AlignHCenter);
     }},
    {"minimum size", [](QLabel& label) { label.setMinimumSize(200, 40); }},
    {"contents margins", [](QLabel& label) { label.setContentsMargins(3, 4, 5, 6); }},
    {"right to left", [](QLabel& label) { label.setLayoutDirection(Qt::RightToLeft); }},
    // Left to QLabel: the same by construction, here so that stays true.
    {"word wrap", [](QLabel& label) { label.setWordWrap(true); }},
    {"selectable", [](QLabel& label) { label.setTextInteractionFlags(Qt::TextSelectableByMouse); }},
    {"rich text", [](QLabel& label) { label.setTextFormat(Qt::RichText); }},
};

const char* const kLabelTexts[] = {"",
                                   "dB",
                                   ": 1",
                                   "Max. Mismatch Loss Error Limits",
                                   "     6.502",
                                   "Infinite",
                                   "Invalid floating point operation.",
                                   "\xc3\x84\xc3\xb6 \xc2\xb1 \xc2\xb5V",
                                   "\xd8\xa7\xd9\x84\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a\xd8\xa9",
                                   "tab\there",
                                   "1 < 2 & 3",
                                   "<b>bold</b>",
                                   "two\nlines"};

void expectSameHints(const QLabel& reference, const QLabel& label, const std::string& what) {
  EXPECT_EQ(label.sizeHint(), reference.sizeHint()) << what;
  EXPECT_EQ(label.minimumSizeHint(), reference.minimumSizeHint()) << what;
}

// Runs the placement child on an offscreen screen of that size at that scale factor and gives
// what it printed.
std::string placedOn(const QTemporaryDir& dir, int width, int height, const char* scale,
                     const QStringList& arguments = {}) {
  const QString config = dir.filePath(QStringLiteral("screen-%1x%2.json").arg(width).arg(height));
  {
    std::ofstream out(config.toStdString());
    out << R"({"screens":[{"name":"test","x":0,"y":0,"width":)" << width << R"(,"height":)"
        << height << R"(,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})";
  }
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
  env.insert(QStringLiteral("QT_SCALE_FACTOR"), QLatin1String(scale));
  child.setProcessEnvironment(env);
  child.start(QStringLiteral(WINDOW_PLACE_CHILD), arguments);
  const std::string what =
      std::to_string(width) + "x" + std::to_string(height) + " at scale " + scale;
  EXPECT_TRUE(child.waitForFinished(30000)) << what;
  EXPECT_EQ(child.exitCode(), 0) << what << child.readAllStandardError().toStdString();
  return child.readAllStandardOutput().toStdString();
}

// The main window on small and large screens at several scale factors, each in a process of
// its own (the screen and the scale are read once, at start): always inside the available area
// and never left of or above it; the page shown scrolls where it cannot fit and is never
// squeezed below its least size; and the window takes its place before it shows, not after.
TEST(WindowOnTheScreen, InsideTheAvailableAreaAtEverySizeAndScale) {
  struct Screen {
    int width, height;
    const char* scale;
    int scrolls;  // 1: the pages must scroll, 0: they must not, -1: either
  };
  // The window opens on its first page, which is narrower than the widest: at 1280 x 800 at
  // scale 2 that page may fit where the others scroll.
  const Screen screens[] = {
      {1280, 800, "1", 0},  {800, 600, "1", 0},   {1280, 800, "1.5", -1},
      {800, 600, "1.5", 1}, {1280, 800, "2", -1}, {800, 600, "2", 1},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const Screen& screen : screens) {
    const std::string what = std::to_string(screen.width) + "x" + std::to_string(screen.height) +
                             " at scale " + screen.scale;
    std::istringstream line(placedOn(dir, screen.width, screen.height, screen.scale));
    QRect area, frame;
    int x, y, w, h, innerW, innerH, pagesW, pagesH, leastW, leastH, hbar, vbar, moved;
    line >> x >> y >> w >> h;
    area.setRect(x, y, w, h);
    line >> x >> y >> w >> h;
    frame.setRect(x, y, w, h);
    line >> innerW >> innerH >> pagesW >> pagesH >> leastW >> leastH >> hbar >> vbar >> moved;
    ASSERT_FALSE(line.fail()) << what;

    // The platform's screen is the one asked for, in device-independent pixels.
    EXPECT_NEAR(area.width(), screen.width / std::stod(screen.scale), 1) << what;
    EXPECT_TRUE(area.contains(frame)) << what << ": frame at " << frame.x() << "," << frame.y()
                                      << " size " << frame.width() << "x" << frame.height();
    EXPECT_GE(frame.x(), area.x()) << what;
    EXPECT_GE(frame.y(), area.y()) << what;
    EXPECT_GE(pagesW, leastW) << what;
    EXPECT_GE(pagesH, leastH) << what;
    if (screen.scrolls >= 0) {
      EXPECT_EQ(hbar || vbar, screen.scrolls == 1) << what;
    }
    EXPECT_EQ(moved, 0) << what << ": the window moved or was resized after it showed";
  }
}

// The dialogs on screens that leave little room, each in a process of its own: every one inside
// the available area with all its buttons, even on a screen smaller than a dialog can become,
// where the part above the buttons scrolls; the printer setup also with its options shown, the
// chooser of its output file (squeezed a little on the smallest screen) and Qt's printer
// properties. With
// room nothing scrolls (also on a screen higher than the printer setup with its options but lower
// than Qt's two-thirds rule would size it, where its wrapped note needs more than its least
// height), every dialog opens in the middle, and the about box keeps the form's size.
TEST(WindowOnTheScreen, DialogsOpenInsideTheAvailableArea) {
  struct Screen {
    int width, height;
    const char* scale;
    bool room;  // every dialog fits whole
  };
  const Screen screens[] = {
      {1280, 800, "1", true},    {1280, 800, "1.5", true}, {1920, 1080, "2", true},
      {640, 480, "1.25", false}, {640, 480, "1.5", false}, {800, 600, "1.5", false},
      {800, 600, "2", false},    {1024, 768, "2", false},  {640, 480, "2", false},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const Screen& screen : screens) {
    const std::string what = std::to_string(screen.width) + "x" + std::to_string(screen.height) +
                             " at scale " + screen.scale;
    std::istringstream lines(
        placedOn(dir, screen.width, screen.height, screen.scale, {QStringLiteral("dialogs")}));
    int seen = 0;
    for (std::string name; lines >> name; ++seen) {
      int x, y, w, h, innerW, innerH, scrolls;
      lines >> x >> y >> w >> h;
      const QRect area(x, y, w, h);
      lines >> x >> y >> w >> h >> innerW >> innerH;
      const QRect frame(x, y, w, h);
      lines >> x >> y >> w >> h >> scrolls;
      const QRect buttons(x, y, w, h);
      ASSERT_FALSE(lines.fail()) << what;
      const std::string where = what + ", " + name + " at " + std::to_string(frame.x()) + "," +
                                std::to_string(frame.y()) + " size " +
                                std::to_string(frame.width()) + "x" +
                                std::to_string(frame.height());
      EXPECT_TRUE(area.contains(frame)) << where;
      EXPECT_FALSE(buttons.isEmpty()) << where;
      EXPECT_TRUE(area.contains(buttons))
          << where << ": buttons at " << buttons.x() << "," << buttons.y() << " to "
          << buttons.right() << "," << buttons.bottom();
      // Qt's printer properties is higher (558 px) than these screens at scales 1.5 and 2
      // leave: it scrolls there too, with its buttons on the screen.
      const bool tallerThanRoom = name == "PrinterProperties" && area.height() < 558;
      if (screen.room && !tallerThanRoom) {
        EXPECT_EQ(scrolls, 0) << where;
        // Opened in the middle, over the main window that is centred there too.
        if (name.find("WithOptions") == std::string::npos) {
          EXPECT_LE((frame.center() - area.center()).manhattanLength(), 8) << where;
        }
      }
      if (name == "AboutBox" && std::string(screen.scale) == "1") {
        EXPECT_EQ(QSize(innerW, innerH), QSize(525, 300)) << where;
      }
    }
    EXPECT_EQ(seen, 8) << what;
  }
}

TEST(PlainLabelHints, MatchQLabelForEveryTextAndSetUp) {
  for (const LabelSetUp& setUp : kLabelSetUps) {
    for (const char* text : kLabelTexts) {
      QLabel reference(QString::fromUtf8(text));
      PlainLabel label(QString::fromUtf8(text));
      setUp.apply(reference);
      setUp.apply(label);
      expectSameHints(reference, label, std::string(setUp.name) + " '" + text + "'");
    }
  }
}

TEST(PlainLabelHints, FollowEveryChangeAfterTheFirstMeasure) {
  struct Change {
    const char* name;
    std::function<void(QLabel&)> apply;
  };
  QLineEdit buddy;
  const Change changes[] = {
      {"text", [](QLabel& label) { label.setText(QStringLiteral("Standing Wave Ratio")); }},
      {"shorter text", [](QLabel& label) { label.setText(QStringLiteral("dB")); }},
      {"font", [](QLabel& label) { label.setFont(fixedPitchFont()); }},
      {"margin", [](QLabel& label) { label.setMargin(4); }},
      {"frame", [](QLabel& label) { label.setFrameStyle(QFrame::Panel | QFrame::Sunken); }},
      {"indent", [](QLabel& label) { label.setIndent(9); }},
      {"alignment", [](QLabel& label) { label.setAlignment(Qt::AlignRight | Qt::AlignTop); }},
      {"a mnemonic with a buddy",
       [&buddy](QLabel& label) {
         label.setText(QStringLiteral("&Coupler"));
         label.setBuddy(&buddy);
       }},
      {"back to plain", [](QLabel& label) { label.setText(QStringLiteral("Coupler")); }},
      {"word wrap", [](QLabel& label) { label.setWordWrap(true); }},
  };
  QLabel reference(QStringLiteral("Return Loss"));
  PlainLabel label(QStringLiteral("Return Loss"));
  expectSameHints(reference, label, "at first");
  for (const Change& change : changes) {
    change.apply(reference);
    change.apply(label);
    expectSameHints(reference, label, change.name);
  }
}

// The pages' captions, units and titles are texts, never markup: one that looks like a tag shows
// as typed, measured as a plain-text QLabel measures it, and the labels the pages make say so.
TEST_F(WindowStartup, PageLabelsShowTheirTextsAsTyped) {
  QWidget page;
  for (const char* text : kLabelTexts) {
    const QString typed = QString::fromUtf8(text);
    QLabel reference(typed);
    reference.setTextFormat(Qt::PlainText);
    QLabel* label = makeLabel(&page, "Typed", typed, {});
    EXPECT_EQ(label->text(), typed) << text;
    expectSameHints(reference, *label, std::string("label '") + text + "'");
    TitleLabel title(&page, "TypedTitle", typed);
    reference.setFont(title.font());
    reference.setAlignment(Qt::AlignCenter);
    expectSameHints(reference, title, std::string("title '") + text + "'");
  }
  TReflect& reflect = open();
  const QList<PlainLabel*> labels = reflect.findChildren<PlainLabel*>();
  ASSERT_GT(labels.size(), 40);
  for (const PlainLabel* label : labels)
    EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
}

// The window icon is drawn when a size is asked for, not all at start-up; what it draws is the
// program's picture all the same.
// The menu bar's extension button gets the platform style's own icon, only later.
TEST(DeferredIconStyle, ExtensionIconsAreTheBaseStylesOthersPassThrough) {
  DeferredIconStyle style;
  for (QStyle::StandardPixmap which :
       {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
        QStyle::SP_DialogOkButton}) {
    const QIcon deferred = style.standardIcon(which);
    const QIcon base = style.baseStyle()->standardIcon(which);
    EXPECT_EQ(deferred.isNull(), base.isNull()) << which;
    if (base.isNull()) continue;
    EXPECT_EQ(deferred.pixmap(QSize(16, 16), 1.0).toImage(),
              base.pixmap(QSize(16, 16), 1.0).toImage())
        << which;
    EXPECT_EQ(deferred.availableSizes(), base.availableSizes()) << which;
  }
}

TEST(ProgramIconOnDemand, GivesThePictureSquareAtTheSizeAskedForAndKeepsIt) {
  const QIcon icon = ProgramIcon();
  ASSERT_FALSE(icon.isNull());
  struct Asked {
    QSize size;
    int side;
  };
  // 48 is pre-rendered; 20 and 300 are scaled from the nearest larger or the largest.
  for (const Asked& asked :
       {Asked{{48, 48}, 48}, Asked{{40, 20}, 20}, Asked{{20, 40}, 20}, Asked{{300, 300}, 300}}) {
    const QPixmap drawn = icon.pixmap(asked.size, 1.0);
    ASSERT_EQ(drawn.size(), QSize(asked.side, asked.side)) << asked.size.width();
    EXPECT_GT(qAlpha(drawn.toImage().pixel(asked.side / 2, asked.side / 2)), 0)
        << asked.size.width();
  }
  EXPECT_EQ(icon.pixmap(QSize(32, 32), 1.0).cacheKey(), icon.pixmap(QSize(32, 32), 1.0).cacheKey());
  EXPECT_TRUE(icon.pixmap(QSize(0, 0), 1.0).isNull());
}

TEST(ProgramIconOnDemand, DisabledLooksDifferentAndPaintingCentresIt) {
  const QIcon icon = ProgramIcon();
  const QImage normal = icon.pixmap(QSize(32, 32), 1.0).toImage();
  const QImage disabled = icon.pixmap(QSize(32, 32), 1.0, QIcon::Disabled).toImage();
  EXPECT_EQ(disabled.size(), QSize(32, 32));
  EXPECT_NE(disabled.convertToFormat(QImage::Format_ARGB32),
            normal.convertToFormat(QImage::Format_ARGB32));

  QImage canvas(QSize(64, 32), QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  {
    QPainter painter(&canvas);
    icon.paint(&painter, canvas.rect());
  }
  // A 32 x 32 picture in the middle of a 64 x 32 box: the sides stay empty.
  for (int y = 0; y < 32; ++y) {
    EXPECT_EQ(qAlpha(canvas.pixel(5, y)), 0) << y;
    EXPECT_EQ(qAlpha(canvas.pixel(58, y)), 0) << y;
  }
  EXPECT_EQ(canvas.copy(16, 0, 32, 32),
            normal.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

}  // namespace
}  // namespace sparvik::window_test
