// Running sparvik-calc in the test process (runCalc on strings) and as the real program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sparvik::test {

struct CalcResult {
  int status = -1;
  std::string out;
  std::string err;
};

// runCalc with the arguments, standard input from `input`; leaves DecimalPlaces at 3.
CalcResult calcInProcess(const std::vector<std::string>& args, std::string_view input = {});

// calcInProcess with "--format csv" in front of the arguments.
CalcResult calcCsv(std::vector<std::string> args, std::string_view input = {});

// The installed-to-be executable, with standard input from `input` and output to `stdoutPath`
// and `stderrPath` (empty: scratch files that are read back).
CalcResult calcProgram(const std::vector<std::string>& args, std::string_view input = {},
                       const std::string& stdoutPath = {}, const std::string& stderrPath = {});

// The lines of a text, without their line ends.
std::vector<std::string> linesOf(std::string_view text);
// The fields of one CSV line, quotes undone.
std::vector<std::string> csvFields(std::string_view line);

}  // namespace sparvik::test
