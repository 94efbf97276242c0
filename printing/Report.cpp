// The printed report: each section is its page's texts put into fixed lines. Nothing here
// computes; a panel prints exactly as it shows, also a text left over from an earlier run.
#include "printing/Report.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <utility>

#include "app/TextRules.h"

namespace sparvik {

namespace {

// Characters, not bytes: a UTF-8 sequence is never split, so a cut line stays valid text.
std::size_t charCount(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0U) != 0x80U) ++count;
  return count;
}

// The byte length of the first maxChars characters of text.
std::size_t prefixBytes(std::string_view text, std::size_t maxChars) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0U) != 0x80U) {
      if (chars == maxChars) return i;
      ++chars;
    }
  }
  return text.size();
}

// A report line is a short string: whatever goes past its last character is lost.
std::string cut(std::string line) {
  line.resize(prefixBytes(line, kMaxTextLength));
  return line;
}

// The text of the selected item, empty when nothing (or nothing valid) is selected.
template <std::size_t N>
std::string_view selectedItem(const std::array<std::string_view, N>& items, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= N) return {};
  return items[static_cast<std::size_t>(index)];
}

// Joins the pieces of one line and cuts the result to the line length.
std::string Line(std::initializer_list<std::string_view> pieces) {
  std::string line;
  for (const std::string_view piece : pieces) line += piece;
  return cut(std::move(line));
}

// Every section opens with three blank lines, its title and two more blank lines.
std::vector<std::string> Opening(std::string_view title) {
  std::vector<std::string> lines;
  WriteBlankLines(lines, 3);
  lines.emplace_back(title);
  WriteBlankLines(lines, 2);
  return lines;
}

}  // namespace

std::string FillToWidth(std::string text, int width) {
  // The filled text is a short string too, so filling stops at the line length; a text that is
  // already long enough is never shortened.
  const std::size_t target =
      width <= 0 ? 0 : std::min(static_cast<std::size_t>(width), kMaxTextLength);
  const std::size_t have = charCount(text);
  if (have < target) text.append(target - have, ' ');
  return text;
}

void WriteBlankLines(std::vector<std::string>& lines, int count) {
  for (int i = 0; i < count; ++i) lines.emplace_back();
}

std::vector<std::string> ReturnLossSection(const ReturnLossPage& page) {
  std::vector<std::string> lines = Opening("Return Loss Calculator");
  const std::string item =
      FillToWidth(std::string(selectedItem(ParmChoiceItems, page.ParmChoice)), 20);
  lines.push_back(Line({item, "= ", page.InputNum, " ", page.InputUnit}));
  lines.push_back(Line({"Coupler Directivity = ", page.CouplerDirect, " dB"}));
  WriteBlankLines(lines, 1);
  lines.push_back(
      Line({"Parameter                    Nominal Value    Lower Limit      Upper Limit"}));
  lines.push_back(Line({"Return Loss                ", page.Ret_Loss, " dB    ", page.RL_low,
                        " dB    ", page.RL_Upr, " dB"}));
  lines.push_back(Line({"Mismatch Loss              ", page.Mis_Loss, " dB    ", page.ML_Low,
                        " dB    ", page.ML_Upr, " dB"}));
  lines.push_back(Line({"Reflection Coefficient     ", page.Ref_Coef, "       ", page.RC_Low,
                        "       ", page.RC_Upr}));
  lines.push_back(Line({"Standing Wave Ratio        ", page.SWR_Nom, " :1    ", page.SWR_Low,
                        " :1    ", page.SWR_Upr, " :1"}));
  return lines;
}

std::vector<std::string> MismatchSection(const MismatchPage& page) {
  std::vector<std::string> lines = Opening("Mismatch Error Limits Calculator");
  const std::string item(selectedItem(ParmChoiceItems, page.ParmChoice2));
  lines.push_back(Line({FillToWidth(item + " 1", 26), "= ", page.Mis1Input, " ", page.MLUnit1}));
  lines.push_back(Line({FillToWidth(item + " 2", 26), "= ", page.Mis2Input, " ", page.MLUnit2}));
  WriteBlankLines(lines, 1);
  lines.push_back(Line({"Max Standing Wave Ratio   = ", page.MaxSWRText, " :1"}));
  lines.push_back(Line({"Max Phase Error           = +/- ", page.MaxPhaseText, " degrees"}));
  lines.push_back(Line(
      {"Max Mismatch Error Limits = ", page.MaxMisLowText, " dB ,  ", page.MaxMisUprText, " dB"}));
  return lines;
}

std::vector<std::string> LogLinSection(const LogLinPage& page) {
  std::vector<std::string> lines = Opening("Log <-> Linear Converter");
  const std::string item(selectedItem(InputUnitsItems, page.InputUnits));
  lines.push_back(Line({FillToWidth(item, 14), "= ", page.LogLinInput, " ", page.LLUnit}));
  WriteBlankLines(lines, 1);
  lines.push_back(
      Line({FillToWidth(page.dB_box_Label, 14), "= ", page.dB_Box, " ", page.dB_Box_Unit}));
  // The ratio units have no second logarithmic level; its row is left out altogether.
  if (!page.dBu_box_label.empty())
    lines.push_back(
        Line({FillToWidth(page.dBu_box_label, 14), "  = ", page.dBu_Box, " ", page.dBu_box_unit}));
  lines.push_back(Line({FillToWidth(page.PwrRatio_box_label, 14), "= ", page.PwrRatio_box, " ",
                        page.PwrRatio_box_unit}));
  lines.push_back(Line({FillToWidth(page.VoltRatio_box_Label, 14), "= ", page.VoltRatio_box, " ",
                        page.VoltRatio_box_unit}));
  return lines;
}

std::vector<std::string> ConstantsSection(const std::vector<std::string>& constantsLines) {
  std::vector<std::string> lines = Opening("Fundamental Physical Constants");
  for (const std::string& line : constantsLines) lines.push_back(cut(line));
  WriteBlankLines(lines, 3);
  return lines;
}

std::vector<std::string> buildReport(const ReturnLossPage& returnLoss, const MismatchPage& mismatch,
                                     const LogLinPage& logLin,
                                     const std::vector<std::string>& constantsLines,
                                     const ReportSelection& selection) {
  std::vector<std::string> report;
  const auto add = [&](std::vector<std::string> section) {
    // A section starts a new page by a form feed in front of its first, blank, line.
    if (selection.separatePages && !report.empty() && !section.empty())
      section.front().insert(0, 1, '\f');
    report.insert(report.end(), std::make_move_iterator(section.begin()),
                  std::make_move_iterator(section.end()));
  };
  if (selection.returnLoss) add(ReturnLossSection(returnLoss));
  if (selection.mismatch) add(MismatchSection(mismatch));
  if (selection.logLin) add(LogLinSection(logLin));
  if (selection.constants) add(ConstantsSection(constantsLines));
  return report;
}

}  // namespace sparvik
