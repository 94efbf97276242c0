// The mismatch error limits: two values of one reflection quantity give the worst standing wave
// ratio, phase error and mismatch loss error that the two mismatches together can cause.
#include "app/MismatchPage.h"

#include <array>
#include <string_view>

#include "app/ReflectionChoice.h"
#include "app/TextRules.h"
#include "rfmath/Rfmath.h"

namespace sparvik {

namespace {

struct UnitAndHints {
  std::string_view unit;
  std::string_view firstHint;
  std::string_view secondHint;
};

constexpr std::array<UnitAndHints, ParmChoiceItems.size()> kInputUnits = {{
    {"dB", "Enter first mismatch loss", "Enter second mismatch loss"},
    // "refletion" is the program's own spelling of these hints, kept on purpose.
    {"", "Enter first refletion coefficient", "Enter second refletion coefficient"},
    {"dB", "Enter first return loss", "Enter second return loss"},
    {": 1", "Enter first standing wave ratio", "Enter second standing wave ratio"},
}};

}  // namespace

void MismatchPage::SetMLInputUnit(int index) {
  if (!isReflectionChoice(index)) return;
  const UnitAndHints& entry = kInputUnits[static_cast<std::size_t>(index)];
  MLUnit1 = entry.unit;
  MLUnit2 = entry.unit;
  Mis1InputHint = entry.firstHint;
  Mis2InputHint = entry.secondHint;
}

void MismatchPage::Mis1InputChange() {
  const int idx = ParmChoice2;
  SetMLInputUnit(idx);
  ClearMathError(Refl1Err);
  // No selection, or an index the list does not have: there is no quantity to convert.
  if (!isReflectionChoice(idx)) return;

  // Either value that is no number is an error the user should see, the second as the first.
  double x1 = 0.0;
  double x2 = 0.0;
  if (!ParseNumber(Mis1Input, x1) || !ParseNumber(Mis2Input, x2)) {
    rfmath::MathError = true;
    CheckMathError(Refl1Err);
    return;
  }

  const double rc1 = toReflectionCoefficient(idx, x1);
  const double rc2 = toReflectionCoefficient(idx, x2);

  // Written one by one as each is ready: the phase error goes first, so when it fails (a
  // product of exactly 1) no panel changes.
  MaxPhaseText = FormatResult(rfmath::MaxPhaseError(rc1, rc2));
  MaxMisLowText = FormatResult(rfmath::MaxMisLow(rc1, rc2));
  MaxMisUprText = FormatResult(rfmath::MaxMisUpr(rc1, rc2));
  const double swr1 = rfmath::RCtoSWR(rc1);
  const double swr2 = rfmath::RCtoSWR(rc2);
  MaxSWRText = FormatResult(rfmath::MaxSWR(swr1, swr2));

  CheckMathError(Refl1Err);
}

}  // namespace sparvik
