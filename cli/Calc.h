// sparvik-calc as a function of its arguments and three streams, so the program, the tests and
// the fuzz target all run the same code. main() only binds it to the process's streams.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "cli/RowReader.h"

namespace sparvik::cli {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitRowError = 1;  // a row had an error, or a stream failed
inline constexpr int kExitUsage = 2;     // the command line is wrong

// Thrown by the input source when the program is asked to stop: the rows read so far are
// answered and written, a line read only in part is not taken for a row.
struct InputStopped {};

struct CalcStreams {
  LineReader::Source input;                   // standard input; may throw InputStopped
  std::function<void(std::string_view)> out;  // standard output; may throw std::runtime_error
  std::function<void(std::string_view)> err;  // standard error
  // True once the program is asked to stop: no row is begun after that.
  std::function<bool()> stopped = {};
};

// Runs one command line (without the program name) and gives the exit status. Sets
// DecimalPlaces from --decimals (3 without it); never reads or writes the settings file.
int runCalc(std::span<const std::string_view> args, const CalcStreams& streams);

// The texts of --help and --version, and the short usage shown with a usage error.
std::string helpText();
std::string versionText();
std::string usageText();

}  // namespace sparvik::cli
