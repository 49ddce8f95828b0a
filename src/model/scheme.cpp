// The open scheme's tables, defined once and opened empty.
#include "scheme.h"

#include "scheme_tables.h"

Scheme::Scheme() {
    DefineParam(Param);
    DefineShem(Shem);
    DefineAbonent(Abonent);
    DefineNasos(Nasos);
    DefineNodeTable(nodeTable);
    emptyTables();
}

void Scheme::emptyTables() {
    for (MemTable* t : {&Param, &Shem, &Abonent, &Nasos}) {
        t->Close();
        t->Open();
    }
}
