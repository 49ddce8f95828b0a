// Reading the pipe catalogue and naming its pipes.
#include "design/pipe_catalogue.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "design/csv_reader.h"
#include "model/atomic_file.h"
#include "model/number_format.h"
#include "model/shipped_files.h"

namespace {

// The columns, in file order, are DN, outer diameter (mm), wall thickness (mm), inner diameter (m)
// and roughness, as `names` below spells them.
constexpr size_t kColumns = 5;
constexpr double kSameDiameter = 0.00005;   // m: half the last decimal the diameter fields show
constexpr double kInnerTolerance = 0.0005;  // m: the inner diameter agrees with outer - 2 * wall to 0.5 mm

// The pipe of one catalogue row, or the reason the row is damaged.
std::string ReadPipe(const CsvRecord& record, const CsvDialect& dialect, StandardPipe& pipe) {
    if (record.fields.size() != kColumns)
        return "в строке " + std::to_string(record.fields.size()) + " полей вместо " + std::to_string(kColumns);
    static const char* const names[kColumns] = {"DN", "наружный диаметр", "толщина стенки", "внутренний диаметр",
                                                "шероховатость"};
    double values[kColumns] = {};
    for (size_t i = 0; i < kColumns; ++i) {
        const CsvNumberProblem problem = ParseCsvNumber(record.fields[i], dialect, values[i]);
        if (problem != CsvNumberProblem::None) return std::string(names[i]) + ": " + CsvNumberProblemText(problem);
        // Written as !(v > 0), the test also rejects a NaN as well as zero and negative values.
        if (!(values[i] > 0)) return std::string(names[i]) + ": значение должно быть больше нуля";
    }
    // The bound keeps the cast to int in range.
    if (values[0] != std::floor(values[0]) || values[0] > 100000) return "DN: не целое число";
    pipe = {static_cast<int>(values[0]), values[1], values[2], values[3], values[4]};
    if (2 * pipe.wallMm >= pipe.outerMm) return "толщина стенки не меньше половины наружного диаметра";
    // The outer diameter and the wall are in mm and the inner diameter in m, hence the division by
    // 1000. For example, 273×7 gives (273 - 14) / 1000 = 0.259; an inner diameter of 0.2594
    // passes, but 0.2600 is 0.001 off and is refused.
    const double expected = (pipe.outerMm - 2 * pipe.wallMm) / 1000;
    if (std::fabs(expected - pipe.inner) > kInnerTolerance)
        return "внутренний диаметр " + InnerDiameterText(pipe.inner) +
               " м не равен наружному за вычетом двух стенок (" + InnerDiameterText(expected) + " м)";
    return {};
}

bool SameSize(const StandardPipe& a, const StandardPipe& b) {
    // Pipes are the same size when their outer diameter and wall are equal exactly; the inner
    // diameter and the DN are not compared.
    return a.outerMm == b.outerMm && a.wallMm == b.wallMm;
}

}  // namespace

bool SameInnerDiameter(double a, double b) {
    // The comparison is strict: diameters exactly kSameDiameter apart count as different.
    return std::fabs(a - b) < kSameDiameter;
}

const StandardPipe* PipeCatalogue::pipeOfDiameter(double d) const {
    // The pipes are sorted by inner diameter, so this returns the smallest pipe within tolerance,
    // or nullptr when none is.
    for (const StandardPipe& p : pipes)
        if (SameInnerDiameter(p.inner, d)) return &p;
    return nullptr;
}

std::string FindPipeCatalogue(const std::string& programFolder) {
    return FindShippedFile(kPipeCatalogueName, programFolder);
}

PipeCatalogue ParsePipeCatalogue(std::string_view bytes, const std::string& fileName) {
    PipeCatalogue catalogue;
    const CsvText csv = ParseCsv(bytes);
    if (!csv.ok()) {
        catalogue.error = fileName + ": " + csv.error;
        return catalogue;
    }
    // The first record is the header line.
    for (size_t r = 1; r < csv.records.size(); ++r) {
        const CsvRecord& record = csv.records[r];
        StandardPipe pipe;
        std::string problem = ReadPipe(record, csv.dialect, pipe);
        if (problem.empty()) {
            const auto same = [&](const StandardPipe& p) { return SameSize(p, pipe); };
            // Each pipe is checked only against pipes already accepted, so the first row of a size
            // is kept and later duplicates are reported.
            if (std::any_of(catalogue.pipes.begin(), catalogue.pipes.end(), same))
                problem = "труба " + PipeSizeText(pipe) + " уже есть в каталоге";
        }
        if (!problem.empty()) {
            catalogue.messages.push_back(fileName + ", строка " + std::to_string(record.line) + ": " + problem +
                                         "; строка пропущена");
            continue;
        }
        catalogue.pipes.push_back(pipe);
    }
    // The stable sort keeps file order among equal inner diameters. The ascending order is what
    // lets Choose take the first fitting pipe as the smallest.
    std::stable_sort(catalogue.pipes.begin(), catalogue.pipes.end(),
                     [](const StandardPipe& a, const StandardPipe& b) { return a.inner < b.inner; });
    if (catalogue.pipes.empty()) catalogue.error = fileName + ": в каталоге нет ни одной пригодной трубы";
    return catalogue;
}

PipeCatalogue LoadPipeCatalogue(const std::string& path) {
    std::string bytes;
    // An empty path is reported as the catalogue not being found; a path that cannot be read is
    // named in the message.
    if (path.empty() || !ReadWholeFile(path, bytes)) {
        PipeCatalogue catalogue;
        catalogue.path = path;
        catalogue.error = path.empty() ? std::string("не найден каталог труб ") + kPipeCatalogueName
                                       : path + ": не удалось прочитать каталог труб";
        return catalogue;
    }
    // Messages name the file only, not its folder, while `path` keeps the full path.
    PipeCatalogue catalogue = ParsePipeCatalogue(bytes, std::filesystem::path(path).filename().string());
    catalogue.path = path;
    return catalogue;
}

std::string PipeSizeText(const StandardPipe& pipe) {
    return FormatGeneral(pipe.outerMm, 15) + "×" + FormatGeneral(pipe.wallMm, 15);
}

std::string PipeLabel(const StandardPipe& pipe) {
    return "DN " + std::to_string(pipe.dn) + " — " + PipeSizeText(pipe) + ", dвн = " + InnerDiameterText(pipe.inner) +
           " м";
}

std::string InnerDiameterText(double inner) {
    std::string text = FormatNumber(4, 0, inner);
    // One trailing zero is dropped when there are exactly four decimals: "0.2590" becomes "0.259",
    // "0.2500" becomes "0.250", and "0.2591" stays as it is.
    if (text.size() > 2 && text.back() == '0' && text[text.size() - 5] == '.') text.pop_back();
    return text;
}
