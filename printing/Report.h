// The printed report, built from the pages' texts as they stand; it never computes.
// Lines come without line ends; a blank line is an empty string.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/LogLinPage.h"
#include "app/MismatchPage.h"
#include "app/ReturnLossPage.h"

namespace sparvik {

std::vector<std::string> ReturnLossSection(const ReturnLossPage&);
std::vector<std::string> MismatchSection(const MismatchPage&);
std::vector<std::string> LogLinSection(const LogLinPage&);
std::vector<std::string> ConstantsSection(const std::vector<std::string>& constantsLines);

// Which pages the report holds, and whether each starts a page of its own.
struct ReportSelection {
  bool returnLoss = false;
  bool mismatch = false;
  bool logLin = false;
  bool constants = false;
  bool separatePages = true;
};

// The whole report: the chosen sections, always in the order return loss, mismatch, log/linear,
// constants. With separate pages every section after the first begins with a form feed ("\f"
// at the start of its first line). Nothing chosen gives no lines.
std::vector<std::string> buildReport(const ReturnLossPage& returnLoss, const MismatchPage& mismatch,
                                     const LogLinPage& logLin,
                                     const std::vector<std::string>& constantsLines,
                                     const ReportSelection& selection);

// Appends blanks until the text is width characters long; a longer text stays whole.
std::string FillToWidth(std::string text, int width);
// Appends count empty lines; a count of 0 or less appends nothing.
void WriteBlankLines(std::vector<std::string>& lines, int count);

}  // namespace sparvik
