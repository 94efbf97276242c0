// The real sparvik-calc executable: exit statuses, a batch on standard input, failed writes,
// pipes and signals, and its man page naming what --help names.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli_support.h"
#include "sparvik/Config.h"

extern char** environ;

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

TEST(Program, AMessageThatCannotBeWrittenStopsNoRow) {
  // Standard error full: the message of the first row is lost, the rows still come out.
  const test::CalcResult got =
      calcProgram({"--format", "csv", "level", "-"}, "x,dB\n3,dB\n", {}, "/dev/full");
  EXPECT_EQ(got.status, 1);
  EXPECT_EQ(got.out,
            "value,unit,level,level2,power,voltage,error\nx,dB,,,,,Math Error\n"
            "3,dB,3.000,,1.995,1.413,\n");
}

// The program started with standard input from a file of rows and standard output into a
// pipe; `ignorePipeSignal` starts it with SIGPIPE ignored, as some callers leave it, and
// `errorReaderGone` with standard error a pipe nobody reads any more.
struct Piped {
  pid_t pid = -1;
  int out = -1;  // the read end of standard output's pipe
  std::string errPath;
};

Piped startPiped(const std::vector<std::string>& args, const std::string& input,
                 bool ignorePipeSignal = false, bool errorReaderGone = false) {
  Piped piped;
  char inName[] = "/tmp/sparvik-calc-test-XXXXXX";
  char errName[] = "/tmp/sparvik-calc-test-XXXXXX";
  const int inFd = mkstemp(inName);
  const int errFd = mkstemp(errName);
  if (inFd < 0 || errFd < 0) return piped;
  piped.errPath = errName;
  std::ofstream(inName, std::ios::binary) << input;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return piped;
  int errFds[2];
  if (errorReaderGone) {
    if (pipe2(errFds, O_CLOEXEC) != 0) return piped;
    close(errFds[0]);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, inFd, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errorReaderGone ? errFds[1] : errFd, 2);
  std::vector<char*> argv{const_cast<char*>(SPARVIK_CALC)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  // An ignored signal stays ignored across exec; a caught one (as gtest may have) does not.
  struct sigaction old {};
  struct sigaction ignore {};
  ignore.sa_handler = ignorePipeSignal ? SIG_IGN : SIG_DFL;
  sigaction(SIGPIPE, &ignore, &old);
  if (posix_spawn(&piped.pid, SPARVIK_CALC, &actions, nullptr, argv.data(), environ) != 0)
    piped.pid = -1;
  sigaction(SIGPIPE, &old, nullptr);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  close(inFd);
  close(errFd);
  if (errorReaderGone) close(errFds[1]);
  unlink(inName);
  piped.out = fds[0];
  return piped;
}

// Waits for the program; the status as waitpid gives it.
int finish(Piped& piped) {
  if (piped.out >= 0) close(piped.out);
  int status = 0;
  waitpid(piped.pid, &status, 0);
  return status;
}

std::string readAll(int fd) {
  std::string text;
  char buffer[65536];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  return text;
}

std::string readErr(const Piped& piped) {
  std::ifstream file(piped.errPath, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  unlink(piped.errPath.c_str());
  return text.str();
}

// True while the signal waits to be delivered to the process (false once handled or dead).
bool signalPending(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  const unsigned long long bit = 1ULL << (signal - 1);
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("SigPnd:") || line.starts_with("ShdPnd:")) {
      if (std::stoull(line.substr(7), nullptr, 16) & bit) return true;
    }
  }
  return false;
}

std::string manyRows(int count) {
  std::string rows;
  for (int i = 0; i < count; ++i) rows += "1.5,swr,30\n";
  return rows;
}

TEST(Program, EndsQuietlyWhenTheReaderGoesAwayEvenWithSigpipeIgnored) {
  for (const bool ignored : {false, true}) {
    Piped piped = startPiped({"--format", "csv", "return-loss", "-"}, manyRows(50000), ignored);
    ASSERT_GT(piped.pid, 0);
    close(piped.out);  // as head does after its first line
    piped.out = -1;
    const int status = finish(piped);
    // Ended as a program does that SIGPIPE ends (a shell's status 141), and with no message.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << ignored << " " << status;
    EXPECT_EQ(readErr(piped), "") << ignored;
  }
}

TEST(Program, AStandardErrorNobodyReadsStopsNoRow) {
  Piped piped = startPiped({"--format", "csv", "level", "-"}, "x,dB\n3,dB\n", false, true);
  ASSERT_GT(piped.pid, 0);
  const std::string out = readAll(piped.out);
  const int status = finish(piped);
  unlink(piped.errPath.c_str());  // not used
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(out,
            "value,unit,level,level2,power,voltage,error\nx,dB,,,,,Math Error\n"
            "3,dB,3.000,,1.995,1.413,\n");
}

TEST(Program, CtrlCEndsTheBatchAtOnceWithWholeRows) {
  constexpr int kRows = 40000;
  Piped piped = startPiped({"--format", "csv", "return-loss", "-"}, manyRows(kRows));
  ASSERT_GT(piped.pid, 0);
  // Wait until the pipe is full (it stops filling): the program then sits in a write that has
  // put part of its rows into the pipe. A signal there used to leave the reader half a row.
  int waiting = 0;
  for (int i = 0, before = -1, still = 0; i < 1000 && still < 10; ++i) {
    usleep(10000);
    if (ioctl(piped.out, FIONREAD, &waiting) != 0) break;
    still = waiting > 0 && waiting == before ? still + 1 : 0;
    before = waiting;
  }
  ASSERT_GT(waiting, 32768);
  kill(piped.pid, SIGINT);
  // Read on only once the signal has reached the program, else the write may just go on.
  for (int i = 0; i < 500 && signalPending(piped.pid, SIGINT); ++i) usleep(10000);
  const std::string out = readAll(piped.out);
  const int status = finish(piped);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(), '\n');
  const std::vector<std::string> lines = linesOf(out);
  EXPECT_LT(lines.size(), std::size_t{kRows});  // it stopped, rather than running to the end
  for (const std::string& line : lines) {
    ASSERT_EQ(test::csvFields(line).size(), 16U) << line;
  }
  EXPECT_EQ(readErr(piped), "");  // no row made of the line it was reading when stopped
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

// What the completion offers for the words as bash splits them (the last is the one completed).
std::string completions(const std::vector<std::string>& words) {
  std::string command =
      "bash --norc --noprofile -c 'source \"$1\"; shift; COMP_WORDS=(\"$@\"); "
      "COMP_CWORD=$(($# - 1)); _sparvik_calc; echo \"${COMPREPLY[*]}\"' _ " +
      std::string(SPARVIK_SOURCE_DIR) + "/cli/sparvik-calc.bash-completion";
  for (const std::string& word : words) command += " '" + word + "'";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

TEST(BashCompletion, OffersWhatTheProgramTakes) {
  const std::string units = "dB dBm dBW dBuV ratio mW W vratio uV V";
  const struct {
    std::vector<std::string> words;
    std::string offered;
  } cases[] = {
      {{"sparvik-calc", "lev"}, "level level-z"},
      {{"sparvik-calc", "level", "1", ""}, units},
      {{"sparvik-calc", "--format", "csv", "level", "1", ""}, units},
      // --format=csv, --decimals=3: bash makes three words of each
      {{"sparvik-calc", "--format", "=", "csv", "level", "1", ""}, units},
      {{"sparvik-calc", "--format", "="}, "text csv json"},
      {{"sparvik-calc", "--format", "=", "c"}, "csv"},
      {{"sparvik-calc", "--decimals", "=", "3", "mismatch", "1", "2", ""}, "ml rc rl swr"},
      {{"sparvik-calc", "-h", "const"}, "constants"},
      {{"sparvik-calc", "return-loss", ""}, "-"},
      {{"sparvik-calc", "constants", ""}, ""},  // it takes no values, not even -
      {{"sparvik-calc", "level-z", "0", "dBm", "--"},
       "--decimals --format --help --version "
       "--impedance --emf"},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const std::string& word : c.words) line += "[" + word + "]";
    EXPECT_EQ(completions(c.words), c.offered) << line;
  }
}

}  // namespace
}  // namespace sparvik
