// The open scheme's tables, defined once and opened empty.
#include "scheme.h"

#include "scheme_tables.h"

Scheme::Scheme() {
    // Each table is defined before emptyTables opens it.
    DefineTable(settings);
    DefineTable(segments);
    DefineTable(consumers);
    DefineTable(devices);
    DefineTable(nodes);
    emptyTables();
}

void Scheme::emptyTables() {
    // The node table is not in this list, so it stays closed here.
    for (MemTable* t : {static_cast<MemTable*>(&settings), static_cast<MemTable*>(&segments),
                        static_cast<MemTable*>(&consumers), static_cast<MemTable*>(&devices)}) {
        // Closing before opening makes a table that is already open come back empty.
        t->Close();
        t->Open();
    }
}
