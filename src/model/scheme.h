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
    MemTable Uzly{"Uzly"};  // defined at creation, left closed; filled by each topology step

    std::string path;           // current scheme path; empty when no scheme is open
    bool modified = false;      // scheme-modified mark
    bool recalcNeeded = false;  // recalculation-needed mark

    // Closes and reopens Param, Shem, Abonent and Nasos, which empties them.
    void emptyTables();
};
