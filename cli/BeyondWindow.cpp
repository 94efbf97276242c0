// The questions the window leaves open: a level at a given impedance, a directional wattmeter's
// two readings, and a reading taken through a lossy cable. Plain double arithmetic with the
// standard library; the results are shown by the window's own text rule.
#include <cmath>
#include <limits>

#include "app/TextRules.h"
#include "cli/Commands.h"
#include "printing/Report.h"
#include "rfmath/Rfmath.h"

namespace sparvik::cli {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
const std::string kInfinite = "Infinite";

// A value of a row; false (and the row marked) when it is no number.
bool readValue(Row& row, const std::string& text, double& value) {
  try {
    if (ParseNumber(text, value)) return true;
    setInvalid(row, "\"" + text + "\" is no number");
  } catch (const rfmath::FpFault& fault) {
    row.status = RowStatus::Fault;
    row.error = fault.what();
    row.message = fault.what();
  }
  return false;
}

// One result line of the text format: the name filled to one width, then the panel's text.
std::string resultLine(std::string_view name, const std::string& text, std::string_view unit) {
  std::string line = FillToWidth(std::string(name), 23) + "= " + text;
  if (!unit.empty() && !text.empty()) line.append(" ").append(unit);
  return line;
}

std::string inputLine(std::string_view name, const std::string& value, std::string_view unit) {
  std::string line = FillToWidth(std::string(name), 23) + "= " + value;
  if (!unit.empty()) line.append(" ").append(unit);
  return line;
}

void setResults(Row& row, const std::vector<std::string>& panels) {
  for (std::size_t i = 0; i < panels.size(); ++i) assignWithoutPadding(row.results[i], panels[i]);
}

// The four reflection quantities of one reflection coefficient, with the window's texts at the
// two ends: a perfect match has an infinite return loss, a total reflection an infinite
// mismatch loss and SWR.
struct Reflection {
  std::string rc, rl, ml, swr;
};

Reflection reflectionOf(double rc, double rl, double ml, double swr) {
  return {FormatResult(rc), std::isinf(rl) ? kInfinite : FormatResult(rl),
          std::isinf(ml) ? kInfinite : FormatResult(ml),
          std::isinf(swr) ? kInfinite : FormatResult(swr)};
}

// --- level-z ---------------------------------------------------------------------------------

inline constexpr std::string_view kLevelZUnits[] = {"dBm",  "dBW", "W",  "mW", "dBuV",
                                                    "dBmV", "uV",  "mV", "V",  "dBuA"};
inline constexpr std::string_view kYesNo[] = {"no", "yes"};

}  // namespace

void runLevelZ(std::span<const std::string> values, const RunOptions& options, Row& row) {
  const int unit = takeKeyword(row, values, 1, kLevelZUnits, "unit");
  if (unit < 0) return;
  row.inputs[2] = values.size() > 2 ? values[2] : options.impedance;
  int emf = options.emf ? 1 : 0;
  if (values.size() > 3) {
    emf = findKeyword(kYesNo, values[3]);
    if (emf < 0) return setUnknown(row, values[3], "emf answer", kYesNo);
  }
  row.inputs[3] = kYesNo[emf];

  std::vector<std::string> panels(8);
  const auto text = [&] {
    if (!options.wantText) return;
    row.text = {"Level at an Impedance",
                "",
                inputLine("Level", row.inputs[0], row.inputs[1]),
                inputLine("Impedance", row.inputs[2], "ohms"),
                inputLine("Voltage", emf ? "open circuit (EMF)" : "across the load", ""),
                "",
                resultLine("Power", panels[0], "dBm"),
                resultLine("Power", panels[1], "dBW"),
                resultLine("Power", panels[2], "W"),
                resultLine("Voltage", panels[3], "dBuV"),
                resultLine("Voltage", panels[4], "dBmV"),
                resultLine("Voltage", panels[5], "V (RMS)"),
                resultLine("Current", panels[6], "dBuA"),
                resultLine("Power", panels[7], "dBf")};
  };

  double x = 0.0;
  double ohms = 0.0;
  if (!readValue(row, values[0], x)) return text();
  bool ohmsNumber = false;
  try {
    ohmsNumber = ParseNumber(row.inputs[2], ohms);
  } catch (const rfmath::FpFault&) {
    // beyond the double range: no impedance a line could have
  }
  if (!ohmsNumber || !(ohms > 0.0)) {
    setInvalid(row, "the impedance must be a positive number of ohms");
    return text();
  }
  const bool linear = unit == 2 || unit == 3 || unit == 6 || unit == 7 || unit == 8;
  if (linear && !(x > 0.0)) {
    setInvalid(row, "a power or voltage must be above 0");
    return text();
  }

  // Everything runs through two levels: the power in dBW and the voltage across the load in
  // dBV, which differ by 10 log10 of the impedance (P = V^2 / Z). An EMF is twice the voltage
  // across a matched load.
  const double zDb = 10.0 * std::log10(ohms);
  const double emfDb = emf ? 20.0 * std::log10(2.0) : 0.0;
  double dBW = 0.0;
  double dBV = 0.0;  // across the load
  switch (unit) {
    case 0:
      dBW = x - 30.0;
      break;
    case 1:
      dBW = x;
      break;
    case 2:
      dBW = 10.0 * std::log10(x);
      break;
    case 3:
      dBW = 10.0 * std::log10(x) - 30.0;
      break;
    case 4:
      dBV = x - 120.0 - emfDb;
      break;
    case 5:
      dBV = x - 60.0 - emfDb;
      break;
    case 6:
      dBV = 20.0 * std::log10(x) - 120.0 - emfDb;
      break;
    case 7:
      dBV = 20.0 * std::log10(x) - 60.0 - emfDb;
      break;
    case 8:
      dBV = 20.0 * std::log10(x) - emfDb;
      break;
    default:
      dBV = x - 120.0 + 2.0 * zDb;
      break;  // dBuA: V = I Z
  }
  if (unit <= 3)
    dBV = dBW + zDb;
  else
    dBW = dBV - zDb;

  // A linear input comes back as it was given, not through a logarithm and back.
  double watts = std::pow(10.0, dBW / 10.0);
  if (unit == 2) watts = x;
  if (unit == 3) watts = x / 1000.0;
  double volts = std::pow(10.0, (dBV + emfDb) / 20.0);
  if (unit == 6) volts = x / 1e6;
  if (unit == 7) volts = x / 1e3;
  if (unit == 8) volts = x;

  panels = {FormatResult(dBW + 30.0),
            FormatResult(dBW),
            FormatResult(watts),
            FormatResult(dBV + emfDb + 120.0),
            FormatResult(dBV + emfDb + 60.0),
            FormatResult(volts),
            FormatResult(dBV - 2.0 * zDb + 120.0),
            FormatResult(dBW + 150.0)};
  setResults(row, panels);
  text();
}

namespace {
inline constexpr std::string_view kWattmeterUnits[] = {"W", "mW", "dBm"};
}  // namespace

void runWattmeter(std::span<const std::string> values, const RunOptions& options, Row& row) {
  int unit = 0;
  if (values.size() > 2) {
    unit = findKeyword(kWattmeterUnits, values[2]);
    if (unit < 0) return setUnknown(row, values[2], "unit", kWattmeterUnits);
  }
  row.inputs[2] = kWattmeterUnits[unit];
  const std::string_view unitText = kWattmeterUnits[unit];

  Reflection r;
  std::string delivered;
  const auto text = [&] {
    if (!options.wantText) return;
    row.text = {"Directional Wattmeter",
                "",
                inputLine("Forward Power", row.inputs[0], unitText),
                inputLine("Reflected Power", row.inputs[1], unitText),
                "",
                resultLine("Reflection Coefficient", r.rc, ""),
                resultLine("Return Loss", r.rl, "dB"),
                resultLine("Mismatch Loss", r.ml, "dB"),
                resultLine("Standing Wave Ratio", r.swr, ":1"),
                resultLine("Power Delivered", delivered, unitText)};
  };

  double forward = 0.0;
  double reflected = 0.0;
  if (!readValue(row, values[0], forward) || !readValue(row, values[1], reflected)) return text();
  double ratio = 0.0;  // reflected over forward power
  if (unit == 2) {
    if (reflected > forward) {
      setInvalid(row, "the reflected power must not be above the forward power");
      return text();
    }
    ratio = std::pow(10.0, (reflected - forward) / 10.0);
  } else {
    if (!(forward > 0.0)) {
      setInvalid(row, "the forward power must be above 0");
      return text();
    }
    if (reflected < 0.0 || reflected > forward) {
      setInvalid(row, "the reflected power must be from 0 to the forward power");
      return text();
    }
    ratio = reflected / forward;
  }

  const double rc = std::sqrt(ratio);
  // The window's own routines, with its texts for the two ends where they have no value.
  rfmath::MathError = false;
  if (rc <= 0.0) {
    r = {FormatResult(0.0), kInfinite, FormatResult(0.0), FormatResult(1.0)};
  } else if (rc >= 1.0) {
    r = {FormatResult(1.0), FormatResult(0.0), kInfinite, kInfinite};
  } else {
    r = {FormatResult(rc), FormatResult(rfmath::RCtoRL(rc)), FormatResult(rfmath::RCtoML(rc)),
         FormatResult(rfmath::RCtoSWR(rc))};
  }
  delivered = unit == 2 ? FormatResult(forward + 10.0 * std::log10(1.0 - ratio))
                        : FormatResult(forward - reflected);
  setResults(row, {r.rc, r.rl, r.ml, r.swr, delivered});
  if (rfmath::MathError) {
    row.status = RowStatus::MathError;
    row.error = row.message = "Math Error";
  }
  text();
}

void runFeedline(std::span<const std::string> values, const RunOptions& options, Row& row) {
  const int choice = takeKeyword(row, values, 1, kQuantityCodes, "quantity");
  if (choice < 0) return;

  static constexpr std::string_view kUnits[] = {"dB", "", "dB", ": 1"};
  Reflection r;
  const auto text = [&] {
    if (!options.wantText) return;
    row.text = {
        "Feed Line",
        "",
        inputLine(ParmChoiceItems[static_cast<std::size_t>(choice)], row.inputs[0], kUnits[choice]),
        inputLine("Cable Loss", row.inputs[2], "dB"),
        "",
        "At the far end of the cable:",
        resultLine("Return Loss", r.rl, "dB"),
        resultLine("Mismatch Loss", r.ml, "dB"),
        resultLine("Reflection Coefficient", r.rc, ""),
        resultLine("Standing Wave Ratio", r.swr, ":1")};
  };

  double x = 0.0;
  double loss = 0.0;
  if (!readValue(row, values[0], x) || !readValue(row, values[2], loss)) return text();
  // The return loss at the transmitter end; a perfect match has an infinite one.
  double measured = 0.0;
  bool passive = true;
  switch (choice) {
    case 0:  // mismatch loss: |rho|^2 = 1 - 10^(-ML/10)
      passive = x >= 0.0;
      measured = x == 0.0 ? kInfinity : -10.0 * std::log10(-std::expm1(-x * std::log(10.0) / 10.0));
      break;
    case 1:
      passive = x >= 0.0 && x <= 1.0;
      measured = x == 0.0 ? kInfinity : -20.0 * std::log10(x);
      break;
    case 2:
      passive = x >= 0.0;
      measured = x;
      break;
    default:
      passive = x >= 1.0;
      measured = x == 1.0 ? kInfinity : -20.0 * std::log10((x - 1.0) / (x + 1.0));
      break;
  }
  if (!passive) {
    setInvalid(row,
               "no passive load gives this reading: a return loss or mismatch loss below 0, "
               "a reflection coefficient outside 0 to 1 or an SWR below 1");
    return text();
  }
  if (loss < 0.0) {
    setInvalid(row, "the cable loss must not be below 0");
    return text();
  }
  // The reflection passes the cable twice, out and back.
  const double rl = measured - 2.0 * loss;
  if (rl < 0.0 || (rl == 0.0 && loss > 0.0)) {
    setInvalid(row,
               "the cable loss is more than half the measured return loss: no passive load gives "
               "this reading");
    return text();
  }
  if (std::isinf(rl)) {
    r = reflectionOf(0.0, kInfinity, 0.0, 1.0);
  } else if (rl == 0.0) {
    r = reflectionOf(1.0, 0.0, kInfinity, kInfinity);
  } else {
    const double rc = std::pow(10.0, -rl / 20.0);
    const double ml = -10.0 * std::log10(-std::expm1(-rl * std::log(10.0) / 10.0));
    r = reflectionOf(rc, rl, ml, (1.0 + rc) / (1.0 - rc));
  }
  setResults(row, {r.rl, r.ml, r.rc, r.swr});
  text();
}

}  // namespace sparvik::cli
