// Whether a data-entry dialog adds a new record or changes the current one.
#pragma once

enum class EditMode {
    Add,     // empty fields; the record is appended
    Change,  // the current record's fields; the record is written over
};
