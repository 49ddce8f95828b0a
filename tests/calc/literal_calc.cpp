// The plain reading of the main lines, flows and heads: table scans from the first record, fields by name.
#include "literal_calc.h"

#include <algorithm>
#include <string>
#include <vector>

#include "model/number_format.h"

namespace literal {
namespace {

int32_t Int(MemTable& t, const char* field) {
    return t.FieldByName(field).asInteger();
}
long double Num(MemTable& t, const char* field) {
    return t.FieldByName(field).asFloat();
}
bool Bool(MemTable& t, const char* field) {
    return t.FieldByName(field).asBoolean();
}
void SetNum(MemTable& t, const char* field, long double v) {
    t.FieldByName(field).setFloat(static_cast<double>(v));
}

bool Contains(const std::vector<int32_t>& list, int32_t n) {
    return std::find(list.begin(), list.end(), n) != list.end();
}

}  // namespace

void BuildMainLines(CalcContext& ctx) {
    MemTable& shem = ctx.scheme.Shem;
    MemTable& nodeTable = ctx.scheme.nodeTable;
    nodeTable.Close();
    nodeTable.Open();
    std::vector<MainLine>& lines = ctx.state.mainLines;
    lines.clear();

    std::vector<int32_t> nodes;
    for (shem.First(); !shem.Eof(); shem.Next())
        for (const char* f : {"uz1", "uz2"})
            if (!Contains(nodes, Int(shem, f))) nodes.push_back(Int(shem, f));
    for (int32_t n : nodes) {
        nodeTable.Append();
        nodeTable.FieldByName("uz").setInteger(n);
        for (const char* f : {"nap1", "nap2", "nap1o", "nap2o", "huz", "poterp", "potero", "rasp"})
            nodeTable.FieldByName(f).setFloat(0);
        nodeTable.FieldByName("gotov").setBoolean(false);
        nodeTable.Post();
    }
    std::vector<std::vector<int32_t>> neighbours(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i)
        for (shem.First(); !shem.Eof(); shem.Next()) {
            if (Int(shem, "uz1") == nodes[i] && !Contains(neighbours[i], Int(shem, "uz2")))
                neighbours[i].push_back(Int(shem, "uz2"));
            if (Int(shem, "uz2") == nodes[i] && !Contains(neighbours[i], Int(shem, "uz1")))
                neighbours[i].push_back(Int(shem, "uz1"));
        }

    lines.push_back(MainLine{ctx.pumpNode()});
    size_t pass = 0;
    while (pass < nodes.size()) {
        ++pass;
        const size_t K = lines.size();
        for (size_t k = 0; k < K; ++k) {
            const int32_t last = lines[k].back();
            const auto c = std::find(nodes.begin(), nodes.end(), last);
            if (c == nodes.end()) continue;
            std::vector<int32_t> nb;
            for (int32_t n : neighbours[c - nodes.begin()])
                if (n != 0) nb.push_back(n);
            std::replace(nodes.begin(), nodes.end(), last, 0);
            for (auto& list : neighbours) std::replace(list.begin(), list.end(), last, 0);
            if (nb.empty()) continue;
            MainLine copy;
            if (nb.size() >= 2) copy = lines[k];
            lines[k].push_back(nb[0]);
            if (nb.size() == 1) continue;
            for (size_t i = 1; i < nb.size(); ++i) {
                MainLine line = copy;
                line.push_back(nb[i]);
                lines.push_back(line);
            }
            break;
        }
    }
}

void DistributeFlows(CalcContext& ctx) {
    MemTable& shem = ctx.scheme.Shem;
    for (shem.First(); !shem.Eof(); shem.Next()) {
        shem.Edit();
        SetNum(shem, "gp", 0);
        SetNum(shem, "go", 0);
        shem.FieldByName("flag").setBoolean(false);
        shem.Post();
    }
    for (const MainLine& line : ctx.state.mainLines) {
        if (line.empty()) continue;  // no main line is empty; the test of odd shapes has some
        long double S = 0, B = 0;
        int32_t a = line.back();
        for (int i = static_cast<int>(line.size()) - 2; i >= 0; --i) {
            const int32_t c = line[i];
            for (shem.First(); !shem.Eof(); shem.Next()) {
                const int32_t u1 = Int(shem, "uz1"), u2 = Int(shem, "uz2");
                if (!((u1 == a && u2 == c) || (u2 == a && u1 == c))) continue;
                long double e = 0, d = 0;
                if (Bool(shem, "konec") && !Bool(shem, "flag")) {
                    e = Num(shem, "gp1");
                    d = Num(shem, "go1");
                    shem.Edit();
                    shem.FieldByName("flag").setBoolean(true);
                    shem.Post();
                }
                S = S + e;
                B = B + d;
                if (ctx.settings.vid == 0) B = 0;
                shem.Edit();
                SetNum(shem, "gp", Num(shem, "gp") + S);
                SetNum(shem, "go", Num(shem, "go") + B);
                shem.Post();
            }
            a = c;
        }
    }
    for (shem.First(); !shem.Eof(); shem.Next()) {
        shem.Edit();
        shem.FieldByName("flag").setBoolean(false);
        shem.Post();
    }
}

namespace {

void SetNodeValue(Scheme& s, int32_t node, const char* field, long double value) {
    MemTable& nodeTable = s.nodeTable;
    for (nodeTable.First(); !nodeTable.Eof(); nodeTable.Next())
        if (Int(nodeTable, "uz") == node) {
            nodeTable.Edit();
            if (std::string(field) == "gotov")
                nodeTable.FieldByName(field).setBoolean(true);
            else
                SetNum(nodeTable, field, RoundDecimals(3, value));
            nodeTable.Post();
            return;
        }
}

long double SegmentValue(Scheme& s, const char* field, int32_t a, int32_t b) {
    MemTable& shem = s.Shem;
    for (shem.First(); !shem.Eof(); shem.Next()) {
        const int32_t u1 = Int(shem, "uz1"), u2 = Int(shem, "uz2");
        if ((u1 == a && u2 == b) || (u1 == b && u2 == a)) return Num(shem, field);
    }
    return 0;
}

long double ApplyNodeDevices(Scheme& s, int32_t node, int pipe, long double head) {
    MemTable& nasos = s.Nasos;
    for (nasos.First(); !nasos.Eof(); nasos.Next()) {
        if (Int(nasos, "uz") != node) continue;
        if (pipe == 0 && !Bool(nasos, "flag") && Int(nasos, "mesto") == 0) {
            if (Int(nasos, "tip") == 0) head = head + Num(nasos, "napor");
            if (Int(nasos, "tip") == 1) head = head - Num(nasos, "napor");
            nasos.Edit();
            nasos.FieldByName("flag").setBoolean(true);
            nasos.Post();
        }
        if (pipe == 1 && !Bool(nasos, "flago") && Int(nasos, "mesto") == 1) {
            if (Int(nasos, "tip") == 0) head = head - Num(nasos, "napor");
            if (Int(nasos, "tip") == 1) head = head + Num(nasos, "napor");
            nasos.Edit();
            nasos.FieldByName("flago").setBoolean(true);
            nasos.Post();
        }
    }
    return head;
}

void ResetDeviceMarks(Scheme& s) {
    MemTable& nasos = s.Nasos;
    for (nasos.First(); !nasos.Eof(); nasos.Next()) {
        nasos.Edit();
        nasos.FieldByName("flag").setBoolean(false);
        nasos.FieldByName("flago").setBoolean(false);
        nasos.Post();
    }
}

}  // namespace

void CalculateHeads(CalcContext& ctx) {
    Scheme& s = ctx.scheme;
    MemTable &nodeTable = s.nodeTable, &shem = s.Shem, &nasos = s.Nasos, &abonent = s.Abonent;
    CalcState& st = ctx.state;
    const CalcSettings& set = ctx.settings;
    CalcText& text = ctx.text;

    // 1
    nodeTable.SortBy("uz");
    st.OutletHead = set.napor;
    const int32_t p = ctx.pumpNode();
    st.InletHead = set.tiprasch == 1 ? set.naporvh : 10;
    text.CalcTextLine("");
    text.CalcTextLine("Рассчет напоров во всех узлах схемы");
    text.CalcTextLine("-----------------------------------");
    // 2
    long double hz = 0;
    for (nodeTable.First(); !nodeTable.Eof(); nodeTable.Next()) {
        const int32_t w = Int(nodeTable, "uz");
        for (shem.First(); !shem.Eof(); shem.Next()) {
            if (Int(shem, "uz1") == p) hz = Num(shem, "huz1");
            if (Int(shem, "uz2") == p) hz = Num(shem, "huz2");
            if (Int(shem, "uz1") == w || Int(shem, "uz2") == w) {
                nodeTable.Edit();
                SetNum(nodeTable, "huz", Int(shem, "uz1") == w ? Num(shem, "huz1") : Num(shem, "huz2"));
                nodeTable.Post();
                break;
            }
        }
    }
    // 3
    for (nasos.First(); !nasos.Eof(); nasos.Next()) {
        long double h = 0;
        for (nodeTable.First(); !nodeTable.Eof(); nodeTable.Next())
            if (Int(nodeTable, "uz") == Int(nasos, "uz")) {
                h = Num(nodeTable, "huz");
                break;
            }
        nasos.Edit();
        SetNum(nasos, "huz", h);
        nasos.FieldByName("flag").setBoolean(false);
        nasos.Post();
    }
    // 4
    text.CalcTextLine("Исходный напор для узла  " + FormatNumber(0, 0, p) + " задан " + F3(st.OutletHead) + " (м)");
    text.CalcTextLine("Геодезическая высота узла " + FormatNumber(0, 0, p) + " равна " + F3(hz) + " (м)");
    st.OutletHead = st.OutletHead + hz;
    st.InletHead = st.InletHead + hz;
    text.CalcTextLine("Напор на выходе сетевого насоса с учетом геодезической высоты = " + F3(st.OutletHead) + " (м)");
    text.CalcTextLine("");
    // 5
    SetNodeValue(s, p, "nap1", st.OutletHead);
    SetNodeValue(s, p, "nap1o", st.InletHead);
    SetNodeValue(s, p, "gotov", 1);
    // 6
    for (const MainLine& line : st.mainLines) {
        int32_t a = p;
        long double H = st.OutletHead, Ho = st.InletHead;
        ResetDeviceMarks(s);
        for (int32_t b : line) {
            const long double dhp = SegmentValue(s, "dhp", a, b), dho = SegmentValue(s, "dho", a, b);
            const long double Ha = ApplyNodeDevices(s, a, 0, H), Hoa = ApplyNodeDevices(s, a, 1, Ho);
            const long double Hb = Ha - dhp, Hob = Hoa + dho;
            const long double Hb2 = ApplyNodeDevices(s, b, 0, Hb), Hob2 = ApplyNodeDevices(s, b, 1, Hob);
            SetNodeValue(s, a, "nap2", Ha);
            SetNodeValue(s, b, "nap1", Hb);
            SetNodeValue(s, b, "nap2", Hb2);
            SetNodeValue(s, a, "nap2o", Hoa);
            SetNodeValue(s, b, "nap1o", Hob);
            SetNodeValue(s, b, "nap2o", Hob2);
            SetNodeValue(s, a, "poterp", st.OutletHead - Ha);
            SetNodeValue(s, b, "poterp", st.OutletHead - Hb2);
            SetNodeValue(s, a, "potero", Hoa - st.InletHead);
            SetNodeValue(s, b, "potero", Hob2 - st.InletHead);
            SetNodeValue(s, a, "gotov", 1);
            SetNodeValue(s, b, "gotov", 1);
            a = b;
            H = Hb2;
            Ho = Hob2;
        }
    }
    // 7
    st.MaxEndLoss = -999999;
    for (const MainLine& line : st.mainLines) {
        long double sum = 0, h = 0;
        if (line.empty()) {  // an empty line ends at no node: nothing to add
            if (st.MaxEndLoss < sum + h) st.MaxEndLoss = sum + h;
            continue;
        }
        const int32_t E = line.back();
        for (nodeTable.First(); !nodeTable.Eof(); nodeTable.Next())
            if (Int(nodeTable, "uz") == E) {
                sum = Num(nodeTable, "poterp") + Num(nodeTable, "potero");
                break;
            }
        if (set.ispotreb == 1)
            for (abonent.First(); !abonent.Eof(); abonent.Next())
                if (Int(abonent, "uz") == E) {
                    h = Num(abonent, "ha");
                    break;
                }
        if (st.MaxEndLoss < sum + h) st.MaxEndLoss = sum + h;
    }
    // 8
    long double X = st.OutletHead - st.MaxEndLoss - st.InletHead;
    st.InletHead = st.OutletHead - st.MaxEndLoss;
    if (set.tiprasch == 1) {
        X = 0;
        st.InletHead = set.naporvh;
    }
    // 9
    for (nodeTable.First(); !nodeTable.Eof(); nodeTable.Next()) {
        const int32_t w = Int(nodeTable, "uz");
        nodeTable.Edit();
        SetNum(nodeTable, "nap1o", Num(nodeTable, "nap1o") + X);
        SetNum(nodeTable, "nap2o", Num(nodeTable, "nap2o") + X);
        SetNum(nodeTable, "rasp", Num(nodeTable, "nap2") - Num(nodeTable, "nap2o"));
        nodeTable.Post();
        for (shem.First(); !shem.Eof(); shem.Next()) {
            if (Int(shem, "uz1") == w) {
                shem.Edit();
                SetNum(shem, "naporp11", RoundDecimals(3, Num(nodeTable, "nap1")));
                SetNum(shem, "naporp12", RoundDecimals(3, Num(nodeTable, "nap2")));
                SetNum(shem, "naporo11", RoundDecimals(3, Num(nodeTable, "nap1o")));
                SetNum(shem, "naporo12", RoundDecimals(3, Num(nodeTable, "nap2o")));
                shem.FieldByName("flag").setBoolean(true);
                shem.Post();
            }
            if (Int(shem, "uz2") == w) {
                shem.Edit();
                SetNum(shem, "naporp21", RoundDecimals(3, Num(nodeTable, "nap1")));
                SetNum(shem, "naporp22", RoundDecimals(3, Num(nodeTable, "nap2")));
                SetNum(shem, "naporo21", RoundDecimals(3, Num(nodeTable, "nap1o")));
                SetNum(shem, "naporo22", RoundDecimals(3, Num(nodeTable, "nap2o")));
                SetNum(shem, "poterip", RoundDecimals(3, Num(nodeTable, "poterp")));
                SetNum(shem, "poterio", RoundDecimals(3, Num(nodeTable, "potero")));
                SetNum(shem, "poteri", RoundDecimals(3, Num(nodeTable, "poterp") + Num(nodeTable, "potero")));
                shem.FieldByName("flag").setBoolean(true);
                shem.Post();
            }
        }
        for (abonent.First(); !abonent.Eof(); abonent.Next())
            if (Int(abonent, "uz") == w) {
                abonent.Edit();
                SetNum(abonent, "napor_r",
                       RoundDecimals(3, set.vid == 0 ? Num(nodeTable, "nap2") : Num(nodeTable, "rasp")));
                abonent.Post();
            }
    }
    // 10
    if (set.ispotreb == 1)
        for (abonent.First(); !abonent.Eof(); abonent.Next())
            for (shem.First(); !shem.Eof(); shem.Next())
                if (Int(shem, "uz1") == Int(abonent, "uz") || Int(shem, "uz2") == Int(abonent, "uz")) {
                    shem.Edit();
                    SetNum(shem, "Abonent", Num(abonent, "ha"));
                    shem.Post();
                }
}

void WriteHeadsSummary(CalcContext& ctx) {
    CalcText& text = ctx.text;
    MemTable& nodeTable = ctx.scheme.nodeTable;
    const std::string dashes =
        "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -";
    const bool twoPipe = ctx.settings.vid == 1;
    text.CalcTextLine("");
    text.CalcTextLine("Произвел расчет напоров во всех узлах схемы:");
    text.CalcTextLine(dashes);
    if (twoPipe) {
        if (ctx.settings.tiprasch == 1)
            text.CalcTextLine("Напор на входе сетевого насоса с учетом геодезической высоты принят пользователем = " +
                              F3(ctx.state.InletHead) + " (м)");
        else
            text.CalcTextLine("Напор на входе сетевого насоса рассчитан = " + F3(ctx.state.InletHead) + " (м)");
        text.CalcTextLine(dashes);
    }
    text.CalcTextLine("Напоры во всех узлах схемы рассчитаны.");
    text.CalcTextLine("Формат вывода результатов расчета: [номер узла] напор(м) - [номер узла] напор(м) - ...");
    auto nodeList = [&](const MainLine& line, const char* before, const char* after) {
        for (size_t j = 0; j < line.size(); ++j) {
            if (j > 0) text.CalcTextPart(" - ");
            text.CalcTextPart("[" + std::to_string(line[j]) + "] ");
            for (nodeTable.First(); !nodeTable.Eof(); nodeTable.Next())
                if (Int(nodeTable, "uz") == line[j]) {
                    text.CalcTextPart(F3(Num(nodeTable, before)));
                    if (Num(nodeTable, after) != Num(nodeTable, before))
                        text.CalcTextPart("/" + F3(Num(nodeTable, after)));
                    text.CalcTextPart("(м)");
                    break;
                }
        }
    };
    int i = 0;
    for (const MainLine& line : ctx.state.mainLines) {
        ++i;
        text.CalcTextLine("");
        text.CalcTextLine(dashes);
        if (twoPipe)
            text.CalcTextLine("Магистраль № " + std::to_string(i) + "(прямой трубопровод):");
        else
            text.CalcTextLine("Магистраль № " + std::to_string(i) + ":");
        nodeList(line, "nap1", "nap2");
        if (twoPipe) {
            text.CalcTextLine("");
            text.CalcTextLine("Магистраль № " + std::to_string(i) + "(обратный трубопровод):");
            nodeList(line, "nap1o", "nap2o");
        }
    }
    text.CalcTextLine("");
}

}  // namespace literal
