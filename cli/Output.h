// The three output formats of sparvik-calc: the report's text, CSV and JSON lines.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Commands.h"

namespace sparvik::cli {

enum class Format { Text, Csv, Json };

// All column names of a command, in order: its inputs, its results, then "error" (the constants
// table has no error column).
std::vector<std::string_view> columnsOf(const Command& command);

// Appends one CSV record and its line end; a field holding a comma, tab, quote or line end is
// quoted.
void appendCsv(std::string& out, std::span<const std::string_view> fields);
// Appends one JSON object of string members and its line end.
void appendJson(std::string& out, std::span<const std::string_view> names,
                std::span<const std::string_view> values);

// Appends a row in the format; for the text format blankBefore puts an empty line in front.
void appendRow(std::string& out, Format format, const Command& command, const Row& row,
               bool blankBefore);

}  // namespace sparvik::cli
