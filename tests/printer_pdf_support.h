// Reading a printed PDF back: its page count from pdfinfo, its text from pdftotext, laid out on
// a grid of the font's character width so that columns can be compared character by character.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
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

}  // namespace sparvik::pdf_test
