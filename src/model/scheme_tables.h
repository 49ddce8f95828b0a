// Definitions of the scheme tables Param, Shem, Abonent, Nasos and the work tables of the nodes and of the terrain
// heights.
#pragma once

#include "mem_table.h"

// Each adds the table's fields, in the declared order the scheme file relies on, to a closed table.
void DefineParam(MemTable& t);
void DefineShem(MemTable& t);
void DefineAbonent(MemTable& t);  // with the calculated fields priznak1 and prim1
void DefineNasos(MemTable& t);    // with the calculated fields mesto1 and tip1
void DefineNodeTable(MemTable& t);
void DefineTerrainHeightTable(MemTable& t);

// Texts of the calculated fields, from the stored codes.
std::string ConnectionKindText(int priznak);               // priznak1
std::string ConsumerOutcomeText(const std::string& prim);  // prim1
std::string PumpPlaceText(int mesto);                      // mesto1
std::string PumpKindText(int tip);                         // tip1
