// Water enthalpy from a table of specific heat capacity, and the heat each consumer receives.
#include "calc/heat.h"

#include <algorithm>
#include <cmath>

#include "model/number_format.h"

namespace {

// Specific heat capacity of water, kJ/(kg*K), by temperature in degrees C.
const std::vector<long double> kTemperatures = {0,   5,   10,  15,  20,  25,  30,  35,  40,  45,  50,  55,
                                                60,  65,  70,  75,  80,  85,  90,  95,  100, 105, 110, 115,
                                                120, 125, 130, 135, 140, 145, 150, 155, 160, 165, 170, 175,
                                                180, 185, 190, 195, 200, 225, 250, 275, 300, 325, 350, 360};
// Each capacity belongs to the temperature at the same index. InterpolateTable uses only as many
// pairs as the shorter table holds.
const std::vector<long double> kCapacities = {
    4.217L, 4.204L, 4.193L, 4.186L, 4.182L, 4.181L, 4.179L, 4.178L, 4.179L, 4.181L, 4.182L, 4.183L,
    4.185L, 4.188L, 4.19L,  4.194L, 4.197L, 4.203L, 4.205L, 4.213L, 4.216L, 4.226L, 4.233L, 4.24L,
    4.24L,  4.254L, 4.27L,  4.28L,  4.29L,  4.3L,   4.31L,  4.335L, 4.35L,  4.364L, 4.38L,  4.389L,
    4.42L,  4.444L, 4.46L,  4.404L, 4.497L, 4.648L, 4.867L, 5.202L, 5.769L, 6.861L, 10.1L,  14.6L};

// InterpolateTable returns this when the temperature lies outside the table or the interpolation
// gives a non-finite value.
const long double kDefaultCapacity = 4.18L;   // outside the table
const long double kJoulesPerCalorie = 4.19L;  // 1 kcal = 4.19 kJ

// The test is inclusive in either direction. A value equal to a shared point matches the earlier
// pair first, and a pair listed high to low still encloses the values between its points.
bool Between(long double x, long double a, long double b) {
    return (a >= x && x >= b) || (a <= x && x <= b);
}

}  // namespace

long double InterpolateTable(const std::vector<long double>& xs, const std::vector<long double>& ys, long double x,
                             long double defaultValue) {
    // Only the common length counts. With fewer than two points and no exact match, the search
    // below finds nothing and the default comes back.
    const size_t n = std::min(xs.size(), ys.size());
    long c = -1;
    for (size_t d = 0; d < n; ++d)
        if (xs[d] == x) c = static_cast<long>(d);
    if (c == -1) {
        for (size_t d = 0; d + 1 < n; ++d)
            if (Between(x, xs[d], xs[d + 1])) {
                c = static_cast<long>(d);
                break;
            }
    }
    if (c == -1) return defaultValue;
    // Returning an exact match here keeps c + 1 in range: an exact hit may be the last point,
    // while a pair found by the second search always has a successor.
    if (xs[c] == x) return ys[c];
    // This is the straight line through points c and c + 1. For x = 42, the pair is 40/45, giving
    // (4.179 - 4.181) / (40 - 45) * (42 - 45) + 4.181 = 4.1798.
    const long double y = (ys[c] - ys[c + 1]) / (xs[c] - xs[c + 1]) * (x - xs[c + 1]) + ys[c + 1];
    return std::isfinite(y) ? y : defaultValue;
}

void CalculateEnthalpy(CalcContext& ctx) {
    if (!ctx.settings.heatWanted) return;
    CalcText& text = ctx.text;
    CalcState& state = ctx.state;
    const long double t1 = ctx.settings.supplyTemperature;
    const long double t2 = ctx.settings.returnTemperature;

    text.CalcTextLine(" Для оценки потребляемого количества тепла абонентами найдем энтельпию воды.");
    text.CalcTextLine(" при температуре t_воды = " + FormatNumber(0, 0, t1) + " (град.) в подающем трубопроводе");
    const long double c1 = InterpolateTable(kTemperatures, kCapacities, t1, kDefaultCapacity);
    // Enthalpy in kJ/kg is capacity times temperature. At 90 degrees the exact point gives 4.205 *
    // 90 = 378.45.
    state.EnthalpySupply = c1 * t1;
    text.CalcTextLine(" принимаем энтальпию h= " + F3(c1) + " * t_воды =  " + F3(state.EnthalpySupply) + " (КДж/кг)");
    if (ctx.twoPipe()) {
        text.CalcTextLine(" при температуре t_воды_обр = " + FormatNumber(0, 0, t2) +
                          " (град.) в обратном трубопроводе");
        const long double c2 = InterpolateTable(kTemperatures, kCapacities, t2, kDefaultCapacity);
        state.EnthalpyReturn = c2 * t2;
        text.CalcTextLine(" принимаем энтальпию h_обр= " + F3(c2) + " * t_воды_обр =  " + F3(state.EnthalpyReturn) +
                          " (КДж/кг)");
    }
    text.CalcTextLine("Давление незначительно меняет энтальпию, поэтому в интервале 2-10 атмосфер им пренебрегаем.");

    // The state is overwritten in place, so after this call it holds kcal/kg and the kJ/kg figures
    // survive only in the text: 378.45 / 4.19 is about 90.32.
    state.EnthalpySupply = state.EnthalpySupply / kJoulesPerCalorie;
    text.CalcTextLine("Переведем энтальпию из КДж/кг в Килокалории (из расчета, что 1Ккал=4.19 КДж/кг)");
    text.CalcTextLine("h=  " + F3(state.EnthalpySupply) + " (ККал/кг)");
    if (ctx.twoPipe()) {
        state.EnthalpyReturn = state.EnthalpyReturn / kJoulesPerCalorie;
        text.CalcTextLine("h_обр=  " + F3(state.EnthalpyReturn) + " (ККал/кг)");
    }
}

long double ConsumerHeat(CalcContext& ctx, long double gi) {
    if (!ctx.settings.heatWanted) return 0;
    long double q;  // kcal/h
    const char* formula;
    if (ctx.twoPipe()) {
        // Flow in t/h times 1000 kg/t times enthalpy in kcal/kg gives kcal/h, using the kcal
        // values CalculateEnthalpy left in the state, so that call must come first. With Gi = 2,
        // supply 90.32 and return 70.0 (at 70 degrees), this is 2000 * 20.32, about 40644 kcal/h.
        q = gi * 1000 * (ctx.state.EnthalpySupply - ctx.state.EnthalpyReturn);
        formula = "Q=1000*Gi*(h_подающ-h_обр)=";
    } else {
        q = gi * 1000 * ctx.state.EnthalpySupply;
        formula = "Q=1000*Gi*h=";
    }
    if (ctx.text.isOpen()) {  // no text, no formatting
        ctx.text.CalcTextLine("Количество теплоты, потребляемое потребителем",
                              formula + F3(q) + " (Ккал/час) = " + FormatNumber(9, 0, q / 1000000) + " (Гкал/час)");
    }
    // Dividing by 10^6 gives Gcal/h, so about 40644 becomes about 0.040644.
    return RoundDecimals(9, q / 1000000);
}
