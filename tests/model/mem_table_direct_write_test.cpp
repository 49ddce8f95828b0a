// MemTable::setValueAt: one stored field of any record written in place, as the calculation's passes do; records
// appended at once from values or from cells, as a file is read.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

#include "model/mem_table.h"
#include "model/scheme.h"

namespace {

TEST(MemTableDirectWrite, ConvertsLikeAnEditAndKeepsTheCursor) {
    Scheme s;
    MemTable& t = s.segments;
    for (int n = 1; n <= 3; ++n) {
        t.Append();
        t.FieldByName("uz1").setInteger(n);
        t.Post();
    }
    t.SetRecNo(1);
    std::vector<int> changed;
    t.addListener([&](TableChange change, int row) {
        if (change == TableChange::RowChanged) changed.push_back(row);
    });
    t.setValueAt(2, t.fieldIndex("uz2"), 2.5);                  // float into an integer field: half to even
    t.setValueAt(2, t.fieldIndex("n_uch"), "1234567-7654321");  // cut to the field's 12 characters
    t.setValueAt(1, t.fieldIndex("gp"), 7);
    EXPECT_EQ(t.valueAt(2, t.fieldIndex("uz2")), Value{int32_t{2}});
    EXPECT_EQ(t.valueAt(2, t.fieldIndex("n_uch")), Value{std::string("1234567-7654")});
    EXPECT_EQ(t.valueAt(1, t.fieldIndex("gp")), Value{7.0});
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_EQ(changed, (std::vector<int>{2, 2, 1}));
}

TEST(MemTableDirectWrite, RefusesWhatAnEditWouldRefuse) {
    Scheme s;
    MemTable& a = s.consumers;
    a.Append();
    a.FieldByName("uz").setInteger(4);
    a.Post();
    EXPECT_THROW(a.setValueAt(0, a.fieldIndex("prim1"), "x"), MemTableError);  // calculated field
    EXPECT_THROW(a.setValueAt(1, a.fieldIndex("uz"), 5), MemTableError);       // no such record
    a.Edit();
    EXPECT_THROW(a.setValueAt(0, a.fieldIndex("uz"), 5), MemTableError);  // a pending edit would be lost
    a.Cancel();
    a.Close();
    EXPECT_THROW(a.setValueAt(0, 0, 5), MemTableError);
}

}  // namespace

// The typed reads give what ValueToFloat / ValueToInteger give of the stored value, for every kind of field, a null
// and a pending edit; the typed write converts like setValueAt for a field that is not a float field.
TEST(MemTableDirectWrite, TypedReadsAndWritesAgreeWithValues) {
    MemTable t("t");
    t.addField("f", FieldKind::Float);
    t.addField("i", FieldKind::Integer);
    t.addField("s", FieldKind::Text, 8);
    t.addField("b", FieldKind::Boolean);
    t.addField("d", FieldKind::Date);
    t.Open();
    const std::vector<std::vector<Value>> records = {
        {2.5, int32_t{-3}, std::string("4.5"), true, Date{2020, 1, 2}},
        {Value{}, Value{}, Value{}, Value{}, Value{}},
        {-0.0, int32_t{7}, std::string("abc"), false, Value{}},
    };
    for (const auto& record : records) {
        t.Append();
        for (int f = 0; f < 5; ++f) t.FieldAt(f).setValue(record[f]);
        t.Post();
    }
    t.SetRecNo(2);
    t.Edit();
    t.FieldAt(0).setFloat(9.5);  // pending: the typed reads of record 2 see it
    for (int row = 0; row < 3; ++row) {
        for (int f = 0; f < 5; ++f) {
            SCOPED_TRACE(testing::Message() << "row " << row << " field " << f);
            const Value v = t.storedValueAt(row, f);
            EXPECT_EQ(t.floatAt(row, f), ValueToFloat(v));
            EXPECT_EQ(t.integerAt(row, f), ValueToInteger(v));
            const std::string* text = t.storedTextAt(row, f);
            const bool storedText = f == 2 && row != 1;  // record 2 is being edited
            EXPECT_EQ(text != nullptr, storedText);
            if (text != nullptr && storedText) {
                EXPECT_EQ(*text, ValueToText(v));
            }
        }
    }
    EXPECT_EQ(t.floatAt(1, 0), 9.5);
    t.Cancel();
    EXPECT_TRUE(IsNull(t.storedValueAt(1, 0)));  // a null stays a null, not a stored zero
    EXPECT_EQ(*t.storedTextAt(1, 2), "");
    EXPECT_EQ(std::signbit(t.floatAt(2, 0)), true);

    t.setFloatAt(1, 0, 1.25);
    t.setFloatAt(1, 1, 2.5);  // an integer field: half to even, as setValueAt
    t.setFloatAt(1, 2, 0.5);  // a text field: the number's text
    EXPECT_EQ(t.storedValueAt(1, 0), Value{1.25});
    EXPECT_EQ(t.storedValueAt(1, 1), Value{int32_t{2}});
    EXPECT_EQ(t.storedValueAt(1, 2), Value{std::string("0.5")});
    EXPECT_THROW(t.setFloatAt(3, 0, 1), MemTableError);
    t.SortBy("f");  // nulls, signed zeros and texts travel with their records
    EXPECT_EQ(t.storedValueAt(0, 2), Value{std::string("abc")});
    EXPECT_TRUE(IsNull(t.storedValueAt(0, 4)));
    EXPECT_EQ(t.storedValueAt(2, 4), (Value{Date{2020, 1, 2}}));
}

// A record appended at once holds what Append, setValue and Post would leave, conversions included; a table with
// a new-record hook still asks it.
TEST(MemTableDirectWrite, AppendRecordIsAppendSetAndPost) {
    Scheme a, b;
    const std::vector<std::string> names = {"uz1", "uz2", "n_uch", "gp", "konec"};
    std::vector<int> fields;
    for (const auto& n : names) fields.push_back(a.segments.fieldIndex(n));
    const std::vector<std::vector<Value>> records = {
        {int32_t{1}, 2.5, std::string("1234567-7654321"), int32_t{7}, true},  // converted and cut
        {Value{}, int32_t{3}, std::string("a"), 1.5, Value{}},                // nulls stay nulls
    };
    for (const auto& values : records) {
        a.segments.AppendRecord(fields, values);
        b.segments.Append();
        for (size_t k = 0; k < fields.size(); ++k) b.segments.FieldAt(fields[k]).setValue(values[k]);
        b.segments.Post();
    }
    ASSERT_EQ(a.segments.RecordCount(), 2);
    EXPECT_EQ(a.segments.RecNo(), 2);
    for (int row = 0; row < 2; ++row)
        for (int f = 0; f < a.segments.storedFieldCount(); ++f)
            EXPECT_EQ(a.segments.storedValueAt(row, f), b.segments.storedValueAt(row, f)) << row << " " << f;

    MemTable& t = a.consumers;
    int asked = 0;
    t.OnNewRecord = [&](MemTable&) { return ++asked > 1; };  // the first record is refused
    t.AppendRecord({t.fieldIndex("uz")}, {int32_t{4}});
    t.AppendRecord({t.fieldIndex("uz")}, {int32_t{5}});
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.integerAt(0, t.fieldIndex("uz")), 5);
    EXPECT_THROW(t.AppendRecord({t.fieldIndex("prim1")}, {std::string("x")}), MemTableError);  // calculated
}

// Records appended null all at once and filled field by field, as the calculation fills its node table: the values
// read back as written, sorting still rearranges every field, views hear once per writer, and whatever the
// writers cannot do is refused.
TEST(MemTableDirectWrite, NullRecordsFilledByColumnWriters) {
    MemTable t("nodes");
    t.addField("uz", FieldKind::Integer);
    t.addField("h", FieldKind::Float);
    t.addField("ready", FieldKind::Boolean);
    t.addField("name", FieldKind::Text, 8);
    t.Open();
    int resets = 0;
    t.addListener([&](TableChange change, int) { resets += change == TableChange::Reset; });
    t.AppendNullRecords(3);
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(t.RecNo(), 3);
    for (int f = 0; f < 4; ++f) EXPECT_TRUE(IsNull(t.storedValueAt(1, f))) << f;
    resets = 0;
    {
        ColumnWriter<int32_t> uz(t, 0);
        ColumnWriter<double> h(t, 1);
        ColumnWriter<bool> ready(t, 2);
        const int32_t nodes[] = {30, 10, 20};
        for (int row = 0; row < 3; ++row) {
            uz.set(row, nodes[row]);
            h.set(row, nodes[row] / 10.0);
        }
        ready.set(2, true);
        EXPECT_THROW(h.set(3, 1.0), MemTableError);
        EXPECT_THROW(h.set(-1, 1.0), MemTableError);
    }
    EXPECT_EQ(resets, 3);
    EXPECT_TRUE(IsNull(t.storedValueAt(0, 2)));  // never written: still null
    t.SortBy("uz");
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(t.integerAt(row, 0), 10 * (row + 1));
        EXPECT_EQ(t.floatAt(row, 1), row + 1.0);
    }
    EXPECT_EQ(t.storedValueAt(1, 2), Value{true});  // node 20 came along with its mark

    EXPECT_THROW(ColumnWriter<double>(t, 0), MemTableError);  // an integer field
    EXPECT_THROW(ColumnWriter<double>(t, 3), MemTableError);  // a text field
    t.Edit();
    EXPECT_THROW(t.AppendNullRecords(1), MemTableError);
    EXPECT_THROW(ColumnWriter<double>(t, 1), MemTableError);
    t.Cancel();
    t.OnNewRecord = [](MemTable&) { return true; };
    EXPECT_THROW(t.AppendNullRecords(1), MemTableError);  // the hook would be passed by
}

namespace {

// A cell of `kind` holding `value` in `member`.
template <typename T>
FieldCell CellWith(FieldKind kind, T FieldCell::*member, T value) {
    FieldCell cell;
    cell.kind = kind;
    cell.*member = value;
    return cell;
}
FieldCell TextCell(std::string_view v) {
    return CellWith(FieldKind::Text, &FieldCell::text, v);
}
FieldCell IntegerCell(int32_t v) {
    return CellWith(FieldKind::Integer, &FieldCell::integer, v);
}
FieldCell FloatCell(double v) {
    return CellWith(FieldKind::Float, &FieldCell::number, v);
}
FieldCell BooleanCell(bool v) {
    return CellWith(FieldKind::Boolean, &FieldCell::boolean, v);
}
FieldCell DateCell(Date v) {
    return CellWith(FieldKind::Date, &FieldCell::date, v);
}
FieldCell NullCell(FieldKind kind) {
    return CellWith(kind, &FieldCell::null, true);
}

// The same value, a float's sign and NaN bits included.
bool Identical(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const double* x = std::get_if<double>(&a))
        return std::bit_cast<uint64_t>(*x) == std::bit_cast<uint64_t>(std::get<double>(b));
    return a == b;
}

// A key to sort by, then one field of each kind; the text field holds five characters.
void DefineEveryKind(MemTable& t) {
    t.addField("key", FieldKind::Integer);
    t.addField("text", FieldKind::Text, 5);
    t.addField("integer", FieldKind::Integer);
    t.addField("float", FieldKind::Float);
    t.addField("boolean", FieldKind::Boolean);
    t.addField("date", FieldKind::Date);
    t.Open();
}

void ExpectSameRecords(const MemTable& a, const MemTable& b) {
    ASSERT_EQ(a.RecordCount(), b.RecordCount());
    for (int row = 0; row < a.RecordCount(); ++row)
        for (int f = 0; f < a.storedFieldCount(); ++f)
            EXPECT_TRUE(Identical(a.storedValueAt(row, f), b.storedValueAt(row, f)))
                << "record " << row << " field " << a.fields()[f].name;
}

}  // namespace

// A cell of every kind, and a null, into a field of every kind holds what AppendRecord of the same value leaves: a
// cell of the field's kind goes in as it is (a text cut to the field's size), any other is converted.
TEST(MemTableDirectWrite, AppendCellsIsAppendRecordForEveryKindOfCell) {
    const std::vector<FieldCell> cells = {
        TextCell("Щёлк-узел"),
        TextCell("2.5"),
        TextCell("True"),
        TextCell("15.04.03"),
        TextCell("\xEF\xBF\xBD"),
        IntegerCell(-7),
        FloatCell(2.5),
        FloatCell(-0.0),
        FloatCell(-3.5),
        BooleanCell(true),
        DateCell({2003, 4, 15}),
        NullCell(FieldKind::Text),
        NullCell(FieldKind::Float),
        NullCell(FieldKind::Date),
    };
    MemTable a("A"), b("B");
    DefineEveryKind(a);
    DefineEveryKind(b);
    const std::vector<int> fields = {0, 1, 2, 3, 4, 5};
    for (size_t k = 0; k < cells.size(); ++k) {
        const FieldCell key = IntegerCell(static_cast<int32_t>(cells.size() - k));
        a.AppendCells(fields, std::vector<FieldCell>{key, cells[k], cells[k], cells[k], cells[k], cells[k]});
        const Value value = ValueOfCell(cells[k]);
        b.AppendRecord(fields, {ValueOfCell(key), value, value, value, value, value});
    }
    EXPECT_EQ(a.RecNo(), b.RecNo());
    ExpectSameRecords(a, b);
    EXPECT_EQ(a.storedValueAt(0, 1), Value{std::string("Щёлк-")});
    a.SortBy("key");
    b.SortBy("key");
    ExpectSameRecords(a, b);
}

// Sorting leaves alone a field that holds the same value in every record: a cell that differs from the others only
// in a float's sign, a text's case or a date's day must still count as different, so that it travels with its record.
TEST(MemTableDirectWrite, AppendedCellsThatDifferOnlySlightlyTravelWhenSorted) {
    struct Case {
        FieldCell same;
        FieldCell different;
    };
    const Case cases[] = {
        {TextCell("abc"), TextCell("abC")},
        {IntegerCell(1), IntegerCell(-1)},
        {FloatCell(0.0), FloatCell(-0.0)},
        {BooleanCell(false), BooleanCell(true)},
        {DateCell({2020, 1, 2}), DateCell({2020, 1, 3})},
    };
    for (size_t c = 0; c < std::size(cases); ++c) {
        MemTable t("T");
        DefineEveryKind(t);
        const int field = static_cast<int>(c) + 1;
        for (int32_t key : {3, 2, 1})
            t.AppendCells({0, field}, {IntegerCell(key), key == 1 ? cases[c].different : cases[c].same});
        t.SortBy("key");
        EXPECT_TRUE(Identical(t.storedValueAt(0, field), ValueOfCell(cases[c].different))) << t.fields()[field].name;
        EXPECT_TRUE(Identical(t.storedValueAt(2, field), ValueOfCell(cases[c].same))) << t.fields()[field].name;
    }
}

// With a new-record hook the cells go the long way, which asks it; a calculated field is refused as AppendRecord
// refuses it.
TEST(MemTableDirectWrite, AppendCellsAsksTheHookAndRefusesCalculatedFields) {
    Scheme s;
    MemTable& t = s.consumers;
    int asked = 0;
    t.OnNewRecord = [&](MemTable&) { return ++asked > 1; };  // the first record is refused
    t.AppendCells({t.fieldIndex("uz")}, {IntegerCell(4)});
    t.AppendCells({t.fieldIndex("uz"), t.fieldIndex("potreb")}, {IntegerCell(5), TextCell("Школа")});
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.integerAt(0, t.fieldIndex("uz")), 5);
    EXPECT_EQ(*t.storedTextAt(0, t.fieldIndex("potreb")), "Школа");
    t.OnNewRecord = nullptr;
    EXPECT_THROW(t.AppendCells({t.fieldIndex("prim1")}, {TextCell("x")}), MemTableError);
}
