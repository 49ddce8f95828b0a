// Test support: small schemes built record by record, and a scratch TEMP folder for calculation texts.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/calc_settings.h"
#include "model/scheme.h"
#include "model/text_codec.h"

// One Shem record; the defaults make a plain 100 m segment of 0.1 m pipes.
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
    MemTable& t = s.Shem;
    t.Append();
    t.FieldByName("n_uch").setString(std::to_string(g.uz1) + "-" + std::to_string(g.uz2));
    t.FieldByName("uz1").setInteger(g.uz1);
    t.FieldByName("uz2").setInteger(g.uz2);
    t.FieldByName("gp1").setFloat(g.gp1);
    t.FieldByName("go1").setFloat(g.go1);
    t.FieldByName("konec").setBoolean(g.konec);
    t.FieldByName("dp").setFloat(g.dp);
    t.FieldByName("do").setFloat(g.do_);
    t.FieldByName("lp").setFloat(g.lp);
    t.FieldByName("lo").setFloat(g.lo);
    t.FieldByName("zp").setFloat(g.zp);
    t.FieldByName("zo").setFloat(g.zo);
    t.FieldByName("kp").setFloat(g.kp);
    t.FieldByName("ko").setFloat(g.ko);
    t.FieldByName("huz1").setFloat(g.huz1);
    t.FieldByName("huz2").setFloat(g.huz2);
    t.Post();
}

// priznak 0 direct, 1 elevator.
inline void AddConsumer(Scheme& s, int uz, const std::string& name, int priznak, double gi, double ha, double ui,
                        double visota = 0) {
    MemTable& t = s.Abonent;
    t.Append();
    t.FieldByName("uz").setInteger(uz);
    t.FieldByName("potreb").setString(name);
    t.FieldByName("priznak").setInteger(priznak);
    t.FieldByName("gi").setFloat(gi);
    t.FieldByName("ha").setFloat(ha);
    t.FieldByName("ui").setFloat(ui);
    t.FieldByName("visota").setFloat(visota);
    t.Post();
}

// mesto 0 supply, 1 return; tip 0 booster pump, 1 additional resistance.
inline void AddPump(Scheme& s, int uz, double napor, int mesto, int tip) {
    MemTable& t = s.Nasos;
    t.Append();
    t.FieldByName("uz").setInteger(uz);
    t.FieldByName("napor").setFloat(napor);
    t.FieldByName("mesto").setInteger(mesto);
    t.FieldByName("tip").setInteger(tip);
    t.Post();
}

// The golden two-pipe scheme (its whole calculation text is tests/data/golden_two_pipe.txt, recomputed
// independently by tests/data/golden_two_pipe.py): pump at node 1 (terrain 10 m), main lines 1-2-3, 1-2-4-5
// and 1-2-6, a booster pump of 8 m on the supply pipe at node 4, an additional resistance of 3 m on the return
// pipe at node 3, direct consumers at 3 and 6, an elevator at 5, heat wanted at 92 and 70 degrees C.
inline void AddGoldenTwoPipeScheme(Scheme& s, CalcSettings& settings) {
    settings = CalcSettings{};
    settings.napor = 60;
    settings.uznasos = 1;
    settings.naporvh = 15;
    settings.t_voda = 92;
    settings.t_voda2 = 70;
    settings.vid = 1;
    settings.ispotreb = 1;
    settings.tiprasch = 0;
    settings.flagteplo = true;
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

// A field of the Shem record at 1-based position recNo.
inline double ShemValue(Scheme& s, int recNo, const char* field) {
    s.Shem.SetRecNo(recNo);
    return s.Shem.FieldByName(field).asFloat();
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
