// Input checks before the calculation and the terminal-segment and consumer-head checks after it.
#include "calc/input_checks.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "base/text_codec.h"
#include "calc/node_index.h"
#include "calc/segment_pairs.h"
#include "model/number_format.h"
#include "model/segment_label.h"
#include "model/table_guards.h"

namespace {

// These are the halves of the "go back and enter" advice, shared by several blocks so the wording
// stays the same.
const char* const kBackToSettings = "Вернитесь на закладку \"Настройки расчета\"";
const char* const kEnterData = "и введите необходимые данные.";
const char* const kBackToSegments = "Вернитесь на закладку \"Участки схемы схемы\"";
const char* const kEnterSegments = "и введите характеристики участков с вышеперечисленными узлами.";

// A block: its lines in red, then one empty black line; the calculation is refused.
void AddBlock(CalcContext& ctx, std::initializer_list<std::string> lines) {
    // Every block marks the calculation failed, but the checks go on, so one run lists every
    // problem found. The empty black line separates this block from the next.
    for (const std::string& line : lines) ctx.state.summary.AddLine(line, true);
    ctx.state.summary.AddLine("", false);
    ctx.state.CalcFailed = true;
}

void AddTemperatureBlock(CalcContext& ctx, const std::string& line) {
    // Each bound that fails adds its own block: supply 30 with return 190 gives three, for supply
    // below 40, return above 180 and return above supply.
    AddBlock(ctx, {line, "Вернитесь на закладку \"Настройки расчета\" и исправьте температуру."});
}

void CheckHeads(CalcContext& ctx) {
    const CalcSettings& s = ctx.settings;
    // Zero counts as not entered. The inlet head is checked only when the settings say it is
    // given.
    if (s.outletHead <= 0)
        AddBlock(ctx, {"Вы забыли ввести Выходной напор сетевого насоса !", kBackToSettings, kEnterData});
    if (s.inletHeadGiven() && s.inletHead <= 0)
        AddBlock(ctx, {"Вы забыли ввести задать Входной напор сетевого насоса !", kBackToSettings, kEnterData});
}

void CheckTemperatures(CalcContext& ctx) {
    const CalcSettings& s = ctx.settings;
    // Temperatures are checked only when heat is wanted, so without heat no bound is enforced.
    if (!s.heatWanted) return;
    const double t1 = s.supplyTemperature;
    const double t2 = s.returnTemperature;
    const bool returnShown = s.returnTemperatureShown();
    if (t1 < 40) AddTemperatureBlock(ctx, "Температура воды в подающем трубопроводе не может быть меньше 40 град.");
    if (t1 > 180) AddTemperatureBlock(ctx, "Температура воды в подающем трубопроводе не может быть больше 180 град.");
    // The return bounds and the supply-below-return rule apply only when the return temperature is
    // shown. Equal temperatures pass.
    if (!returnShown) return;
    if (t2 < 4) AddTemperatureBlock(ctx, "Температура воды в обратном трубопроводе не может быть меньше 4 град.");
    if (t2 > 180) AddTemperatureBlock(ctx, "Температура воды в обратном трубопроводе не может быть больше 180 град.");
    if (t1 < t2)
        AddTemperatureBlock(ctx, "Температура воды в обратном трубопроводе не может быть больше чем в подающем!");
}

// A set of node numbers.
class NodeSet {
public:
    // Every node goes in with 0 as its value. That value is never read here: membership is just a
    // non-negative find result.
    explicit NodeSet(const std::vector<int32_t>& nodes) : index_(nodes) {
        for (int32_t node : nodes) index_.insertFirst(node, 0);
    }
    bool contains(int32_t node) const { return index_.find(node) >= 0; }

private:
    NodeIndex index_;
};

// Walks the segments in table order: reports terminal segments without flows, collects every node number
// and tells whether the pump's node is among them.
bool CheckSegments(CalcContext& ctx, const SegmentPairs& pairs, std::vector<int32_t>& nodes) {
    const SegmentTable& segments = ctx.scheme.segments;
    const int32_t pump = ctx.pumpNode();
    bool pumpFound = false;
    for (int row = 0; row < segments.RecordCount(); ++row) {
        // Nodes come from `pairs` here, while CheckTerminalMarks reads the inlet and outlet fields
        // directly.
        const int32_t a = pairs.inletNode(row), b = pairs.outletNode(row);
        nodes.push_back(a);
        nodes.push_back(b);
        // The pump test runs for every row, terminal or not. With no segments at all it stays
        // false, so an empty table also draws the pump-node block.
        if (a == pump || b == pump) pumpFound = true;
        if (!segments.booleanAt(row, SegmentField::Terminal)) continue;
        const std::string label(TrimBlanks(segments.textAt(row, SegmentField::Label)));
        // A missing flow adds one red line per segment and pipe, not a block, yet it still fails
        // the calculation. The return flow is required only for two-pipe schemes.
        if (segments.floatAt(row, SegmentField::EnteredSupplyFlow) == 0) {
            ctx.state.summary.AddLine("Вы забыли ввести расход воды по подающему трубопроводу на участке № " + label,
                                      true);
            ctx.state.CalcFailed = true;
        }
        if (ctx.twoPipe() && segments.floatAt(row, SegmentField::EnteredReturnFlow) == 0) {
            ctx.state.summary.AddLine("Вы забыли ввести расход воды по обратному трубопроводу на участке № " + label,
                                      true);
            ctx.state.CalcFailed = true;
        }
    }
    return pumpFound;
}

// The nodes (field `nodeField`) of `table` that no segment has, in table order, joined by ","; repeats are kept.
template <typename F>
std::string MissingNodes(const SchemeTable<F>& table, F nodeField, const NodeSet& nodes) {
    std::string list;
    for (int row = 0; row < table.RecordCount(); ++row) {
        const int32_t node = table.integerAt(row, nodeField);
        // Repeats are kept: two consumers at a missing node 7 give "7,7".
        if (nodes.contains(node)) continue;
        if (!list.empty()) list += ",";
        list += std::to_string(node);
    }
    return list;
}

}  // namespace

bool CheckInput(CalcContext& ctx, const SegmentPairs& pairs) {
    SegmentTable& segments = ctx.scheme.segments;
    ConsumerTable& consumerTable = ctx.scheme.consumers;
    // Both guards live until CheckInput returns, spanning every table read below.
    const ControlsFrozen frozenSegments(segments), frozenConsumers(consumerTable);
    // The summary is cleared first, so it holds only this run's findings, in the order the checks
    // run.
    ctx.state.summary.clear();

    CheckHeads(ctx);
    CheckTemperatures(ctx);
    if (segments.RecordCount() == 0)
        AddBlock(ctx, {"Вы забыли ввести участки схемы гидравлической сети ! ",
                       "Вернитесь на закладку \"Участки схемы схемы\" и введите участки."});

    std::vector<int32_t> segmentNodes;
    const bool pumpFound = CheckSegments(ctx, pairs, segmentNodes);
    const NodeSet nodes(segmentNodes);

    const std::string pumps = MissingNodes(ctx.scheme.devices, DeviceField::Node, nodes);
    if (!pumps.empty())
        AddBlock(ctx, {"Подкачивающие насосы подключены к следующим узлам, не введенныем в Участках сети: ",
                       pumps + " !", kBackToSegments, kEnterSegments});
    // Consumer nodes are checked only when the settings include consumers.
    if (ctx.settings.withConsumers()) {
        const std::string consumers = MissingNodes(consumerTable, ConsumerField::Node, nodes);
        if (!consumers.empty())
            AddBlock(ctx, {"У потребителей указаны следующие узлы, не введенные в Участках сети: ", consumers + " !",
                           kBackToSegments, kEnterSegments});
    }
    if (!pumpFound)
        AddBlock(ctx, {"Узел присоединения сетевого насоса указан  № " + std::to_string(ctx.pumpNode()),
                       "Такого узла нет ни у одного из участков схемы !", kBackToSettings,
                       "и введите правильный номер узла присоединения сетевого насоса !"});

    // The verdict is read from CalcFailed, which this function sets but never resets.
    return !ctx.state.CalcFailed;
}

namespace {

// Lines about segments marked terminal that do not end a main line and the other way round.
void CheckTerminalMarks(CalcContext& ctx) {
    const MainLineTree& lines = ctx.state.mainLineTree;
    std::vector<int32_t> lastNodes;
    // The end of each main line is the node of its last step. A line whose last step is negative
    // adds no end.
    for (int j = 0; j < lines.lineCount(); ++j)
        if (lines.lastStep(j) >= 0) lastNodes.push_back(lines.node(lines.lastStep(j)));
    const NodeSet ends(lastNodes);

    const SegmentTable& segments = ctx.scheme.segments;
    const int32_t pump = ctx.pumpNode();
    CalcSummary& summary = ctx.state.summary;
    std::vector<std::string> terminal;
    bool finding = false;
    for (int row = 0; row < segments.RecordCount(); ++row) {
        const int32_t a = segments.integerAt(row, SegmentField::InletNode);
        const int32_t b = segments.integerAt(row, SegmentField::OutletNode);
        const bool marked = segments.booleanAt(row, SegmentField::Terminal);
        // A segment ends a main line when either of its nodes is such an end. For example, a line
        // ending at node 12 makes segment 11-12 terminal, and if it is left unmarked it draws a
        // line and fails the calculation.
        const bool endsLine = ends.contains(a) || ends.contains(b);
        if (!endsLine && !marked) continue;  // nothing to list or say about this segment
        const std::string pair = SegmentLabel(a, b);
        // Every segment touching an end is collected, marked or not, but the list is shown only
        // when a mismatch was found.
        if (endsLine) terminal.push_back(pair);
        if (!endsLine && marked) {
            summary.AddLine("Вы указали участок " + pair + " конечным, но по схеме он конечным не является.", false);
            finding = true;
        }
        if (endsLine && !marked) {
            summary.AddLine("Участок " + pair +
                                " по схеме является конечным, но Вы его конечным не указали и расход на нем не ввели.",
                            false);
            finding = true;
        }
        // A marked segment touching the pump node only gets a warning. It does not count as a
        // finding, so it neither fails the calculation nor brings up the list.
        if ((a == pump || b == pump) && marked) {
            summary.AddLine("Участок " + pair +
                                " примыкает к сетевому насосу, то есть скорее всего является \"собирающим\" а не "
                                "конечным учатком.",
                            false);
            summary.AddLine("Проверьте, действительно ли он является конечным!", false);
        }
    }
    if (!finding) return;
    summary.AddLine(
        "Для облегчения проверки привожу список конечных участков схемы (участков последних по магистрали от "
        "сетевого насоса):",
        false);
    for (const std::string& pair : terminal) summary.AddLine(pair, false);
    summary.AddLine("Неправильный ввод гидравлической схемы может повлиять на правильность расчета! ", false);
    summary.AddLine("Вернитесь на закладку \"Участки схемы схемы\" и проверьте правильность ввода схемы.", false);
    // The lines are black, yet a mismatch still fails the calculation.
    ctx.state.CalcFailed = true;
}

// Lines about consumers whose available head is below their resistance.
void CheckConsumerHeads(CalcContext& ctx) {
    const ConsumerTable& consumers = ctx.scheme.consumers;
    for (int row = 0; row < consumers.RecordCount(); ++row) {
        const double resistance = consumers.floatAt(row, ConsumerField::Resistance);
        const double available = consumers.floatAt(row, ConsumerField::AvailableHead);
        // Only a head strictly below the resistance is reported, and equal values pass. This
        // matches consumer sizing, where hr < ha is what skips the device. These lines never fail
        // the calculation.
        if (!(available < resistance)) continue;
        ctx.state.summary.AddLine("Потребитель " + std::string(TrimBlanks(consumers.textAt(row, ConsumerField::Name))) +
                                      " подключен к узлу " +
                                      std::to_string(consumers.integerAt(row, ConsumerField::Node)) +
                                      " имеет сопротивление=" + FormatNumber(2, 0, resistance) + " (м) " +
                                      " а располагаемый напор перед ним=" + FormatNumber(2, 0, available) + " (м). " +
                                      " Потребителю не хватеет напора для заявленного режима работы",
                                  false);
    }
}

}  // namespace

void CheckTerminalSegments(CalcContext& ctx) {
    // An empty black line comes before each of the two groups to set them apart in the summary.
    ctx.state.summary.AddLine("", false);
    CheckTerminalMarks(ctx);
    ctx.state.summary.AddLine("", false);
    CheckConsumerHeads(ctx);
}
