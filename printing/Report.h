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

// Appends blanks until the text is width characters long; a longer text stays whole.
std::string FillToWidth(std::string text, int width);
// Appends count empty lines; a count of 0 or less appends nothing.
void WriteBlankLines(std::vector<std::string>& lines, int count);

}  // namespace sparvik
