// The calculation text file: Windows-1251 lines ending with CR LF, written as the calculation goes.
#pragma once

#include <cstdio>
#include <string>

class CalcText {
public:
    CalcText() = default;
    CalcText(const CalcText&) = delete;
    CalcText& operator=(const CalcText&) = delete;
    ~CalcText();

    // Creates the file empty and holds it open; false when it cannot be created.
    bool open(const std::string& path);
    // Closes the file; failures are ignored. Nothing is written while closed.
    void close();
    bool isOpen() const { return file_ != nullptr; }

    // Writes `first` and ends the line; a non-empty `second` follows as a line of its own.
    void CalcTextLine(const std::string& first, const std::string& second = {});
    // Writes `first` without ending the line; a non-empty `second` follows and ends the line.
    void CalcTextPart(const std::string& first, const std::string& second = {});

private:
    void write(const std::string& utf8);
    void endLine();

    std::FILE* file_ = nullptr;
};

// The first free name "<folder>/_ot<k>.<extension>" for k = 1, 2, ... (extension trimmed of blanks).
std::string TempFileName(const std::string& tempFolder, const std::string& extension);
