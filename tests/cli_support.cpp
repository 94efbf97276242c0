/*
 * Runs the calculator for tests, either by calling runCalc with callbacks on strings or by
 * starting the executable with its standard streams tied to files. Both ways return the status and
 * the two output texts in a CalcResult, so a test can compare them alike. The helpers at the end
 * take such output apart, the fields with the program's own splitFields.
 */
#include "cli_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "cli/Calc.h"
#include "cli/RowReader.h"
#include "settings/Settings.h"

extern char** environ;

namespace sparvik::test {

CalcResult calcInProcess(const std::vector<std::string>& args, std::string_view input) {
  // The views point into the strings of `args`, which must live until runCalc returns.
  const std::vector<std::string_view> views(args.begin(), args.end());
  CalcResult result;
  std::size_t at = 0;
  const cli::CalcStreams streams{
      [&](char* buffer, std::size_t size) {
        // A few bytes at a time, so rows cross the reader's reads.
        const std::size_t n = std::min({size, input.size() - at, std::size_t{7}});
        std::copy_n(input.data() + at, n, buffer);
        at += n;
        return n;
      },
      [&](std::string_view text) { result.out += text; },
      [&](std::string_view text) { result.err += text; }};
  result.status = cli::runCalc(views, streams);
  // A run with --decimals changes this global, which would otherwise carry over into the next
  // test.
  DecimalPlaces = 3;
  return result;
}

CalcResult calcCsv(std::vector<std::string> args, std::string_view input) {
  args.insert(args.begin(), {"--format", "csv"});
  return calcInProcess(args, input);
}

namespace {

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string scratchFile(const char* what) {
  // A writable array, because mkstemp puts the name it chose in place of the X's.
  char name[] = "/tmp/sparvik-calc-test-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) throw std::runtime_error(std::string("no scratch file for ") + what);
  close(fd);
  return name;
}

}  // namespace

CalcResult calcProgram(const std::vector<std::string>& args, std::string_view input,
                       const std::string& stdoutPath, const std::string& stderrPath) {
  const std::string in = scratchFile("stdin");
  const std::string out = stdoutPath.empty() ? scratchFile("stdout") : stdoutPath;
  const std::string err = stderrPath.empty() ? scratchFile("stderr") : stderrPath;
  // The temporary stream is closed at the end of this statement, so the input is complete before
  // the child opens it.
  std::ofstream(in, std::ios::binary) << input;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  // Without O_CREAT the file must exist already; scratchFile has created its own.
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_TRUNC, 0);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_TRUNC, 0);
  std::vector<char*> argv{const_cast<char*>(SPARVIK_CALC)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  CalcResult result;
  // If the program cannot be started, the status stays -1.
  if (posix_spawn(&pid, SPARVIK_CALC, &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal gives 128 plus its number, as in a shell: signal 11 gives 139.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  if (stdoutPath.empty()) {
    result.out = readFile(out);
    unlink(out.c_str());
  }
  if (stderrPath.empty()) {
    result.err = readFile(err);
    unlink(err.c_str());
  }
  unlink(in.c_str());
  return result;
}

std::vector<std::string> linesOf(std::string_view text) {
  std::vector<std::string> lines;
  // "a\n\nb\n" gives "a", "" and "b": a line feed at the end adds no empty line.
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    lines.emplace_back(text.substr(0, nl));
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return lines;
}

std::vector<std::string> csvFields(std::string_view line) {
  cli::Fields fields;
  if (!cli::splitFields(line, fields)) return {};
  return {fields.values.begin(), fields.values.begin() + static_cast<std::ptrdiff_t>(fields.count)};
}

}  // namespace sparvik::test
