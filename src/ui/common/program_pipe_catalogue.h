// The pipe catalogue the program uses: the copy in the program folder (one the user edited) or the shipped one,
// read again whenever the file changes.
#pragma once

#include <QString>

#include "design/pipe_catalogue.h"

// The folder whose pipes.csv, when there is one, comes before the shipped catalogue; set by the main window.
void SetPipeCatalogueFolder(const QString& programFolder);

// The catalogue as it stands now (its error set when there is none); quiet, for tooltips.
const PipeCatalogue& ProgramPipeCatalogue();

// For the commands that need pipes: the catalogue, after telling the rows it skipped once per reading of the file;
// nullptr, after saying why, when there is no usable catalogue.
const PipeCatalogue* UsablePipeCatalogue();
