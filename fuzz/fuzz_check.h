// What every fuzz target needs: a check that stops the run with the fault named, and a file of this process.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

inline void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fault: %s\n", what);
    std::abort();
}

// A file of this process named `name`, on a memory file system when there is one; removed at exit. The path is
// never freed, so that the clean-up at exit can still use it.
inline const std::string& WorkFile(const char* name) {
    static const std::string* path = [name] {
        const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        auto* p = new std::string(std::string(folder) + "/morvika-fuzz-" + std::to_string(getpid()) + "-" + name);
        std::atexit([] { std::remove(WorkFile("").c_str()); });
        return p;
    }();
    return *path;
}

}  // namespace fuzz
