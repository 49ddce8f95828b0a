// libFuzzer target: the scheme loader on arbitrary bytes must fail cleanly or give tables that save and reload.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "model/scheme_file.h"
#include "model/scheme_ops.h"

namespace {

// Files of this process, on a memory file system when there is one (saving flushes every file). The path is
// never freed, so the clean-up at exit can still use it.
const std::string& WorkPath() {
    static const std::string* path = [] {
        const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        auto* p = new std::string(std::string(folder) + "/morvika-fuzz-" + std::to_string(getpid()) + ".tvr");
        std::atexit([] {
            std::remove(WorkPath().c_str());
            std::remove((WorkPath() + ".again").c_str());
        });
        return p;
    }();
    return *path;
}

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "scheme loader fault: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = WorkPath();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Scheme scheme;
    CalcSettings settings;
    const bool loaded = LoadScheme(scheme, path, settings, "").ok();
    const std::vector<MemTable*> tables = {&scheme.settings, &scheme.segments, &scheme.consumers, &scheme.devices};
    if (!loaded) {
        for (MemTable* t : tables) Require(t->RecordCount() == 0, "a failed load left records");
        Require(scheme.path.empty(), "a failed load left the path");
        return 0;
    }
    Require(scheme.settings.RecordCount() >= 1, "no Param record after a load");
    for (MemTable* t : tables) Require(static_cast<size_t>(t->RecordCount()) <= size + 1, "more records than bytes");

    const std::string again = path + ".again";
    Scheme copy;
    Require(SaveTables(again, tables, "3.3").ok(), "a loaded scheme cannot be saved");
    Require(LoadTables(again, {&copy.settings, &copy.segments, &copy.consumers, &copy.devices}).ok(),
            "a saved scheme cannot be read");
    for (size_t i = 0; i < tables.size(); ++i)
        Require(std::vector<MemTable*>{&copy.settings, &copy.segments, &copy.consumers, &copy.devices}[i]->RecordCount() ==
                    tables[i]->RecordCount(),
                "record counts change on a save and reload");
    return 0;
}
