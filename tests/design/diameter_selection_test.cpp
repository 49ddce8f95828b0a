// Diameter selection: the trunk, the smallest fitting pipe at the limits' boundaries, pipes without flow or without
// a fitting size, applying, and the limits kept in the settings file.
#include "design/diameter_selection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../calc/scheme_fixture.h"
#include "calc/segment_hydraulics.h"
#include "model/number_format.h"
#include "model/settings_file.h"

namespace {

// FindPipeCatalogue resolves to pipes.csv in the resources folder, the same file whose contents
// the catalogue tests check.
PipeCatalogue ShippedCatalogue() {
    return LoadPipeCatalogue(FindPipeCatalogue(MORVIKA_RESOURCES));
}

// Pump node 1 is the first node of every scheme built here, so the flow starts there.
CalcSettings Settings(SchemeKind kind) {
    CalcSettings s;
    s.schemeKind = kind;
    s.pumpNode = 1;
    return s;
}

// The velocity (m/s) and specific loss (mm/m) of a pipe as the calculation stores them.
std::pair<double, double> Stored(double flow, double d, double k) {
    // The segment goes through CalculateSegment on a fresh CalcState, and both results are rounded
    // to 3 decimals. The boundary test can then set limits exactly equal to what the selection
    // compares.
    SegmentInput in;
    in.gp = flow;
    in.dp = d;
    in.kp = k;
    const SegmentResult r = CalculateSegment(in, false, CalcState{});
    return {static_cast<double>(RoundDecimals(3, r.vp)), static_cast<double>(RoundDecimals(3, r.Rp))};
}

// Every stored value of every record of a table, to show that a step left it alone.
std::vector<Value> AllValues(const MemTable& t) {
    // Walking every row and every stored field catches a change to any field, not just the
    // diameters.
    std::vector<Value> values;
    for (int row = 0; row < t.RecordCount(); ++row)
        for (int f = 0; f < t.storedFieldCount(); ++f) values.push_back(t.valueAt(row, f));
    return values;
}

// Pump at 1; 1-2 (100 m) then 2-3 (300 m, 50 t/h) and 2-4 (50 m, 30 t/h): the trunk is 1-2-3.
void AddBranchedScheme(Scheme& s) {
    // Node 1 feeds 50 + 30 = 80 supply and 40 + 30 = 70 return through 1-2. The path 1-2-3 is 100
    // + 300 = 400 m against 150 m to node 4. Segment 4-2 is entered with its nodes reversed, and
    // 2-3 alone sets the return roughness to 1.
    AddSegment(s, {.uz1 = 1, .uz2 = 2, .dp = 0.3, .do_ = 0.3, .lp = 100, .lo = 100});
    AddSegment(s, {.uz1 = 2, .uz2 = 3, .gp1 = 50, .go1 = 40, .konec = true, .lp = 300, .lo = 300, .ko = 1});
    AddSegment(s, {.uz1 = 4, .uz2 = 2, .gp1 = 30, .go1 = 30, .konec = true, .lp = 50, .lo = 50});
}

TEST(DiameterSelection, TrunkIsTheLineWhoseEndLiesFarthestAlongThePipes) {
    Scheme s;
    AddSegment(s, {.uz1 = 1, .uz2 = 2, .lp = 100});
    AddSegment(s, {.uz1 = 2, .uz2 = 3, .lp = 200});
    AddSegment(s, {.uz1 = 2, .uz2 = 4, .lp = 200});
    // If this record counted, 1-2-3 would be 5100 m; the expected 300 shows that a second record
    // joining 2 and 3 is ignored.
    AddSegment(s, {.uz1 = 3, .uz2 = 2, .lp = 5000});  // joins 2 and 3 again: only the first record counts
    AddSegment(s, {.uz1 = 4, .uz2 = 5, .lp = 1});
    double length = 0;
    // Both lines are 100 + 200 = 300 m, and the tie goes to index 0.
    EXPECT_EQ(FarthestMainLine({{1, 2, 3}, {1, 2, 4}}, s.segments, length), 0);  // a tie keeps the earlier line
    EXPECT_EQ(length, 300);
    // 1-2-4-5 is 301 m, one metre past 1-2-3, so index 1 wins.
    EXPECT_EQ(FarthestMainLine({{1, 2, 3}, {1, 2, 4, 5}}, s.segments, length), 1);
    EXPECT_EQ(length, 301);
    EXPECT_EQ(FarthestMainLine({}, s.segments, length), -1);
}

TEST(DiameterSelection, TrunkSegmentsTakeTheTrunkLimitAndTheOthersTheBranchLimit) {
    Scheme s;
    AddBranchedScheme(s);
    // The three limits are trunk loss, branch loss and velocity, as the maxLoss check below and
    // the boundary test's field names show.
    const SelectionLimits limits{5, 40, 3};
    const DiameterSelection sel = SelectDiameters(s, Settings(SchemeKind::TwoPipe), ShippedCatalogue(), limits);
    EXPECT_EQ(sel.trunk, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(sel.trunkLength, 400);
    // A two-pipe scheme gives two choices per segment, supply then return, in record order.
    ASSERT_EQ(sel.pipes.size(), 6u);
    const struct {
        const char* segment;
        PipeSide side;
        bool trunk;
        double flow;
        double roughness;
    } expected[] = {
        {"1-2", PipeSide::Supply, true, 80, 0.5},  {"1-2", PipeSide::Return, true, 70, 0.5},
        {"2-3", PipeSide::Supply, true, 50, 0.5},  {"2-3", PipeSide::Return, true, 40, 1},
        {"4-2", PipeSide::Supply, false, 30, 0.5}, {"4-2", PipeSide::Return, false, 30, 0.5},
    };
    for (size_t i = 0; i < sel.pipes.size(); ++i) {
        const PipeChoice& c = sel.pipes[i];
        EXPECT_EQ(c.segment, expected[i].segment);
        EXPECT_EQ(c.side, expected[i].side) << i;
        EXPECT_EQ(c.trunk, expected[i].trunk) << i;
        // Each pipe on 1-2-3 is held to the trunk limit 5 and each pipe on 4-2 to the branch limit
        // 40, whatever its side.
        EXPECT_EQ(c.maxLoss, c.trunk ? 5 : 40) << i;
        EXPECT_EQ(c.flow, expected[i].flow) << i;
        EXPECT_EQ(c.roughness, expected[i].roughness) << i;
        EXPECT_TRUE(c.fits) << i;
        EXPECT_LE(c.specificLoss, c.maxLoss) << i;
    }
}

// The chosen pipe is the smallest whose stored loss and velocity are at most the limits; a limit just below moves
// the choice one size up.
TEST(DiameterSelection, SmallestFittingPipeAtTheLimitsBoundaries) {
    const PipeCatalogue catalogue = ShippedCatalogue();
    Scheme s;
    AddSegment(s, {.uz1 = 1, .uz2 = 2, .gp1 = 100, .konec = true, .dp = 0.5, .kp = 0.5});
    // Index 8 is the 150 mm pipe in the shipped file; the ASSERT stops the test if the catalogue
    // ever orders it elsewhere.
    const int dn150 = 8;  // 159×4.5
    ASSERT_EQ(catalogue.pipes[dn150].dn, 150);
    const auto [v, r] = Stored(100, catalogue.pipes[dn150].inner, 0.5);
    // Setting the other limit to 1000 leaves each case decided by one limit. A limit equal to the
    // stored value still accepts DN 150, while 0.001 below it moves the choice to the next
    // catalogue entry.
    const struct {
        SelectionLimits limits;
        int chosen;
    } cases[] = {
        {{r, 1000, 100}, dn150},
        {{r - 0.001, 1000, 100}, dn150 + 1},
        {{1000, 1000, v}, dn150},
        {{1000, 1000, v - 0.001}, dn150 + 1},
    };
    for (const auto& c : cases) {
        const DiameterSelection sel = SelectDiameters(s, Settings(SchemeKind::OnePipe), catalogue, c.limits);
        // Node 1 is the pump, so the segment's flow of 100 reaches the pipe being sized.
        ASSERT_EQ(sel.pipes.size(), 1u);  // a one-pipe scheme chooses no return pipe
        EXPECT_EQ(sel.pipes[0].proposed, c.chosen) << c.limits.maxLossMain << " " << c.limits.maxVelocity;
        EXPECT_TRUE(sel.pipes[0].fits);
    }
    const DiameterSelection atLimit = SelectDiameters(s, Settings(SchemeKind::OnePipe), catalogue, {r, 1000, 100});
    // The choice reports the same rounded velocity and loss that Stored computed, so the equality
    // holds exactly.
    EXPECT_EQ(atLimit.pipes[0].velocity, v);
    EXPECT_EQ(atLimit.pipes[0].specificLoss, r);
}

TEST(DiameterSelection, PipesWithoutFlowAreKeptAndUnfitPipesGetTheLargest) {
    const PipeCatalogue catalogue = ShippedCatalogue();
    Scheme s;
    // 100000 flow exceeds the default limits for every catalogue pipe: fits is false and the last,
    // largest entry is proposed.
    AddSegment(s, {.uz1 = 1, .uz2 = 2, .gp1 = 100000, .konec = true, .dp = 0.5});
    // Nodes 7 and 8 are not joined to pump node 1, so flow stays 0 and proposed is -1.
    // proposedDiameter then falls back to the 0.3 already stored, and changes() is false.
    AddSegment(s, {.uz1 = 7, .uz2 = 8, .gp1 = 10, .konec = true, .dp = 0.3});  // joined to no pump: no flow
    const DiameterSelection sel = SelectDiameters(s, Settings(SchemeKind::OnePipe), catalogue, SelectionLimits{});
    ASSERT_EQ(sel.pipes.size(), 2u);
    EXPECT_FALSE(sel.pipes[0].fits);
    EXPECT_EQ(sel.pipes[0].proposed, static_cast<int>(catalogue.pipes.size()) - 1);
    EXPECT_TRUE(sel.pipes[0].changes(catalogue));
    EXPECT_EQ(sel.pipes[1].flow, 0);
    EXPECT_EQ(sel.pipes[1].proposed, -1);
    EXPECT_FALSE(sel.pipes[1].changes(catalogue));
    EXPECT_EQ(sel.pipes[1].proposedDiameter(catalogue), 0.3);
    // Only the unfit pipe yields a line; the pipe with no flow and no change adds none.
    EXPECT_EQ(SelectionLines(sel, catalogue),
              (std::vector<std::string>{"! Участок 1-2: подающий 0.5000 -> 1.3880 м (DN 1400 — 1420×16), ни одна "
                                        "труба каталога не укладывается в ограничения"}));
}

TEST(DiameterSelection, SelectingChangesNothingAndApplyingWritesTheDiameters) {
    const PipeCatalogue catalogue = ShippedCatalogue();
    Scheme s;
    AddBranchedScheme(s);
    // The cursor is moved to record 2 so the checks after selecting and after applying show that
    // both leave it there.
    s.segments.SetRecNo(2);
    const std::vector<Value> before = AllValues(s.segments);
    const DiameterSelection sel = SelectDiameters(s, Settings(SchemeKind::TwoPipe), catalogue, SelectionLimits{});
    EXPECT_EQ(AllValues(s.segments), before);
    EXPECT_FALSE(s.modified);
    EXPECT_EQ(s.segments.RecNo(), 2);

    // The count ApplyDiameters returns must match the count that changedSegments reports for the
    // same selection.
    EXPECT_EQ(ApplyDiameters(s, sel, catalogue), sel.changedSegments(catalogue));
    EXPECT_TRUE(s.modified);
    EXPECT_TRUE(s.recalcNeeded);
    for (const PipeChoice& c : sel.pipes) {
        const SegmentField diameter =
            c.side == PipeSide::Supply ? SegmentField::SupplyDiameter : SegmentField::ReturnDiameter;
        // Each choice carries its row, so the stored diameter is read back from the side it was
        // chosen for.
        const double stored = s.segments.floatAt(c.row, diameter);
        EXPECT_EQ(stored, c.proposedDiameter(catalogue)) << c.segment;
    }
    EXPECT_EQ(s.segments.RecNo(), 2);

    // Selecting again finds nothing to change.
    Scheme again;
    AddBranchedScheme(again);
    ApplyDiameters(again, sel, catalogue);
    // Both flags are cleared after the first apply, so the check after the second apply sees only
    // what that second call sets.
    again.modified = again.recalcNeeded = false;
    const DiameterSelection second =
        SelectDiameters(again, Settings(SchemeKind::TwoPipe), catalogue, SelectionLimits{});
    // The same limits on the applied diameters propose the same pipes again, so nothing is written
    // and modified stays false.
    EXPECT_EQ(ApplyDiameters(again, second, catalogue), 0);
    EXPECT_FALSE(again.modified);
    EXPECT_TRUE(SelectionLines(second, catalogue).empty());
}

TEST(DiameterSelection, OnlyTheChosenRowsAreConsidered) {
    Scheme s;
    AddBranchedScheme(s);
    const DiameterSelection sel =
        SelectDiameters(s, Settings(SchemeKind::OnePipe), ShippedCatalogue(), SelectionLimits{}, {2, 2});
    ASSERT_EQ(sel.pipes.size(), 1u);
    EXPECT_EQ(sel.pipes[0].segment, "4-2");
    EXPECT_EQ(sel.trunk, (std::vector<int32_t>{1, 2, 3}));  // the trunk is found over the whole scheme
}

TEST(SelectionLimits, RememberedInTheSettingsFileBesideOtherEntries) {
    ScratchFolder folder;
    const std::string file = folder.file("set.cfg");
    // A file that does not exist yet reads as the default limits.
    EXPECT_EQ(ReadSelectionLimits(file), SelectionLimits{});
    ASSERT_TRUE(WriteSetting(file, "name_shema", "c", Value{std::string("/home/u/a.tvr")}));
    // Writing the limits leaves the name_shema entry written before it untouched, as the read-back
    // after it confirms.
    ASSERT_TRUE(WriteSelectionLimits(file, {6.5, 25, 2.5}));
    EXPECT_EQ(ReadSelectionLimits(file), (SelectionLimits{6.5, 25, 2.5}));
    EXPECT_EQ(ValueToText(ReadSetting(file, "name_shema", Value{})), "/home/u/a.tvr");

    // A limit that is not a positive number falls back to its default; the others stay.
    ASSERT_TRUE(WriteSetting(file, kMaxVelocityKey, "F", Value{-1.0}));
    ASSERT_TRUE(WriteSetting(file, kMaxLossBranchKey, "C", Value{std::string("много")}));
    // The negative velocity and the text branch loss fall back to their defaults, 3 and 30, while
    // the trunk value 6.5 is kept.
    EXPECT_EQ(ReadSelectionLimits(file), (SelectionLimits{6.5, 30, 3}));

    EXPECT_EQ(CheckSelectionLimits({8, 30, 3}), "");
    EXPECT_EQ(CheckSelectionLimits({0, 30, 3}), "Удельные потери на магистрали должны быть больше нуля !");
    EXPECT_EQ(CheckSelectionLimits({8, -1, 3}), "Удельные потери на ответвлениях должны быть больше нуля !");
    // NaN is refused as well: it does not compare greater than zero, so it fails the same check as
    // 0 and -1. An empty string means every limit is valid.
    EXPECT_EQ(CheckSelectionLimits({8, 30, std::nan("")}), "Скорость воды должна быть больше нуля !");
}

}  // namespace
