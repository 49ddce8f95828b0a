// A temporary program folder for one run of the batch command, with its TEMP, removed at exit.
#pragma once

#include <string>

class WorkFolder {
public:
    // Creates a fresh folder under the system's temporary folder with an empty TEMP inside; ok() tells
    // whether that worked.
    WorkFolder();
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    bool ok() const { return !root_.empty(); }
    std::string tempFolder() const;  // <folder>/TEMP, where the calculation text is written

private:
    std::string root_;
};
