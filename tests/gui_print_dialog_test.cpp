// The print results dialog on the real main window, offscreen: the preset ticks, Help, Cancel,
// and "Print" into a real PDF through the system print dialog's seam; the printer font and the
// printer setup.
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <functional>

#include "app/Constants.h"
#include "gui_window_fixture.h"
#include "printer_pdf_support.h"
#include "printing/Prntunit.h"
#include "printing/Report.h"
#include "printing/SharedPrinter.h"

namespace sparvik::window_test {
namespace {

using pdf_test::nonBlank;
using pdf_test::pageCount;
using pdf_test::pageLines;
using pdf_test::wordsOf;
using Lines = std::vector<std::string>;

// The system dialogs as a user would answer them: the print dialog may pick "print to file".
class PrintModal : public RecordingModal {
 public:
  bool printDialog(QWidget*, QPrinter& printer) override {
    ++printDialogs;
    printers.push_back(&printer);
    if (!printAnswer) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    return true;
  }
  bool printerSetupDialog(QWidget*, QPrinter& printer) override {
    ++printerSetupDialogs;
    printers.push_back(&printer);
    if (!setupAnswer) return false;
    printer.setPageOrientation(QPageLayout::Landscape);
    return true;
  }
  std::optional<QFont> fontDialog(QWidget*, const QFont& initial) override {
    ++fontDialogs;
    fontInitials.push_back(initial);
    return fontAnswer;
  }

  bool printAnswer = true;
  bool setupAnswer = true;
  QString pdfPath;
  std::optional<QFont> fontAnswer;
  std::vector<QPrinter*> printers;
  std::vector<QFont> fontInitials;
};

class PrintDialogTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_TRUE(dir_.isValid());
    printModal.pdfPath = dir_.filePath(QStringLiteral("report.pdf"));
    setModalSeam(&printModal);
    resetPrinterFont();
    QPrinter& printer = sharedPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir_.filePath(QStringLiteral("untouched.pdf")));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
  }

  void TearDown() override {
    if (window) window->PrintSelection().hide();
    resetPrinterFont();
    WindowTest::TearDown();
  }

  // Shows the dialog as the window's "Print ..." command does, without waiting on it.
  TPrintSelection& show(TReflect& reflect) {
    TPrintSelection& dialog = reflect.PrintSelection();
    dialog.show();
    return dialog;
  }

  static std::vector<bool> ticks(const TPrintSelection& dialog) {
    return {dialog.RL_CheckBox->isChecked(), dialog.ML_CheckBox->isChecked(),
            dialog.LL_CheckBox->isChecked(), dialog.CO_CheckBox->isChecked(),
            dialog.Seperate_RB->isChecked(), dialog.Combined_RB->isChecked()};
  }

  static void tick(TPrintSelection& dialog, bool rl, bool ml, bool ll, bool co, bool separate) {
    dialog.RL_CheckBox->setChecked(rl);
    dialog.ML_CheckBox->setChecked(ml);
    dialog.LL_CheckBox->setChecked(ll);
    dialog.CO_CheckBox->setChecked(co);
    (separate ? dialog.Seperate_RB : dialog.Combined_RB)->setChecked(true);
  }

  // The report of the window as it shows itself now.
  Lines expected(bool rl, bool ml, bool ll, bool co, bool separate) const {
    return buildReport(window->returnLoss(), window->mismatch(), window->logLin(),
                       window->constantsLines(), ReportSelection{rl, ml, ll, co, separate});
  }

  std::vector<Lines> printed() const {
    const QFontMetricsF metrics(printerFont(), &sharedPrinter());
    return pageLines(printModal.pdfPath, metrics.horizontalAdvance(QLatin1Char('0')) * 72.0 /
                                             sharedPrinter().resolution());
  }

  static Lines joined(const std::vector<Lines>& pages) {
    Lines all;
    for (const Lines& page : pages) all.insert(all.end(), page.begin(), page.end());
    return all;
  }

  QTemporaryDir dir_;
  PrintModal printModal;
};

TEST_F(PrintDialogTest, ControlsCarryTheirNamesAndCaptions) {
  TReflect& reflect = open();
  TPrintSelection& dialog = show(reflect);
  EXPECT_EQ(dialog.windowTitle(), "Print Results");
  const std::pair<QAbstractButton*, const char*> buttons[] = {
      {dialog.OKBtn, "Print"},
      {dialog.CancelBtn, "Cancel"},
      {dialog.HelpBtn, "&Help"},
      {dialog.RL_CheckBox, "Return Loss Calculator"},
      {dialog.ML_CheckBox, "Mismatch Error Limits"},
      {dialog.LL_CheckBox, "Log <=> Linear"},
      {dialog.CO_CheckBox, "Constants"},
      {dialog.Seperate_RB, "Print each on seperate pages."},
      {dialog.Combined_RB, "Print combined on single page."}};
  for (const auto& [button, caption] : buttons) EXPECT_EQ(button->text(), caption);
  EXPECT_EQ(dialog.GroupBox1->title(), "Choose items to print:");
  EXPECT_EQ(dialog.GroupBox2->title(), "Choose seperate or combined:");
  for (const char* name :
       {"OKBtn", "CancelBtn", "HelpBtn", "GroupBox1", "RL_CheckBox", "ML_CheckBox", "LL_CheckBox",
        "CO_CheckBox", "GroupBox2", "Seperate_RB", "Combined_RB"})
    EXPECT_NE(dialog.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
  EXPECT_TRUE(dialog.OKBtn->isDefault());
  // A dialog border: the user cannot resize it.
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  // Tab order: the three buttons, then the boxes from top to bottom.
  QWidget* expected[] = {dialog.OKBtn,       dialog.CancelBtn,   dialog.HelpBtn,
                         dialog.RL_CheckBox, dialog.ML_CheckBox, dialog.LL_CheckBox,
                         dialog.CO_CheckBox, dialog.Seperate_RB, dialog.Combined_RB};
  // The group boxes sit in the chain too, but take no focus: the tab key passes over them.
  QWidget* next = dialog.OKBtn;
  for (std::size_t i = 1; i < std::size(expected); ++i) {
    do next = next->nextInFocusChain();
    while ((next->focusPolicy() & Qt::TabFocus) == 0);
    EXPECT_EQ(next, expected[i]) << i;
  }
}

TEST_F(PrintDialogTest, ShowingTicksTheWindowsPage) {
  TReflect& reflect = open();
  const std::vector<bool> byPage[] = {{true, false, false, false, true, false},
                                      {false, true, false, false, true, false},
                                      {false, false, true, false, true, false},
                                      {false, false, false, true, true, false}};
  for (int page = 0; page < 4; ++page) {
    reflect.setPageIndex(page);
    TPrintSelection& dialog = show(reflect);
    EXPECT_EQ(ticks(dialog), byPage[page]) << page;
    dialog.hide();
  }
}

TEST_F(PrintDialogTest, LogLinearPageForgetsEarlierTicks) {
  TReflect& reflect = open();
  TPrintSelection& dialog = show(reflect);
  tick(dialog, true, true, false, true, false);
  dialog.hide();
  reflect.LogLinear1Click();
  // Through the window's own command, with the dialog shown as exec would show it.
  std::vector<bool> seen;
  printModal.onDialog = [&](QDialog& shown) {
    shown.show();
    seen = ticks(dialog);
    shown.hide();
    return int{QDialog::Rejected};
  };
  reflect.Print1Click();
  EXPECT_EQ(seen, (std::vector<bool>{false, false, true, false, true, false}));
  EXPECT_EQ(printModal.printDialogs, 0);
}

TEST_F(PrintDialogTest, RestoringAMinimisedDialogKeepsTheTicks) {
  // Only an opening presets the ticks: the window system showing the dialog again after it was
  // minimised must not throw away what the user has ticked meanwhile.
  TReflect& reflect = open();
  TPrintSelection& dialog = show(reflect);
  tick(dialog, false, true, true, false, false);
  dialog.setWindowState(Qt::WindowMinimized);
  dialog.setWindowState(Qt::WindowNoState);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(ticks(dialog), (std::vector<bool>{false, true, true, false, false, true}));
}

TEST_F(PrintDialogTest, CancelledPrintDialogPrintsNothing) {
  TReflect& reflect = open();
  TPrintSelection& dialog = show(reflect);
  printModal.printAnswer = false;
  QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
  EXPECT_EQ(printModal.printDialogs, 1);
  // The dialog closes with OK all the same, and no document was ever started.
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(sharedPrinter().printerState(), QPrinter::Idle);
  EXPECT_FALSE(
      std::filesystem::exists(dir_.filePath(QStringLiteral("untouched.pdf")).toStdString()));
  EXPECT_FALSE(std::filesystem::exists(printModal.pdfPath.toStdString()));
  EXPECT_TRUE(printModal.errors.empty());
}

TEST_F(PrintDialogTest, AllFourSeparatePrintTheWindowAsItShows) {
  TReflect& reflect = openShown();
  typeInto("InputNum", "2.5");
  reflect.setPageIndex(2);
  choose("InputUnits", 6);  // watts: all four rows of the converter
  typeInto("LogLinInput", "0.25");
  TPrintSelection& dialog = show(reflect);
  tick(dialog, true, true, true, true, true);
  QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
  ASSERT_EQ(printModal.printers.size(), 1U);
  EXPECT_EQ(printModal.printers.front(), &sharedPrinter());
  EXPECT_TRUE(printModal.errors.empty());
  EXPECT_FALSE(dialog.isVisible());

  ASSERT_EQ(pageCount(printModal.pdfPath), 4);
  const std::vector<Lines> pages = printed();
  ASSERT_EQ(pages.size(), 4U);
  EXPECT_EQ(pages[0], nonBlank(ReturnLossSection(reflect.returnLoss())));
  EXPECT_EQ(pages[1], nonBlank(MismatchSection(reflect.mismatch())));
  EXPECT_EQ(pages[2], nonBlank(LogLinSection(reflect.logLin())));
  EXPECT_EQ(pages[3], nonBlank(ConstantsSection(ConstantsList)));

  // Read off the widgets themselves: the edit's text and the panels' texts as they stand.
  EXPECT_EQ(pages[0][1], "Mismatch Loss       = 2.5 dB");
  EXPECT_EQ(pages[0][4], "Return Loss                " + text("Ret_Loss") + " dB    " +
                             text("RL_low") + " dB    " + text("RL_Upr") + " dB");
  EXPECT_EQ(pages[2][1], "Watts         = 0.25 W");
  EXPECT_EQ(pages[2][3], "dBV             = " + text("dBu_Box") + " dBV");
  EXPECT_EQ(pages[2][5], "Volts         = " + text("VoltRatio_box") + " V");
}

TEST_F(PrintDialogTest, CombinedRunsOnInFewerPages) {
  TReflect& reflect = open();
  TPrintSelection& dialog = show(reflect);
  tick(dialog, true, true, true, true, false);
  dialog.OKBtnClick();
  const int pages = pageCount(printModal.pdfPath);
  EXPECT_GE(pages, 1);
  EXPECT_LT(pages, 4);
  EXPECT_EQ(joined(printed()), nonBlank(expected(true, true, true, true, false)));
}

TEST_F(PrintDialogTest, SectionsComeInTheirFixedOrder) {
  TReflect& reflect = open();
  reflect.setPageIndex(3);
  TPrintSelection& dialog = show(reflect);
  dialog.RL_CheckBox->setChecked(true);  // constants first ticked, return loss second
  dialog.OKBtnClick();
  ASSERT_EQ(pageCount(printModal.pdfPath), 2);
  const std::vector<Lines> pages = printed();
  ASSERT_EQ(pages.size(), 2U);
  EXPECT_EQ(pages[0].front(), "Return Loss Calculator");
  EXPECT_EQ(pages[1].front(), "Fundamental Physical Constants");
}

TEST_F(PrintDialogTest, NothingTickedStillPrintsOneEmptyDocument) {
  TReflect& reflect = open();
  TPrintSelection& dialog = show(reflect);
  tick(dialog, false, false, false, false, true);
  dialog.OKBtnClick();
  EXPECT_EQ(pageCount(printModal.pdfPath), 1);
  const std::vector<Lines> pages = printed();
  ASSERT_EQ(pages.size(), 1U);
  EXPECT_TRUE(pages[0].empty());
}

TEST_F(PrintDialogTest, PrinterFailureIsReportedAndTheDialogStillCloses) {
  TReflect& reflect = open();
  TPrintSelection& dialog = show(reflect);
  printModal.pdfPath = dir_.filePath(QStringLiteral("no-such-dir/report.pdf"));
  dialog.OKBtnClick();
  ASSERT_EQ(printModal.errors.size(), 1U);
  EXPECT_TRUE(printModal.errors.front().startsWith(QStringLiteral("Unable to start printing on ")));
  EXPECT_TRUE(printModal.errors.front().endsWith(QLatin1Char('.')));
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_NE(sharedPrinter().printerState(), QPrinter::Active);
}

TEST_F(PrintDialogTest, HelpShowsTopic42AndLeavesTheDialogOpen) {
  TReflect& reflect = open();
  TPrintSelection& dialog = show(reflect);
  tick(dialog, false, true, false, true, false);
  QTest::mouseClick(dialog.HelpBtn, Qt::LeftButton);
  EXPECT_EQ(help.calls, (std::vector<HelpCall>{{"SPARVIK.HLP", kHelpContext, 42}}));
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(ticks(dialog), (std::vector<bool>{false, true, false, true, false, true}));
  EXPECT_EQ(printModal.printDialogs, 0);
}

struct Closing {
  const char* how;
  std::function<void(TPrintSelection&)> close;
};

TEST_F(PrintDialogTest, CancelEscapeAndTheWindowsCloseCloseWithoutPrinting) {
  TReflect& reflect = open();
  const Closing cases[] = {
      {"Cancel button", [](TPrintSelection& d) { QTest::mouseClick(d.CancelBtn, Qt::LeftButton); }},
      {"Escape", [](TPrintSelection& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
      {"window close", [](TPrintSelection& d) { d.close(); }},
  };
  for (const Closing& c : cases) {
    TPrintSelection& dialog = show(reflect);
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog)) << c.how;
    c.close(dialog);
    EXPECT_FALSE(dialog.isVisible()) << c.how;
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << c.how;
  }
  EXPECT_EQ(printModal.printDialogs, 0);
  EXPECT_FALSE(std::filesystem::exists(printModal.pdfPath.toStdString()));
}

TEST_F(PrintDialogTest, EnterPrints) {
  TReflect& reflect = open();
  TPrintSelection& dialog = show(reflect);
  QApplication::setActiveWindow(&dialog);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  EXPECT_EQ(QApplication::focusWidget(), dialog.OKBtn);
  QTest::keyClick(&dialog, Qt::Key_Return);
  EXPECT_EQ(printModal.printDialogs, 1);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(pageCount(printModal.pdfPath), 1);
}

TEST_F(PrintDialogTest, DefaultPrinterFontIsFixedPitch) {
  const QFont& font = printerFont();
  EXPECT_EQ(font.family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
  EXPECT_GT(font.pointSizeF(), 0);
  const QFontMetricsF metrics(font, &sharedPrinter());
  EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char('i')),
            metrics.horizontalAdvance(QLatin1Char('W')));
}

TEST_F(PrintDialogTest, CancelledFontDialogKeepsTheDefault) {
  TReflect& reflect = open();
  const QFont before = printerFont();
  printModal.fontAnswer.reset();
  reflect.PrintFont1Click();
  ASSERT_EQ(printModal.fontInitials.size(), 1U);
  // Before any choice the dialog starts from its own font, the general one at 13 pixels, not
  // from the printer's fixed-pitch default.
  const QFont initial = printModal.fontInitials.front();
  EXPECT_EQ(initial.family().toStdString(),
            QFontDatabase::systemFont(QFontDatabase::GeneralFont).family().toStdString());
  EXPECT_EQ(initial.pixelSize(), 13);
  EXPECT_EQ(printerFont(), before);
  // Cancelled, it starts there again.
  reflect.PrintFont1Click();
  ASSERT_EQ(printModal.fontInitials.size(), 2U);
  EXPECT_EQ(printModal.fontInitials[1], initial);
}

TEST_F(PrintDialogTest, RestartForgetsTheChosenFont) {
  TReflect& reflect = open();
  const QFont before = printerFont();
  printModal.fontAnswer = QFont(QStringLiteral("DejaVu Sans Mono"), 15);
  reflect.PrintFont1Click();
  resetPrinterFont();  // what a restart of the program amounts to
  EXPECT_EQ(printerFont(), before);
  printModal.fontAnswer.reset();
  reflect.PrintFont1Click();
  ASSERT_EQ(printModal.fontInitials.size(), 2U);
  EXPECT_EQ(printModal.fontInitials[1], printModal.fontInitials[0]);
}

TEST_F(PrintDialogTest, ConfirmedFontIsWhereTheNextFontDialogStarts) {
  TReflect& reflect = open();
  const QFont chosen(QStringLiteral("DejaVu Sans Mono"), 14);
  printModal.fontAnswer = chosen;
  reflect.PrintFont1Click();
  EXPECT_EQ(printerFont(), chosen);
  printModal.fontAnswer.reset();
  reflect.PrintFont1Click();
  ASSERT_EQ(printModal.fontInitials.size(), 2U);
  EXPECT_EQ(printModal.fontInitials[1], chosen);
  EXPECT_EQ(printerFont(), chosen);
}

TEST_F(PrintDialogTest, FontStaysAfterAPrinterChangeAndIsPrintedIn) {
  TReflect& reflect = open();
  const QFont chosen(QStringLiteral("DejaVu Sans Mono"), 16);
  printModal.fontAnswer = chosen;
  reflect.PrintFont1Click();
  reflect.PrinterSetup1Click();
  ASSERT_EQ(printModal.printerSetupDialogs, 1);
  EXPECT_EQ(printModal.printers.back(), &sharedPrinter());
  EXPECT_EQ(sharedPrinter().pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_EQ(printerFont(), chosen);

  // The next report is drawn in that font, on the printer as set up: lines of text lie one
  // font height and two pixels apart.
  TPrintSelection& dialog = show(reflect);
  dialog.OKBtnClick();
  EXPECT_EQ(sharedPrinter().pageLayout().orientation(), QPageLayout::Landscape);
  const auto words = wordsOf(printModal.pdfPath);
  ASSERT_GE(words.size(), 2U);
  double parameter = -1;
  double returnLoss = -1;
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    if (words[i].text == "Parameter" && parameter < 0) parameter = words[i].yMin;
    if (words[i].text == "Return" && words[i + 1].text == "Loss" && words[i].yMin > parameter &&
        parameter >= 0 && returnLoss < 0)
      returnLoss = words[i].yMin;
  }
  ASSERT_GE(parameter, 0);
  ASSERT_GT(returnLoss, parameter);
  const QFontMetrics metrics(chosen, &sharedPrinter());
  EXPECT_NEAR(returnLoss - parameter, (metrics.height() + 2) * 72.0 / sharedPrinter().resolution(),
              0.01);
}

TEST_F(PrintDialogTest, CancelledPrinterSetupChangesNothing) {
  TReflect& reflect = open();
  const QFont before = printerFont();
  printModal.setupAnswer = false;
  reflect.PrinterSetup1Click();
  EXPECT_EQ(printModal.printerSetupDialogs, 1);
  EXPECT_EQ(sharedPrinter().pageLayout().orientation(), QPageLayout::Portrait);
  EXPECT_EQ(printerFont(), before);
}

}  // namespace
}  // namespace sparvik::window_test
