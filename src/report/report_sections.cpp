// The six sections of the report, row by row, from the scheme tables.
#include "report/report_sections.h"

#include <functional>
#include <string>
#include <vector>

#include "model/number_format.h"

namespace {

// Column k of a row is named "n" followed by its number, so k = 3 gives "n3"; the cells of each
// row are numbered from 1.
std::string CellName(int k) {
    return std::string(1, 'n').append(std::to_string(k));
}

// The three cell builders differ only in the value and the one-letter kind passed with it ('c',
// 'F' or 'I'). Only Number passes a decimal count; the other two pass 0.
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
    // The writer keeps references only, so the generator, the scheme and the settings must outlive
    // it.
    ReportWriter(ReportGenerator& generator, Scheme& scheme, const CalcSettings& settings)
        : generator_(generator), scheme_(scheme), settings_(settings) {}

    void OnePipeInput();
    void OnePipeResults();
    void TwoPipeInput();
    void TwoPipeResults();
    void ConsumerInput();
    void ConsumerResults();

private:
    // Each row goes straight to the generator, so the report's rows come out in the order these
    // methods are called. Line is a one-cell row whose text defaults to empty, which gives a blank
    // line in that band.
    void Row(const std::string& band, const std::vector<ReportCell>& cells) { generator_.AddReportRow(band, cells); }
    void Line(const std::string& band, const std::string& text = {}) { Row(band, {Text(1, text)}); }
    // Runs addRow once for each record of the table. The callback reads the current record through
    // the table itself.
    void ForEach(MemTable& table, const std::function<void()>& addRow);
    // These helpers read the current record of the segments or consumers table. They only give a
    // row's values when called inside ForEach over that table.
    std::string StoredLabel() { return scheme_.segments.field(SegmentField::Label).asString(); }
    double Segment(SegmentField f) { return scheme_.segments.field(f).asFloat(); }
    double Consumer(ConsumerField f) { return scheme_.consumers.field(f).asFloat(); }
    double Setting(SettingsField f) const;
    // The outlet head line is shared by the one-pipe and the two-pipe input sections.
    void OutletHeadLine() {
        Line("str", "Выходной напор сетевого насоса irn=" + F3(Setting(SettingsField::OutletHead)) + " (м)");
    }
    void SupplyResultRows(SegmentField lossField);
    void ReturnResultRows();
    void ConsumerResultRows(const char* band, bool withHeat);

    ReportGenerator& generator_;
    Scheme& scheme_;
    const CalcSettings& settings_;
};

void ReportWriter::ForEach(MemTable& table, const std::function<void()>& addRow) {
    // An empty table gives no rows. The cursor is left at the end of the table.
    for (table.First(); !table.Eof(); table.Next()) addRow();
}

// The settings record is read without moving its cursor; a scheme never saved may have none (all zero).
double ReportWriter::Setting(SettingsField f) const {
    const SettingsTable& param = scheme_.settings;
    if (param.RecordCount() == 0) return 0;
    // Only record 0 is read, so any further settings records never reach the report.
    return ValueToFloat(param.valueAt(0, f));
}

// Writes the heading lines and the outlet head. It then writes header band "zag1" and one "str1"
// row per segment: label, entered flow, diameter (4 decimals), length, local resistance and
// roughness.
void ReportWriter::OnePipeInput() {
    using enum SegmentField;
    Line("zag", "Гидравлический расчет однотрубной тепловой сети");
    Line("zag");
    Line("zag", "Исходные данные:");
    Line("str");
    OutletHeadLine();
    Line("str");
    Line("zag1");
    ForEach(scheme_.segments, [this] {
        Row("str1", {Text(1, StoredLabel()), Number(2, Segment(EnteredSupplyFlow), 3),
                     Number(3, Segment(SupplyDiameter), 4), Number(4, Segment(SupplyLength), 3),
                     Number(5, Segment(SupplyLocalResistance), 3), Number(6, Segment(SupplyRoughness), 3)});
    });
}

// Column 9 is the only column that varies between callers: one-pipe passes LossFromSource and
// two-pipe passes SupplyLossFromSource. Columns 7 and 8 are text from HeadPair, so a node whose
// pumps change the head shows both values.
void ReportWriter::SupplyResultRows(SegmentField lossField) {
    using enum SegmentField;
    ForEach(scheme_.segments, [this, lossField] {
        Row("str2", {Text(1, StoredLabel()), Number(2, Segment(SupplyFlow), 3), Number(3, Segment(SupplyVelocity), 3),
                     Number(4, Segment(SupplySpecificLoss), 3), Number(5, Segment(SupplyFriction), 3),
                     Number(6, Segment(SupplyLoss), 3),
                     Text(7, HeadPair(Segment(SupplyHeadInletBefore), Segment(SupplyHeadInletAfter))),
                     Text(8, HeadPair(Segment(SupplyHeadOutletBefore), Segment(SupplyHeadOutletAfter))),
                     Number(9, Segment(lossField), 3)});
    });
}

// Mirrors SupplyResultRows with the return-pipe fields, and column 9 is always
// ReturnLossFromSource.
void ReportWriter::ReturnResultRows() {
    using enum SegmentField;
    ForEach(scheme_.segments, [this] {
        Row("str2", {Text(1, StoredLabel()), Number(2, Segment(ReturnFlow), 3), Number(3, Segment(ReturnVelocity), 3),
                     Number(4, Segment(ReturnSpecificLoss), 3), Number(5, Segment(ReturnFriction), 3),
                     Number(6, Segment(ReturnLoss), 3),
                     Text(7, HeadPair(Segment(ReturnHeadInletBefore), Segment(ReturnHeadInletAfter))),
                     Text(8, HeadPair(Segment(ReturnHeadOutletBefore), Segment(ReturnHeadOutletAfter))),
                     Number(9, Segment(ReturnLossFromSource), 3)});
    });
}

void ReportWriter::OnePipeResults() {
    Line("zag");
    Line("zag", "Результаты расчета:");
    Line("zag");
    Line("zag2");
    SupplyResultRows(SegmentField::LossFromSource);
    Line("str");
}

void ReportWriter::TwoPipeInput() {
    using enum SegmentField;
    Line("zag", "Гидравлический расчет двухтрубной тепловой сети");
    Line("zag");
    Line("zag", "Исходные данные:");
    Line("str");
    OutletHeadLine();
    // The inlet head is printed here only when it was given. Otherwise TwoPipeResults prints it
    // among the results, so it appears exactly once.
    if (settings_.inletHeadGiven()) {
        Line("str", "Входной напор сетевого насоса  irno=" + F3(Setting(SettingsField::InletHead)) +
                        " (м) - задан пользователем");
    }
    Line("str");
    Line("zag3");
    // Eleven columns: label, then supply and return pairs of entered flow, diameter, length, local
    // resistance and roughness.
    ForEach(scheme_.segments, [this] {
        Row("str3",
            {Text(1, StoredLabel()), Number(2, Segment(EnteredSupplyFlow), 3), Number(3, Segment(EnteredReturnFlow), 3),
             Number(4, Segment(SupplyDiameter), 4), Number(5, Segment(ReturnDiameter), 4),
             Number(6, Segment(SupplyLength), 3), Number(7, Segment(ReturnLength), 3),
             Number(8, Segment(SupplyLocalResistance), 3), Number(9, Segment(ReturnLocalResistance), 3),
             Number(10, Segment(SupplyRoughness), 3), Number(11, Segment(ReturnRoughness), 3)});
    });
}

void ReportWriter::TwoPipeResults() {
    using enum SegmentField;
    Line("zag");
    Line("zag", "Результаты расчета:");
    if (!settings_.inletHeadGiven()) {
        Line("zag");
        Line("str", "Входной напор сетевого насоса irno=" + F3(Setting(SettingsField::InletHead)) + " (м)");
    }
    Line("zag");
    Line("zag", "Расчет прямого трубопровода:");
    Line("zag2");
    SupplyResultRows(SegmentField::SupplyLossFromSource);
    Line("zag");
    Line("zag", "Расчет обратного трубопровода:");
    Line("zag2");
    ReturnResultRows();
    Line("zag");
    Line("zag", "Всего по прямому и обратному трубопроводу:");
    Line("zag4");
    // One summary row per segment. The available head at each end is the supply head after the
    // pumps minus the return head after them; supply 60 and return 25.5 give "34.500", sent as
    // text.
    ForEach(scheme_.segments, [this] {
        const long double inletAvailable =
            static_cast<long double>(Segment(SupplyHeadInletAfter)) - Segment(ReturnHeadInletAfter);
        const long double outletAvailable =
            static_cast<long double>(Segment(SupplyHeadOutletAfter)) - Segment(ReturnHeadOutletAfter);
        Row("str4", {Text(1, StoredLabel()), Text(2, F3(inletAvailable)), Text(3, F3(outletAvailable)),
                     Number(4, Segment(TotalLoss), 3), Number(5, Segment(LossFromSource), 3)});
    });
    Line("str");
}

void ReportWriter::ConsumerInput() {
    using enum ConsumerField;
    Line("zag");
    Line("zag", "Расчет потребителей тепла");
    Line("zag");
    Line("zag", "Исходные данные:");
    Line("str");
    Line("zag5");
    ConsumerTable& consumers = scheme_.consumers;
    // The lambda captures the table by reference, so it reads whatever record ForEach has moved
    // to.
    ForEach(consumers, [this, &consumers] {
        Row("str5", {Text(1, consumers.field(Name).asString()), Integer(2, consumers.field(Node).asInteger()),
                     Text(3, consumers.field(ConnectionText).asString()), Number(4, Consumer(Flow), 3),
                     Number(5, Consumer(Resistance), 3), Number(6, Consumer(MixingRatio), 3)});
    });
}

// Writes nine columns per consumer. With withHeat it adds the heat as column 10 with 9 decimals
// and sums it. Afterwards a total row in the same band holds the label, eight empty cells (2 to 9)
// and the sum. Heats 0.25 and 0.5 give 0.750000000; an empty table still gives a total row with 0.
void ReportWriter::ConsumerResultRows(const char* band, bool withHeat) {
    using enum ConsumerField;
    ConsumerTable& consumers = scheme_.consumers;
    long double totalHeat = 0;  // Gcal/h, summed in table order
    ForEach(consumers, [&] {
        std::vector<ReportCell> cells = {
            Text(1, consumers.field(Name).asString()),       Integer(2, consumers.field(Node).asInteger()),
            Number(3, Consumer(AvailableHead), 3),           Number(4, Consumer(ThrottledHead), 3),
            Number(5, Consumer(OrificeDiameter), 3),         Number(6, Consumer(ElevatorMinHead), 3),
            Number(7, Consumer(ThroatDiameter), 3),          Number(8, Consumer(NozzleDiameter), 3),
            Text(9, consumers.field(OutcomeText).asString())};
        if (withHeat) {
            cells.push_back(Number(10, Consumer(Heat), 9));
            totalHeat += Consumer(Heat);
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

// Header and row bands come in pairs: "zag7"/"str7" carry the heat column and total, "zag6"/"str6"
// do not.
void ReportWriter::ConsumerResults() {
    Line("zag");
    Line("zag", "Результаты расчета:");
    Line("zag");
    if (settings_.heatWanted) {
        Line("zag7");
        ConsumerResultRows("str7", true);
    } else {
        Line("zag6");
        ConsumerResultRows("str6", false);
    }
}

}  // namespace

// The two doubles are compared exactly, so a difference that F3 rounds away still gives a pair.
// For example, 40.0001 and 40.0002 give "40.000/40.000".
std::string HeadPair(double before, double after) {
    std::string text = F3(before);
    if (after != before) text.append(1, '/').append(F3(after));
    return text;
}

void BuildReportRows(ReportGenerator& generator, Scheme& scheme, const CalcSettings& settings) {
    // The writer lives only for this call. Input is written before results, since each section
    // just appends rows.
    ReportWriter writer(generator, scheme, settings);
    if (settings.twoPipe()) {
        writer.TwoPipeInput();
        writer.TwoPipeResults();
    } else {
        writer.OnePipeInput();
        writer.OnePipeResults();
    }
    if (settings.withConsumers()) {
        writer.ConsumerInput();
        writer.ConsumerResults();
    }
}
