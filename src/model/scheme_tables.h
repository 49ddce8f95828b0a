// Definitions of the scheme tables Param, Shem, Abonent, Nasos and the work tables of the nodes and of the terrain
// heights, from their field lists (scheme_fields.h).
#pragma once

#include "scheme_table.h"

// Each adds the table's fields, in the declared order the scheme file relies on, to a closed table; the consumer and
// device tables get their calculated fields too.
void DefineTable(SettingsTable& t);
void DefineTable(SegmentTable& t);
void DefineTable(ConsumerTable& t);
void DefineTable(DeviceTable& t);
void DefineTable(NodeTable& t);
void DefineTable(TerrainTable& t);
