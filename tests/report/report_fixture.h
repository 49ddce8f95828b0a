// Test support for the report: schemes with results written by hand, a scratch folder, and the report rows as text.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "model/scheme.h"
#include "model/scheme_codes.h"
#include "model/segment_label.h"
#include "report/rtf_lexer.h"

// Float fields of one record and their values.
template <typename F>
using FieldValues = std::map<F, double>;

// One segment labelled "inlet-outlet" with the given float fields (anything else stays null).
inline void AddSegmentRecord(Scheme& s, int inlet, int outlet, const FieldValues<SegmentField>& values) {
    SegmentTable& t = s.segments;
    t.Append();
    t.field(SegmentField::Label).setString(SegmentLabel(inlet, outlet));
    t.field(SegmentField::InletNode).setInteger(inlet);
    t.field(SegmentField::OutletNode).setInteger(outlet);
    for (const auto& [field, value] : values) t.field(field).setFloat(value);
    t.Post();
}

inline void AddConsumerRecord(Scheme& s, const std::string& name, int node, Connection connection,
                              ConsumerOutcome outcome, const FieldValues<ConsumerField>& values) {
    ConsumerTable& t = s.consumers;
    t.Append();
    t.field(ConsumerField::Name).setString(name);
    t.field(ConsumerField::Node).setInteger(node);
    t.field(ConsumerField::Connection).setInteger(CodeOf(connection));
    t.field(ConsumerField::Outcome).setString(CodeOf(outcome));
    for (const auto& [field, value] : values) t.field(field).setFloat(value);
    t.Post();
}

// The outlet and inlet heads of the network pump as the settings record holds them after a calculation.
inline void SetPumpHeads(Scheme& s, double outletHead, double inletHead) {
    SettingsTable& t = s.settings;
    if (t.RecordCount() == 0) {
        t.Append();
    } else {
        t.First();
        t.Edit();
    }
    t.field(SettingsField::OutletHead).setFloat(outletHead);
    t.field(SettingsField::InletHead).setFloat(inletHead);
    t.Post();
}

// Every report row as "band: n1 | n2 | ...", trailing empty cells left out.
inline std::vector<std::string> RowTexts(MemTable& reportRows) {
    std::vector<std::string> rows;
    for (reportRows.First(); !reportRows.Eof(); reportRows.Next()) {
        std::vector<std::string> cells;
        for (int k = 1; k <= 13; ++k) cells.push_back(reportRows.FieldByName("n" + std::to_string(k)).asString());
        while (!cells.empty() && cells.back().empty()) cells.pop_back();
        std::string text = reportRows.FieldByName("band").asString() + ":";
        for (size_t k = 0; k < cells.size(); ++k) text += (k == 0 ? " " : " | ") + cells[k];
        rows.push_back(text);
    }
    return rows;
}

// A fresh empty folder, removed with everything in it at the end of the test.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "morvika-report-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// True when every { has its }, no } comes without its {, and the document is one group (as readers expect).
inline bool RtfGroupsBalanced(std::string_view rtf) {
    std::vector<RtfToken> tokens;
    try {
        tokens = TokenizeRtf(rtf);
    } catch (const RtfSyntaxError&) {
        return false;
    }
    int depth = 0;
    int topGroups = 0;
    for (const RtfToken& t : tokens) {
        if (t.kind == RtfTokenKind::GroupOpen) {
            if (depth == 0) ++topGroups;
            ++depth;
        } else if (t.kind == RtfTokenKind::GroupClose) {
            if (--depth < 0) return false;
        } else if (depth == 0 && t.kind != RtfTokenKind::Newline) {
            return false;  // nothing but line breaks may stand outside the document's group
        }
    }
    return depth == 0 && topGroups == 1;
}
