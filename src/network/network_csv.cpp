// CSV text of the network solution.
#include "network/network_csv.h"

#include <charconv>
#include <cmath>

#include "base/text_codec.h"
#include "model/atomic_file.h"
#include "model/segment_label.h"

namespace {

// 3 decimals with a point whatever the locale; a value that rounds to zero is "0.000", never "-0.000".
std::string Number(long double value) {
    // Values closer to zero than half a thousandth are set to exactly 0 first, so -0.0004 prints
    // as "0.000" and not with a minus sign.
    if (std::fabs(value) < 0.0005L) value = 0;
    char buffer[64];
    // Fixed notation with 3 decimals does not depend on the locale; the returned pointer marks the
    // end of the written characters.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3).ptr;
    return std::string(buffer, end);
}

// A text field, quoted when it holds a comma, a quote or a line break.
std::string Text(std::string_view text) {
    // A field with no comma, quote, CR or LF is copied unchanged.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (char ch : text) {
        // Each embedded quote is doubled, so a"b becomes "a""b".
        if (ch == '"') quoted += '"';
        quoted += ch;
    }
    return quoted + "\"";
}

// Builds one CSV line cell by cell; end() adds the line break.
class Row {
public:
    Row& add(const std::string& cell) {
        // The comma goes before every cell but the first, so the line never starts with a
        // separator.
        if (!first_) line_ += ',';
        first_ = false;
        line_ += cell;
        return *this;
    }
    // A hidden value still adds an empty cell, so every row keeps the header's column count.
    Row& number(long double value, bool shown = true) { return add(shown ? Number(value) : std::string()); }
    std::string end() { return line_ + "\n"; }

private:
    std::string line_;
    bool first_ = true;
};

}  // namespace

std::string SegmentsCsv(const Scheme& scheme, const NetworkSolution& solution) {
    std::string csv =
        "segment,uz1,uz2,supply_flow,return_flow,supply_loss,return_loss,supply_head1,supply_head2,return_head1,"
        "return_head2\n";
    const SegmentTable& segments = scheme.segments;
    for (int r = 0; r < segments.RecordCount(); ++r) {
        // The solution may hold fewer segments than the table. A row past its end, or one not
        // solved, prints empty flow, loss and head cells.
        const bool solved = r < static_cast<int>(solution.segments.size()) && solution.segments[r].solved;
        const SegmentFlows s = solved ? solution.segments[r] : SegmentFlows{};
        // The return columns are filled only for a solved segment in a two-pipe solution.
        const bool back = solved && solution.twoPipe;
        Row row;
        row.add(Text(SegmentLabelAt(segments, r)))
            .add(std::to_string(segments.integerAt(r, SegmentField::InletNode)))
            .add(std::to_string(segments.integerAt(r, SegmentField::OutletNode)))
            .number(s.supplyFlow, solved)
            .number(s.returnFlow, back)
            .number(s.supplyLoss, solved)
            .number(s.returnLoss, back)
            .number(s.supplyHead1, solved)
            .number(s.supplyHead2, solved)
            .number(s.returnHead1, back)
            .number(s.returnHead2, back);
        csv += row.end();
    }
    return csv;
}

std::string ConsumersCsv(const Scheme& scheme, const NetworkSolution& solution) {
    std::string csv = "consumer,node,design_flow,actual_flow,ratio,available_head\n";
    const ConsumerTable& consumers = scheme.consumers;
    for (int c = 0; c < consumers.RecordCount(); ++c) {
        // A consumer past the end of the solution's list takes default flows.
        const bool known = c < static_cast<int>(solution.consumers.size());
        const ConsumerFlows f = known ? solution.consumers[c] : ConsumerFlows{};
        // Actual flow needs both a solved consumer and a found flow; available head needs only the
        // solved flag.
        const bool flow = f.solved && f.hasFlow;
        Row row;
        row.add(Text(TrimBlanks(consumers.textAt(c, ConsumerField::Name))))
            .add(std::to_string(consumers.integerAt(c, ConsumerField::Node)))
            .number(consumers.floatAt(c, ConsumerField::Flow))
            .number(f.actualFlow, flow)
            .number(flow && f.designFlow != 0 ? f.actualFlow / f.designFlow : 0, flow && f.designFlow != 0)
            .number(f.availableHead, f.solved);
        csv += row.end();
    }
    return csv;
}

std::string NodesCsv(const NetworkSolution& solution) {
    std::string csv = "node,supply_head,return_head,terrain\n";
    // Rows follow the order of solution.nodes.
    for (const NodeHeads& n : solution.nodes) {
        Row row;
        row.add(std::to_string(n.node))
            .number(n.supplyHead, n.solved)
            .number(n.returnHead, n.solved && solution.twoPipe)
            .number(n.terrain);
        csv += row.end();
    }
    return csv;
}

bool WriteSegmentsCsv(const std::string& path, const Scheme& scheme, const NetworkSolution& solution) {
    // The whole text is built before the atomic write.
    return WriteFileAtomically(path, SegmentsCsv(scheme, solution));
}

bool WriteConsumersCsv(const std::string& path, const Scheme& scheme, const NetworkSolution& solution) {
    return WriteFileAtomically(path, ConsumersCsv(scheme, solution));
}

bool WriteNodesCsv(const std::string& path, const NetworkSolution& solution) {
    return WriteFileAtomically(path, NodesCsv(solution));
}
