// sparvik-calc's rows on arbitrary bytes. The first byte picks the command, the output format
// and how many bytes each read hands over, so lines cross the reader's reads everywhere; the
// rest is standard input. Checked: no crash and no hang, the exit status is 0 or 1, and every
// line is answered: one output row per line that is not blank, a comment or the first header.
// A second pass reads the same bytes with a tiny line bound, so over-long lines are walked too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Calc.h"
#include "cli/Commands.h"
#include "cli/RowReader.h"

namespace {

[[noreturn]] void fail(const char* what, std::size_t expected, std::size_t got) {
  std::fprintf(stderr, "fuzz_cli_rows: %s (expected %zu, got %zu)\n", what, expected, got);
  std::abort();
}

// The lines that must each give one row, counted without the reader.
std::size_t rowsExpected(std::string_view input, std::size_t* firstRow) {
  std::size_t rows = 0;
  std::size_t number = 0;
  *firstRow = 0;
  while (!input.empty()) {
    const std::size_t nl = input.find('\n');
    std::string_view line = input.substr(0, nl);
    input.remove_prefix(nl == std::string_view::npos ? input.size() : nl + 1);
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const bool bad = line.size() > sparvik::cli::kMaxLineBytes ||
                     line.find('\0') != std::string_view::npos || !sparvik::cli::isValidUtf8(line);
    if (!bad && number == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    const std::size_t first = line.find_first_not_of(" \t");
    const bool skipped = !bad && (first == std::string_view::npos || line[first] == '#');
    if (skipped) continue;
    if (rows == 0) *firstRow = number;
    ++rows;
  }
  return rows;
}

void readWithTinyBound(std::string_view input, std::size_t bound, std::size_t step) {
  std::size_t at = 0;
  sparvik::cli::LineReader reader(
      [&](char* buffer, std::size_t size) {
        const std::size_t n = std::min({size, step, input.size() - at});
        std::copy_n(input.data() + at, n, buffer);
        at += n;
        return n;
      },
      bound);
  const std::size_t lines = static_cast<std::size_t>(std::count(input.begin(), input.end(), '\n')) +
                            (!input.empty() && input.back() != '\n' ? 1 : 0);
  sparvik::cli::Line line;
  std::size_t count = 0;
  while (reader.next(line)) {
    if (line.number != ++count) fail("line numbers skip", count, line.number);
    if (line.text.size() > bound) fail("a line beyond the bound", bound, line.text.size());
  }
  if (count != lines) fail("lines read", lines, count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t step = 1 + choice / 16;

  readWithTinyBound(input, 1 + choice % 16, step);

  // Every command that reads rows; constants reads none.
  std::vector<const sparvik::cli::Command*> commands;
  for (const auto& command : sparvik::cli::allCommands())
    if (command.run != nullptr) commands.push_back(&command);
  const auto& command = *commands[choice % commands.size()];
  const bool json = (choice / 8) % 2 == 1;
  const std::vector<std::string_view> args{"--format", json ? "json" : "csv", command.name, "-"};

  std::size_t at = 0;
  std::size_t outLines = 0;
  const sparvik::cli::CalcStreams streams{
      [&](char* buffer, std::size_t room) {
        const std::size_t n = std::min({room, step * 37, input.size() - at});
        std::copy_n(input.data() + at, n, buffer);
        at += n;
        return n;
      },
      [&](std::string_view text) {
        outLines += static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
      },
      [](std::string_view) {}};
  const int status = sparvik::cli::runCalc(args, streams);
  if (status != 0 && status != 1) fail("exit status", 1, static_cast<std::size_t>(status));

  std::size_t firstRow = 0;
  const std::size_t expected = rowsExpected(input, &firstRow);
  const std::size_t rows = outLines - (json ? 0 : 1);  // CSV opens with its header
  // The first row may have been a header naming the columns, skipped on purpose.
  if (rows != expected && !(rows + 1 == expected && firstRow > 0)) fail("rows", expected, rows);
  return 0;
}
