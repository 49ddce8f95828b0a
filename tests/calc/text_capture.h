// Test support: a calculation text written into a temporary file and read back as UTF-8 lines.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/text_codec.h"
#include "calc/calc_text.h"

class TextCapture {
public:
    TextCapture() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("morvika_text_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + ".txt");
        text.open(path_.string());
    }
    ~TextCapture() {
        text.close();
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }

    // Closes the text and gives its lines, CR LF ends checked and removed.
    std::vector<std::string> lines() {
        text.close();
        std::ifstream in(path_, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string utf8 = Cp1251ToUtf8(buffer.str());
        std::vector<std::string> result;
        size_t start = 0;
        while (start < utf8.size()) {
            size_t end = utf8.find("\r\n", start);
            EXPECT_NE(end, std::string::npos) << "line without CR LF at the end of the text";
            if (end == std::string::npos) end = utf8.size();
            result.push_back(utf8.substr(start, end - start));
            start = end + 2;
        }
        return result;
    }

    CalcText text;

private:
    std::filesystem::path path_;
};
