// The open scheme: its four stored tables, the node work table and the marks that tie the commands together.
#pragma once

#include <string>

#include "mem_table.h"

struct Scheme {
    Scheme();

    MemTable Param{"Param"};
    MemTable Shem{"Shem"};
    MemTable Abonent{"Abonent"};
    MemTable Nasos{"Nasos"};
    // The node work table (the old program's Uzly): one record per node with its heads while a calculation runs.
    // Defined at creation and left closed; filled by each topology step.
    MemTable nodeTable{"Nodes"};

    std::string path;           // current scheme path; empty when no scheme is open
    bool modified = false;      // scheme-modified mark
    bool recalcNeeded = false;  // recalculation-needed mark

    // Closes and reopens Param, Shem, Abonent and Nasos, which empties them.
    void emptyTables();
};
