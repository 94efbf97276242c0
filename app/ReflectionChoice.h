// How both reflection pages read the index of their quantity combo box: which quantity it
// names, and that quantity's value as a reflection coefficient. One place, so the two pages
// cannot come to read the same item differently.
#pragma once

#include <cstddef>

#include "app/ReturnLossPage.h"  // ParmChoiceItems
#include "rfmath/Rfmath.h"

namespace sparvik {

// One of ParmChoiceItems. No selection (-1), or an index the list does not have, names none.
inline bool isReflectionChoice(int index) {
  return index >= 0 && static_cast<std::size_t>(index) < ParmChoiceItems.size();
}

// The reflection coefficient of x, a value of the quantity `choice` names (one that
// isReflectionChoice accepts).
inline double toReflectionCoefficient(int choice, double x) {
  switch (choice) {
    case 0:
      return rfmath::MLtoRC(x);
    case 1:
      return x;  // a reflection coefficient is taken as it is typed, without any check
    case 2:
      return rfmath::RLtoRC(x);
    default:
      return rfmath::SWRtoRC(x);
  }
}

}  // namespace sparvik
