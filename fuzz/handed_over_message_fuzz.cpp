// libFuzzer target: the message of a second start, on arbitrary bytes, is refused, awaited or read whole; a path
// read is handed over again as the same message, and nothing longer than a message is ever waited for.
#include <cstdint>

#include "fuzz_check.h"
#include "main/handed_over_message.h"

using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const HandedOverMessage message = ReadHandedOverMessage(bytes);
    if (bytes.size() > kLargestHandedOverMessage)
        Require(message.state == HandedOverMessage::State::Refused, "an overlong message is not refused");
    if (message.state != HandedOverMessage::State::Path) return 0;
    const QByteArray again = HandedOverMessageOf(message.path);
    Require(bytes.startsWith(again) || message.path.isEmpty(), "a path is not handed over as it came");
    Require(ReadHandedOverMessage(again).path == message.path, "a path handed over again reads differently");
    return 0;
}
