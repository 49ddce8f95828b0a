// The report engine: variables by name, the merge of band blocks row by row, and writing the result.
#include "report/rtf_merge.h"

#include "base/text_codec.h"
#include "model/atomic_file.h"
#include "report/rtf_escape.h"

// Creation fails when the name already exists in any letter case.
void RtfMergeEngine::CreateBoolVar(const std::string& name, bool value) {
    create(Variable{name, true, value, {}});
}

void RtfMergeEngine::CreateTextVar(const std::string& name, const std::string& value) {
    create(Variable{name, false, false, value});
}

// The name must exist and be of the same kind; setting a text variable as boolean (or the reverse)
// throws.
void RtfMergeEngine::SetBoolVar(std::string_view name, bool value) {
    Variable& v = require(name);
    if (!v.isBoolean) throw RtfMergeError("Переменная отчета " + v.name + " не логическая");
    v.flag = value;
}

void RtfMergeEngine::SetTextVar(std::string_view name, const std::string& value) {
    Variable& v = require(name);
    if (v.isBoolean) throw RtfMergeError("Переменная отчета " + v.name + " логическая");
    v.text = value;
}

// Unlike find's callers, this is const and throws for an unknown name instead of returning null.
std::string RtfMergeEngine::VarText(std::string_view name) const {
    const Variable* v = find(name);
    if (!v) throw RtfMergeError("Нет переменной отчета " + std::string(name));
    if (v->isBoolean) return v->flag ? "True" : "False";
    return v->text;
}

// A linear scan in creation order with case-insensitive comparison, so "ZAG" finds "zag".
RtfMergeEngine::Variable* RtfMergeEngine::find(std::string_view name) {
    for (Variable& v : variables_) {
        if (EqualsIgnoreCase(v.name, name)) return &v;
    }
    return nullptr;
}

const RtfMergeEngine::Variable* RtfMergeEngine::find(std::string_view name) const {
    // The non-const find modifies nothing, so casting away const here only reuses its loop.
    return const_cast<RtfMergeEngine*>(this)->find(name);
}

RtfMergeEngine::Variable& RtfMergeEngine::require(std::string_view name) {
    Variable* v = find(name);
    if (!v) throw RtfMergeError("Нет переменной отчета " + std::string(name));
    return *v;
}

void RtfMergeEngine::create(Variable variable) {
    if (find(variable.name)) throw RtfMergeError("Переменная отчета " + variable.name + " уже есть");
    variables_.push_back(std::move(variable));
}

// Every band is named after a boolean variable and every marker names a variable.
void RtfMergeEngine::checkTemplate(const RtfTemplate& rtfTemplate) const {
    for (const RtfBand& band : rtfTemplate.bands()) {
        const Variable* selector = find(band.name);
        if (!selector || !selector->isBoolean) {
            throw RtfMergeError("Шаблон отчета: неизвестная полоса " + band.name);
        }
        for (const RtfPiece& piece : band.pieces) {
            if (!piece.variable.empty() && !find(piece.variable)) {
                throw RtfMergeError("Шаблон отчета: неизвестная переменная [" + piece.variable + "] в полосе " +
                                    band.name);
            }
        }
    }
}

// After scanRecord, exactly one boolean variable must be true. Every boolean counts, not just band
// selectors: true "zag" and "str" throw, naming both in creation order.
const RtfBand& RtfMergeEngine::bandOfRow(const RtfTemplate& rtfTemplate, int row) const {
    const Variable* chosen = nullptr;
    for (const Variable& v : variables_) {
        if (!v.isBoolean || !v.flag) continue;
        if (chosen) {
            throw RtfMergeError("Строка отчета " + std::to_string(row + 1) + " выбирает две полосы: " + chosen->name +
                                " и " + v.name);
        }
        chosen = &v;
    }
    if (!chosen) throw RtfMergeError("Строка отчета " + std::to_string(row + 1) + " не выбирает полосу");
    const RtfBand* band = rtfTemplate.findBand(chosen->name);
    // A true variable the template has no band for is an error here, not at checkTemplate.
    if (!band) throw RtfMergeError("В шаблоне отчета нет полосы " + chosen->name);
    return *band;
}

// Output is the prologue, then for each row the chosen band's pieces, each literal RTF followed by
// its variable's escaped text, then the epilogue. A rowCount of 0 or less gives prologue and
// epilogue only.
std::string RtfMergeEngine::Merge(const RtfTemplate& rtfTemplate, int rowCount,
                                  const std::function<void(int row)>& scanRecord) {
    checkTemplate(rtfTemplate);
    std::string out = rtfTemplate.prologue();
    for (int row = 0; row < rowCount; ++row) {
        scanRecord(row);
        for (const RtfPiece& piece : bandOfRow(rtfTemplate, row).pieces) {
            out += piece.rtf;
            if (!piece.variable.empty()) out += RtfEscape(VarText(piece.variable));
        }
    }
    out += rtfTemplate.epilogue();
    return out;
}

void RtfMergeEngine::Execute(int rowCount, const std::function<void(int row)>& scanRecord) {
    // The template is reloaded on every call. The whole document is built in memory before the
    // write starts.
    const std::string document = Merge(RtfTemplate::Load(templateFile_), rowCount, scanRecord);
    if (!WriteFileAtomically(outputFile_, document))
        throw RtfMergeError("Не могу записать отчет в файл " + outputFile_);
}
