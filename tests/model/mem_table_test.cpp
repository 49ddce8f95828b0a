// MemTable: open/close, cursor and editing, conversions, bookmarks, sorting, calculated fields, view notifications.
#include "model/mem_table.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "model/scheme.h"
#include "model/scheme_tables.h"

namespace {

// Appends one record through the cursor: Append makes a new current record, the two integer fields
// are set on it, and Post stores it. The cursor is therefore left on the appended record, which is
// the last one.
void AddSegment(MemTable& shem, int uz1, int uz2) {
    shem.Append();
    shem.FieldByName("uz1").setInteger(uz1);
    shem.FieldByName("uz2").setInteger(uz2);
    shem.Post();
}

// Reads uz1 and uz2 of every record by position through valueAt rather than by moving the cursor,
// so the cursor stays where the test left it. The pairs come out in the table's stored order.
std::vector<std::pair<int, int>> Segments(MemTable& shem) {
    std::vector<std::pair<int, int>> out;
    for (int r = 0; r < shem.RecordCount(); ++r)
        out.emplace_back(ValueToInteger(shem.valueAt(r, shem.fieldIndex("uz1"))),
                         ValueToInteger(shem.valueAt(r, shem.fieldIndex("uz2"))));
    return out;
}

// The current record's uz1, read through the cursor; the tests use it to see where the cursor sits
// after moves, deletes, sorts and bookmark jumps.
int CurrentUz1(MemTable& shem) {
    return shem.FieldByName("uz1").asInteger();
}

}  // namespace

TEST(MemTable, ClosingAndReopeningEmptiesButKeepsFields) {
    Scheme s;
    AddSegment(s.segments, 1, 2);
    // Close drops the records but keeps the field definitions: after Open the table is empty yet
    // still has its 40 stored fields, and First on an empty table lands on Eof with RecNo 0.
    s.segments.Close();
    EXPECT_FALSE(s.segments.IsOpen());
    s.segments.Open();
    EXPECT_EQ(s.segments.RecordCount(), 0);
    EXPECT_EQ(s.segments.storedFieldCount(), 40);
    s.segments.First();
    EXPECT_TRUE(s.segments.Eof());
    EXPECT_EQ(s.segments.RecNo(), 0);
}

TEST(MemTable, FieldByNameIgnoresLetterCase) {
    Scheme s;
    EXPECT_EQ(s.settings.FieldByName("tipRasch").def().name, "tiprasch");
    EXPECT_EQ(s.settings.FieldByName("flagTeplo").def().name, "flagteplo");
    EXPECT_EQ(s.segments.FieldByName("Gp").def().name, "gp");
    EXPECT_EQ(s.consumers.FieldByName("PRIZNAK1").def().name, "priznak1");
    EXPECT_THROW(s.settings.FieldByName("nonesuch"), MemTableError);
}

// A record posted with no field written holds nulls. The typed reads turn a null into the kind's
// zero: 0.0, 0, empty text or false.
TEST(MemTable, NullFieldsReadAsZeroValues) {
    Scheme s;
    s.segments.Append();
    s.segments.Post();
    EXPECT_TRUE(s.segments.FieldByName("huz1").isNull());
    EXPECT_EQ(s.segments.FieldByName("huz1").asFloat(), 0.0);
    EXPECT_EQ(s.segments.FieldByName("uz1").asInteger(), 0);
    EXPECT_EQ(s.segments.FieldByName("n_uch").asString(), "");
    EXPECT_FALSE(s.segments.FieldByName("konec").asBoolean());
}

TEST(MemTable, ValueConversions) {
    Scheme s;
    s.settings.Append();
    MemTable& p = s.settings;
    struct Case {
        double set;
        int32_t stored;
    };
    // setFloat into an integer field rounds half to even: 7.6 gives 8, 2.5 gives 2, 3.5 gives 4,
    // -2.5 gives -2, -7.6 gives -8.
    for (Case c : {Case{7.6, 8}, Case{2.5, 2}, Case{3.5, 4}, Case{-2.5, -2}, Case{-7.6, -8}}) {
        p.FieldByName("uznasos").setFloat(c.set);
        EXPECT_EQ(p.FieldByName("uznasos").asInteger(), c.stored) << c.set;
        p.FieldByName("napor").setFloat(c.set);
        EXPECT_EQ(p.FieldByName("napor").asInteger(), c.stored) << c.set;  // a float read as integer rounds alike
    }
    // 2147483647 is the largest int32; read as a float it comes back exactly, since a double holds
    // every 32-bit integer.
    p.FieldByName("vid").setInteger(2147483647);
    EXPECT_EQ(p.FieldByName("vid").asFloat(), 2147483647.0);
    p.Post();

    s.segments.Append();
    // n_uch holds 12 characters, so "12345-678901234" keeps only its first twelve, "12345-678901".
    s.segments.FieldByName("n_uch").setString("12345-678901234");
    EXPECT_EQ(s.segments.FieldByName("n_uch").asString(), "12345-678901");
    s.segments.FieldByName("n_uch").setString("Участок-длин");  // 12 Cyrillic characters fit: sizes count characters
    EXPECT_EQ(s.segments.FieldByName("n_uch").asString(), "Участок-длин");
    s.consumers.Append();
    // prim is cut here to a single character, so "Жук" keeps only "Ж"; the cut counts letters and
    // does not split one.
    s.consumers.FieldByName("prim").setString("Жук");
    EXPECT_EQ(s.consumers.FieldByName("prim").asString(), "Ж");
}

// Field writes throw unless the table is appending or editing. Cancel after Edit restores the
// posted value; Cancel after Append drops the new record, so the count stays 1.
TEST(MemTable, WritesNeedAppendOrEdit) {
    Scheme s;
    EXPECT_THROW(s.settings.FieldByName("napor").setFloat(1), MemTableError);  // no record at all
    s.settings.Append();
    s.settings.FieldByName("napor").setFloat(1);
    s.settings.Post();
    EXPECT_THROW(s.settings.FieldByName("napor").setFloat(2), MemTableError);
    s.settings.Edit();
    s.settings.FieldByName("napor").setFloat(2);
    s.settings.Cancel();
    EXPECT_EQ(s.settings.FieldByName("napor").asFloat(), 1);
    s.settings.Append();
    s.settings.Cancel();
    EXPECT_EQ(s.settings.RecordCount(), 1);
    EXPECT_THROW(s.nodes.Append(), MemTableError);  // defined but left closed
}

TEST(MemTable, CursorAppendAndDelete) {
    Scheme s;
    MemTable& t = s.segments;
    for (int i = 1; i <= 4; ++i) AddSegment(t, i, i + 1);
    EXPECT_EQ(t.RecNo(), 4);  // an appended record is the last and current one
    t.First();
    EXPECT_EQ(CurrentUz1(t), 1);
    t.Last();
    // Next past the last record sets Eof but leaves the current record on the last one, so uz1
    // still reads 4.
    t.Next();
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(CurrentUz1(t), 4);

    t.SetRecNo(2);
    t.Delete();  // the following record becomes current
    EXPECT_EQ(CurrentUz1(t), 3);
    t.Last();
    t.Delete();  // the new last record becomes current
    EXPECT_EQ(CurrentUz1(t), 3);
    EXPECT_EQ(t.RecNo(), 2);
    // Two more deletes empty the table; SetRecNo(1) then throws because no record 1 exists.
    t.Delete();
    t.Delete();
    EXPECT_EQ(t.RecordCount(), 0);
    t.First();
    EXPECT_TRUE(t.Eof());
    EXPECT_THROW(t.SetRecNo(1), MemTableError);
}

TEST(MemTable, BookmarksSurviveSortingAndFailAfterDelete) {
    Scheme s;
    MemTable& t = s.segments;
    for (int uz : {5, 1, 3}) AddSegment(t, uz, uz + 1);
    t.SetRecNo(1);
    const auto five = t.GetBookmark();
    t.SetRecNo(3);
    const auto three = t.GetBookmark();
    // Bookmarks follow their record through a sort. Keys 5, 1, 3 become 1, 3, 5, and the bookmark
    // taken at the third record still finds uz1 3.
    t.SortBy("uz1");
    t.Last();
    t.GotoBookmark(three);
    EXPECT_EQ(CurrentUz1(t), 3);

    t.GotoBookmark(five);
    // Deleting the bookmarked record makes its bookmark invalid. GotoBookmark then throws and
    // leaves the cursor on record 1.
    t.Delete();
    t.First();
    EXPECT_THROW(t.GotoBookmark(five), MemTableError);
    EXPECT_EQ(CurrentUz1(t), 1);  // the cursor stays where it was
    EXPECT_FALSE(t.BookmarkValid(five));
}

TEST(MemTable, SortByKeepsTheCurrentRecord) {
    Scheme s;
    MemTable& t = s.segments;
    AddSegment(t, 3, 5);
    AddSegment(t, 1, 9);
    AddSegment(t, 1, 2);
    t.SetRecNo(2);  // (1,9)
    // Keys joined by ';' sort by uz1, then by uz2 among equal uz1. The current record (1,9) stays
    // current and here ends at position 2 again.
    t.SortBy("uz1;uz2");
    EXPECT_EQ(Segments(t), (std::vector<std::pair<int, int>>{{1, 2}, {1, 9}, {3, 5}}));
    EXPECT_EQ(t.FieldByName("uz2").asInteger(), 9);
    EXPECT_EQ(t.RecNo(), 2);

    // Text sorts without regard to letter case, Cyrillic included.
    MemTable& a = s.consumers;
    for (const char* name : {"школа", "Баня", "АПТЕКА", "б"}) {
        a.Append();
        a.FieldByName("potreb").setString(name);
        a.Post();
    }
    a.SortBy("potreb");
    std::vector<std::string> names;
    for (a.First(); !a.Eof(); a.Next()) names.push_back(a.FieldByName("potreb").asString());
    // Letter case is ignored, so "б" sorts as a prefix of "Баня" and comes first; "АПТЕКА" leads
    // as А comes before Б.
    EXPECT_EQ(names, (std::vector<std::string>{"АПТЕКА", "б", "Баня", "школа"}));
    EXPECT_THROW(a.SortBy("nonesuch"), MemTableError);
}

TEST(MemTable, CalculatedFields) {
    Scheme s;
    struct Case {
        int code;
        const char* text;
    };
    // A priznak of 1 gives "элеваторное"; the other codes tried, 0 and 2, give "дроссельное".
    for (Case c : {Case{0, "дроссельное"}, Case{1, "элеваторное"}, Case{2, "дроссельное"}}) {
        s.consumers.Append();
        s.consumers.FieldByName("priznak").setInteger(c.code);
        s.consumers.Post();
        EXPECT_EQ(s.consumers.FieldByName("priznak1").asString(), c.text) << c.code;
    }
    struct TextCase {
        const char* prim;
        const char* text;
    };
    // prim codes "1" to "3" map to fixed texts; the other code tried, "4", and an empty prim both
    // give empty text.
    for (TextCase c : {TextCase{"1", "недостаточный располагаемый напор (<6 м) перед потребителем"},
                       TextCase{"2", "избыток напора дросселирован шайбой"},
                       TextCase{"3", "Не нуждается в дросселир.устройствах"}, TextCase{"4", ""}, TextCase{"", ""}}) {
        s.consumers.Append();
        s.consumers.FieldByName("prim").setString(c.prim);
        s.consumers.Post();
        EXPECT_EQ(s.consumers.FieldByName("prim1").asString(), c.text) << c.prim;
    }
    for (Case c : {Case{0, "прямой трубопровод"}, Case{1, "обратный трубопровод"}, Case{2, "прямой трубопровод"}}) {
        s.devices.Append();
        s.devices.FieldByName("mesto").setInteger(c.code);
        s.devices.FieldByName("tip").setInteger(c.code);
        s.devices.Post();
        EXPECT_EQ(s.devices.FieldByName("mesto1").asString(), c.text) << c.code;
        EXPECT_EQ(s.devices.FieldByName("tip1").asString(), c.code == 1 ? "доп.сопротивление" : "подкачивающий насос");
    }
    // Calculated fields are not stored and cannot be set.
    EXPECT_EQ(s.devices.storedFieldCount(), 7);
    // Even while editing, a calculated field refuses a write, and storedValueAt refuses it because
    // it has no stored column.
    s.devices.Edit();
    EXPECT_THROW(s.devices.FieldByName("tip1").setString("x"), MemTableError);
    EXPECT_THROW(s.devices.storedValueAt(0, s.devices.fieldIndex("tip1")), MemTableError);
}

TEST(MemTable, DisabledControlsHoldBackNotifications) {
    Scheme s;
    MemTable& t = s.segments;
    std::vector<TableChange> seen;
    const int id = t.addListener([&](TableChange change, int) { seen.push_back(change); });

    AddSegment(t, 1, 2);
    EXPECT_FALSE(seen.empty());  // while enabled a view hears of every change
    seen.clear();

    // DisableControls nests, so two calls need two EnableControls. Changes made meanwhile are held
    // back and reported as one Reset when the last level is lifted, or not at all if nothing
    // changed.
    t.DisableControls();
    t.DisableControls();
    AddSegment(t, 2, 3);
    t.First();
    t.EnableControls();
    EXPECT_TRUE(t.ControlsDisabled());  // a nesting counter: still one level down
    EXPECT_TRUE(seen.empty());
    t.EnableControls();
    EXPECT_FALSE(t.ControlsDisabled());
    EXPECT_EQ(seen, std::vector<TableChange>{TableChange::Reset});  // one re-read for everything

    seen.clear();
    t.DisableControls();
    t.EnableControls();
    EXPECT_TRUE(seen.empty());  // nothing changed, nothing to re-read
    // After removeListener the callback hears nothing, even of an append.
    t.removeListener(id);
    AddSegment(t, 3, 4);
    EXPECT_TRUE(seen.empty());
}

TEST(MemTable, NewRecordAndEditHooks) {
    TerrainTable visota("Visota");
    DefineTable(visota);
    visota.Open();
    int edits = 0;
    bool allowNew = false;
    visota.AfterEdit = [&](MemTable&) { ++edits; };
    // OnNewRecord returning false cancels the Append: the table is back in Browse with no record.
    visota.OnNewRecord = [&](MemTable&) { return allowNew; };
    visota.Append();
    EXPECT_EQ(visota.state(), MemTable::State::Browse);  // the hook cancelled the new record
    EXPECT_EQ(visota.RecordCount(), 0);
    allowNew = true;
    visota.Append();
    visota.FieldByName("Edit").setBoolean(true);
    visota.Post();
    // AfterEdit runs on Edit; the earlier Append and Post did not run it, so the count is 1 here.
    visota.Edit();
    EXPECT_EQ(edits, 1);
    visota.Post();
    // "Edit" and "edit" name the same field because field names ignore case.
    EXPECT_TRUE(visota.FieldByName("edit").asBoolean());
}

// A table read aside takes the place of the records of the table the views show: records, cursor and bookmarks move
// over, the views are told once, hooks and views stay where they were.
TEST(MemTable, SwappingRecordsWithATableReadAside) {
    Scheme shown, read;
    AddSegment(shown.segments, 7, 8);
    AddSegment(read.segments, 1, 2);
    AddSegment(read.segments, 2, 3);
    read.segments.First();
    // The bookmark is taken in `read` on its second record; after the swap it must be valid in
    // `shown`, because bookmarks move with the records.
    const MemTable::Bookmark second = [&] {
        read.segments.Next();
        return read.segments.GetBookmark();
    }();
    std::vector<TableChange> told;
    shown.segments.addListener([&](TableChange change, int) { told.push_back(change); });

    // swapRecords exchanges the records both ways: shown gets read's two records and its cursor,
    // read gets shown's (7,8), and shown's listener hears a single Reset.
    shown.segments.swapRecords(read.segments);
    EXPECT_EQ(Segments(shown.segments), (std::vector<std::pair<int, int>>{{1, 2}, {2, 3}}));
    EXPECT_EQ(CurrentUz1(shown.segments), 2);
    EXPECT_TRUE(shown.segments.BookmarkValid(second));
    EXPECT_EQ(Segments(read.segments), (std::vector<std::pair<int, int>>{{7, 8}}));
    EXPECT_EQ(told, std::vector<TableChange>{TableChange::Reset});
    AddSegment(shown.segments, 5, 6);  // new records get bookmarks of their own
    EXPECT_EQ(shown.segments.RecordCount(), 3);

    // consumers is defined with other fields than segments, so swapping records with it throws.
    EXPECT_THROW(shown.segments.swapRecords(read.consumers), MemTableError);
}
