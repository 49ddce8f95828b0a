// The six sections of the report, row by row, from the scheme tables.
#include "report/report_sections.h"

#include <functional>
#include <string>
#include <vector>

#include "model/number_format.h"

namespace {

std::string CellName(int k) {
    return std::string(1, 'n').append(std::to_string(k));
}

ReportCell Text(int k, std::string text) {
    return {CellName(k), std::move(text), 'c', 0};
}
ReportCell Number(int k, long double value, int decimals) {
    return {CellName(k), value, 'F', decimals};
}
ReportCell Integer(int k, int32_t value) {
    return {CellName(k), value, 'I', 0};
}

// Writes the rows of one report; each method is a section or a table of one.
class ReportWriter {
public:
    ReportWriter(ReportGenerator& generator, Scheme& scheme, const CalcSettings& settings)
        : generator_(generator), scheme_(scheme), settings_(settings) {}

    void OnePipeInput();
    void OnePipeResults();
    void TwoPipeInput();
    void TwoPipeResults();
    void ConsumerInput();
    void ConsumerResults();

private:
    void Row(const std::string& band, const std::vector<ReportCell>& cells) { generator_.AddReportRow(band, cells); }
    void Line(const std::string& band, const std::string& text = {}) { Row(band, {Text(1, text)}); }
    void ForEach(MemTable& table, const std::function<void()>& addRow);
    double Shem(const char* field) { return scheme_.Shem.FieldByName(field).asFloat(); }
    double Abonent(const char* field) { return scheme_.Abonent.FieldByName(field).asFloat(); }
    double Param(const char* field) const;
    bool InletHeadGiven() const { return settings_.tiprasch == 1; }
    void OutletHeadLine() { Line("str", "Выходной напор сетевого насоса irn=" + F3(Param("napor")) + " (м)"); }
    void SupplyResultRows(const char* lossField);
    void ReturnResultRows();
    void ConsumerResultRows(const char* band, bool withHeat);

    ReportGenerator& generator_;
    Scheme& scheme_;
    const CalcSettings& settings_;
};

void ReportWriter::ForEach(MemTable& table, const std::function<void()>& addRow) {
    for (table.First(); !table.Eof(); table.Next()) addRow();
}

// The settings record is read without moving its cursor; a scheme never saved may have none (all zero).
double ReportWriter::Param(const char* field) const {
    MemTable& param = scheme_.Param;
    if (param.RecordCount() == 0) return 0;
    return ValueToFloat(param.valueAt(0, param.fieldIndex(field)));
}

void ReportWriter::OnePipeInput() {
    Line("zag", "Гидравлический расчет однотрубной тепловой сети");
    Line("zag");
    Line("zag", "Исходные данные:");
    Line("str");
    OutletHeadLine();
    Line("str");
    Line("zag1");
    ForEach(scheme_.Shem, [this] {
        Row("str1",
            {Text(1, scheme_.Shem.FieldByName("n_uch").asString()), Number(2, Shem("gp1"), 3), Number(3, Shem("dp"), 4),
             Number(4, Shem("lp"), 3), Number(5, Shem("zp"), 3), Number(6, Shem("kp"), 3)});
    });
}

void ReportWriter::SupplyResultRows(const char* lossField) {
    ForEach(scheme_.Shem, [this, lossField] {
        Row("str2", {Text(1, scheme_.Shem.FieldByName("n_uch").asString()), Number(2, Shem("gp"), 3),
                     Number(3, Shem("vp"), 3), Number(4, Shem("rp"), 3), Number(5, Shem("lamp"), 3),
                     Number(6, Shem("dhp"), 3), Text(7, HeadPair(Shem("naporp11"), Shem("naporp12"))),
                     Text(8, HeadPair(Shem("naporp21"), Shem("naporp22"))), Number(9, Shem(lossField), 3)});
    });
}

void ReportWriter::ReturnResultRows() {
    ForEach(scheme_.Shem, [this] {
        Row("str2", {Text(1, scheme_.Shem.FieldByName("n_uch").asString()), Number(2, Shem("go"), 3),
                     Number(3, Shem("vo"), 3), Number(4, Shem("ro"), 3), Number(5, Shem("lamo"), 3),
                     Number(6, Shem("dho"), 3), Text(7, HeadPair(Shem("naporo11"), Shem("naporo12"))),
                     Text(8, HeadPair(Shem("naporo21"), Shem("naporo22"))), Number(9, Shem("poterio"), 3)});
    });
}

void ReportWriter::OnePipeResults() {
    Line("zag");
    Line("zag", "Результаты расчета:");
    Line("zag");
    Line("zag2");
    SupplyResultRows("poteri");
    Line("str");
}

void ReportWriter::TwoPipeInput() {
    Line("zag", "Гидравлический расчет двухтрубной тепловой сети");
    Line("zag");
    Line("zag", "Исходные данные:");
    Line("str");
    OutletHeadLine();
    if (InletHeadGiven()) {
        Line("str", "Входной напор сетевого насоса  irno=" + F3(Param("naporvh")) + " (м) - задан пользователем");
    }
    Line("str");
    Line("zag3");
    ForEach(scheme_.Shem, [this] {
        Row("str3", {Text(1, scheme_.Shem.FieldByName("n_uch").asString()), Number(2, Shem("gp1"), 3),
                     Number(3, Shem("go1"), 3), Number(4, Shem("dp"), 4), Number(5, Shem("do"), 4),
                     Number(6, Shem("lp"), 3), Number(7, Shem("lo"), 3), Number(8, Shem("zp"), 3),
                     Number(9, Shem("zo"), 3), Number(10, Shem("kp"), 3), Number(11, Shem("ko"), 3)});
    });
}

void ReportWriter::TwoPipeResults() {
    Line("zag");
    Line("zag", "Результаты расчета:");
    if (!InletHeadGiven()) {
        Line("zag");
        Line("str", "Входной напор сетевого насоса irno=" + F3(Param("naporvh")) + " (м)");
    }
    Line("zag");
    Line("zag", "Расчет прямого трубопровода:");
    Line("zag2");
    SupplyResultRows("poterip");
    Line("zag");
    Line("zag", "Расчет обратного трубопровода:");
    Line("zag2");
    ReturnResultRows();
    Line("zag");
    Line("zag", "Всего по прямому и обратному трубопроводу:");
    Line("zag4");
    ForEach(scheme_.Shem, [this] {
        const long double inletAvailable = static_cast<long double>(Shem("naporp12")) - Shem("naporo12");
        const long double outletAvailable = static_cast<long double>(Shem("naporp22")) - Shem("naporo22");
        Row("str4", {Text(1, scheme_.Shem.FieldByName("n_uch").asString()), Text(2, F3(inletAvailable)),
                     Text(3, F3(outletAvailable)), Number(4, Shem("dh"), 3), Number(5, Shem("poteri"), 3)});
    });
    Line("str");
}

void ReportWriter::ConsumerInput() {
    Line("zag");
    Line("zag", "Расчет потребителей тепла");
    Line("zag");
    Line("zag", "Исходные данные:");
    Line("str");
    Line("zag5");
    MemTable& abonent = scheme_.Abonent;
    ForEach(abonent, [this, &abonent] {
        Row("str5",
            {Text(1, abonent.FieldByName("potreb").asString()), Integer(2, abonent.FieldByName("uz").asInteger()),
             Text(3, abonent.FieldByName("priznak1").asString()), Number(4, Abonent("gi"), 3),
             Number(5, Abonent("ha"), 3), Number(6, Abonent("ui"), 3)});
    });
}

void ReportWriter::ConsumerResultRows(const char* band, bool withHeat) {
    MemTable& abonent = scheme_.Abonent;
    long double totalHeat = 0;  // Gcal/h, summed in table order
    ForEach(abonent, [&] {
        std::vector<ReportCell> cells = {Text(1, abonent.FieldByName("potreb").asString()),
                                         Integer(2, abonent.FieldByName("uz").asInteger()),
                                         Number(3, Abonent("napor_r"), 3),
                                         Number(4, Abonent("napor_d"), 3),
                                         Number(5, Abonent("dot"), 3),
                                         Number(6, Abonent("hp"), 3),
                                         Number(7, Abonent("dg"), 3),
                                         Number(8, Abonent("ds"), 3),
                                         Text(9, abonent.FieldByName("prim1").asString())};
        if (withHeat) {
            cells.push_back(Number(10, Abonent("Qi"), 9));
            totalHeat += Abonent("Qi");
        }
        Row(band, cells);
    });
    if (withHeat) {
        std::vector<ReportCell> total = {Text(1, "ИТОГО:")};
        for (int k = 2; k <= 9; ++k) total.push_back(Text(k, ""));
        total.push_back(Number(10, totalHeat, 9));
        Row(band, total);
    }
}

void ReportWriter::ConsumerResults() {
    Line("zag");
    Line("zag", "Результаты расчета:");
    Line("zag");
    if (settings_.flagteplo) {
        Line("zag7");
        ConsumerResultRows("str7", true);
    } else {
        Line("zag6");
        ConsumerResultRows("str6", false);
    }
}

}  // namespace

std::string HeadPair(double before, double after) {
    std::string text = F3(before);
    if (after != before) text.append(1, '/').append(F3(after));
    return text;
}

void BuildReportRows(ReportGenerator& generator, Scheme& scheme, const CalcSettings& settings) {
    ReportWriter writer(generator, scheme, settings);
    if (settings.vid == 1) {
        writer.TwoPipeInput();
        writer.TwoPipeResults();
    } else {
        writer.OnePipeInput();
        writer.OnePipeResults();
    }
    if (settings.ispotreb == 1) {
        writer.ConsumerInput();
        writer.ConsumerResults();
    }
}
