// The real sparvik-calc executable: exit statuses, a batch on standard input, a failed write,
// and its man page naming what --help names.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli_support.h"
#include "sparvik/Config.h"

namespace sparvik {
namespace {

using test::calcProgram;
using test::linesOf;

struct StatusCase {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  int status;
};

class ProgramStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(ProgramStatus, IsZeroOneOrTwo) {
  const test::CalcResult got = calcProgram(GetParam().args, GetParam().input);
  EXPECT_EQ(got.status, GetParam().status) << got.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramStatus,
    ::testing::Values(StatusCase{"OneValue", {"return-loss", "1.5", "swr", "30"}, "", 0},
                      StatusCase{"Constants", {"constants"}, "", 0},
                      StatusCase{"Help", {"--help"}, "", 0},
                      StatusCase{"MathError", {"level", "0", "ratio"}, "", 1},
                      StatusCase{"Fault", {"mismatch", "0", "0", "rl"}, "", 1},
                      StatusCase{"GoodBatch", {"return-loss", "-"}, "1.5,swr\n20,rl,30\n", 0},
                      StatusCase{"BatchWithABadRow", {"return-loss", "-"}, "1.5,swr\nx\n", 1},
                      StatusCase{"EmptyBatch", {"level", "-"}, "", 0},
                      StatusCase{"Usage", {"frobnicate"}, "", 2},
                      StatusCase{"UnknownUnit", {"level", "1", "furlongs"}, "", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Program, AnswersABatchRowByRowWithLineNumbers) {
  const test::CalcResult got = calcProgram({"--format", "csv", "mismatch", "-"},
                                           "value1,value2,quantity\n1.5\t2\tswr\n1,5,2,swr\n");
  EXPECT_EQ(got.out,
            "value1,value2,quantity,max_swr,max_phase_error,ml_error_lower,ml_error_upper,error\n"
            "1.5,2,swr,3.000,3.823,-0.599,0.561,\n"
            ",,,,,,,\"3 values expected, 4 given\"\n");
  EXPECT_EQ(got.err, "line 3: 3 values expected, 4 given\n");
  EXPECT_EQ(got.status, 1);
}

TEST(Program, VersionIsTheProjects) {
  EXPECT_EQ(calcProgram({"--version"}).out, std::string("sparvik-calc ") + kVersion + "\n");
}

TEST(Program, AFailedWriteIsNoSuccess) {
  const test::CalcResult got = calcProgram({"constants"}, "", "/dev/full");
  EXPECT_EQ(got.status, 1);
  EXPECT_NE(got.err.find("standard output: No space left on device"), std::string::npos) << got.err;
}

std::string readSource(const std::string& path) {
  std::ifstream file(std::string(SPARVIK_SOURCE_DIR) + "/" + path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(ManPage, NamesEveryCommandAndColumn) {
  std::string page = readSource("cli/sparvik-calc.1.in");
  ASSERT_FALSE(page.empty());
  // troff's "\-" is the hyphen-minus of the names.
  for (std::size_t at; (at = page.find("\\-")) != std::string::npos;) page.erase(at, 1);
  for (const cli::Command& command : cli::allCommands()) {
    EXPECT_NE(page.find(std::string(command.name)), std::string::npos) << command.name;
    for (const std::string_view column : cli::columnsOf(command)) {
      EXPECT_NE(page.find(std::string(column)), std::string::npos)
          << command.name << ": " << column;
    }
  }
}

TEST(BashCompletion, OffersEveryCommand) {
  const std::string script = readSource("cli/sparvik-calc.bash-completion");
  for (const cli::Command& command : cli::allCommands())
    EXPECT_NE(script.find(std::string(command.name)), std::string::npos) << command.name;
  for (const char* word : {"ml rc rl swr", "dB dBm dBW dBuV ratio mW W vratio uV V",
                           "dBm dBW W mW dBuV dBmV uV mV V dBuA", "W mW dBm"})
    EXPECT_NE(script.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace sparvik
