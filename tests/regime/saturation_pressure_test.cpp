#include "regime/saturation_pressure.h"

#include <gtest/gtest.h>

#include <cmath>

// The check values of the industrial formulation for the saturation-pressure equation, and the heads the regime
// checks take from it with the calculation's density and g.
TEST(SaturationPressure, MeetsTheFormulationsCheckValues) {
    const struct {
        double kelvin;
        double pascal;
    } cases[] = {{300, 3536.58941}, {500, 2.63889776e6}, {600, 12.3443146e6}};
    for (const auto& c : cases) EXPECT_NEAR(SaturationPressure(c.kelvin), c.pascal, c.pascal * 1e-8) << c.kelvin;
}

TEST(SaturationPressure, AsGaugeHeadOfSupplyWater) {
    EXPECT_NEAR(SaturationHead(130, 1000, 9.81), 17.22, 0.005);
    EXPECT_NEAR(SaturationHead(150, 1000, 9.81), 38.20, 0.005);
    EXPECT_NEAR(SaturationHead(100, 1000, 9.81), 0, 0.01);  // boils at atmospheric pressure
    EXPECT_LT(SaturationHead(70, 1000, 9.81), -7);          // below the atmosphere: no boiling head to keep
}

TEST(SaturationPressure, UndefinedOutsideTheLiquidRange) {
    EXPECT_TRUE(std::isnan(SaturationPressure(273.14)));
    EXPECT_TRUE(std::isnan(SaturationPressure(647.1)));
    EXPECT_FALSE(std::isnan(SaturationPressure(273.15)));
    EXPECT_NEAR(SaturationPressure(647.096), 22.064e6, 1e3);  // the critical pressure
}
