// The return loss calculator: one reflection quantity and a coupler directivity give the
// nominal value and the limits of all four quantities.
#include "app/ReturnLossPage.h"

#include <cmath>

#include "app/ReflectionChoice.h"
#include "app/TextRules.h"
#include "rfmath/Rfmath.h"

namespace sparvik {

namespace {

struct UnitAndHint {
  std::string_view unit;
  std::string_view hint;
};

constexpr std::array<UnitAndHint, ParmChoiceItems.size()> kInputUnits = {{
    {"dB", "Enter mismatch loss"},
    {"", "Enter reflection coefficient"},
    {"dB", "Enter return loss"},
    {": 1", "Enter standing wave ratio"},
}};

// The limits RC - E and RC + E are the page's own arithmetic. A sum beyond the double range is
// a floating-point overflow, reported like the math's own failures, not shown as infinity.
double checkedLimit(double limit) {
  if (std::isinf(limit)) throw rfmath::FpFault(rfmath::FpFaultKind::Overflow);
  return limit;
}

const std::string kInfinite = "Infinite";

}  // namespace

void ReturnLossPage::SetRLInputUnit(int index) {
  if (!isReflectionChoice(index)) return;
  const UnitAndHint& entry = kInputUnits[static_cast<std::size_t>(index)];
  InputUnit = entry.unit;
  InputNumHint = entry.hint;
}

void ReturnLossPage::InputNumChange() {
  const int idx = ParmChoice;
  SetRLInputUnit(idx);
  ClearMathError(Refl0Err);
  // No selection, or an index the list does not have: there is no quantity to convert.
  if (!isReflectionChoice(idx)) return;

  double x = 0.0;
  if (!ParseNumber(InputNum, x)) {
    rfmath::MathError = true;
    CheckMathError(Refl0Err);
    return;
  }

  const double rc = toReflectionCoefficient(idx, x);

  // Without a usable directivity the coupler is taken as perfect: no uncertainty, no error.
  double dir = 0.0;
  const double e = ParseNumber(CouplerDirect, dir) ? rfmath::DirectivityError(rc, dir) : 0.0;

  // Each panel is written as soon as its value is known, so a failure part way through leaves
  // the earlier panels with their new texts.
  Ref_Coef = FormatResult(rc);
  const double low = checkedLimit(rc - e);
  RC_Low = FormatResult(rfmath::Max(low, 0.0));
  const double upr = checkedLimit(rc + e);
  RC_Upr = FormatResult(rfmath::Min(upr, 1.0));

  // The other rows follow the unclamped limits; past the ends of 0..1 they show the values a
  // reflection coefficient of exactly 0 or 1 stands for.
  const bool lowInside = low > 0.0;
  const bool uprInside = upr < 1.0;
  Mis_Loss = FormatResult(rfmath::RCtoML(rc));
  ML_Low = FormatResult(lowInside ? rfmath::RCtoML(low) : 0.0);
  ML_Upr = uprInside ? FormatResult(rfmath::RCtoML(upr)) : kInfinite;
  Ret_Loss = FormatResult(rfmath::RCtoRL(rc));
  RL_low = lowInside ? FormatResult(rfmath::RCtoRL(low)) : kInfinite;
  RL_Upr = FormatResult(uprInside ? rfmath::RCtoRL(upr) : 0.0);
  SWR_Nom = FormatResult(rfmath::RCtoSWR(rc));
  SWR_Low = FormatResult(lowInside ? rfmath::RCtoSWR(low) : 1.0);
  SWR_Upr = uprInside ? FormatResult(rfmath::RCtoSWR(upr)) : kInfinite;

  CheckMathError(Refl0Err);
}

}  // namespace sparvik
