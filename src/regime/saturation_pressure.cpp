// The saturation-pressure equation of IF97, region 4: a quadratic in the transformed temperature theta.
#include "regime/saturation_pressure.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kTriplePointKelvin = 273.15;  // the equation's lower end (0 °C)
constexpr double kCriticalKelvin = 647.096;
constexpr double kCelsiusZero = 273.15;
constexpr double kAtmospherePa = 101325;

// The coefficients n1 .. n10 of the region-4 equations.
constexpr double n[] = {0.11670521452767e4,  -0.72421316703206e6, -0.17073846940092e2, 0.12020824702470e5,
                        -0.32325550322333e7, 0.14915108613530e2,  -0.48232657361591e4, 0.40511340542057e6,
                        -0.23855557567849,   0.65017534844798e3};

}  // namespace

double SaturationPressure(double kelvin) {
    if (!(kelvin >= kTriplePointKelvin && kelvin <= kCriticalKelvin)) return std::numeric_limits<double>::quiet_NaN();
    const double theta = kelvin + n[8] / (kelvin - n[9]);
    const double a = theta * theta + n[0] * theta + n[1];
    const double b = n[2] * theta * theta + n[3] * theta + n[4];
    const double c = n[5] * theta * theta + n[6] * theta + n[7];
    const double megapascal = std::pow(2 * c / (-b + std::sqrt(b * b - 4 * a * c)), 4);
    return megapascal * 1e6;
}

double SaturationHead(double celsius, double density, double g) {
    return (SaturationPressure(celsius + kCelsiusZero) - kAtmospherePa) / (density * g);
}
