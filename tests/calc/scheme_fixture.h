// Test support: small schemes built record by record, and a scratch TEMP folder for calculation texts.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/scheme.h"
#include "model/text_codec.h"

// One Shem record; the defaults make a plain 100 m segment of 0.1 m pipes.
struct SegmentSpec {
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

inline void AddSegment(Scheme& s, const SegmentSpec& g) {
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
