// The printer text file. Its layout is a line printer's: no margins, header or page numbers of
// its own, a line advance from the font, and a page break when two more lines would not fit.
#include "printing/PrinterTextFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPointF>
#include <QPrinter>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "printing/CupsQueue.h"
#include "printing/SystemPrinter.h"

namespace sparvik {

namespace {
// Tab stops sit every eight average characters, as on a typewriter.
constexpr int kTabColumns = 8;
// A line with text on it advances by the text's height and this little gap.
constexpr int kLineGap = 2;

bool isQueue(const QPrinter& printer) {
  return printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty();
}

std::string errnoText() { return std::strerror(errno); }

// A memory file by a name the PDF engine can open.
QString memoryName(int fd) { return QStringLiteral("/proc/self/fd/%1").arg(fd); }

// Makes a new, empty file beside the target with the mode a new file gets (0666 less the umask);
// its name starts with a dot, so a file manager does not show it while it is being written.
// Empty, with errno set, when the folder takes no new file.
QString makePartial(const QString& target) {
  const QFileInfo info(target);
  const QByteArray base = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") +
                                            info.fileName() + QStringLiteral(".part-"));
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QByteArray name = base + QByteArray::number(QRandomGenerator::global()->generate(), 36);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return QFile::decodeName(name);
    }
    if (errno != EEXIST) return {};
  }
  return {};
}

// Empty when the data is a whole PDF document; otherwise what is wrong with it. Its
// cross-reference table must sit exactly where its last line says, which no cut-short or holed
// document passes.
std::string pdfProblem(const QByteArray& data) {
  const QByteArray tail = data.right(64).trimmed();
  const qsizetype start = tail.lastIndexOf("startxref");
  bool ok = false;
  const qlonglong offset =
      start < 0 ? -1 : tail.mid(start + 9, tail.size() - start - 9 - 5).trimmed().toLongLong(&ok);
  if (!tail.endsWith("%%EOF") || !ok || offset < 0 || offset >= data.size() ||
      data.mid(offset, 4) != "xref")
    return "the document came out incomplete";
  return {};
}

// Reads a whole file by name; empty with the reason in why when that fails.
QByteArray readWhole(const QString& path, std::string& why) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    why = file.errorString().toStdString();
    return {};
  }
  QByteArray data = file.readAll();
  if (file.error() != QFileDevice::NoError) why = file.errorString().toStdString();
  return data;
}

// Writes bytes into the open file from its start; the system's reason when a write fails.
std::string writeFromStart(int fd, const QByteArray& bytes) {
  for (qsizetype done = 0; done < bytes.size();) {
    const ssize_t n = ::pwrite(fd, bytes.constData() + done,
                               static_cast<size_t>(bytes.size() - done), static_cast<off_t>(done));
    if (n > 0)
      done += n;
    else if (n < 0 && errno != EINTR)
      return errnoText();
  }
  return std::string();
}

// Writes data into the (empty) file and makes sure it reached the disk; the system's reason
// ("No space left on device") when it did not.
std::string writeWhole(const QString& path, const QByteArray& data) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return errnoText();
  std::string why = writeFromStart(fd, data);
  // Data the system has taken but not yet placed on the disk can still fail there.
  if (why.empty() && ::fsync(fd) != 0) why = errnoText();
  if (::close(fd) != 0 && why.empty()) why = errnoText();
  return why;
}

// Writes data over the file from its start and cuts it to that length. Room is reserved first, so
// a full disk fails before a byte changes; a write that fails all the same puts the old bytes
// back. The system's reason when the new content could not be written.
std::string writeOver(const QString& path, const QByteArray& data, const QByteArray& old) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return errnoText();
  auto writeAll = [fd](const QByteArray& bytes) {
    if (std::string why = writeFromStart(fd, bytes); !why.empty()) return why;
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd) != 0)
      return errnoText();
    return std::string();
  };
  // A file system without reservation (EOPNOTSUPP) still gets the checked writes.
  std::string why;
  if (const int reserved = ::posix_fallocate(fd, 0, static_cast<off_t>(data.size()));
      reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL)
    why = std::strerror(reserved);
  if (why.empty()) {
    why = writeAll(data);
    if (!why.empty()) writeAll(old);
  }
  if (::close(fd) != 0 && why.empty()) why = errnoText();
  return why;
}
}  // namespace

PrinterTextFile::PrinterTextFile(QPrinter& printer, const QFont& font, const QColor& colour)
    : printer_(printer), font_(font), colour_(colour) {}

// A file still held once the document is ended (a failure before the last step took it over)
// is dropped too.
PrinterTextFile::~PrinterTextFile() {
  abandon();
  dropFile();
}

void PrinterTextFile::open() {
  if (isOpen()) throw std::logic_error("The printer text file is already open");
  if (printer_.outputFormat() == QPrinter::PdfFormat) {
    startFile();
  } else if (isQueue(printer_)) {
    if (const auto why = queueRefusal(printer_.printerName().toStdString()))
      throw std::runtime_error("Unable to start printing on " + destination() + ": " + *why);
  }
  if (!painter_.begin(&printer_)) {
    const std::string where = destination();
    dropFile();
    throw std::runtime_error("Unable to start printing on " + where);
  }
  painter_.setFont(font_);
  painter_.setPen(colour_);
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
  const bool ended = painter_.end();
  metrics_.reset();
  const bool failed = !ended || printer_.printerState() == QPrinter::Error;
  if (!partial_.isEmpty() || inPlace_) {
    finishFile(failed);
    return;
  }
  if (failed) throw std::runtime_error("Unable to finish printing on " + destination());
  // The CUPS engine hands the job over as the document ends and keeps the answer to itself.
  if (isQueue(printer_))
    if (const auto why = lastRequestRefusal())
      throw std::runtime_error("Unable to print on " + destination() + ": " + *why);
}

void PrinterTextFile::abandon() noexcept {
  if (!isOpen()) return;
  // Where the engine can cancel a job it drops the half-written document; ending the painter
  // then frees the printer in any case, so it never stays "printing".
  printer_.abort();
  painter_.end();
  metrics_.reset();
  dropFile();
}

std::string PrinterTextFile::destination() const {
  const QString name = !chosen_.isEmpty()                               ? chosen_
                       : printer_.outputFormat() == QPrinter::PdfFormat ? printer_.outputFileName()
                                                                        : printer_.printerName();
  return name.isEmpty() ? std::string("the printer") : name.toStdString();
}

void PrinterTextFile::startFile() {
  const QString chosen = printer_.outputFileName();
  if (chosen.isEmpty()) return;  // the engine refuses to start, and that is reported
  const QFileInfo info(chosen);
  // Anything but a regular file would block the engine (a FIFO waits for a reader) or be
  // destroyed by the final rename (a device node); a new name is fine.
  if (info.exists() && !info.isFile())
    throw std::runtime_error("Unable to start printing on " + chosen.toStdString() +
                             ": it is not a regular file");
  // A link is followed, so the finished file replaces what it points at, not the link.
  target_ = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
  // The rename beside it would replace a file the user may not write; it is refused as writing
  // it would be.
  if (info.exists() &&
      ::faccessat(AT_FDCWD, QFile::encodeName(target_).constData(), W_OK, AT_EACCESS) != 0) {
    const std::string why = errnoText();
    target_.clear();
    throw std::runtime_error("Unable to start printing on " + chosen.toStdString() + ": " + why);
  }
  partial_ = makePartial(target_);  // made now, so a folder we cannot write in shows at once
  const int noPartial = partial_.isEmpty() ? errno : 0;
  if (noPartial == 0) noteUnfinishedFile(QFile::encodeName(partial_).constData());
  // The engine writes into memory: it ignores failed writes, and after one its stream stays
  // broken for every later document on this printer. The file is written by us, every write
  // checked. Without memory files (or /proc) the engine writes the temporary file itself.
  memory_ = ::memfd_create("sparvik-report", MFD_CLOEXEC);
  if (memory_ >= 0 && !QFileInfo::exists(memoryName(memory_))) {
    ::close(memory_);
    memory_ = -1;
  }
  // A folder that takes no new file still lets a file the user may write be written over, once
  // the whole document is in memory.
  inPlace_ = noPartial != 0 && info.exists() && memory_ >= 0;
  if (noPartial != 0 && !inPlace_) {
    if (memory_ >= 0) ::close(memory_);
    memory_ = -1;
    target_.clear();
    throw std::runtime_error("Unable to start printing on " + chosen.toStdString() + ": " +
                             std::strerror(noPartial));
  }
  chosen_ = chosen;
  printer_.setOutputFileName(memory_ >= 0 ? memoryName(memory_) : partial_);
}

void PrinterTextFile::finishFile(bool engineFailed) {
  // From here on the memory file and the partial file are this call's. However it ends (done,
  // failed, or out of memory for the document), the memory file is closed once (a number given
  // back may be another thread's file a moment later), and a partial file that did not take the
  // target's name is removed.
  struct Leftovers {
    int memory = -1;
    QByteArray partialName;
    bool renamed = false;
    void closeMemory() noexcept {
      if (memory >= 0) ::close(memory);
      memory = -1;
    }
    ~Leftovers() {
      closeMemory();
      if (!renamed && !partialName.isEmpty()) ::unlink(partialName.constData());
      noteUnfinishedFile(nullptr);
    }
  };
  // Made before anything is taken over: should they fail, the destructor still drops it all.
  const std::string where = destination();
  Leftovers left;
  left.partialName = QFile::encodeName(partial_);
  left.memory = std::exchange(memory_, -1);
  const QString target = std::exchange(target_, QString());
  const QString partial = std::exchange(partial_, QString());
  const bool inPlace = std::exchange(inPlace_, false);
  // The printer gets its chosen name back, so the next print dialog offers it again.
  printer_.setOutputFileName(std::exchange(chosen_, QString()));
  auto fail = [&where](const std::string& why) {
    throw std::runtime_error("Unable to write " + where + ": " + why);
  };
  if (engineFailed) fail("the printer reported an error");
  std::string why;
  const QByteArray document = readWhole(left.memory >= 0 ? memoryName(left.memory) : partial, why);
  if (!why.empty()) fail(why);
  if (const std::string problem = pdfProblem(document); !problem.empty()) fail(problem);
  if (inPlace) {
    const QByteArray old = readWhole(target, why);
    if (!why.empty()) fail(why);
    if (const std::string failed = writeOver(target, document, old); !failed.empty()) fail(failed);
    return;
  }
  // Written again where the engine wrote the file itself, so that it surely reached the disk.
  if (const std::string failed = writeWhole(partial, document); !failed.empty()) fail(failed);
  left.closeMemory();
  const QByteArray targetName = QFile::encodeName(target);
  struct stat old {};
  // A file that is replaced keeps its permissions.
  if (::stat(targetName.constData(), &old) == 0 &&
      ::chmod(left.partialName.constData(), old.st_mode & 07777) != 0)
    fail(errnoText());
  if (::rename(left.partialName.constData(), targetName.constData()) != 0) fail(errnoText());
  left.renamed = true;
}

void PrinterTextFile::dropFile() noexcept {
  if (partial_.isEmpty() && !inPlace_) return;
  try {
    if (!painter_.isActive()) printer_.setOutputFileName(chosen_);
    if (!partial_.isEmpty()) ::unlink(QFile::encodeName(partial_).constData());
  } catch (...) {
  }
  noteUnfinishedFile(nullptr);
  if (memory_ >= 0) ::close(memory_);
  memory_ = -1;
  inPlace_ = false;
  partial_.clear();
  target_.clear();
  chosen_.clear();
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
    throw std::runtime_error("Unable to start a new page on " + destination());
}

void PrinterTextFile::checkPrinter() {
  if (printer_.printerState() == QPrinter::Error)
    throw std::runtime_error("Printing failed on " + destination());
}

}  // namespace sparvik
