// The help texts. The column lists come from the command table, so they cannot drift from what
// the program writes.
#include "cli/Calc.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "sparvik/Config.h"

namespace sparvik::cli {

// The std::string comes first so that each + joins text; a bare literal would be only a pointer
// there. The line end is part of the result, as in the other two texts.
std::string versionText() { return std::string("sparvik-calc ") + kVersion + "\n"; }

// Builds one line per entry of the command table, in the table's order, so a new command appears
// here without an edit. helpText opens with this same text, so whatever changes here changes there
// too.
std::string usageText() {
  std::string text = "usage: sparvik-calc [--decimals N] [--format text|csv|json] COMMAND ...\n";
  for (const Command& command : allCommands()) {
    // Seven blanks, the width of "usage: ", put each command line's program name under the one in
    // the first line.
    text += "       sparvik-calc ";
    text += command.name;
    // The blank is added together with the synopsis, so a command without one leaves no blank at
    // the end of its line.
    if (!command.synopsis.empty()) text.append(" ").append(command.synopsis);
    text += '\n';
  }
  text +=
      "A - in place of the values reads rows from standard input.\n"
      "sparvik-calc --help tells more.\n";
  return text;
}

// Joins the usage text, a hand-written body, the column lists built from the table, and a
// hand-written end. Only the usage lines and the columns follow the table: a new or changed
// command still needs its paragraph under "Commands:" edited by hand.
std::string helpText() {
  std::string text = usageText();
  // The line end right after the opening parenthesis is part of the text and makes the blank line
  // after the usage. The body must not hold a closing parenthesis directly followed by a double
  // quote, which would end the literal. The 65536 in it is typed out; the static_assert in
  // RowReader.cpp stops the build when kMaxLineBytes changes, so that this figure is changed as
  // well.
  text += R"(
Sparvik's calculations from the command line: the results are the texts the
window shows and prints for the same inputs.

Commands:
  return-loss VALUE QUANTITY [DIRECTIVITY]
      the Return Loss Calculator page; QUANTITY is ml (mismatch loss, dB),
      rc (reflection coefficient), rl (return loss, dB) or swr (standing wave
      ratio); DIRECTIVITY is the coupler directivity in dB (without it the
      limits are the nominal values; one that is no number is, as in the
      window, a perfect coupler, with a warning but no error)
  mismatch VALUE1 VALUE2 QUANTITY
      the Mismatch Error Limits page, QUANTITY as above
  level VALUE UNIT
      the Log <=> Linear page; UNIT is dB, dBm, dBW, dBuV, ratio (power
      ratio), mW, W, vratio (voltage ratio), uV or V. Its dBuV is the EMF
      scale: 0 dBm is 113 dBuV
  constants
      the table of fundamental constants
  level-z VALUE UNIT [--impedance OHMS] [--emf]
      a level at an impedance (default 50 ohms) in dBm, dBW, W, dBuV, dBmV,
      V (RMS), dBuA and dBf; UNIT is dBm, dBW, W, mW, dBuV, dBmV, uV, mV, V or
      dBuA. Voltages are across the load, or open-circuit (twice as much)
      with --emf: 0 dBm at 50 ohms is 106.99 dBuV, or 113.01 dBuV EMF (the
      113 of the level command and the window's log/linear page is this EMF
      scale rounded)
  wattmeter FORWARD REFLECTED [W|mW|dBm]
      a directional wattmeter's readings (default W): reflection coefficient,
      return loss, mismatch loss, SWR and the power delivered to the load
  feedline VALUE QUANTITY LOSS
      a reading taken at the transmitter end of a cable with LOSS dB one-way
      loss: the return loss, mismatch loss, reflection coefficient and SWR at
      the far end (the return loss there is the measured one less 2 LOSS)

Options:
  --decimals N     decimal places, -1 to 25, as the window's setting
                   (default 3)
  --format F       text (the printed report's lines, the default), csv or json
  --impedance OHMS level-z: the impedance, a positive number (default 50)
  --emf            level-z: voltages are open-circuit (EMF)
  --help           this text
  --version        the program's version

Values are read as the window reads them: a "." decimal point whatever the
locale, no unit, no blanks after the number.

Reading rows: a - in place of the values reads standard input, one row per
line, the values separated by commas or tabs (1.5,swr,30), a value holding a
comma in double quotes. Blank lines and lines starting with # are skipped, and
so is a first line naming the columns, so the CSV output can be read back in
(its result columns are then computed again). level-z rows may add the
impedance and yes or no for the EMF. Blanks at the end of a line are dropped.
Lines end with LF or CR LF and are at most 65536 bytes; a longer line, one
holding a NUL byte or a CR, one that is no UTF-8 text and one with a ";"
outside quotes or with both tabs and commas between values (a spreadsheet's
export with decimal commas) is a bad row.
Every other line gives one row of CSV or JSON output, as it is read; the text
format has no section for a bad row.

CSV and JSON: a header row (CSV), then one row per input: the values, the
results in the window's reading order without the padding, and the error:
empty, "Math Error", a floating-point fault such as "Floating point overflow"
(the row ends where the window's calculation ends), or what is wrong with the
row. JSON gives one object per line with the same names, every value a string.
The columns of each command:
)";
  for (const Command& command : allCommands()) {
    text += "  ";
    text += command.name;
    text += ":";
    // Characters already on the line: two blanks, the name and the colon, so 11 for "mismatch".
    // Sizes are bytes, which equal screen columns only for ASCII names.
    std::size_t width = command.name.size() + 3;
    for (const std::string_view column : columnsOf(command)) {
      // The 1 is the blank before the name. At width 70 a name of 7 makes exactly 78 and stays;
      // one of 8 would make 79 and wraps, leaving width at 5 + 9 = 14. A name is never split, so
      // one longer than 72 would still pass the bound.
      if (width + column.size() + 1 > 78) {
        text += "\n     ";
        width = 5;
      }
      text.append(" ").append(column);
      width += column.size() + 1;
    }
    text += '\n';
  }
  // The statuses quoted here follow endBySignal in main.cpp: 128 plus the signal's number, so 130
  // for SIGINT (2) and 141 for SIGPIPE (13).
  text += R"(
Errors are also said on standard error, naming the line: line 7: "1,5" is no
number.

Exit status: 0 when every row went well, 1 when a row had an error (or a
stream could not be read or written), 2 for a wrong command line (unknown
command, option, quantity or unit, or a wrong number of values). Stopped by
Ctrl+C or SIGTERM, it begins no more rows, writes those it answered, each
whole, and ends by that signal (a shell's status 130 for Ctrl+C); when the
reader of its output goes away (| head) it ends quietly, as SIGPIPE ends a
program (status 141).

sparvik-calc never reads or writes Sparvik's settings file.
)";
  return text;
}

}  // namespace sparvik::cli
