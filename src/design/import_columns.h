// The columns a spreadsheet import of segments or consumers understands: the field each fills, how its cells are
// read, and the headings it is known by (the grids' headings, the editors' captions and the short field names).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/scheme_codes.h"
#include "model/scheme_fields.h"

enum class ImportTarget { Segments, Consumers };

enum class ImportKind {
    SegmentLabel,    // "12-13": the two node numbers of a segment
    Node,            // a node number: a whole number above zero
    Number,          // a decimal number; an empty cell reads as 0
    Flag,            // yes or no: 1/0, да/нет, true/false; an empty cell is no
    ConnectionKind,  // a consumer's connection: direct or through an elevator
    Text,            // a name
};

struct ImportColumn {
    // The field it fills: a segment's (its label stands for the two nodes together) or a consumer's.
    std::variant<SegmentField, ConsumerField> field;
    ImportKind kind = ImportKind::Number;
    std::string title;                  // the heading templates write (an editor's caption)
    std::vector<std::string> headings;  // further headings it is known by
};

// The columns of the table, in the order templates write them.
const std::vector<ImportColumn>& ImportColumns(ImportTarget target);

// The index in ImportColumns of the column that fills `field`; -1 for a field no column fills.
int ImportColumnOf(SegmentField field);
int ImportColumnOf(ConsumerField field);

// The headings of the table's grids that name fields the import does not fill (results such as velocities): such
// columns are left out of an import rather than refused.
bool IsResultHeading(ImportTarget target, std::string_view heading);

// A heading reduced for comparison: letter case folded, every blank and line break removed, a trailing colon
// dropped. "Диаметр\nподающего трубоп-да (м)" and "диаметр подающего трубоп-да(м)" compare equal.
std::string HeadingKey(std::string_view heading);

// The index in ImportColumns(target) of the column known by `heading`, or -1.
int ImportColumnOfHeading(ImportTarget target, std::string_view heading);

// Reads a connection kind: direct ("0", "дроссельное", "Непосредственное присоединение", an empty cell) or
// through an elevator ("1", "элеваторное", "Элеваторное присоединение"); nothing for anything else.
std::optional<Connection> ParseConnectionKind(std::string_view text);

// Reads a yes-or-no cell: 1, да, true, yes, + are yes; 0, нет, false, no, -, an empty cell are no; nothing for
// anything else.
std::optional<bool> ParseFlag(std::string_view text);
