// Writes the demo scheme resources/demo.tvr (a small two-pipe district network with consumers and pumps) and,
// with --without-outlet-head, the same scheme without the outlet head for the tests of a refused calculation.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "model/calc_settings.h"
#include "model/scheme.h"
#include "model/scheme_ops.h"

namespace {

// A pipe segment as the user enters it; the return pipe repeats the supply pipe.
struct DemoSegment {
    int uz1, uz2;
    double d;       // inner diameter, m
    double length;  // m
    double zeta;    // sum of local-resistance coefficients
};

struct DemoConsumer {
    int uz;
    const char* name;
    int priznak;    // 0 direct, 1 elevator
    double gi;      // t/h
    double ha;      // m
    double ui;      // mixing coefficient (elevators)
    double visota;  // building height, m
};

struct DemoDevice {
    int uz;
    double napor;  // m
    int mesto;     // 0 supply, 1 return
    int tip;       // 0 booster pump, 1 additional resistance
};

constexpr double kRoughness = 0.5;  // mm, steel pipes in service

// clang-format off
const std::vector<DemoSegment> kSegments = {
    // trunk from the boiler house
    {1, 2, 0.259, 180, 4}, {2, 3, 0.259, 150, 2}, {3, 4, 0.207, 220, 3}, {4, 5, 0.207, 160, 2},
    {5, 6, 0.150, 200, 3}, {6, 7, 0.150, 140, 2}, {7, 8, 0.125, 180, 3}, {8, 9, 0.100, 120, 4},
    // Садовая
    {2, 10, 0.125, 90, 3}, {10, 11, 0.100, 130, 2}, {11, 12, 0.100, 110, 4}, {11, 13, 0.069, 60, 4},
    {10, 14, 0.051, 75, 4},
    // Мира
    {3, 20, 0.125, 100, 3}, {20, 21, 0.100, 140, 2}, {21, 22, 0.082, 90, 4}, {21, 23, 0.082, 70, 4},
    {20, 24, 0.069, 85, 4},
    // Лесная, behind the booster pump station
    {4, 30, 0.150, 250, 3}, {30, 31, 0.150, 200, 2}, {31, 32, 0.125, 180, 3}, {32, 33, 0.100, 120, 4},
    {32, 34, 0.082, 100, 3}, {34, 35, 0.069, 60, 4}, {34, 36, 0.051, 45, 4}, {31, 37, 0.082, 90, 4},
    // Школьный переулок
    {5, 40, 0.100, 110, 3}, {40, 41, 0.082, 70, 4}, {40, 42, 0.069, 95, 4},
    // Новая
    {6, 50, 0.100, 130, 3}, {50, 51, 0.069, 100, 4}, {50, 52, 0.082, 80, 3}, {52, 53, 0.069, 60, 4},
    {52, 54, 0.069, 50, 4},
    // town centre
    {7, 60, 0.051, 90, 4}, {7, 61, 0.069, 110, 3}, {61, 62, 0.069, 70, 4},
    {8, 70, 0.082, 80, 4},
};
// clang-format on

const std::vector<DemoConsumer> kConsumers = {
    {9, "Школа №12", 1, 8, 1.5, 2.2, 12},
    {9, "Стадион \"Труд\"", 0, 3, 10, 0, 6},
    {12, "Жилой дом ул. Садовая, 14", 1, 12, 1.8, 2.0, 27},
    {13, "Детский сад №5", 0, 3.5, 12, 0, 9},
    {14, "Магазин \"Продукты\"", 0, 2.5, 8, 0, 6},
    {22, "Жилой дом ул. Мира, 3", 1, 10, 1.6, 2.2, 15},
    {23, "Жилой дом ул. Мира, 5", 1, 9, 1.6, 2.2, 15},
    {24, "Поликлиника", 0, 6, 12, 0, 12},
    {24, "Аптека", 0, 1, 8, 0, 4},
    {33, "Жилой дом ул. Лесная, 8", 1, 14, 1.8, 2.4, 27},
    {35, "Баня", 0, 4, 10, 0, 7},
    {36, "Почта", 0, 1.5, 8, 0, 6},
    {37, "Общежитие техникума", 1, 11, 1.5, 2.0, 15},
    {41, "Жилой дом пер. Школьный, 2", 1, 9, 1.5, 2.2, 15},
    {42, "Спортивный зал", 0, 5, 12, 0, 9},
    {51, "Администрация поселка", 0, 4, 10, 0, 12},
    {53, "Жилой дом ул. Новая, 1", 1, 7, 1.4, 2.0, 15},
    {54, "Жилой дом ул. Новая, 3", 1, 7, 1.4, 2.0, 15},
    {60, "Библиотека", 0, 2, 8, 0, 9},
    {62, "Дом культуры", 0, 5, 12, 0, 12},
    {70, "Гостиница \"Север\"", 1, 10, 1.6, 2.3, 18},
};

const std::vector<DemoDevice> kDevices = {
    {31, 12, 0, 0},  // booster pump on the supply pipe of the Лесная branch
    {10, 6, 0, 1},   // pressure regulator on the supply pipe of the Садовая branch, close to the source
};

// Terrain heights of the nodes, m.
// clang-format off
const std::map<int, double> kHeights = {
    {1, 112.0},  {2, 112.6},  {3, 113.4},  {4, 114.8},  {5, 115.5},  {6, 117.2},  {7, 118.0},  {8, 118.9},
    {9, 119.5},  {10, 111.8}, {11, 111.2}, {12, 110.6}, {13, 111.5}, {14, 112.1}, {20, 114.0}, {21, 115.3},
    {22, 116.1}, {23, 115.8}, {24, 114.6}, {30, 117.5}, {31, 121.3}, {32, 124.0}, {33, 126.4}, {34, 125.2},
    {35, 126.8}, {36, 125.9}, {37, 122.4}, {40, 116.0}, {41, 116.7}, {42, 117.3}, {50, 118.1}, {51, 119.0},
    {52, 118.6}, {53, 119.2}, {54, 119.8}, {60, 118.4}, {61, 119.1}, {62, 120.0}, {70, 119.6},
};
// clang-format on

CalcSettings DemoSettings() {
    CalcSettings s;
    s.outletHead = 75;  // outlet head of the network pump, m
    s.pumpNode = 1;
    s.inletHead = 40;  // given inlet head, m
    s.returnMethod = ReturnMethod::GivenInletHead;
    s.schemeKind = SchemeKind::TwoPipe;
    s.consumersMode = ConsumersMode::With;
    s.heatWanted = true;
    s.supplyTemperature = 95;
    s.returnTemperature = 70;
    return s;
}

// Flow entered on a terminal segment: what the consumers at its outlet node take, t/h.
double TerminalFlow(int node) {
    double flow = 0;
    for (const DemoConsumer& c : kConsumers)
        if (c.uz == node) flow += c.gi;
    return flow;
}

bool IsTerminal(const DemoSegment& s) {
    for (const DemoSegment& other : kSegments)
        if (other.uz1 == s.uz2) return false;
    return true;
}

void FillSegments(SegmentTable& shem) {
    for (const DemoSegment& s : kSegments) {
        const bool terminal = IsTerminal(s);
        shem.Append();
        shem.field(SegmentField::Label).setString(std::to_string(s.uz1) + "-" + std::to_string(s.uz2));
        shem.field(SegmentField::InletNode).setInteger(s.uz1);
        shem.field(SegmentField::OutletNode).setInteger(s.uz2);
        for (SegmentField f : {SegmentField::SupplyDiameter, SegmentField::ReturnDiameter}) shem.field(f).setFloat(s.d);
        for (SegmentField f : {SegmentField::SupplyLength, SegmentField::ReturnLength})
            shem.field(f).setFloat(s.length);
        for (SegmentField f : {SegmentField::SupplyLocalResistance, SegmentField::ReturnLocalResistance})
            shem.field(f).setFloat(s.zeta);
        for (SegmentField f : {SegmentField::SupplyRoughness, SegmentField::ReturnRoughness})
            shem.field(f).setFloat(kRoughness);
        const double flow = terminal ? TerminalFlow(s.uz2) : 0;
        for (SegmentField f : {SegmentField::EnteredSupplyFlow, SegmentField::EnteredReturnFlow})
            shem.field(f).setFloat(flow);
        shem.field(SegmentField::Terminal).setBoolean(terminal);
        shem.field(SegmentField::InletTerrain).setFloat(kHeights.at(s.uz1));
        shem.field(SegmentField::OutletTerrain).setFloat(kHeights.at(s.uz2));
        shem.Post();
    }
}

void FillConsumers(ConsumerTable& abonent) {
    for (const DemoConsumer& c : kConsumers) {
        abonent.Append();
        abonent.field(ConsumerField::Node).setInteger(c.uz);
        abonent.field(ConsumerField::Name).setString(c.name);
        abonent.field(ConsumerField::Connection).setInteger(c.priznak);
        abonent.field(ConsumerField::Flow).setFloat(c.gi);
        abonent.field(ConsumerField::Resistance).setFloat(c.ha);
        abonent.field(ConsumerField::MixingRatio).setFloat(ConnectionOf(c.priznak) == Connection::Elevator ? c.ui : 0);
        abonent.field(ConsumerField::BuildingHeight).setFloat(c.visota);
        abonent.Post();
    }
}

void FillDevices(DeviceTable& nasos) {
    for (const DemoDevice& d : kDevices) {
        nasos.Append();
        nasos.field(DeviceField::Node).setInteger(d.uz);
        nasos.field(DeviceField::Head).setFloat(d.napor);
        nasos.field(DeviceField::Place).setInteger(d.mesto);
        nasos.field(DeviceField::Kind).setInteger(d.tip);
        nasos.Post();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool withoutOutletHead = argc == 3 && std::string(argv[2]) == "--without-outlet-head";
    if (argc != 2 && !withoutOutletHead) {
        std::fprintf(stderr, "Использование: make_demo ФАЙЛ.tvr [--without-outlet-head]\n");
        return 2;
    }
    Scheme scheme;
    FillSegments(scheme.segments);
    FillConsumers(scheme.consumers);
    FillDevices(scheme.devices);
    CalcSettings settings = DemoSettings();
    if (withoutOutletHead) settings.outletHead = 0;  // the test fixture the input checks refuse
    scheme.path = argv[1];
    if (!SaveScheme(scheme, settings)) {
        std::fprintf(stderr, "Не удалось записать %s\n", argv[1]);
        return 1;
    }
    return 0;
}
