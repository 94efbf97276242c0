// The print results dialog on the real main window, offscreen: the preset ticks, Help, Cancel,
// and "Print" into a real PDF through the system print dialog's seam; the printer font and the
// printer setup.
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "app/Constants.h"
#include "gui_window_fixture.h"
#include "printer_pdf_support.h"
#include "printing/Prntunit.h"
#include "printing/Report.h"
#include "printing/SharedPrinter.h"
#include "printing/SystemPrintDialog.h"
#include "printing/SystemPrinter.h"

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
    printer.setCopyCount(copies);
    return true;
  }
  bool printerSetupDialog(QWidget*, QPrinter& printer) override {
    ++printerSetupDialogs;
    printers.push_back(&printer);
    setupTitles.push_back(printer.docName());
    if (!setupAnswer) return false;
    printer.setPageOrientation(QPageLayout::Landscape);
    return true;
  }
  std::optional<FontChoice> fontDialog(QWidget* parent, const FontChoice& initial) override {
    ++fontDialogs;
    fontInitials.push_back(initial);
    if (realFontDialog) return realFontDialog(parent, initial);
    return fontAnswer;
  }

  bool printAnswer = true;
  bool setupAnswer = true;
  QString pdfPath;
  std::optional<FontChoice> fontAnswer;
  // Answers with the program's own font dialog instead, as a person would set it.
  std::function<std::optional<FontChoice>(QWidget*, const FontChoice&)> realFontDialog;
  int copies = 1;
  std::vector<QPrinter*> printers;
  std::vector<QString> setupTitles;
  std::vector<FontChoice> fontInitials;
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
  // Before any choice the dialog starts from the font the report prints in, in black.
  const FontChoice initial = printModal.fontInitials.front();
  EXPECT_EQ(initial.font, before);
  EXPECT_EQ(initial.colour, QColor(Qt::black));
  EXPECT_EQ(printerFont(), before);
  // Cancelled, it starts there again.
  reflect.PrintFont1Click();
  ASSERT_EQ(printModal.fontInitials.size(), 2U);
  EXPECT_EQ(printModal.fontInitials[1], initial);
}

TEST_F(PrintDialogTest, RestartForgetsTheChosenFont) {
  TReflect& reflect = open();
  const QFont before = printerFont();
  printModal.fontAnswer = FontChoice{QFont(QStringLiteral("DejaVu Sans Mono"), 15), Qt::red};
  reflect.PrintFont1Click();
  resetPrinterFont();  // what a restart of the program amounts to
  EXPECT_EQ(printerFont(), before);
  EXPECT_EQ(printerColour(), QColor(Qt::black));
  printModal.fontAnswer.reset();
  reflect.PrintFont1Click();
  ASSERT_EQ(printModal.fontInitials.size(), 2U);
  EXPECT_EQ(printModal.fontInitials[1], printModal.fontInitials[0]);
}

TEST_F(PrintDialogTest, ConfirmedFontIsWhereTheNextFontDialogStarts) {
  TReflect& reflect = open();
  const FontChoice chosen{QFont(QStringLiteral("DejaVu Sans Mono"), 14), QColor(0x000080)};
  printModal.fontAnswer = chosen;
  reflect.PrintFont1Click();
  EXPECT_EQ(printerFont(), chosen.font);
  EXPECT_EQ(printerColour(), chosen.colour);
  printModal.fontAnswer.reset();
  reflect.PrintFont1Click();
  ASSERT_EQ(printModal.fontInitials.size(), 2U);
  EXPECT_EQ(printModal.fontInitials[1], chosen);
  EXPECT_EQ(printerFont(), chosen.font);
}

TEST_F(PrintDialogTest, FontStaysAfterAPrinterChangeAndIsPrintedIn) {
  TReflect& reflect = open();
  const QFont chosen(QStringLiteral("DejaVu Sans Mono"), 16);
  printModal.fontAnswer = FontChoice{chosen, Qt::black};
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

TEST_F(PrintDialogTest, FullFilesystemIsReportedAndLeavesNoFile) {
  TReflect& reflect = open();
  const QString mount = dir_.filePath(QStringLiteral("tiny"));
  ASSERT_TRUE(QDir().mkpath(mount));
  if (const std::string why = pdf_test::mountTinyFilesystem(mount); !why.empty())
    GTEST_SKIP() << "no 8 KB filesystem to fill (" << why << ")";
  printModal.pdfPath = mount + QStringLiteral("/report.pdf");
  TPrintSelection& dialog = show(reflect);
  tick(dialog, true, true, true, true, true);
  QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
  const QStringList left = pdf_test::entries(mount);
  pdf_test::unmountTinyFilesystem(mount);
  ASSERT_EQ(printModal.errors.size(), 1U);
  EXPECT_EQ(printModal.errors.front(), QStringLiteral("Unable to write ") + printModal.pdfPath +
                                           QStringLiteral(": No space left on device."));
  EXPECT_EQ(left, QStringList());
  EXPECT_FALSE(dialog.isVisible());
  // The print dialog still offers the chosen file next time.
  EXPECT_EQ(sharedPrinter().outputFileName(), printModal.pdfPath);
}

TEST_F(PrintDialogTest, DevFullAndAFifoAreRefusedAndReported) {
  TReflect& reflect = open();
  const QString fifo = dir_.filePath(QStringLiteral("fifo"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  for (const QString& path : {QStringLiteral("/dev/full"), fifo}) {
    printModal.errors.clear();
    printModal.pdfPath = path;
    TPrintSelection& dialog = show(reflect);
    dialog.OKBtnClick();
    ASSERT_EQ(printModal.errors.size(), 1U) << path.toStdString();
    EXPECT_EQ(printModal.errors.front(), QStringLiteral("Unable to start printing on ") + path +
                                             QStringLiteral(": it is not a regular file."));
    EXPECT_FALSE(dialog.isVisible());
  }
  struct stat status {};
  ASSERT_EQ(::stat("/dev/full", &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
  EXPECT_EQ(pdf_test::entries(dir_.path()), QStringList{QStringLiteral("fifo")});
}

TEST_F(PrintDialogTest, EveryJobHasATitleAndTheReportStaysAsItWas) {
  TReflect& reflect = open();
  TPrintSelection& dialog = show(reflect);
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  dialog.OKBtnClick();
  ASSERT_TRUE(printModal.errors.empty());
  const QString title = pdf_test::title(printModal.pdfPath);
  EXPECT_TRUE(title.startsWith(QStringLiteral("Sparvik report "))) << title.toStdString();
  const QDateTime at = QDateTime::fromString(title.mid(15), QStringLiteral("yyyy-MM-dd hh-mm-ss"));
  EXPECT_GE(at, before.addMSecs(-before.time().msec()));
  EXPECT_LE(at, QDateTime::currentDateTime());
  EXPECT_EQ(sharedPrinter().docName(), title);
  // The title is the document's, not a line of the report.
  EXPECT_EQ(joined(printed()), nonBlank(expected(true, false, false, false, true)));
}

// Printer Setup before any print is titled as a report too: a PDF file chosen there is offered
// by a report's name, not Qt's "print.pdf".
TEST_F(PrintDialogTest, PrinterSetupIsTitledAsAReport) {
  TReflect& reflect = open();
  sharedPrinter().setDocName(QString());
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  reflect.PrinterSetup1Click();
  ASSERT_EQ(printModal.setupTitles.size(), 1U);
  const QString title = printModal.setupTitles.front();
  ASSERT_TRUE(title.startsWith(QStringLiteral("Sparvik report "))) << title.toStdString();
  const QDateTime at = QDateTime::fromString(title.mid(15), QStringLiteral("yyyy-MM-dd hh-mm-ss"));
  EXPECT_GE(at, before.addMSecs(-before.time().msec()));
  EXPECT_LE(at, QDateTime::currentDateTime());
}

TEST_F(PrintDialogTest, CopiesArePrintedWhereTheFileCannotMakeThem) {
  TReflect& reflect = open();
  TPrintSelection& dialog = show(reflect);
  tick(dialog, true, false, false, true, true);
  printModal.copies = 3;
  dialog.OKBtnClick();
  ASSERT_TRUE(printModal.errors.empty());
  ASSERT_FALSE(sharedPrinter().supportsMultipleCopies());
  // Each copy starts on a page of its own: two sections, three times over.
  const std::vector<Lines> pages = printed();
  ASSERT_EQ(pages.size(), 6U);
  for (std::size_t copy = 0; copy < 3; ++copy) {
    EXPECT_EQ(pages[2 * copy], nonBlank(ReturnLossSection(reflect.returnLoss()))) << copy;
    EXPECT_EQ(pages[2 * copy + 1], nonBlank(ConstantsSection(ConstantsList))) << copy;
  }
}

TEST_F(PrintDialogTest, ChosenColourIsPrintedIn) {
  TReflect& reflect = open();
  printModal.fontAnswer = FontChoice{printerFont(), QColor(0xff0000)};
  reflect.PrintFont1Click();
  EXPECT_EQ(printerColour(), QColor(0xff0000));
  TPrintSelection& dialog = show(reflect);
  dialog.OKBtnClick();
  const QImage page = pdf_test::firstPageImage(printModal.pdfPath, dir_.filePath("page"));
  ASSERT_FALSE(page.isNull());
  int red = 0;
  int dark = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QColor c = page.pixelColor(x, y);
      if (c.red() > 150 && c.green() < 100 && c.blue() < 100) ++red;
      if (c.red() < 100 && c.green() < 100 && c.blue() < 100) ++dark;
    }
  EXPECT_GT(red, 100);
  EXPECT_EQ(dark, 0);
}

TEST_F(PrintDialogTest, ConfirmingTheFontDialogUntouchedKeepsFontAndColumns) {
  TReflect& reflect = open();
  TPrintSelection& dialog = show(reflect);
  tick(dialog, true, true, true, true, false);
  dialog.OKBtnClick();
  const QString before = pdf_test::run(
      PDFTOTEXT, {QStringLiteral("-layout"), printModal.pdfPath, QStringLiteral("-")});
  ASSERT_FALSE(before.isEmpty());
  const QFont font = printerFont();

  // The program's own font dialog, shown and confirmed without a touch, twice over.
  printModal.realFontDialog = [](QWidget* parent, const FontChoice& initial) {
    FontColourDialog fonts(parent, initial);
    fonts.show();
    QTest::mouseClick(fonts.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                      Qt::LeftButton);
    EXPECT_EQ(fonts.result(), QDialog::Accepted);
    return std::optional<FontChoice>(fonts.choice());
  };
  reflect.PrintFont1Click();
  reflect.PrintFont1Click();
  ASSERT_EQ(printModal.fontInitials.size(), 2U);
  EXPECT_EQ(printModal.fontInitials[0].font, font);
  EXPECT_EQ(printModal.fontInitials[1].font, font);
  EXPECT_EQ(printerFont(), font);
  EXPECT_EQ(printerColour(), QColor(Qt::black));

  printModal.pdfPath = dir_.filePath(QStringLiteral("after.pdf"));
  show(reflect);
  tick(dialog, true, true, true, true, false);
  dialog.OKBtnClick();
  EXPECT_EQ(pdf_test::run(PDFTOTEXT,
                          {QStringLiteral("-layout"), printModal.pdfPath, QStringLiteral("-")}),
            before);
}

TEST_F(PrintDialogTest, FontDialogOffersTheBasicColoursAndReturnsAChoice) {
  const FontChoice initial{printerFont(), QColor(0x008080)};
  FontColourDialog dialog(nullptr, initial);
  ASSERT_NE(dialog.colours, nullptr);
  ASSERT_EQ(dialog.colours->count(), 16);
  EXPECT_EQ(dialog.colours->itemText(0), "Black");
  EXPECT_EQ(dialog.colours->itemText(15), "White");
  EXPECT_EQ(dialog.colours->currentText(), "Teal");
  EXPECT_EQ(dialog.choice(), initial);
  // Underline and strike-out come with Qt's font dialog.
  QFont other(QStringLiteral("DejaVu Serif"), 14);
  dialog.fonts->setCurrentFont(other);
  dialog.colours->setCurrentIndex(dialog.colours->findText(QStringLiteral("Maroon")));
  const FontChoice chosen = dialog.choice();
  EXPECT_EQ(chosen.font.family(), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(chosen.font.pointSize(), 14);
  EXPECT_EQ(chosen.colour, QColor(0x800000));
}

// The font chooser is a part of the dialog: Escape and Return close the whole dialog from any
// of its lists and edits, never the chooser alone, which left an empty dialog standing.
TEST_F(PrintDialogTest, EscapeAndReturnCloseTheWholeFontDialogFromEveryPart) {
  const FontChoice initial{printerFont(), QColor(Qt::black)};
  using Part = std::function<QWidget*(FontColourDialog&)>;
  const std::pair<const char*, Part> parts[] = {
      {"font list", [](FontColourDialog& d) { return d.fonts->findChildren<QListView*>()[0]; }},
      {"style list", [](FontColourDialog& d) { return d.fonts->findChildren<QListView*>()[1]; }},
      {"size edit",
       [](FontColourDialog& d) -> QWidget* {
         for (QLineEdit* edit : d.fonts->findChildren<QLineEdit*>())
           if (!edit->isReadOnly() && edit->isVisible() &&
               edit->objectName() != QLatin1String("qt_fontDialog_sampleEdit"))
             return edit;
         return nullptr;
       }},
      {"colour list", [](FontColourDialog& d) { return d.colours; }},
  };
  const std::pair<Qt::Key, int> keys[] = {{Qt::Key_Escape, QDialog::Rejected},
                                          {Qt::Key_Return, QDialog::Accepted},
                                          {Qt::Key_Enter, QDialog::Accepted}};
  for (const auto& [name, part] : parts)
    for (const auto& [key, result] : keys) {
      FontColourDialog dialog(nullptr, initial);
      dialog.show();
      QApplication::setActiveWindow(&dialog);
      ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
      QWidget* target = part(dialog);
      ASSERT_NE(target, nullptr) << name;
      target->setFocus(Qt::TabFocusReason);
      QWidget* focused = QApplication::focusWidget();
      ASSERT_NE(focused, nullptr) << name;
      QTest::keyClick(focused, key,
                      key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::KeyboardModifiers());
      EXPECT_FALSE(dialog.isVisible()) << name << " key " << key;
      EXPECT_EQ(dialog.result(), result) << name << " key " << key;
      EXPECT_FALSE(dialog.fonts->isHidden()) << name << " key " << key;
      if (result == QDialog::Accepted) {
        EXPECT_EQ(dialog.choice(), initial) << name;
      }
    }
}

// The dialog opens with the focus in the list of fonts, as Qt's own font dialog does, so the
// arrow keys and typing a family's first letters choose at once.
TEST_F(PrintDialogTest, FontDialogOpensWithTheFocusInTheListOfFonts) {
  FontColourDialog dialog(nullptr, FontChoice{printerFont(), QColor(Qt::black)});
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  const QList<QListView*> lists = dialog.fonts->findChildren<QListView*>();
  ASSERT_FALSE(lists.isEmpty());
  EXPECT_EQ(QApplication::focusWidget(), lists[0]);
}

// A screen reader names every control the keyboard reaches in the font dialog: the font, style
// and size lists and the fields above them by their columns' labels.
TEST_F(PrintDialogTest, EveryControlOfTheFontDialogHasAName) {
  FontColourDialog dialog(nullptr, FontChoice{printerFont(), QColor(Qt::black)});
  dialog.show();
  auto nameOf = [](QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
  };
  const QList<QListView*> lists = dialog.fonts->findChildren<QListView*>();
  ASSERT_EQ(lists.size(), 3);
  EXPECT_EQ(nameOf(lists[0]), "Font");
  EXPECT_EQ(nameOf(lists[1]), "Font style");
  EXPECT_EQ(nameOf(lists[2]), "Size");
  for (QLineEdit* field : dialog.fonts->findChildren<QLineEdit*>())
    if (QWidget* list = field->focusProxy()) {
      EXPECT_EQ(nameOf(field), nameOf(list));
    }
  for (QWidget* widget : dialog.findChildren<QWidget*>())
    if (widget->isVisible() && widget->focusPolicy() != Qt::NoFocus &&
        widget->focusProxy() == nullptr && !qobject_cast<QAbstractScrollArea*>(widget->parent())) {
      EXPECT_FALSE(nameOf(widget).isEmpty()) << widget->metaObject()->className();
    }
}

TEST_F(PrintDialogTest, DefaultFontFitsTheWidestLineOnA4AndLetter) {
  // A large desktop font must not make the report wrap: the default has a size of its own.
  QFont large = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  large.setPointSize(18);
  const QFont fromLarge = reportFontFrom(large);
  EXPECT_EQ(fromLarge.family(), large.family());
  EXPECT_EQ(fromLarge.pointSizeF(), 10);
  large.setPointSize(7);
  EXPECT_EQ(reportFontFrom(large).pointSizeF(), 10);
  EXPECT_EQ(printerFont().pointSizeF(), 10);
  TReflect& reflect = open();
  for (const QPageSize::PageSizeId size : {QPageSize::A4, QPageSize::Letter}) {
    sharedPrinter().setPageSize(QPageSize(size));
    printModal.pdfPath = dir_.filePath(QStringLiteral("size-%1.pdf").arg(int(size)));
    TPrintSelection& dialog = show(reflect);
    tick(dialog, true, true, true, true, false);
    dialog.OKBtnClick();
    // Every line on one line of its own: nothing wrapped.
    EXPECT_EQ(joined(printed()), nonBlank(expected(true, true, true, true, false))) << int(size);
  }
}

// The real system print dialog, shown without waiting on it.
class SystemPrintDialogTest : public PrintDialogTest {
 protected:
  static QPushButton* confirmButton(QDialog& dialog) {
    return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
  }
  static QComboBox* printerList(QDialog& dialog) {
    return dialog.findChild<QComboBox*>(QStringLiteral("printers"));
  }
};

TEST_F(SystemPrintDialogTest, SetupSaysOKKeepsThePdfPrinterAndChangesNothingConfirmed) {
  const QString kept = dir_.filePath(QStringLiteral("kept.pdf"));
  sharedPrinter().setOutputFileName(kept);
  SystemPrintDialog dialog(sharedPrinter(), nullptr, SystemPrintDialog::Use::Setup);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Printer Setup");
  EXPECT_EQ(confirmButton(dialog)->text(), "OK");
  ASSERT_NE(printerList(dialog), nullptr);
  EXPECT_GE(printerList(dialog)->findText(QStringLiteral("Print to File (PDF)")), 0);
  auto* note = dialog.findChild<QLabel*>(QStringLiteral("NoPrinterNote"));
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), "No printer is installed. Reports can still be printed to a PDF file.");
    EXPECT_TRUE(note->isVisible());
  } else {
    EXPECT_EQ(note, nullptr);
  }
  QTest::mouseClick(confirmButton(dialog), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(sharedPrinter().outputFormat(), QPrinter::PdfFormat);
  EXPECT_EQ(sharedPrinter().outputFileName(), kept);
  EXPECT_FALSE(QFileInfo::exists(kept));
  EXPECT_TRUE(printModal.errors.empty());
}

// The setup prints nothing, so a file that is there already (the last report, as a rule) is no
// reason to ask whether to overwrite it; the print dialog asks when it is about to. A folder or a
// file that cannot be written is still refused, with Qt's words.
TEST_F(SystemPrintDialogTest, SetupAsksNothingAboutAnExistingFileButRefusesAFolder) {
  const QString existing = dir_.filePath(QStringLiteral("last.pdf"));
  {
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("earlier report");
  }
  // Answers, and notes, any message box Qt opens over the dialog.
  QStringList asked;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&asked] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      asked << box->text();
      box->done(QMessageBox::No);
    }
  });
  answer.start(10);
  struct Case {
    QString file;
    bool accepted;
    QString error;
  };
  const QString folder = dir_.path();
  for (const Case& c :
       {Case{existing, true, {}},
        Case{folder, false,
             folder + QStringLiteral(" is a directory.\nPlease choose a different file name.")}}) {
    asked.clear();
    printModal.errors.clear();
    sharedPrinter().setOutputFormat(QPrinter::PdfFormat);
    sharedPrinter().setOutputFileName(c.file);
    SystemPrintDialog dialog(sharedPrinter(), nullptr, SystemPrintDialog::Use::Setup);
    dialog.show();
    QTest::mouseClick(confirmButton(dialog), Qt::LeftButton);
    EXPECT_TRUE(asked.isEmpty()) << asked.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.file.toStdString();
    if (c.error.isEmpty()) {
      EXPECT_TRUE(printModal.errors.empty());
      EXPECT_EQ(sharedPrinter().outputFileName(), c.file);
    } else {
      ASSERT_EQ(printModal.errors.size(), 1U);
      EXPECT_EQ(printModal.errors.front(), c.error);
    }
  }
  QFile file(existing);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "earlier report");
}

// The button beside the file name opens a chooser as Qt's does: its caption, the file named
// there to start from, no question about a file that is there already; what is chosen becomes
// the output file, on the PDF entry; a cancelled chooser changes nothing.
TEST_F(SystemPrintDialogTest, TheFileChooserTakesTheChosenFileAndACancelKeepsTheOld) {
  const QString first = dir_.filePath(QStringLiteral("first.pdf"));
  const QString other = dir_.filePath(QStringLiteral("other.pdf"));
  {
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  sharedPrinter().setOutputFormat(QPrinter::PdfFormat);
  sharedPrinter().setOutputFileName(first);
  SystemPrintDialog dialog(sharedPrinter(), nullptr, SystemPrintDialog::Use::Print);
  dialog.show();
  auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
  auto* browse = dialog.findChild<QAbstractButton*>(QStringLiteral("fileBrowser"));
  ASSERT_NE(name, nullptr);
  ASSERT_NE(browse, nullptr);
  for (const bool choose : {false, true}) {
    QString caption;
    QStringList startedAt;
    bool confirmsOverwrite = true;
    QTimer::singleShot(0, [&] {
      auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (chooser == nullptr) return;
      caption = chooser->windowTitle();
      startedAt = chooser->selectedFiles();
      confirmsOverwrite = !chooser->testOption(QFileDialog::DontConfirmOverwrite);
      if (!choose) {
        chooser->reject();
        return;
      }
      chooser->selectFile(other);
      static_cast<QDialog*>(chooser)->accept();  // as Save does, with Qt's checks
    });
    browse->click();
    SCOPED_TRACE(choose ? "chosen" : "cancelled");
    EXPECT_EQ(caption, "Print To File ...");
    EXPECT_EQ(startedAt, QStringList{first});
    EXPECT_FALSE(confirmsOverwrite);
    EXPECT_EQ(name->text(), choose ? other : first);
    EXPECT_EQ(printerList(dialog)->currentIndex(), printerList(dialog)->count() - 1);
  }
  dialog.reject();
  EXPECT_TRUE(printModal.errors.empty());
}

// The file the print dialog offers is named after the job, and a FAT stick or an SMB share takes
// that name. Qt names it on X11 only, and elsewhere (a Wayland session, offscreen) offers the
// folder alone, which Print refuses as a directory: the dialog names it there itself. The x11.
// run sees Qt's own name.
TEST_F(SystemPrintDialogTest, TheOfferedFileNameIsTheTitleAndEveryFileSystemTakesIt) {
  const QString title = reportTitle(QDateTime(QDate(2026, 12, 24), QTime(7, 28, 22)));
  EXPECT_EQ(title, "Sparvik report 2026-12-24 07-28-22");
  for (const QChar refused : QStringLiteral("\\/:*?\"<>|"))
    EXPECT_FALSE(title.contains(refused)) << title.toStdString();
  sharedPrinter().setOutputFileName(QString());
  sharedPrinter().setDocName(title);
  SystemPrintDialog dialog(sharedPrinter(), nullptr, SystemPrintDialog::Use::Print);
  dialog.show();
  auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(QFileInfo(file->text()).fileName().toStdString(), title.toStdString() + ".pdf");
  EXPECT_TRUE(QFileInfo(QFileInfo(file->text()).path()).isDir()) << file->text().toStdString();
  // Shown again, it is offered once, not twice.
  dialog.hide();
  dialog.show();
  EXPECT_EQ(QFileInfo(file->text()).fileName().toStdString(), title.toStdString() + ".pdf");
  // Without a title, Qt's own name.
  sharedPrinter().setDocName(QString());
  SystemPrintDialog untitled(sharedPrinter(), nullptr, SystemPrintDialog::Use::Setup);
  untitled.show();
  auto* untitledFile = untitled.findChild<QLineEdit*>(QStringLiteral("filename"));
  ASSERT_NE(untitledFile, nullptr);
  EXPECT_EQ(QFileInfo(untitledFile->text()).fileName().toStdString(), "print.pdf");
}

// Both open with the focus in the list of printers, where Qt's own dialog puts it, also now
// that the part above the buttons can scroll.
TEST_F(SystemPrintDialogTest, OpensWithTheFocusInTheListOfPrinters) {
  for (const auto use : {SystemPrintDialog::Use::Print, SystemPrintDialog::Use::Setup}) {
    SystemPrintDialog dialog(sharedPrinter(), nullptr, use);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_NE(printerList(dialog), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), printerList(dialog))
        << dialog.windowTitle().toStdString();
  }
}

// A screen reader reads each button of both dialogs by what it does; Qt's file button shows "...".
TEST_F(SystemPrintDialogTest, TheFileButtonSaysWhatItDoes) {
  for (const auto use : {SystemPrintDialog::Use::Print, SystemPrintDialog::Use::Setup}) {
    SystemPrintDialog dialog(sharedPrinter(), nullptr, use);
    dialog.show();
    auto* browse = dialog.findChild<QAbstractButton*>(QStringLiteral("fileBrowser"));
    ASSERT_NE(browse, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(browse)->text(QAccessible::Name),
              "Choose the output file");
  }
}

TEST_F(SystemPrintDialogTest, PrintDialogOffersNoPageRange) {
  SystemPrintDialog dialog(sharedPrinter(), nullptr, SystemPrintDialog::Use::Print);
  dialog.show();
  EXPECT_EQ(confirmButton(dialog)->text(), "&Print");
  auto* range = dialog.findChild<QWidget*>(QStringLiteral("gbPrintRange"));
  ASSERT_NE(range, nullptr);
  EXPECT_TRUE(range->isHidden());
  // Shown again, it stays hidden.
  dialog.hide();
  dialog.show();
  EXPECT_TRUE(range->isHidden());
  EXPECT_FALSE(dialog.options().testFlag(QAbstractPrintDialog::PrintPageRange));
  // Nor a reverse order: neither a PDF file nor Qt's CUPS engine would carry it out.
  auto* reverse = dialog.findChild<QWidget*>(QStringLiteral("reverse"));
  ASSERT_NE(reverse, nullptr);
  EXPECT_TRUE(reverse->isHidden());
}

TEST_F(SystemPrintDialogTest, FifoAsTheFileIsRefusedWithoutOpeningIt) {
  const QString fifo = dir_.filePath(QStringLiteral("fifo"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  for (const auto use : {SystemPrintDialog::Use::Print, SystemPrintDialog::Use::Setup}) {
    printModal.errors.clear();
    sharedPrinter().setOutputFileName(fifo);
    SystemPrintDialog dialog(sharedPrinter(), nullptr, use);
    dialog.show();
    auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->text(), fifo);
    ASSERT_TRUE(file->isEnabled());
    // Qt's own check would block here until something read the FIFO.
    QTest::mouseClick(confirmButton(dialog), Qt::LeftButton);
    ASSERT_EQ(printModal.errors.size(), 1U);
    EXPECT_EQ(
        printModal.errors.front(),
        fifo + QStringLiteral(" is not a regular file.\nPlease choose a different file name."));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
  }
}

}  // namespace
}  // namespace sparvik::window_test
