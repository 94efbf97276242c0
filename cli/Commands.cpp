// The window's pages, one fresh page per row: the row's values go into the page's controls, the
// page's own handler runs, and the panels are read back as the window would show and print them.
#include "cli/Commands.h"

#include <utility>

#include "app/ErrPanel.h"
#include "app/LogLinPage.h"
#include "app/MismatchPage.h"
#include "app/ReturnLossPage.h"
#include "app/TextRules.h"
#include "printing/Report.h"
#include "rfmath/Rfmath.h"

namespace sparvik::cli {

namespace {

// Runs a page handler the way the window's error report does, on a page as the window has it
// after start-up (its error panel knows its message, shows nothing): a fault ends the handler
// and the panels written so far stay; the row's error names the fault. A "Math Error" is
// explained by the first of the inputs that is no number, else by the math.
template <typename Handler>
void runPage(Row& row, TErrPanel& panel, std::initializer_list<const std::string*> inputs,
             Handler&& handler) {
  panel.SetErrorMessage("Math Error");
  panel.ClearErrorMessage();
  try {
    handler();
    row.error = panel.Caption;
    row.status = row.error.empty() ? RowStatus::Ok : RowStatus::MathError;
  } catch (const rfmath::FpFault& fault) {
    row.error = fault.what();
    row.status = RowStatus::Fault;
    row.message = fault.what();
  }
  if (row.status != RowStatus::MathError) return;
  for (const std::string* input : inputs) {
    if (!isNumber(*input)) {
      row.message = "\"" + *input + "\" is no number";
      return;
    }
  }
  row.message = "Math Error";
}

void setPanels(Row& row, std::initializer_list<const std::string*> panels) {
  std::size_t i = 0;
  for (const std::string* panel : panels) assignWithoutPadding(row.results[i++], *panel);
}

void runReturnLoss(std::span<const std::string> values, const RunOptions& options, Row& row) {
  const int choice = takeKeyword(row, values, 1, kQuantityCodes, "quantity");
  if (choice < 0) return;

  ReturnLossPage page;
  page.InputNum = values[0];
  page.ParmChoice = choice;
  if (values.size() > 2) page.CouplerDirect = values[2];
  runPage(row, page.Refl0Err, {&page.InputNum}, [&] { page.InputNumChange(); });
  // The window takes a directivity that is no number as a perfect coupler; say so, as a
  // mistyped directivity would otherwise pass unseen.
  if (!page.CouplerDirect.empty() && !isNumber(page.CouplerDirect))
    row.warning = "directivity \"" + page.CouplerDirect +
                  "\" is no number: the limits are those of a perfect coupler";

  setPanels(row, {&page.Ret_Loss, &page.RL_low, &page.RL_Upr, &page.Mis_Loss, &page.ML_Low,
                  &page.ML_Upr, &page.Ref_Coef, &page.RC_Low, &page.RC_Upr, &page.SWR_Nom,
                  &page.SWR_Low, &page.SWR_Upr});
  if (options.wantText) row.text = withoutBlankEnds(ReturnLossSection(page));
}

void runMismatch(std::span<const std::string> values, const RunOptions& options, Row& row) {
  const int choice = takeKeyword(row, values, 2, kQuantityCodes, "quantity");
  if (choice < 0) return;

  MismatchPage page;
  page.Mis1Input = values[0];
  page.Mis2Input = values[1];
  page.ParmChoice2 = choice;
  runPage(row, page.Refl1Err, {&page.Mis1Input, &page.Mis2Input}, [&] { page.Mis1InputChange(); });

  // The page's reading order: the maximum SWR row, the phase row, the two limits side by side.
  setPanels(row, {&page.MaxSWRText, &page.MaxPhaseText, &page.MaxMisLowText, &page.MaxMisUprText});
  if (options.wantText) row.text = withoutBlankEnds(MismatchSection(page));
}

void runLevel(std::span<const std::string> values, const RunOptions& options, Row& row) {
  const int unit = takeKeyword(row, values, 1, kLevelUnitCodes, "unit");
  if (unit < 0) return;

  LogLinPage page;
  page.LogLinInput = values[0];
  page.InputUnits = unit;
  runPage(row, page.Refl2Err, {&page.LogLinInput}, [&] { page.LogLinInputChange(); });

  setPanels(row, {&page.dB_Box, &page.dBu_Box, &page.PwrRatio_box, &page.VoltRatio_box});
  if (options.wantText) row.text = withoutBlankEnds(LogLinSection(page));
}

}  // namespace

int findKeyword(std::span<const std::string_view> keywords, std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  for (std::size_t i = 0; i < keywords.size(); ++i)
    if (keywords[i] == text) return static_cast<int>(i);
  return -1;
}

std::string keywordList(std::span<const std::string_view> keywords) {
  std::string list;
  for (std::size_t i = 0; i < keywords.size(); ++i) {
    if (i > 0) list += i + 1 == keywords.size() ? " or " : ", ";
    list += keywords[i];
  }
  return list;
}

void assignWithoutPadding(std::string& to, std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  to.assign(text);
}

std::vector<std::string> withoutBlankEnds(std::vector<std::string> lines) {
  std::size_t first = 0;
  while (first < lines.size() && lines[first].empty()) ++first;
  std::size_t last = lines.size();
  while (last > first && lines[last - 1].empty()) --last;
  return {std::make_move_iterator(lines.begin() + static_cast<std::ptrdiff_t>(first)),
          std::make_move_iterator(lines.begin() + static_cast<std::ptrdiff_t>(last))};
}

bool isNumber(std::string_view text) {
  double value = 0.0;
  try {
    return ParseNumber(text, value);
  } catch (const rfmath::FpFault&) {
    return true;  // a number, only too large for a double
  }
}

void setUnknown(Row& row, std::string_view text, std::string_view what,
                std::span<const std::string_view> keywords) {
  row.status = RowStatus::Unknown;
  row.message = "\"" + std::string(text) + "\" is no " + std::string(what) + " (" +
                keywordList(keywords) + ")";
  row.error = row.message;
}

int takeKeyword(Row& row, std::span<const std::string> values, std::size_t index,
                std::span<const std::string_view> keywords, std::string_view what) {
  const int found = findKeyword(keywords, values[index]);
  if (found < 0)
    setUnknown(row, values[index], what, keywords);
  else
    row.inputs[index] = keywords[static_cast<std::size_t>(found)];
  return found;
}

void setInvalid(Row& row, std::string message) {
  row.status = RowStatus::Invalid;
  row.error = message;
  row.message = std::move(message);
}

const std::vector<Command>& allCommands() {
  static const std::vector<Command> commands = {
      {"return-loss",
       "VALUE QUANTITY [DIRECTIVITY]",
       {"value", "quantity", "directivity"},
       {"rl", "rl_lower", "rl_upper", "ml", "ml_lower", "ml_upper", "rc", "rc_lower", "rc_upper",
        "swr", "swr_lower", "swr_upper"},
       2,
       3,
       runReturnLoss},
      {"mismatch",
       "VALUE1 VALUE2 QUANTITY",
       {"value1", "value2", "quantity"},
       {"max_swr", "max_phase_error", "ml_error_lower", "ml_error_upper"},
       3,
       3,
       runMismatch},
      {"level",
       "VALUE UNIT",
       {"value", "unit"},
       {"level", "level2", "power", "voltage"},
       2,
       2,
       runLevel},
      {"constants", "", {}, {"name", "value", "unit"}, 0, 0, nullptr},
      {"level-z",
       "VALUE UNIT [--impedance OHMS] [--emf]",
       {"value", "unit", "impedance", "emf"},
       {"dbm", "dbw", "w", "dbuv", "dbmv", "v", "dbua", "dbf"},
       2,
       4,
       runLevelZ},
      {"wattmeter",
       "FORWARD REFLECTED [W|mW|dBm]",
       {"forward", "reflected", "unit"},
       {"rc", "rl", "ml", "swr", "delivered"},
       2,
       3,
       runWattmeter},
      {"feedline",
       "VALUE QUANTITY LOSS",
       {"value", "quantity", "loss"},
       {"rl", "ml", "rc", "swr"},
       3,
       3,
       runFeedline},
  };
  return commands;
}

const Command* findCommand(std::string_view name) {
  for (const Command& command : allCommands())
    if (command.name == name) return &command;
  return nullptr;
}

}  // namespace sparvik::cli
