// The catalogue of standard steel pipes for water heat networks (resources/pipes.csv): nominal size, outer
// diameter and wall, inner diameter and equivalent roughness of each pipe.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct StandardPipe {
    int dn = 0;            // nominal size DN, mm
    double outerMm = 0;    // outer diameter, mm
    double wallMm = 0;     // wall thickness, mm
    double inner = 0;      // inner diameter, m
    double roughness = 0;  // equivalent roughness, mm
};

struct PipeCatalogue {
    std::string path;                   // the file read
    std::vector<StandardPipe> pipes;    // ascending by inner diameter (file order among equals)
    std::vector<std::string> messages;  // one per skipped row, naming the file and the line
    std::string error;                  // why the catalogue cannot be used at all (missing, unreadable, no usable row)

    bool ok() const { return error.empty(); }

    // The first pipe whose inner diameter is the same as `inner` m (SameInnerDiameter); nullptr when none is.
    const StandardPipe* pipeOfDiameter(double inner) const;
};

// Whether two inner diameters in m are the same to the fourth decimal the editors show (within 0.05 mm).
bool SameInnerDiameter(double a, double b);

// The catalogue's file name.
inline constexpr const char* kPipeCatalogueName = "pipes.csv";

// The catalogue file beside the program or in its installed share folder; empty when none exists.
std::string FindPipeCatalogue(const std::string& programFolder);

// Reads the catalogue from CSV bytes with one header line and the columns DN, outer diameter (mm), wall (mm),
// inner diameter (m), roughness (mm), in either spreadsheet form. A damaged row (wrong number of fields, a field
// that is not a number, a size that is not positive, a wall too thick for the pipe, an inner diameter that
// differs from the outer diameter less two walls by more than 0.5 mm, a repeated outer diameter and wall) is
// skipped with a message "<file name>, строка N: <reason>". `fileName` names the file in the messages.
PipeCatalogue ParsePipeCatalogue(std::string_view bytes, const std::string& fileName);

// ParsePipeCatalogue of the file at `path`; a missing or unreadable file gives an error naming it.
PipeCatalogue LoadPipeCatalogue(const std::string& path);

// "219×6", "159×4.5": the outer diameter and the wall in mm.
std::string PipeSizeText(const StandardPipe& pipe);

// "DN 200 — 219×6, dвн = 0.207 м": the pipe as the choosers list it.
std::string PipeLabel(const StandardPipe& pipe);

// An inner diameter in m as the labels show it: three decimals, four when the fourth is needed ("0.207", "0.0271").
std::string InnerDiameterText(double inner);
