// Reading a printed PDF back: its page count from pdfinfo, its text from pdftotext, laid out on
// a grid of the font's character width so that columns can be compared character by character.
#pragma once

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace sparvik::pdf_test {

inline QString run(const char* program, const QStringList& arguments) {
  QProcess process;
  process.start(QString::fromUtf8(program), arguments);
  if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    ADD_FAILURE() << program << " failed on " << arguments.join(' ').toStdString() << ": "
                  << process.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

inline int pageCount(const QString& pdf) {
  const QString info = run(PDFINFO, {pdf});
  const QRegularExpressionMatch match =
      QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
          .match(info);
  return match.hasMatch() ? match.captured(1).toInt() : -1;
}

inline std::string rightTrimmed(std::string line) {
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

// The lines that print something, without trailing blanks: vertical gaps in a PDF are not
// lines of text, so blank lines are compared through the positions instead.
inline std::vector<std::string> nonBlank(const std::vector<std::string>& lines) {
  std::vector<std::string> kept;
  for (const std::string& line : lines) {
    std::string text = rightTrimmed(line);
    text.erase(0, text.find_first_not_of('\f'));
    if (!text.empty()) kept.push_back(text);
  }
  return kept;
}

// The text of each page, on a grid of charWidth points, without the printable area's margin.
inline std::vector<std::vector<std::string>> pageLines(const QString& pdf, double charWidth) {
  const QString text = run(PDFTOTEXT, {QStringLiteral("-fixed"), QString::number(charWidth, 'f', 6),
                                       pdf, QStringLiteral("-")});
  QStringList pages = text.split(QLatin1Char('\f'));
  if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();  // after the last
  std::vector<std::vector<std::string>> result;
  for (const QString& page : pages) {
    std::vector<std::string> lines;
    for (const QString& line : page.split(QLatin1Char('\n'))) {
      const std::string kept = rightTrimmed(line.toStdString());
      if (!kept.empty()) lines.push_back(kept);
    }
    std::size_t indent = std::string::npos;
    for (const std::string& line : lines) indent = std::min(indent, line.find_first_not_of(' '));
    if (indent != std::string::npos)
      for (std::string& line : lines) line.erase(0, indent);
    result.push_back(std::move(lines));
  }
  return result;
}

struct Word {
  std::string text;
  double xMin = 0;
  double yMin = 0;
};

// Every word of the document with its place in points from the paper's top-left corner.
inline std::vector<Word> wordsOf(const QString& pdf) {
  const QString html = run(PDFTOTEXT, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  const QRegularExpression word(
      QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" "
                     "yMax=\"[0-9.]+\">([^<]*)</word>"));
  std::vector<Word> words;
  for (const QRegularExpressionMatch& match : word.globalMatch(html))
    words.push_back({match.captured(3).toStdString(), match.captured(1).toDouble(),
                     match.captured(2).toDouble()});
  return words;
}

// The document title pdfinfo reads, empty when there is none.
inline QString title(const QString& pdf) {
  const QRegularExpressionMatch match =
      QRegularExpression(QStringLiteral("^Title:\\s+(.*)$"), QRegularExpression::MultilineOption)
          .match(run(PDFINFO, {pdf}));
  return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

// The first page rendered to an image by pdftoppm, at a low resolution.
inline QImage firstPageImage(const QString& pdf, const QString& prefix) {
  run(PDFTOPPM,
      {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-f"), QStringLiteral("1"),
       QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, prefix});
  return QImage(prefix + QStringLiteral(".png"));
}

// Every entry of a folder, hidden ones too: what a print left behind.
inline QStringList entries(const QString& dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A filesystem of 8 KB at dir, in a mount namespace of this thread's own, so nothing outside the
// test sees it. Empty when it is mounted; otherwise why not (it takes CAP_SYS_ADMIN).
inline std::string mountTinyFilesystem(const QString& dir) {
  static const std::string unshared = [] {
    if (::unshare(CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return std::string("mount --make-rprivate: ") + std::strerror(errno);
    return std::string();
  }();
  if (!unshared.empty()) return unshared;
  if (::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, "size=8k") != 0)
    return std::string("mount tmpfs: ") + std::strerror(errno);
  return {};
}

inline void unmountTinyFilesystem(const QString& dir) {
  ::umount2(QFile::encodeName(dir).constData(), MNT_DETACH);
}

// While it lives, no file of this process grows past a few kilobytes: a write beyond fails with
// EFBIG, as on a full disk, and needs no privilege.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);  // the failed write returns instead of killing us
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t oldHandler_ = SIG_DFL;
};

}  // namespace sparvik::pdf_test
