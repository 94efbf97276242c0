// The printer text file into real PDF files, read back with pdftotext and pdfinfo: the report's
// text and columns, the line advance, page breaks, form feeds, tabs and wrapping.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Constants.h"
#include "app/LogLinPage.h"
#include "app/MismatchPage.h"
#include "app/ReturnLossPage.h"
#include "printer_pdf_support.h"
#include "printing/PrinterTextFile.h"
#include "printing/Report.h"
#include "printing/SharedPrinter.h"

namespace sparvik {
namespace {

using pdf_test::nonBlank;
using pdf_test::pageCount;
using pdf_test::pageLines;
using pdf_test::wordsOf;

class PrinterTextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    printer_.setOutputFormat(QPrinter::PdfFormat);
    printer_.setPageSize(QPageSize(QPageSize::A4));
    printer_.setPageOrientation(QPageLayout::Portrait);
    font_ = printerFont();
    const QFontMetricsF metrics(font_, &printer_);
    // The columns of the read-back text only mean something in a fixed-pitch font.
    ASSERT_EQ(metrics.horizontalAdvance(QLatin1Char('i')),
              metrics.horizontalAdvance(QLatin1Char('W')));
    advance_ = metrics.horizontalAdvance(QLatin1Char('0'));
    const QFontMetrics whole(font_, &printer_);
    emptyLine_ = whole.height();
    textLine_ = whole.height() + 2;
  }

  // A fresh PDF file on the printer; the name tells the tests apart in a failure.
  QString target(const char* name) {
    path_ = dir_.filePath(QLatin1String(name) + QStringLiteral(".pdf"));
    printer_.setOutputFileName(path_);
    return path_;
  }

  void print(const char* name, const std::vector<std::string>& lines) {
    target(name);
    PrinterTextFile file(printer_, font_);
    file.open();
    for (const std::string& line : lines) file.writeLine(line);
    file.close();
  }

  double charWidthPoints() const { return advance_ * 72.0 / printer_.resolution(); }
  std::vector<std::vector<std::string>> Pages() const {
    return pageLines(path_, charWidthPoints());
  }
  double points(int devicePixels) const { return devicePixels * 72.0 / printer_.resolution(); }

  // Text lines that fit the first page before the rule breaks it: the smallest n for which the
  // next line would start below the page height less two lines.
  int textLinesPerPage() const {
    int n = 1;
    while (n * textLine_ <= printer_.height() - 2 * textLine_) ++n;
    return n;
  }

  QTemporaryDir dir_;
  QPrinter printer_;
  QFont font_;
  QString path_;
  qreal advance_ = 0;
  int emptyLine_ = 0;
  int textLine_ = 0;
};

struct ComputedPages {
  ReturnLossPage returnLoss;
  MismatchPage mismatch;
  LogLinPage logLin;
  ComputedPages() {
    returnLoss.InputNum = "1.1";
    returnLoss.CouplerDirect = "30";
    returnLoss.InputNumChange();
    mismatch.Mis1Input = "1.1";
    mismatch.Mis2Input = "1.1";
    mismatch.Mis1InputChange();
    logLin.InputUnits = 1;
    logLin.LogLinInput = "0";
    logLin.LogLinInputChange();
  }
  std::vector<std::string> Report(bool separate) const {
    return buildReport(returnLoss, mismatch, logLin, ConstantsList,
                       ReportSelection{true, true, true, true, separate});
  }
};

TEST_F(PrinterTextFileTest, CombinedReportIsOneDocumentHoldingTheReportsText) {
  const ComputedPages pages;
  const std::vector<std::string> report = pages.Report(false);
  print("combined", report);
  const auto printed = Pages();
  // 82 lines run on: more than one page holds, fewer than one page per section.
  EXPECT_EQ(pageCount(path_), 2);
  ASSERT_EQ(printed.size(), 2U);
  std::vector<std::string> all;
  for (const auto& page : printed) all.insert(all.end(), page.begin(), page.end());
  // Every character in its column: the results line up in the default font.
  EXPECT_EQ(all, nonBlank(report));
}

TEST_F(PrinterTextFileTest, SeparateReportStartsEverySectionOnItsOwnPage) {
  const ComputedPages pages;
  print("separate", pages.Report(true));
  ASSERT_EQ(pageCount(path_), 4);
  const auto printed = Pages();
  ASSERT_EQ(printed.size(), 4U);
  EXPECT_EQ(printed[0], nonBlank(ReturnLossSection(pages.returnLoss)));
  EXPECT_EQ(printed[1], nonBlank(MismatchSection(pages.mismatch)));
  EXPECT_EQ(printed[2], nonBlank(LogLinSection(pages.logLin)));
  EXPECT_EQ(printed[3], nonBlank(ConstantsSection(ConstantsList)));
}

TEST_F(PrinterTextFileTest, LongReportBreaksWhereTheRuleSays) {
  const int perPage = textLinesPerPage();
  std::vector<std::string> lines;
  for (int i = 1; i <= 2 * perPage + 1; ++i) lines.push_back("Line " + std::to_string(i));
  print("long", lines);
  ASSERT_EQ(pageCount(path_), 3);
  const auto printed = Pages();
  ASSERT_EQ(printed.size(), 3U);
  EXPECT_EQ(printed[0].front(), "Line 1");
  EXPECT_EQ(printed[0].back(), "Line " + std::to_string(perPage));
  EXPECT_EQ(printed[1].front(), "Line " + std::to_string(perPage + 1));
  EXPECT_EQ(printed[2], std::vector<std::string>{"Line " + std::to_string(2 * perPage + 1)});
}

TEST_F(PrinterTextFileTest, ExactlyFullPageLeavesNoEmptyPageBehind) {
  std::vector<std::string> lines(static_cast<std::size_t>(textLinesPerPage()), "full");
  print("full", lines);
  EXPECT_EQ(pageCount(path_), 1);
}

TEST_F(PrinterTextFileTest, EmptyLinesAdvanceByTheFontHeightAlone) {
  // Blank lines are shorter than text lines, so more of them fit before the break.
  int blanks = 1;
  while (blanks * emptyLine_ <= printer_.height() - 2 * textLine_) ++blanks;
  std::vector<std::string> lines(static_cast<std::size_t>(blanks - 1), "");
  lines.push_back("still on the first page");
  print("blanks-fit", lines);
  EXPECT_EQ(pageCount(path_), 1);

  lines.assign(static_cast<std::size_t>(blanks), "");
  lines.push_back("first on the second page");
  print("blanks-break", lines);
  EXPECT_EQ(pageCount(path_), 2);
  const auto printed = Pages();
  ASSERT_EQ(printed.size(), 2U);
  EXPECT_TRUE(printed[0].empty());
  EXPECT_EQ(printed[1], std::vector<std::string>{"first on the second page"});
}

TEST_F(PrinterTextFileTest, LineAdvanceIsTextHeightPlusTwoPixels) {
  print("advance", {"A", "B", "", "C"});
  const auto words = wordsOf(path_);
  ASSERT_EQ(words.size(), 3U);
  EXPECT_NEAR(words[1].yMin - words[0].yMin, points(textLine_), 0.01);
  EXPECT_NEAR(words[2].yMin - words[1].yMin, points(textLine_ + emptyLine_), 0.01);
  // Drawn from the top-left corner of the printable area: the margin is the printer's own.
  const QRectF paper = printer_.paperRect(QPrinter::Point);
  const QRectF area = printer_.pageRect(QPrinter::Point);
  EXPECT_NEAR(words[0].xMin, area.left() - paper.left(), 0.5);
}

struct FeedRow {
  const char* name;
  std::vector<std::string> lines;
  std::vector<std::vector<std::string>> pages;
};

// Names the row in test output instead of dumping its bytes.
void PrintTo(const FeedRow& row, std::ostream* out) { *out << row.name; }

class FormFeedTest : public PrinterTextFileTest, public ::testing::WithParamInterface<FeedRow> {};

TEST_P(FormFeedTest, FormFeedStartsAPage) {
  print(GetParam().name, GetParam().lines);
  EXPECT_EQ(pageCount(path_), static_cast<int>(GetParam().pages.size()));
  EXPECT_EQ(Pages(), GetParam().pages);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FormFeedTest,
    ::testing::Values(FeedRow{"InTheMiddle", {"one\ftwo"}, {{"one"}, {"two"}}},
                      FeedRow{
                          "StartOfALine", {"one", "\ftwo", "three"}, {{"one"}, {"two", "three"}}},
                      // Nothing follows the last one, so no empty page is left at the end.
                      FeedRow{"AtTheEnd", {"one", "\f"}, {{"one"}}},
                      FeedRow{"TwoInARow", {"one\f\ftwo"}, {{"one"}, {}, {"two"}}},
                      FeedRow{"AtTheStart", {"\fone"}, {{}, {"one"}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct TabRow {
  const char* name;
  const char* line;
  const char* printed;
};

// Names the row in test output instead of dumping its bytes.
void PrintTo(const TabRow& row, std::ostream* out) { *out << row.name; }

class TabTest : public PrinterTextFileTest, public ::testing::WithParamInterface<TabRow> {};

TEST_P(TabTest, TabGoesToTheNextMultipleOfEightCharacters) {
  // The bar marks the left edge, so leading blanks are not taken for the margin.
  print(GetParam().name, {"|", GetParam().line});
  const auto printed = Pages();
  ASSERT_EQ(printed.size(), 1U);
  EXPECT_EQ(printed[0], (std::vector<std::string>{"|", GetParam().printed}));
}

INSTANTIATE_TEST_SUITE_P(Rows, TabTest,
                         ::testing::Values(TabRow{"Each", "a\tb\tc", "a       b       c"},
                                           TabRow{"OneShort", "abcdefg\tX", "abcdefg X"},
                                           TabRow{"OnAStop", "abcdefgh\tX", "abcdefgh        X"},
                                           TabRow{"Leading", "\t\tX", "                X"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrinterTextFileTest, OverLongLineContinuesOnTheNextLine) {
  const int perLine = static_cast<int>(std::floor(printer_.width() / advance_));
  const std::string line = std::string(static_cast<std::size_t>(perLine + 10), 'W') + "END";
  print("wrap", {line, "next"});
  const auto printed = Pages();
  ASSERT_EQ(printed.size(), 1U);
  const std::vector<std::string> expected = {std::string(static_cast<std::size_t>(perLine), 'W'),
                                             std::string(10, 'W') + "END", "next"};
  EXPECT_EQ(printed[0], expected);
  // The continuation is a line of text like any other.
  const auto words = wordsOf(path_);
  ASSERT_EQ(words.size(), 3U);
  EXPECT_NEAR(words[1].yMin - words[0].yMin, points(textLine_), 0.01);
}

TEST_F(PrinterTextFileTest, TabPastTheRightEdgeContinuesOnTheNextLine) {
  const int perLine = static_cast<int>(std::floor(printer_.width() / advance_));
  const int stop = perLine / 8 * 8;  // the last tab stop on the page
  print("tab-wrap", {std::string(static_cast<std::size_t>(stop), 'x') + "\tX"});
  const auto printed = Pages();
  ASSERT_EQ(printed.size(), 1U);
  ASSERT_EQ(printed[0].size(), 2U);
  EXPECT_EQ(printed[0][1], "X");
}

TEST_F(PrinterTextFileTest, OpenAndCloseAloneGiveOneEmptyPage) {
  print("empty", {});
  EXPECT_EQ(pageCount(path_), 1);
  const auto printed = Pages();
  ASSERT_EQ(printed.size(), 1U);
  EXPECT_TRUE(printed[0].empty());
}

TEST_F(PrinterTextFileTest, TextWithoutALineEndIsPrintedOnClose) {
  target("tail");
  PrinterTextFile file(printer_, font_);
  file.open();
  file.writeLine("first");
  file.write("second, ");
  file.write("unfinished");
  file.close();
  EXPECT_EQ(Pages(), (std::vector<std::vector<std::string>>{{"first", "second, unfinished"}}));
}

TEST_F(PrinterTextFileTest, FailedOpenReportsAndLeavesThePrinterUsable) {
  printer_.setOutputFileName(dir_.filePath(QStringLiteral("no-such-dir/x.pdf")));
  {
    PrinterTextFile file(printer_, font_);
    EXPECT_THROW(file.open(), std::runtime_error);
    EXPECT_FALSE(file.isOpen());
    EXPECT_THROW(file.writeLine("nowhere"), std::logic_error);
  }
  EXPECT_NE(printer_.printerState(), QPrinter::Active);
  print("after-failure", {"printed"});
  EXPECT_EQ(Pages(), (std::vector<std::vector<std::string>>{{"printed"}}));
}

TEST_F(PrinterTextFileTest, DocumentLeftOpenByAFailureIsEnded) {
  // A failure between Open and Close leaves by an exception; the file must not leave the
  // printer busy, nor a half report under the chosen name: the PDF file is dropped.
  target("abandoned");
  try {
    PrinterTextFile file(printer_, font_);
    file.open();
    file.writeLine("written before the failure");
    throw std::runtime_error("failure");
  } catch (const std::runtime_error&) {
  }
  EXPECT_NE(printer_.printerState(), QPrinter::Active);
  EXPECT_FALSE(QFileInfo::exists(path_));
  EXPECT_EQ(printer_.outputFileName(), path_);
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
  print("after-abandon", {"next job"});
  EXPECT_EQ(Pages(), (std::vector<std::vector<std::string>>{{"next job"}}));
}

TEST_F(PrinterTextFileTest, BiggerFontGivesFewerLinesPerPage) {
  // The font decides the layout: twice the size, about half the lines on a page.
  const int small = textLinesPerPage();
  font_.setPointSizeF(font_.pointSizeF() * 2);
  const QFontMetrics whole(font_, &printer_);
  textLine_ = whole.height() + 2;
  const int big = textLinesPerPage();
  EXPECT_LT(big, small * 2 / 3);
  std::vector<std::string> lines(static_cast<std::size_t>(big + 1), "big");
  print("big-font", lines);
  EXPECT_EQ(pageCount(path_), 2);
}

}  // namespace
}  // namespace sparvik
