// The columns a spreadsheet import of segments or consumers understands: the field each fills, how its cells are
// read, and the headings it is known by (the grids' headings, the editors' captions and the short field names).
#pragma once

#include <string>
#include <string_view>
#include <vector>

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
    std::string field;  // Shem or Abonent field (n_uch stands for uz1 and uz2 together)
    ImportKind kind = ImportKind::Number;
    std::string title;                  // the heading templates write (an editor's caption)
    std::vector<std::string> headings;  // further headings it is known by
};

// The columns of the table, in the order templates write them.
const std::vector<ImportColumn>& ImportColumns(ImportTarget target);

// The headings of the table's grids that name fields the import does not fill (results such as velocities): such
// columns are left out of an import rather than refused.
bool IsResultHeading(ImportTarget target, std::string_view heading);

// A heading reduced for comparison: letter case folded, every blank and line break removed, a trailing colon
// dropped. "Диаметр\nподающего трубоп-да (м)" and "диаметр подающего трубоп-да(м)" compare equal.
std::string HeadingKey(std::string_view heading);

// The index in ImportColumns(target) of the column known by `heading`, or -1.
int ImportColumnOfHeading(ImportTarget target, std::string_view heading);

// Reads a connection kind: 0 direct ("0", "дроссельное", "Непосредственное присоединение", an empty cell),
// 1 elevator ("1", "элеваторное", "Элеваторное присоединение"); -1 for anything else.
int ParseConnectionKind(std::string_view text);

// Reads a yes-or-no cell: 1, да, true, yes, + are yes; 0, нет, false, no, -, an empty cell are no. -1 otherwise.
int ParseFlag(std::string_view text);
