// The constants page: a fixed reference table, laid out in columns for a fixed-pitch font.
// The name fills columns 1 to 43, the value starts in column 44 and the unit in column 61.
#include "app/Constants.h"

namespace sparvik {

// clang-format off
const std::vector<std::string> ConstantsList = {
    "Atomic mass unit   amu                     1.660531 E -27   kg",
    "Avogadro's number   N                      6.022169 E 26    kmol-1",
    "Bohr magneton                              9.274096 E -24   J/T",
    "Bohr radius                                5.2917715 E -11  m",
    "Boltzmann's constant   k                   1.380622 E -23   J/K",
    "Classical electron radius                  2.817939 E -15   m",
    "Compton wavelength of the electron         2.4263096 E -12  m",
    "Compton wavelength of the neutron          1.3196217 E -15  m",
    "Compton wavelength of the proton           1.3214409 E -15  m",
    "e - Numerical constant                     2.718281828459",
    "Electron charge   e                        1.6021917 E -19  C",
    "Electron charge to mass ratio              1.7588028 E 11   C/kg",
    "Electron magnetic moment                   9.284851 E -24   J/T",
    "Electron magnetic moment in Bohr magnetons 1.0011596389",
    "Electron rest mass                         9.109558 E -31   kg",
    "Faraday constant   F                       9.648670 E 7     C/kmol",
    "Fine structure constant                    7.297351 E -3",
    "First radiation constant                   4.992579 E -24   J m",
    "Gas constant                               8.31434 E 3      J /(kmot K)",
    "Gravitational constant   G                 6.6732 E -11     N m^2/kg^2",
    "Gyromagnectic ratio of protrons in H2O     2.6751270 E 8    rad/(s T)",
    "Magnetic flux quantum                      2.0678538 E -15  T m^2",
    "Neutron rest mass                          1.674920 E -27   kg",
    "Nuclear magneton                           5.050951 E -27   J/T",
    "Pi - Numerical constant                    3.141592653589",
    "Planck's constant   h                      6.626196 E -34   J s",
    "Proton magnetic moment                     1.4106203 E -26  J/T",
    "Proton magnetic moment in Bohr magnetons   1.52103264 E -3",
    "Proton rest mass                           1.672614 E -27   kg",
    "Quantum of circulation                     3.636947 E -4    J s/kg",
    "Ratio of proton to electron mass           1.836109 E 3",
    "Rydberg constant                           1.09737312 E 7   m-1",
    "Second radiation constant                  1.438833 E -2    m K",
    "Stefan-Boltzmann constant                  5.66961 E -8     W/(m^2 K^4)",
    "Velocity of light   c                      2.9979250 E 8    m/s",
};
// clang-format on

}  // namespace sparvik
