// The commands of sparvik-calc as a table: their value columns, their result columns and the
// function that answers one row. The window's pages run here on a fresh page per row.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sparvik::cli {

// How a row ended. Unknown and FieldCount on the command line are usage errors.
enum class RowStatus {
  Ok,          // no error
  MathError,   // the window's "Math Error": a value that is no number, or a domain error
  Fault,       // a floating-point fault, ended where the window's handler ends
  Invalid,     // a value the command cannot take, said in plain words
  Unknown,     // a quantity or unit the command does not know
  FieldCount,  // too many or too few values
  BadLine,     // a line that is too long, holds a NUL byte or is no UTF-8 text
};

struct Row {
  std::vector<std::string> inputs;   // one per input column
  std::vector<std::string> results;  // one per result column, without the padding
  std::string error;                 // the error column: "" when all went well
  std::string message;               // for standard error when the row has an error
  std::string warning;               // for standard error, without making the row an error
  std::vector<std::string> text;     // the lines of the text format; none for a bad row
  RowStatus status = RowStatus::Ok;

  bool failed() const { return status != RowStatus::Ok; }
};

// What the command line sets for every row.
struct RunOptions {
  bool wantText = false;         // build the text lines (only the text format needs them)
  std::string impedance = "50";  // level-z: ohms, when a row gives none
  bool emf = false;              // level-z: voltages are open-circuit, when a row gives none
};

struct Command {
  std::string_view name;
  std::string_view synopsis;  // the values after the name, for usage texts
  std::vector<std::string_view> inputColumns;
  std::vector<std::string_view> resultColumns;
  std::size_t minValues = 0;
  std::size_t maxValues = 0;
  // Fills row.inputs, row.results (sized by the caller), row.error, row.status, row.text.
  void (*run)(std::span<const std::string> values, const RunOptions& options, Row& row);
};

const std::vector<Command>& allCommands();
const Command* findCommand(std::string_view name);

// The keywords of the commands, in the order the window lists them.
inline constexpr std::string_view kQuantityCodes[] = {"ml", "rc", "rl", "swr"};
inline constexpr std::string_view kLevelUnitCodes[] = {"dB", "dBm", "dBW",    "dBuV", "ratio",
                                                       "mW", "W",   "vratio", "uV",   "V"};

// The index of a keyword (blanks around it allowed), -1 when it is none of them.
int findKeyword(std::span<const std::string_view> keywords, std::string_view text);
// "a, b, c or d"
std::string keywordList(std::span<const std::string_view> keywords);
// The text without the blanks FormatResult puts in front, into `to` (whose room is reused).
void assignWithoutPadding(std::string& to, std::string_view text);
// The lines of a report section without its leading and trailing blank lines.
std::vector<std::string> withoutBlankEnds(std::vector<std::string> lines);
// ParseNumber, with a number beyond the double range counting as a number.
bool isNumber(std::string_view text);
// Marks the row: a keyword that is not known.
void setUnknown(Row& row, std::string_view text, std::string_view what,
                std::span<const std::string_view> keywords);
// The keyword among values[index]: its index, with the row's input set to its spelling; -1
// with the row marked unknown when it is none of them.
int takeKeyword(Row& row, std::span<const std::string> values, std::size_t index,
                std::span<const std::string_view> keywords, std::string_view what);
// Marks the row: a value it cannot take.
void setInvalid(Row& row, std::string message);

// The commands beyond the window's pages (BeyondWindow.cpp).
void runLevelZ(std::span<const std::string> values, const RunOptions& options, Row& row);
void runWattmeter(std::span<const std::string> values, const RunOptions& options, Row& row);
void runFeedline(std::span<const std::string> values, const RunOptions& options, Row& row);

}  // namespace sparvik::cli
