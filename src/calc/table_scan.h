// Keeps a table's current record and freezes its bound grids while a calculation step works through it.
#pragma once

#include "model/mem_table.h"

class TableScan {
public:
    explicit TableScan(MemTable& table) : table_(table), bookmark_(table.GetBookmark()) { table_.DisableControls(); }
    ~TableScan() {
        try {
            if (bookmark_ != 0) table_.GotoBookmark(bookmark_);
        } catch (const MemTableError&) {
            // the remembered record is gone: the cursor stays where the scan left it
        }
        table_.EnableControls();
    }
    TableScan(const TableScan&) = delete;
    TableScan& operator=(const TableScan&) = delete;

private:
    MemTable& table_;
    MemTable::Bookmark bookmark_;
};
