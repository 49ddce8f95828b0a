// The two ways a piece of work keeps a table still: its views frozen, or its views frozen and its cursor kept.
#pragma once

#include "model/mem_table.h"

// Keeps a table's bound views still while it lives; at the end they re-read the table once.
class ControlsFrozen {
public:
    explicit ControlsFrozen(MemTable& table) : table_(table) { table_.DisableControls(); }
    ~ControlsFrozen() { table_.EnableControls(); }
    ControlsFrozen(const ControlsFrozen&) = delete;
    ControlsFrozen& operator=(const ControlsFrozen&) = delete;

private:
    MemTable& table_;
};

// Keeps a table's views still and its current record while a scan works through it. At the end an edit the scan
// left pending (it stopped half-way) is dropped, the cursor goes back to the remembered record (when that record is
// gone, the cursor stays where the scan left it) and the views re-read the table once.
class TableScan {
public:
    explicit TableScan(MemTable& table) : table_(table), bookmark_(table.GetBookmark()) { table_.DisableControls(); }
    ~TableScan() {
        try {
            if (table_.state() != MemTable::State::Browse) table_.Cancel();
            if (table_.IsOpen() && bookmark_ != 0) table_.GotoBookmark(bookmark_);
        } catch (const MemTableError&) {
            // the remembered record is gone
        }
        table_.EnableControls();
    }
    TableScan(const TableScan&) = delete;
    TableScan& operator=(const TableScan&) = delete;

private:
    MemTable& table_;
    MemTable::Bookmark bookmark_;
};
