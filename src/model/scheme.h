// The open scheme: its four stored tables, the node work table and the marks that tie the commands together.
#pragma once

#include <string>

#include "scheme_table.h"

struct Scheme {
    Scheme();

    SettingsTable settings{"Param"};   // one record: the calculation settings
    SegmentTable segments{"Shem"};     // the pipe segments
    ConsumerTable consumers{"Abonent"};  // the heat consumers
    DeviceTable devices{"Nasos"};      // the booster pumps and additional resistances
    // The node work table: one record per node with its heads while a calculation runs. Defined at creation and
    // left closed; filled by each topology step.
    NodeTable nodes{"Nodes"};

    std::string path;           // current scheme path; empty when no scheme is open
    bool modified = false;      // scheme-modified mark
    bool recalcNeeded = false;  // recalculation-needed mark

    // Closes and reopens the four stored tables, which empties them.
    void emptyTables();
};
