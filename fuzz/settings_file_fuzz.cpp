// libFuzzer target: set.cfg of arbitrary bytes reads without harm; a malformed one is emptied by the start-up
// check, and after it every entry written reads back.
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz_check.h"
#include "model/settings_file.h"

using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& file = fuzz::WorkFile("set.cfg");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    for (const char* key : {"name_shema", "recent1", "zapas_zapolnenie"})
        (void)ReadSetting(file, key, Value{std::string("default")});
    const bool good = CheckSettingsFile(file);
    const std::string path = "/home/user/схемы/сеть.tvr";
    const bool written = WriteSetting(file, "name_shema", "c", Value{path});
    Require(!good || written, "a good settings file cannot be written");
    if (written) Require(ValueToText(ReadSetting(file, "name_shema", Value{})) == path, "an entry does not read back");
    Require(CheckSettingsFile(file), "the settings file is malformed after the start-up check and a write");
    return 0;
}
