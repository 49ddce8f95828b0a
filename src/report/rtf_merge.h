// The report engine: named boolean and text variables, and the merge of a template over a list of rows.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "report/rtf_template.h"

class RtfMergeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Merging writes, for every row, the block of the band whose boolean variable is true for that row, with
// the variables' texts put in place of their markers (see rtf_template.h for the markup). Boolean
// variables read as "True" or "False" when a marker names one. Names ignore letter case.
class RtfMergeEngine {
public:
    void SetTemplateFile(const std::string& path) { templateFile_ = path; }
    void SetOutputFile(const std::string& path) { outputFile_ = path; }
    const std::string& OutputFile() const { return outputFile_; }

    // Variables. Creating an existing name or setting a name never created is an RtfMergeError.
    void ClearVars() { variables_.clear(); }
    void CreateBoolVar(const std::string& name, bool value);
    void CreateTextVar(const std::string& name, const std::string& value);
    void SetBoolVar(std::string_view name, bool value);
    void SetTextVar(std::string_view name, const std::string& value);
    std::string VarText(std::string_view name) const;  // the text a marker of this variable gives

    // Loads the template file, merges it over `rowCount` rows and writes the output file. `scanRecord(row)`
    // (row from 0) runs before each row is merged and sets the variables for it. Any failure (template
    // missing or malformed, a marker naming an unknown variable, a row selecting no band or a band the
    // template lacks, the output not writable) is an RtfTemplateError or RtfMergeError, and leaves the output
    // file as it was (none, for a new name): the document is written whole into place or not at all.
    void Execute(int rowCount, const std::function<void(int row)>& scanRecord);

    // The merge alone, into a string.
    std::string Merge(const RtfTemplate& rtfTemplate, int rowCount, const std::function<void(int row)>& scanRecord);

private:
    struct Variable {
        std::string name;
        bool isBoolean = false;
        bool flag = false;
        std::string text;
    };

    Variable* find(std::string_view name);
    const Variable* find(std::string_view name) const;
    Variable& require(std::string_view name);
    void create(Variable variable);
    void checkTemplate(const RtfTemplate& rtfTemplate) const;
    const RtfBand& bandOfRow(const RtfTemplate& rtfTemplate, int row) const;

    std::string templateFile_;
    std::string outputFile_;
    std::vector<Variable> variables_;
};
