// The calculation text file: Windows-1251 lines ending with CR LF, written as the calculation goes.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

class CalcText {
public:
    CalcText() = default;
    CalcText(const CalcText&) = delete;
    CalcText& operator=(const CalcText&) = delete;
    ~CalcText();

    // Creates the file empty and holds it open; false when it cannot be created.
    bool open(const std::string& path);
    // Writes what is buffered and closes the file. False when some of the text could not be written (a full disk):
    // the file then ends early. Nothing is written while closed.
    bool close();
    bool isOpen() const { return file_ != nullptr; }

    // Writes `first` and ends the line; a non-empty `second` follows as a line of its own.
    void CalcTextLine(std::string_view first, std::string_view second = {});
    // Writes `first` without ending the line; a non-empty `second` follows and ends the line.
    void CalcTextPart(std::string_view first, std::string_view second = {});
    // Writes bytes that are Windows-1251 already (fixed texts converted once, or ASCII such as numbers) as they
    // are, without ending the line.
    void writeCp1251(std::string_view bytes);
    // Writes FormatNumber(decimals, 0, value) without ending the line, made straight in the buffer.
    void writeNumber(int decimals, long double value);

private:
    void write(std::string_view utf8);
    void endLine();
    void flush();
    void writeOut(std::string_view bytes);

    // The text runs to many megabytes on a large network: it is collected in a buffer of this size and handed
    // to the file in large writes.
    static constexpr size_t kBufferSize = size_t{1} << 20;

    std::FILE* file_ = nullptr;
    std::unique_ptr<char[]> buffer_;  // Windows-1251 bytes not yet handed to the file
    size_t used_ = 0;
    bool failed_ = false;  // some bytes did not reach the file
};

// The first free name "<folder>/_ot<k>.<extension>" for k = 1, 2, ... (extension trimmed of blanks).
std::string TempFileName(const std::string& tempFolder, const std::string& extension);
