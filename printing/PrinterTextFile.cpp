// The printer text file. Its layout is a line printer's: no margins, header or page numbers of
// its own, a line advance from the font, and a page break when two more lines would not fit.
#include "printing/PrinterTextFile.h"

#include <QFontMetrics>
#include <QPointF>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace sparvik {

namespace {
// Tab stops sit every eight average characters, as on a typewriter.
constexpr int kTabColumns = 8;
// A line with text on it advances by the text's height and this little gap.
constexpr int kLineGap = 2;

std::string where(const QPrinter& printer) {
  const QString name = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName()
                                                                     : printer.printerName();
  return name.isEmpty() ? std::string("the printer") : name.toStdString();
}
}  // namespace

PrinterTextFile::PrinterTextFile(QPrinter& printer, const QFont& font)
    : printer_(printer), font_(font) {}

PrinterTextFile::~PrinterTextFile() { abandon(); }

void PrinterTextFile::open() {
  if (isOpen()) throw std::logic_error("The printer text file is already open");
  if (!painter_.begin(&printer_))
    throw std::runtime_error("Unable to start printing on " + where(printer_));
  painter_.setFont(font_);
  painter_.setPen(Qt::black);
  // Measured on the printer itself: a point size means the same on paper as on screen.
  metrics_.emplace(font_, &printer_);
  const QFontMetrics metrics(font_, &printer_);
  emptyLineHeight_ = metrics.height();
  textLineHeight_ = metrics.height() + kLineGap;
  ascent_ = metrics.ascent();
  // The average character width as printers have always meant it, the width of an "x"; a
  // font's own average can be off (some fixed-pitch fonts give more than their one advance),
  // and then tabbed columns would drift away from the character grid.
  tabWidth_ = kTabColumns * metrics_->horizontalAdvance(QLatin1Char('x'));
  if (tabWidth_ <= 0) tabWidth_ = kTabColumns * std::max<qreal>(1, metrics_->averageCharWidth());
  pageWidth_ = printer_.width();
  pageHeight_ = printer_.height();
  x_ = 0;
  y_ = 0;
  drawnOnLine_ = false;
  pagePending_ = false;
  run_.clear();
  runWidth_ = 0;
  checkPrinter();
}

void PrinterTextFile::write(std::string_view text) {
  if (!isOpen()) throw std::logic_error("The printer text file is not open");
  put(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void PrinterTextFile::writeLine(std::string_view text) {
  write(text);
  lineEnd();
}

void PrinterTextFile::close() {
  if (!isOpen()) throw std::logic_error("The printer text file is not open");
  flushRun();
  // A page break still pending has nothing on it: the document ends without an empty page.
  if (!painter_.end()) throw std::runtime_error("Unable to finish printing on " + where(printer_));
  metrics_.reset();
  if (printer_.printerState() == QPrinter::Error)
    throw std::runtime_error("Unable to finish printing on " + where(printer_));
}

void PrinterTextFile::abandon() noexcept {
  if (!isOpen()) return;
  // Where the engine can cancel a job it drops the half-written document; ending the painter
  // then frees the printer in any case, so it never stays "printing".
  printer_.abort();
  painter_.end();
  metrics_.reset();
}

void PrinterTextFile::put(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('\n')) {
      lineEnd();
    } else if (c == QLatin1Char('\r')) {
      // Part of a CR LF line end; the LF ends the line.
    } else if (c == QLatin1Char('\f')) {
      formFeed();
    } else if (c == QLatin1Char('\t')) {
      flushRun();
      x_ = (std::floor(x_ / tabWidth_) + 1) * tabWidth_;
      if (x_ >= pageWidth_) lineEnd();
    } else {
      // One character, or a surrogate pair, measured whole.
      const qsizetype n = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
      const QString glyph = text.mid(i, n);
      i += n - 1;
      const qreal width = metrics_->horizontalAdvance(glyph);
      // What does not fit the page's width goes on the next line; a line always takes at least
      // one character, so a glyph wider than the page cannot stall the output.
      if (x_ + runWidth_ + width > pageWidth_ && x_ + runWidth_ > 0) {
        flushRun();
        lineEnd();
      }
      run_ += glyph;
      runWidth_ += width;
    }
  }
}

void PrinterTextFile::flushRun() {
  if (run_.isEmpty()) return;
  startPendingPage();
  painter_.drawText(QPointF(x_, y_ + ascent_), run_);
  x_ += runWidth_;
  run_.clear();
  runWidth_ = 0;
  drawnOnLine_ = true;
}

void PrinterTextFile::lineEnd() {
  flushRun();
  y_ += drawnOnLine_ ? textLineHeight_ : emptyLineHeight_;
  x_ = 0;
  drawnOnLine_ = false;
  if (y_ > pageHeight_ - 2 * textLineHeight_) {
    // The break is only made when something is drawn after it, so a report that ends right at
    // the bottom of a page leaves no empty page behind.
    startPendingPage();
    pagePending_ = true;
    y_ = 0;
  }
  checkPrinter();
}

void PrinterTextFile::formFeed() {
  flushRun();
  // Two form feeds in a row do give an empty page between them.
  startPendingPage();
  pagePending_ = true;
  x_ = 0;
  y_ = 0;
  drawnOnLine_ = false;
}

void PrinterTextFile::startPendingPage() {
  if (!pagePending_) return;
  pagePending_ = false;
  if (!printer_.newPage())
    throw std::runtime_error("Unable to start a new page on " + where(printer_));
}

void PrinterTextFile::checkPrinter() {
  if (printer_.printerState() == QPrinter::Error)
    throw std::runtime_error("Printing failed on " + where(printer_));
}

}  // namespace sparvik
