// Test support: segments with the heads a calculation would have left, and consumers, written straight into Shem.
#pragma once

#include <string>

#include "model/scheme.h"

// One Shem record as the graph reads it: nodes, supply length, terrain heights and the heads at both nodes.
struct StoredSegment {
    int uz1 = 0, uz2 = 0;
    double lp = 100;
    double huz1 = 0, huz2 = 0;
    double p11 = 0, p12 = 0, p21 = 0, p22 = 0;  // supply heads at uz1 and uz2, before and after the devices
    double o11 = 0, o12 = 0, o21 = 0, o22 = 0;  // return heads likewise
    double poteri = 0;
};

inline void AddStoredSegment(Scheme& s, const StoredSegment& g) {
    MemTable& t = s.Shem;
    t.Append();
    const std::pair<const char*, double> fields[] = {{"lp", g.lp},        {"huz1", g.huz1},    {"huz2", g.huz2},
                                                     {"naporp11", g.p11}, {"naporp12", g.p12}, {"naporp21", g.p21},
                                                     {"naporp22", g.p22}, {"naporo11", g.o11}, {"naporo12", g.o12},
                                                     {"naporo21", g.o21}, {"naporo22", g.o22}, {"poteri", g.poteri}};
    t.FieldByName("n_uch").setString(std::to_string(g.uz1) + "-" + std::to_string(g.uz2));
    t.FieldByName("uz1").setInteger(g.uz1);
    t.FieldByName("uz2").setInteger(g.uz2);
    for (const auto& [name, value] : fields) t.FieldByName(name).setFloat(value);
    t.Post();
}

inline void AddStoredConsumer(Scheme& s, int uz, const std::string& name, double ha, double visota) {
    MemTable& t = s.Abonent;
    t.Append();
    t.FieldByName("uz").setInteger(uz);
    t.FieldByName("potreb").setString(name);
    t.FieldByName("ha").setFloat(ha);
    t.FieldByName("visota").setFloat(visota);
    t.Post();
}
