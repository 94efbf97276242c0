/*
 * Turns an answered row into output appended to the caller's string; writing it to a stream is
 * left to the caller. appendRow picks the format: text copies the lines the row already holds,
 * while CSV and JSON gather views of its inputs, results and error. Values are matched to columns
 * by position alone, so the order there must stay that of columnsOf.
 */
#include "cli/Output.h"

#include <cstdio>

namespace sparvik::cli {

std::vector<std::string_view> columnsOf(const Command& command) {
  std::vector<std::string_view> columns(command.inputColumns.begin(), command.inputColumns.end());
  columns.insert(columns.end(), command.resultColumns.begin(), command.resultColumns.end());
  // appendRow makes the same test before adding the error value; were only one changed, CSV
  // records would no longer fit their header.
  if (command.run != nullptr) columns.push_back("error");
  return columns;
}

namespace {

// A plain loop: find_first_of would search the set once per character, which showed in the
// profile of a long batch.
bool needsQuotes(std::string_view field) {
  for (const char c : field)
    if (c == ',' || c == '\t' || c == '"' || c == '\r' || c == '\n') return true;
  return false;
}

}  // namespace

void appendCsv(std::string& out, std::span<const std::string_view> fields) {
  bool first = true;
  for (const std::string_view field : fields) {
    if (!first) out += ',';
    first = false;
    if (!needsQuotes(field)) {
      out += field;
      continue;
    }
    out += '"';
    for (const char c : field) {
      // A quote inside is doubled: a"b goes out as "a""b".
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  out += '\n';
}

namespace {

void appendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass for a control
    // character below.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", u);
      out += escape;
    } else {
      out += c;  // rows are checked to be UTF-8 before they get here
    }
  }
  out += '"';
}

}  // namespace

void appendJson(std::string& out, std::span<const std::string_view> names,
                std::span<const std::string_view> values) {
  out += '{';
  for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) {
    if (i > 0) out += ',';
    appendJsonString(out, names[i]);
    out += ':';
    appendJsonString(out, values[i]);
  }
  out += "}\n";
}

void appendRow(std::string& out, Format format, const Command& command, const Row& row,
               bool blankBefore) {
  if (format == Format::Text) {
    // Returns before the separator, so a row without lines leaves no stray blank line.
    if (row.text.empty()) return;
    if (blankBefore) out += '\n';
    for (const std::string& line : row.text) {
      out += line;
      out += '\n';
    }
    return;
  }
  // Small enough to live on the stack for every command; no allocation per row.
  std::string_view fields[32];
  // The widest command, return-loss, fills 16 places: 3 inputs, 12 results and the error.
  std::size_t n = 0;
  for (const std::string& input : row.inputs) fields[n++] = input;
  for (const std::string& result : row.results) fields[n++] = result;
  if (command.run != nullptr) fields[n++] = row.error;
  if (format == Format::Csv) {
    appendCsv(out, std::span(fields, n));
  } else {
    const std::vector<std::string_view> names = columnsOf(command);
    appendJson(out, names, std::span(fields, n));
  }
}

}  // namespace sparvik::cli
