// The command line, the two ways rows come in (the arguments, or standard input line by line)
// and where each row goes: its output and, for an error, a message naming the line.
#include "cli/Calc.h"

#include <charconv>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/Constants.h"
#include "app/TextRules.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "printing/Report.h"
#include "rfmath/Rfmath.h"
#include "settings/Settings.h"

namespace sparvik::cli {

namespace {

// Output waits in a buffer of about this size; it is also handed on before every read of the
// input, so a row typed at a terminal is answered at once.
constexpr std::size_t kOutputChunk = 64 * 1024;

constexpr std::string_view kSemicolonText =
    "values are separated by commas or tabs, not by \";\" (and \".\" is the decimal point)";

constexpr std::string_view kMixedText =
    "the line holds both tabs and commas between values: \".\" is the decimal point, and a "
    "value holding a comma is written in double quotes";

constexpr std::string_view kUtf16Text =
    "the input is UTF-16 text (a byte order mark FF FE or FE FF): rows are read as UTF-8";

constexpr std::string_view kCarriageReturnText =
    "the line holds a carriage return: lines end with a line feed (LF or CR LF), not CR alone";

struct UsageError {
  std::string message;
};

struct Invocation {
  Format format = Format::Text;
  int decimals = 3;
  std::optional<std::string> impedance;
  bool emf = false;
  bool help = false;
  bool version = false;
  std::vector<std::string> positional;
};

int parseDecimals(std::string_view text) {
  int value = 0;
  const char* const end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc{} || ptr != end || value < -1 || value > 25)
    throw UsageError{"--decimals takes a whole number from -1 to 25, not \"" + std::string(text) +
                     "\""};
  return value;
}

Format parseFormat(std::string_view text) {
  if (text == "text") return Format::Text;
  if (text == "csv") return Format::Csv;
  if (text == "json") return Format::Json;
  throw UsageError{"--format is text, csv or json, not \"" + std::string(text) + "\""};
}

// Options may stand anywhere; "--" ends them. A lone "-" and negative numbers are values.
Invocation parseArguments(std::span<const std::string_view> args) {
  Invocation inv;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-' || (arg[1] != '-' && arg != "-h")) {
      inv.positional.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    std::string_view name = arg;
    std::optional<std::string_view> value;
    if (const std::size_t eq = arg.find('='); eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    const auto takeValue = [&]() -> std::string_view {
      if (value) return *value;
      if (i + 1 >= args.size()) throw UsageError{std::string(name) + " needs a value"};
      return args[++i];
    };
    const auto noValue = [&] {
      if (value) throw UsageError{std::string(name) + " takes no value"};
    };
    if (name == "--help" || name == "-h") {
      noValue();
      inv.help = true;
    } else if (name == "--version") {
      noValue();
      inv.version = true;
    } else if (name == "--decimals") {
      inv.decimals = parseDecimals(takeValue());
    } else if (name == "--format") {
      inv.format = parseFormat(takeValue());
    } else if (name == "--impedance") {
      inv.impedance = std::string(takeValue());
    } else if (name == "--emf") {
      noValue();
      inv.emf = true;
    } else {
      throw UsageError{"unknown option " + std::string(name)};
    }
  }
  return inv;
}

std::string countText(const Command& command) {
  std::string text = std::to_string(command.minValues);
  if (command.maxValues != command.minValues)
    text += (command.maxValues == command.minValues + 1 ? " or " : " to ") +
            std::to_string(command.maxValues);
  return text;
}

class Runner {
 public:
  Runner(const CalcStreams& streams, const Command& command, Format format, RunOptions options)
      : streams_(streams), command_(command), format_(format), options_(std::move(options)) {
    header_ = columnsOf(command);
    row_.inputs.resize(command.inputColumns.size());
    row_.results.resize(command.resultColumns.size());
  }

  void begin() {
    if (format_ == Format::Csv) appendCsv(out_, header_);
  }

  // One row of values from the line of that number (0: the command line). On the command line
  // an unknown keyword is a usage error, not a bad row.
  void answer(std::span<const std::string> values, std::uint64_t line) {
    for (std::string& s : row_.inputs) s.clear();
    for (std::string& s : row_.results) s.clear();
    row_.error.clear();
    row_.message.clear();
    row_.warning.clear();
    row_.text.clear();
    row_.status = RowStatus::Ok;
    for (std::size_t i = 0; i < values.size() && i < row_.inputs.size(); ++i)
      row_.inputs[i] = values[i];
    command_.run(values, options_, row_);
    if (line == 0 && row_.status == RowStatus::Unknown) throw UsageError{row_.message};
    emit(line);
  }

  // A line that cannot be a row: every column empty but the error.
  void reject(RowStatus status, std::string message, std::uint64_t line) {
    for (std::string& s : row_.inputs) s.clear();
    for (std::string& s : row_.results) s.clear();
    row_.text.clear();
    row_.warning.clear();
    row_.status = status;
    row_.error = message;
    row_.message = std::move(message);
    emit(line);
  }

  bool anyError() const { return anyError_; }
  const std::vector<std::string_view>& header() const { return header_; }

  void flush() {
    if (out_.empty()) return;
    streams_.out(out_);
    out_.clear();
  }

  // A message naming the line (the program for the command line's own row).
  void say(std::uint64_t line, const std::string& message) {
    flush();  // keeps the messages in step with the rows on a terminal
    const std::string where = line == 0 ? "sparvik-calc: " : "line " + std::to_string(line) + ": ";
    streams_.err(where + message + "\n");
  }

 private:
  void emit(std::uint64_t line) {
    if (!row_.warning.empty()) say(line, row_.warning);
    if (row_.failed()) {
      anyError_ = true;
      say(line, row_.message);
    }
    appendRow(out_, format_, command_, row_, rowsShown_ > 0);
    if (format_ != Format::Text || !row_.text.empty()) ++rowsShown_;
    if (out_.size() >= kOutputChunk) flush();
  }

  const CalcStreams& streams_;
  const Command& command_;
  Format format_;
  RunOptions options_;
  std::vector<std::string_view> header_;
  Row row_;
  std::string out_;
  std::uint64_t rowsShown_ = 0;
  bool anyError_ = false;
};

bool isBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

bool isComment(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first != std::string_view::npos && line[first] == '#';
}

// A line naming the columns as the CSV output does: all of them, or the first few that a row
// of values may hold.
bool isHeader(const Fields& fields, const Runner& runner, const Command& command) {
  const auto& header = runner.header();
  const std::size_t n = fields.count;
  const bool usable = (n >= command.minValues && n <= command.maxValues) || n == header.size();
  if (!usable || n > fields.values.size()) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (fields.values[i] != header[i]) return false;
  return true;
}

int runRows(Runner& runner, const Command& command, const CalcStreams& streams) {
  // Before each read the output so far goes out, so rows are answered as they come.
  LineReader reader([&](char* buffer, std::size_t size) {
    runner.flush();
    return streams.input(buffer, size);
  });
  const std::size_t wholeRow = runner.header().size();
  Fields fields;
  Line line;
  bool first = true;
  // A line that cannot be a row is still answered; no header may follow it.
  const auto badLine = [&](std::string_view message) {
    runner.reject(RowStatus::BadLine, std::string(message), line.number);
    first = false;
  };
  while (!(streams.stopped && streams.stopped()) && reader.next(line)) {
    std::string_view text = line.text;
    if (line.number == 1 && text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a BOM
    // A spreadsheet's "Unicode text": every line would only be said to hold NUL bytes.
    if (line.number == 1 && (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))) {
      badLine(kUtf16Text);
      continue;
    }
    if (line.fault != LineFault::None) {
      badLine(lineFaultText(line.fault));
      continue;
    }
    if (isBlank(text) || isComment(text)) continue;
    // Blanks padding the line are no part of its last value, as its line end is not.
    while (text.back() == ' ') text.remove_suffix(1);
    // A lone CR ends lines in some old exports: the whole file would be one row.
    if (text.find('\r') != std::string_view::npos) {
      badLine(kCarriageReturnText);
      continue;
    }
    if (!splitFields(text, fields)) {
      badLine(fields.unclosed ? "a quoted value is not closed by a lone \""
                              : "a quoted value goes on after its closing quote (a quote inside "
                                "it is written \"\")");
      continue;
    }
    // Split at commas, such a line would give wrong values or a puzzling message.
    if (fields.semicolon) {
      badLine(kSemicolonText);
      continue;
    }
    // A tab-separated export with decimal commas: 1,5<tab>swr read as 1 and a quantity "5".
    if (fields.mixed) {
      badLine(kMixedText);
      continue;
    }
    const bool wasFirst = first;
    first = false;
    if (wasFirst && isHeader(fields, runner, command)) continue;
    std::size_t n = fields.count;
    // A row of the CSV output: its values, then results that are computed again.
    if (n == wholeRow && n > command.maxValues) n = command.inputColumns.size();
    if (n < command.minValues || n > command.maxValues) {
      runner.reject(
          RowStatus::FieldCount,
          countText(command) + " values expected, " + std::to_string(fields.count) + " given",
          line.number);
      continue;
    }
    runner.answer(std::span(fields.values.data(), n), line.number);
  }
  runner.flush();
  return runner.anyError() ? kExitRowError : kExitOk;
}

int runConstants(const CalcStreams& streams, const Command& command, Format format) {
  std::string out;
  if (format == Format::Text) {
    for (const std::string& line : withoutBlankEnds(ConstantsSection(ConstantsList)))
      out.append(line).append("\n");
  } else {
    const std::vector<std::string_view> names = columnsOf(command);
    if (format == Format::Csv) appendCsv(out, names);
    // The list's fixed columns: the name to column 43, the value to 60, the unit after it.
    const auto column = [](std::string_view line, std::size_t from, std::size_t to) {
      std::string_view part = from < line.size() ? line.substr(from, to - from) : "";
      while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
      return part;
    };
    for (const std::string& line : ConstantsList) {
      const std::string_view fields[] = {column(line, 0, 43), column(line, 43, 60),
                                         column(line, 60, line.size())};
      if (format == Format::Csv)
        appendCsv(out, fields);
      else
        appendJson(out, names, fields);
    }
  }
  streams.out(out);
  return kExitOk;
}

int runCommandLine(std::span<const std::string_view> args, const CalcStreams& streams) {
  const Invocation inv = parseArguments(args);
  if (inv.help) {
    streams.out(helpText());
    return kExitOk;
  }
  if (inv.version) {
    streams.out(versionText());
    return kExitOk;
  }
  if (inv.positional.empty()) throw UsageError{"no command given"};
  const Command* command = findCommand(inv.positional[0]);
  if (command == nullptr) throw UsageError{"unknown command \"" + inv.positional[0] + "\""};
  if (command->name != "level-z" && (inv.impedance || inv.emf))
    throw UsageError{"--impedance and --emf belong to level-z only"};

  RunOptions options;
  options.wantText = inv.format == Format::Text;
  options.emf = inv.emf;
  if (inv.impedance) {
    double ohms = 0.0;
    bool number = false;
    try {
      number = ParseNumber(*inv.impedance, ohms);
    } catch (const rfmath::FpFault&) {
    }
    if (!number || !(ohms > 0.0))
      throw UsageError{"--impedance takes a positive number of ohms, not \"" + *inv.impedance +
                       "\""};
    options.impedance = *inv.impedance;
  }
  DecimalPlaces = static_cast<std::int16_t>(inv.decimals);

  const std::span<const std::string> values(inv.positional.data() + 1, inv.positional.size() - 1);
  if (command->run == nullptr) {
    if (!values.empty()) throw UsageError{std::string(command->name) + " takes no values"};
    return runConstants(streams, *command, inv.format);
  }
  Runner runner(streams, *command, inv.format, options);
  if (values.size() == 1 && values[0] == "-") {
    runner.begin();
    try {
      return runRows(runner, *command, streams);
    } catch (const InputStopped&) {
      // Asked to stop: the rows read so far are answered, a line read in part is no row.
      runner.flush();
      return runner.anyError() ? kExitRowError : kExitOk;
    }
  }
  for (const std::string& value : values)
    if (value == "-") throw UsageError{"- reads whole rows from standard input and stands alone"};
  if (values.size() < command->minValues || values.size() > command->maxValues)
    throw UsageError{std::string(command->name) + " takes " + countText(*command) + " values (" +
                     std::string(command->synopsis) + "), or - to read rows; " +
                     std::to_string(values.size()) + " given"};
  for (const std::string& value : values)
    if (!isValidUtf8(value)) throw UsageError{"a value is not valid UTF-8 text"};
  runner.begin();
  runner.answer(values, 0);
  runner.flush();
  return runner.anyError() ? kExitRowError : kExitOk;
}

}  // namespace

int runCalc(std::span<const std::string_view> args, const CalcStreams& streams) {
  try {
    try {
      return runCommandLine(args, streams);
    } catch (const UsageError& usage) {
      streams.err("sparvik-calc: " + usage.message + "\n" + usageText());
      return kExitUsage;
    }
  } catch (const std::exception& failure) {
    // A stream that cannot be read or written: say so rather than report success.
    try {
      streams.err(std::string("sparvik-calc: ") + failure.what() + "\n");
    } catch (const std::exception&) {
    }
    return kExitRowError;
  }
}

}  // namespace sparvik::cli
