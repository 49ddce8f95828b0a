// libFuzzer target: the report template reader on arbitrary bytes either refuses it with a reason or gives bands
// whose pieces are all of the template.
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "report/rtf_template.h"

using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view rtf(reinterpret_cast<const char*>(data), size);
    try {
        const RtfTemplate parsed = RtfTemplate::Parse(rtf);
        size_t kept = parsed.prologue().size() + parsed.epilogue().size();
        for (const RtfBand& band : parsed.bands()) {
            Require(parsed.findBand(band.name) == &band, "a band not found by its name");
            for (const RtfPiece& piece : band.pieces) kept += piece.rtf.size();
        }
        Require(kept <= size, "more bytes kept than the template holds");
    } catch (const RtfTemplateError& error) {
        Require(error.what()[0] != '\0', "a refusal without a reason");
    }
    return 0;
}
