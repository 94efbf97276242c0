// A text file bound to the printer: lines written to it are drawn in one font, top to bottom,
// from the top-left corner of the printable area, breaking pages as a line printer would.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QString>
#include <optional>
#include <string_view>

class QPrinter;

namespace sparvik {

class PrinterTextFile {
 public:
  PrinterTextFile(QPrinter& printer, const QFont& font, const QColor& colour = Qt::black);
  // A document still open (a failure came between Open and Close) is abandoned here, so the
  // printer never stays busy with it.
  ~PrinterTextFile();
  PrinterTextFile(const PrinterTextFile&) = delete;
  PrinterTextFile& operator=(const PrinterTextFile&) = delete;

  // Starts the print document and its first page. Throws std::runtime_error when the printer
  // cannot start one: a PDF file name that is there but no regular file (a FIFO, a device, a
  // folder) or a file the user may not write, or a print queue that refuses jobs.
  void open();
  // Writes UTF-8 text: "\n" ends a line, "\t" goes to the next tab stop, "\f" starts a new page.
  // Throws std::runtime_error when the printer reports an error at a line end.
  void write(std::string_view text);
  void writeLine(std::string_view text);
  // Ends the last page and the document. Throws std::runtime_error when that fails: a PDF file
  // that did not come out whole (a full disk), or a job the print system refused.
  void close();
  // Ends an open document at once; a PDF file is dropped, a print job keeps what it holds so far.
  // Does nothing when none is open.
  void abandon() noexcept;

  bool isOpen() const { return painter_.isActive(); }

 private:
  void put(const QString& text);
  void flushRun();
  void lineEnd();
  void formFeed();
  void startPendingPage();
  void checkPrinter();
  std::string destination() const;
  void startFile();
  void finishFile(bool engineFailed);
  void dropFile() noexcept;

  QPrinter& printer_;
  QFont font_;
  QColor colour_;
  QPainter painter_;
  // A PDF file is written under a temporary name beside the chosen one and put in its place only
  // once it is known to be whole, so a failed write never leaves a damaged file there.
  QString chosen_;  // the name as the printer had it
  QString target_;  // that name with links resolved
  QString partial_;
  // A file the user may write in a folder where no new file can be made: written over in place,
  // only once the document is whole, its old bytes put back if that write fails.
  bool inPlace_ = false;
  int memory_ = -1;                       // the memory file the engine writes the PDF into
  std::optional<QFontMetricsF> metrics_;  // in the printer's resolution, set by Open

  int textLineHeight_ = 0;   // advance of a line with text on it
  int emptyLineHeight_ = 0;  // advance of a line with nothing drawn
  int ascent_ = 0;
  qreal tabWidth_ = 0;
  int pageWidth_ = 0;
  int pageHeight_ = 0;
  qreal x_ = 0;
  int y_ = 0;
  bool drawnOnLine_ = false;
  bool pagePending_ = false;  // a page break is due; it is made when something is drawn
  QString run_;               // characters of the current line not drawn yet
  qreal runWidth_ = 0;
};

}  // namespace sparvik
