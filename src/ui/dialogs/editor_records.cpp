// Writing what the segment, consumer and pump editors hand over into Shem, Abonent and Nasos.
#include "dialogs/editor_records.h"

#include "model/number_format.h"
#include "model/text_codec.h"

namespace {

void StartRecord(MemTable& table, EditMode mode) {
    // Add appends a new record and Change puts the current one into edit. Either way, the field
    // writes that follow go to that record until Post.
    if (mode == EditMode::Add) {
        table.Append();
    } else {
        table.Edit();
    }
}

void SetMarks(Scheme& scheme) {
    scheme.modified = true;
    scheme.recalcNeeded = true;
}

}  // namespace

void WriteSegment(Scheme& scheme, const SegmentEntry& e, EditMode mode) {
    MemTable& shem = scheme.Shem;
    StartRecord(shem, mode);
    // n_uch is built from the two node numbers; nodes 12 and 15 give "12-15".
    shem.FieldByName("n_uch").setString(std::to_string(e.uz1) + "-" + std::to_string(e.uz2));
    shem.FieldByName("uz1").setInteger(e.uz1);
    shem.FieldByName("uz2").setInteger(e.uz2);
    const std::pair<const char*, double> values[] = {
        {"gp1", e.gp1}, {"go1", e.go1}, {"dp", e.dp}, {"do", e.do_}, {"lp", e.lp},
        {"lo", e.lo},   {"zp", e.zp},   {"zo", e.zo}, {"kp", e.kp},  {"ko", e.ko},
    };
    // Each pair names a field and the entry value written to it as a float.
    for (const auto& [name, value] : values) shem.FieldByName(name).setFloat(value);
    shem.FieldByName("konec").setBoolean(e.konec);
    shem.Post();
    // The table is re-sorted after the post, so an added or renumbered segment moves to its place
    // by inlet and then outlet node.
    shem.SortBy("uz1;uz2");
    SetMarks(scheme);
}

void WriteConsumer(Scheme& scheme, const ConsumerEntry& e, EditMode mode) {
    MemTable& abonent = scheme.Abonent;
    StartRecord(abonent, mode);
    abonent.FieldByName("uz").setInteger(e.uz);
    abonent.FieldByName("potreb").setString(CutToWidth(TrimBlanks(e.potreb), 80));
    abonent.FieldByName("priznak").setInteger(e.priznak);
    abonent.FieldByName("gi").setFloat(e.gi);
    abonent.FieldByName("ha").setFloat(e.ha);
    // ui is kept only for an elevator (priznak 1). Any other priznak stores 0.
    abonent.FieldByName("ui").setFloat(e.priznak == 1 ? e.ui : 0.0);
    abonent.FieldByName("visota").setFloat(e.visota);
    abonent.Post();
    abonent.SortBy("uz");
    SetMarks(scheme);
}

void WritePump(Scheme& scheme, const PumpEntry& e, EditMode mode) {
    MemTable& nasos = scheme.Nasos;
    StartRecord(nasos, mode);
    nasos.FieldByName("uz").setInteger(e.uz);
    nasos.FieldByName("napor").setFloat(e.napor);
    // mesto and tip are stored as 1 only when the entry holds exactly 1. Any other value, for
    // example 2, is stored as 0.
    nasos.FieldByName("mesto").setInteger(e.mesto == 1 ? 1 : 0);
    nasos.FieldByName("tip").setInteger(e.tip == 1 ? 1 : 0);
    nasos.Post();
    // The record number is saved across the sort and restored afterwards. The current record is
    // then whichever record now sits at that position, not necessarily the one written.
    const int position = nasos.RecNo();
    nasos.SortBy("uz");
    nasos.SetRecNo(position);
    SetMarks(scheme);
}
