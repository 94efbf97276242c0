// sparvik-calc: binds the calculator to the process's standard streams.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Calc.h"

namespace {

std::size_t readInput(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, buffer, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR)
      throw std::runtime_error(std::string("standard input: ") + std::strerror(errno));
  }
}

void writeAll(int fd, std::string_view text, const char* name) {
  while (!text.empty()) {
    const ssize_t put = ::write(fd, text.data(), text.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string(name) + ": " + std::strerror(errno));
    }
    text.remove_prefix(static_cast<std::size_t>(put));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const sparvik::cli::CalcStreams streams{
      readInput, [](std::string_view text) { writeAll(STDOUT_FILENO, text, "standard output"); },
      [](std::string_view text) { writeAll(STDERR_FILENO, text, "standard error"); }};
  return sparvik::cli::runCalc(args, streams);
}
