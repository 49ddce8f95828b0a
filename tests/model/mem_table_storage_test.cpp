// MemTable kept field by field: sorting, deleting and editing move or change every field of a record together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/mem_table.h"
#include "model/scheme.h"

namespace {

struct Row {
    int uz1;
    int uz2;
    std::string name;
    double gp;
    bool operator==(const Row&) const = default;
};

void Add(MemTable& shem, const Row& r) {
    shem.Append();
    shem.FieldByName("uz1").setInteger(r.uz1);
    shem.FieldByName("uz2").setInteger(r.uz2);
    shem.FieldByName("n_uch").setString(r.name);
    shem.FieldByName("gp").setFloat(r.gp);
    shem.Post();
}

Row RowAt(const MemTable& shem, int row) {
    return Row{ValueToInteger(shem.valueAt(row, shem.fieldIndex("uz1"))),
               ValueToInteger(shem.valueAt(row, shem.fieldIndex("uz2"))),
               ValueToText(shem.valueAt(row, shem.fieldIndex("n_uch"))),
               ValueToFloat(shem.valueAt(row, shem.fieldIndex("gp")))};
}

std::vector<Row> Rows(const MemTable& shem) {
    std::vector<Row> out;
    for (int r = 0; r < shem.RecordCount(); ++r) out.push_back(RowAt(shem, r));
    return out;
}

const std::vector<Row> kRows = {{5, 6, "e", 5.5}, {1, 2, "a", 1.5}, {3, 4, "c", 3.5}, {1, 7, "b", 0.5}};

TEST(MemTableStorage, SortingMovesWholeRecords) {
    struct Case {
        const char* keys;
        std::vector<Row> sorted;
    };
    const Case cases[] = {
        {"uz1", {kRows[1], kRows[3], kRows[2], kRows[0]}},  // equal keys keep their table order
        {"gp", {kRows[3], kRows[1], kRows[2], kRows[0]}},     {"n_uch", {kRows[1], kRows[3], kRows[2], kRows[0]}},
        {"uz1;gp", {kRows[3], kRows[1], kRows[2], kRows[0]}}, {"uz2", {kRows[1], kRows[2], kRows[0], kRows[3]}},
    };
    for (const Case& c : cases) {
        Scheme s;
        MemTable& t = s.segments;
        for (const Row& r : kRows) Add(t, r);
        t.SetRecNo(3);  // "c"
        const auto mark = t.GetBookmark();
        t.SortBy(c.keys);
        EXPECT_EQ(Rows(t), c.sorted) << c.keys;
        EXPECT_EQ(t.FieldByName("n_uch").asString(), "c") << c.keys;  // the cursor stays on its record
        t.First();
        t.GotoBookmark(mark);
        EXPECT_EQ(t.FieldByName("uz1").asInteger(), 3) << c.keys;
        t.SortBy(c.keys);  // sorting again changes nothing
        EXPECT_EQ(Rows(t), c.sorted) << c.keys;
    }
}

// Many records with few distinct keys: every run of equal keys keeps its table order, whether the keys lie close
// together (sorted by counting) or far apart.
TEST(MemTableStorage, SortingALargeTableIsStable) {
    for (const int step : {1, 1000003}) {
        SCOPED_TRACE(step);
        Scheme s;
        MemTable& t = s.segments;
        std::vector<Row> rows;
        uint32_t seed = 12345;
        for (int i = 0; i < 3000; ++i) {
            seed = seed * 1103515245u + 12345u;
            rows.push_back({(static_cast<int>(seed >> 16) % 40 - 20) * step, i, std::to_string(i), 0});
            Add(t, rows.back());
        }
        t.SortBy("uz1");
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.uz1 < b.uz1; });
        EXPECT_EQ(Rows(t), rows);
    }
}

// A field holding the same value in every record is left as it is by sorting; one different value, whichever way
// it was written, must still travel with its record.
TEST(MemTableStorage, SortingCarriesTheOneDifferentValue) {
    struct Case {
        const char* name;
        int row;  // the record changed (0-based), -1 for a record appended last
        void (*write)(MemTable& t, int row);
    };
    const auto edit = [](MemTable& t, int row) {
        t.SetRecNo(row + 1);
        t.Edit();
        t.FieldByName("gp").setFloat(7.25);
        t.Post();
    };
    const auto direct = [](MemTable& t, int row) { t.setValueAt(row, t.fieldIndex("gp"), 7.25); };
    const auto append = [](MemTable& t, int) { Add(t, {0, 0, "new", 7.25}); };
    const auto negativeZero = [](MemTable& t, int row) { t.setValueAt(row, t.fieldIndex("gp"), -0.0); };
    const Case cases[] = {
        {"edit of the first record", 0, edit},     {"edit of a later record", 2, edit},
        {"write to the first record", 0, direct},  {"write to the last record", 3, direct},
        {"record appended", -1, append},           {"0.0 made -0.0 in the first record", 0, negativeZero},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scheme s;
        MemTable& t = s.segments;
        std::vector<Row> rows;
        for (int key : {40, 30, 20, 10}) {
            rows.push_back({key, 0, std::to_string(key), 0.0});
            Add(t, rows.back());
        }
        c.write(t, c.row);
        if (c.row < 0) rows.push_back({0, 0, "new", 7.25});
        const double written = c.write == negativeZero ? -0.0 : 7.25;
        if (c.row >= 0) rows[c.row].gp = written;
        t.SortBy("uz1");
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.uz1 < b.uz1; });
        ASSERT_EQ(Rows(t), rows);
        for (int r = 0; r < t.RecordCount(); ++r)
            EXPECT_EQ(std::signbit(RowAt(t, r).gp), std::signbit(rows[r].gp)) << "record " << r + 1;
    }
}

TEST(MemTableStorage, SortingOnAFloatWithNaNKeepsEveryRecordWhole) {
    Scheme s;
    MemTable& t = s.segments;
    for (const Row& r : kRows) Add(t, r);
    t.setValueAt(2, t.fieldIndex("gp"), std::nan(""));
    t.SortBy("gp");
    std::vector<std::string> names;
    for (int r = 0; r < t.RecordCount(); ++r) {
        const Row row = RowAt(t, r);
        names.push_back(row.name);
        const auto original =
            std::find_if(kRows.begin(), kRows.end(), [&](const Row& k) { return k.name == row.name; });
        ASSERT_NE(original, kRows.end());
        EXPECT_EQ(row.uz1, original->uz1) << row.name;
        EXPECT_EQ(row.uz2, original->uz2) << row.name;
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "e"}));
}

// Fields whose values all look alike are still moved when they differ in any bit (zero and negative zero).
TEST(MemTableStorage, SortingTellsZeroFromNegativeZero) {
    Scheme s;
    MemTable& t = s.segments;
    for (int uz : {3, 1, 2}) Add(t, {uz, uz + 1, "", uz == 1 ? -0.0 : 0.0});
    t.SortBy("uz1");
    std::vector<bool> negative;
    for (int r = 0; r < 3; ++r) negative.push_back(std::signbit(ValueToFloat(t.valueAt(r, t.fieldIndex("gp")))));
    EXPECT_EQ(negative, (std::vector<bool>{true, false, false}));
}

TEST(MemTableStorage, DeletingKeepsTheOtherRecordsWhole) {
    Scheme s;
    MemTable& t = s.segments;
    for (const Row& r : kRows) Add(t, r);
    const auto last = t.GetBookmark();
    t.SetRecNo(2);
    t.Delete();
    EXPECT_EQ(Rows(t), (std::vector<Row>{kRows[0], kRows[2], kRows[3]}));
    EXPECT_EQ(t.FieldByName("n_uch").asString(), "c");
    t.GotoBookmark(last);
    EXPECT_EQ(t.RecNo(), 3);
    t.reserve(100);
    EXPECT_EQ(Rows(t), (std::vector<Row>{kRows[0], kRows[2], kRows[3]}));
    Add(t, {9, 10, "z", 9.5});  // a record appended after a delete gets every field of its own
    EXPECT_EQ(RowAt(t, 3), (Row{9, 10, "z", 9.5}));
    EXPECT_TRUE(IsNull(t.valueAt(3, t.fieldIndex("dp"))));
}

TEST(MemTableStorage, AnEditReadsTheRecordAndChangesOnlyWhatWasWritten) {
    Scheme s;
    MemTable& t = s.segments;
    for (const Row& r : kRows) Add(t, r);
    const int gp = t.fieldIndex("gp"), name = t.fieldIndex("n_uch");
    t.SetRecNo(2);
    t.Edit();
    EXPECT_EQ(t.currentValue(name), Value{std::string("a")});  // not written yet: the record's own value
    t.FieldAt(gp).setFloat(8);
    EXPECT_EQ(t.currentValue(gp), Value{8.0});
    EXPECT_EQ(t.valueAt(1, gp), Value{8.0});
    EXPECT_EQ(t.valueAt(2, gp), Value{3.5});
    EXPECT_EQ(t.storedValueAt(1, gp), Value{8.0});  // the read without a copy sees the pending edit too
    EXPECT_EQ(t.storedValueAt(2, gp), Value{3.5});
    EXPECT_TRUE(IsNull(t.storedValueAt(9, gp)));
    t.Cancel();
    EXPECT_EQ(t.storedValueAt(1, gp), Value{1.5});
    EXPECT_EQ(Rows(t), kRows);

    t.Edit();
    t.FieldAt(name).setString("x");
    t.Post();
    EXPECT_EQ(RowAt(t, 1), (Row{1, 2, "x", 1.5}));
    t.Edit();
    t.FieldAt(gp).setFloat(2);
    t.Next();  // moving on posts the edit
    EXPECT_EQ(RowAt(t, 1), (Row{1, 2, "x", 2}));
    EXPECT_EQ(RowAt(t, 2), kRows[2]);
    EXPECT_EQ(t.FieldByName("n_uch").asString(), "c");
}

}  // namespace
