// Test support: the parts of an .xlsx file read back with unzip, and the cells, styles and notes found in them.
#pragma once

#include <cstdio>
#include <cstring>
#include <map>
#include <regex>
#include <string>
#include <vector>

// The member `name` of the zip archive `archive` ("xl/worksheets/sheet1.xml"); empty when it is missing.
inline std::string ZipMember(const std::string& archive, const std::string& name) {
    const std::string command = "unzip -p '" + archive + "' '" + name + "' 2>/dev/null";
    std::string out;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

// XML text with the five predefined entities replaced.
inline std::string XmlText(std::string s) {
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [from, to] : entities)
        for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + 1)) s.replace(p, strlen(from), to);
    return s;
}

// A workbook read back: its sheets' XML, the shared strings, the number formats of the cell styles.
class XlsxContents {
public:
    explicit XlsxContents(const std::string& path) : path_(path) {
        const std::string strings = ZipMember(path, "xl/sharedStrings.xml");
        const std::regex si("<si><t[^>]*>([^<]*)</t></si>");
        for (auto it = std::sregex_iterator(strings.begin(), strings.end(), si); it != std::sregex_iterator(); ++it)
            strings_.push_back(XmlText((*it)[1]));
        const std::string styles = ZipMember(path, "xl/styles.xml");
        std::map<std::string, std::string> codes = {{"0", "General"}};
        const std::regex numFmt("<numFmt numFmtId=\"(\\d+)\" formatCode=\"([^\"]*)\"/>");
        for (auto it = std::sregex_iterator(styles.begin(), styles.end(), numFmt); it != std::sregex_iterator(); ++it)
            codes[(*it)[1]] = XmlText((*it)[2]);
        const size_t xfs = styles.find("<cellXfs");
        const std::string cellXfs = styles.substr(xfs, styles.find("</cellXfs>") - xfs);
        const std::regex xf("<xf numFmtId=\"(\\d+)\" fontId=\"(\\d+)\"");
        for (auto it = std::sregex_iterator(cellXfs.begin(), cellXfs.end(), xf); it != std::sregex_iterator(); ++it) {
            formats_.push_back(codes.count((*it)[1]) ? codes[(*it)[1]] : "builtin " + std::string((*it)[1]));
            fonts_.push_back(std::stoi((*it)[2]));
        }
    }

    std::string sheet(int n) const { return ZipMember(path_, "xl/worksheets/sheet" + std::to_string(n) + ".xml"); }
    std::string member(const std::string& name) const { return ZipMember(path_, name); }

    // The cell `ref` ("D2") of sheet `n`: its value (the text of a shared string) and its style index; found false
    // when the sheet has no such cell.
    struct Cell {
        bool found = false;
        std::string value;
        int style = 0;
    };
    Cell cell(int n, const std::string& ref) const {
        const std::string xml = sheet(n);
        const std::regex c("<c r=\"" + ref + "\"( s=\"(\\d+)\")?( t=\"(\\w+)\")?>(<v>([^<]*)</v>)?</c>");
        std::smatch m;
        Cell out;
        if (!std::regex_search(xml, m, c)) return out;
        out.found = true;
        out.style = m[2].matched ? std::stoi(m[2]) : 0;
        out.value = m[6];
        if (m[4] == "s") out.value = strings_.at(std::stoul(out.value));
        return out;
    }
    std::string formatOf(const Cell& c) const { return formats_.at(c.style); }
    int fontOf(const Cell& c) const { return fonts_.at(c.style); }

private:
    std::string path_;
    std::vector<std::string> strings_;
    std::vector<std::string> formats_;
    std::vector<int> fonts_;
};
