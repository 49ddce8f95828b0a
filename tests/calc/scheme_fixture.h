// Test support: small schemes built record by record, and a scratch TEMP folder for calculation texts.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/text_codec.h"
#include "model/calc_settings.h"
#include "model/scheme.h"

// One segment; the defaults make a plain 100 m segment of 0.1 m pipes.
struct SegmentEntry {
    int uz1 = 0;
    int uz2 = 0;
    double gp1 = 0, go1 = 0;
    bool konec = false;
    double dp = 0.1, do_ = 0.1;
    double lp = 100, lo = 100;
    double zp = 0, zo = 0;
    double kp = 0.5, ko = 0.5;
    double huz1 = 0, huz2 = 0;
};

inline void AddSegment(Scheme& s, const SegmentEntry& g) {
    SegmentTable& t = s.segments;
    t.Append();
    t.field(SegmentField::Label).setString(std::to_string(g.uz1) + "-" + std::to_string(g.uz2));
    t.field(SegmentField::InletNode).setInteger(g.uz1);
    t.field(SegmentField::OutletNode).setInteger(g.uz2);
    t.field(SegmentField::EnteredSupplyFlow).setFloat(g.gp1);
    t.field(SegmentField::EnteredReturnFlow).setFloat(g.go1);
    t.field(SegmentField::Terminal).setBoolean(g.konec);
    t.field(SegmentField::SupplyDiameter).setFloat(g.dp);
    t.field(SegmentField::ReturnDiameter).setFloat(g.do_);
    t.field(SegmentField::SupplyLength).setFloat(g.lp);
    t.field(SegmentField::ReturnLength).setFloat(g.lo);
    t.field(SegmentField::SupplyLocalResistance).setFloat(g.zp);
    t.field(SegmentField::ReturnLocalResistance).setFloat(g.zo);
    t.field(SegmentField::SupplyRoughness).setFloat(g.kp);
    t.field(SegmentField::ReturnRoughness).setFloat(g.ko);
    t.field(SegmentField::InletTerrain).setFloat(g.huz1);
    t.field(SegmentField::OutletTerrain).setFloat(g.huz2);
    t.Post();
}

// The connection as stored: 0 direct, 1 elevator (any other code is kept as it is).
inline void AddConsumer(Scheme& s, int uz, const std::string& name, int priznak, double gi, double ha, double ui,
                        double visota = 0) {
    ConsumerTable& t = s.consumers;
    t.Append();
    t.field(ConsumerField::Node).setInteger(uz);
    t.field(ConsumerField::Name).setString(name);
    t.field(ConsumerField::Connection).setInteger(priznak);
    t.field(ConsumerField::Flow).setFloat(gi);
    t.field(ConsumerField::Resistance).setFloat(ha);
    t.field(ConsumerField::MixingRatio).setFloat(ui);
    t.field(ConsumerField::BuildingHeight).setFloat(visota);
    t.Post();
}

// Place and kind as stored: mesto 0 supply, 1 return; tip 0 booster pump, 1 additional resistance (any other code is
// kept as it is).
inline void AddPump(Scheme& s, int uz, double napor, int mesto, int tip) {
    DeviceTable& t = s.devices;
    t.Append();
    t.field(DeviceField::Node).setInteger(uz);
    t.field(DeviceField::Head).setFloat(napor);
    t.field(DeviceField::Place).setInteger(mesto);
    t.field(DeviceField::Kind).setInteger(tip);
    t.Post();
}

// The golden two-pipe scheme (its whole calculation text is tests/data/golden_two_pipe.txt, recomputed
// independently by tests/data/golden_two_pipe.py): pump at node 1 (terrain 10 m), main lines 1-2-3, 1-2-4-5
// and 1-2-6, a booster pump of 8 m on the supply pipe at node 4, an additional resistance of 3 m on the return
// pipe at node 3, direct consumers at 3 and 6, an elevator at 5, heat wanted at 92 and 70 degrees C.
inline void AddGoldenTwoPipeScheme(Scheme& s, CalcSettings& settings) {
    settings = CalcSettings{};
    settings.outletHead = 60;
    settings.pumpNode = 1;
    settings.inletHead = 15;
    settings.supplyTemperature = 92;
    settings.returnTemperature = 70;
    settings.schemeKind = SchemeKind::TwoPipe;
    settings.consumersMode = ConsumersMode::With;
    settings.returnMethod = ReturnMethod::ComputeInletHead;
    settings.heatWanted = true;
    AddSegment(s, {.uz1 = 1,
                   .uz2 = 2,
                   .dp = 0.2,
                   .do_ = 0.2,
                   .lp = 150,
                   .lo = 150,
                   .zp = 2,
                   .zo = 2,
                   .kp = 0.5,
                   .ko = 0.5,
                   .huz1 = 10,
                   .huz2 = 12});
    AddSegment(s, {.uz1 = 2,
                   .uz2 = 3,
                   .gp1 = 20,
                   .go1 = 19.5,
                   .konec = true,
                   .dp = 0.15,
                   .do_ = 0.15,
                   .lp = 100,
                   .lo = 100,
                   .zp = 1.5,
                   .zo = 1.5,
                   .kp = 0.5,
                   .ko = 0.5,
                   .huz1 = 12,
                   .huz2 = 11});
    AddSegment(s, {.uz1 = 2,
                   .uz2 = 4,
                   .dp = 0.125,
                   .do_ = 0.125,
                   .lp = 120,
                   .lo = 120,
                   .zp = 3,
                   .zo = 3,
                   .kp = 0.5,
                   .ko = 1,
                   .huz1 = 12,
                   .huz2 = 14});
    AddSegment(s, {.uz1 = 2,
                   .uz2 = 6,
                   .gp1 = 8,
                   .go1 = 8,
                   .konec = true,
                   .dp = 0.1,
                   .do_ = 0.1,
                   .lp = 60,
                   .lo = 60,
                   .zp = 1,
                   .zo = 1,
                   .kp = 0.5,
                   .ko = 0.5,
                   .huz1 = 12,
                   .huz2 = 12.5});
    AddSegment(s, {.uz1 = 4,
                   .uz2 = 5,
                   .gp1 = 15,
                   .go1 = 15,
                   .konec = true,
                   .dp = 0.1,
                   .do_ = 0.1,
                   .lp = 80,
                   .lo = 80,
                   .zp = 2.5,
                   .zo = 2.5,
                   .kp = 0.8,
                   .ko = 0.8,
                   .huz1 = 14,
                   .huz2 = 13});
    AddPump(s, 3, 3, 1, 1);
    AddPump(s, 4, 8, 0, 0);
    AddConsumer(s, 3, "Дом 1", 0, 20, 15, 0, 12);
    AddConsumer(s, 5, "Школа №2", 1, 15, 5, 0.2, 9);
    AddConsumer(s, 6, "Дом 2", 0, 8, 10, 0, 15);
}

// A field of the segment at 1-based position recNo.
inline double ShemValue(Scheme& s, int recNo, SegmentField field) {
    s.segments.SetRecNo(recNo);
    return s.segments.field(field).asFloat();
}

// An empty folder of its own for each test, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("morvika_calc_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string path() const { return path_.string(); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    size_t fileCount() const {
        size_t n = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(path_)) ++n;
        return n;
    }

private:
    std::filesystem::path path_;
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// The lines of a Windows-1251 text with CR LF ends, as UTF-8; a last line without CR LF is kept as it is.
inline std::vector<std::string> ReadCp1251Lines(const std::string& path) {
    const std::string utf8 = Cp1251ToUtf8(ReadBytes(path));
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < utf8.size()) {
        size_t end = utf8.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(utf8.substr(start));
            break;
        }
        lines.push_back(utf8.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}
