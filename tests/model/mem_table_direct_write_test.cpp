// MemTable::setValueAt: one stored field of any record written in place, as the calculation's passes do.
#include <gtest/gtest.h>

#include <vector>

#include "model/mem_table.h"
#include "model/scheme.h"

namespace {

TEST(MemTableDirectWrite, ConvertsLikeAnEditAndKeepsTheCursor) {
    Scheme s;
    MemTable& t = s.Shem;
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
    MemTable& a = s.Abonent;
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
