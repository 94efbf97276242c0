// RF math: conversions between reflection quantities, mismatch error limits and level units.
//
// (The model of the arithmetic is explained here by the one who implements it.)
#pragma once

#include <exception>

namespace rfmath {

enum class FpFaultKind { InvalidOperation, DivisionByZero, Overflow };

// A floating-point failure that left the math.
class FpFault : public std::exception {
 public:
  explicit FpFault(FpFaultKind kind) noexcept : kind_(kind) {}
  FpFaultKind kind() const noexcept { return kind_; }
  // "Invalid floating point operation", "Floating point division by zero",
  // "Floating point overflow"
  const char* what() const noexcept override;

 private:
  FpFaultKind kind_;
};

extern bool MathError;

double Min(double a, double b);
double Max(double a, double b);
double RCtoSWR(double rc);
double RCtoRL(double rc);
double RCtoML(double rc);
double SWRtoRC(double swr);
double RLtoRC(double rl);
double MLtoRC(double ml);
double DBToVoltRatio(double x);
double DirectivityError(double rc, double directivity);
double RadToDeg(double x);
double MaxPhaseError(double rc1, double rc2);
double MaxMisUpr(double rc1, double rc2);
double MaxMisLow(double rc1, double rc2);
double MaxSWR(double swr1, double swr2);
double PwrRatioToDB(double x);
double VoltRatioToDB(double x);
double MilliwattsToDBm(double x);
double WattsToDBm(double x);
double DBWToDBm(double x);
double DBuVToDBm(double x);
double MicrovoltsToDBm(double x);
double VoltsToDBm(double x);
double DBToPwrRatio(double x);
double DBmToDBW(double x);
double DBmToDBuV(double x);
double DBmToDBV(double x);
double DBmToMilliwatts(double x);
double DBmToWatts(double x);
double DBmToMicrovolts(double x);
double DBmToVolts(double x);

}  // namespace rfmath
