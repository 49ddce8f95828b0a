// Conversions of the coded values that are texts, and the texts of the calculated fields.
#include "scheme_codes.h"

ConsumerOutcome ConsumerOutcomeOf(const std::string& prim) {
    // Empty text is the usual case, a device sized as usual.
    if (prim.empty()) return ConsumerOutcome::Sized;
    if (prim == "1") return ConsumerOutcome::ShortOfHead;
    if (prim == "2") return ConsumerOutcome::ExcessThrottled;
    if (prim == "3") return ConsumerOutcome::NoDeviceNeeded;
    // Any other text, for example "4", becomes Other, while the table keeps the text itself.
    return ConsumerOutcome::Other;
}

std::string CodeOf(ConsumerOutcome o) {
    switch (o) {
        case ConsumerOutcome::ShortOfHead:
            return "1";
        case ConsumerOutcome::ExcessThrottled:
            return "2";
        case ConsumerOutcome::NoDeviceNeeded:
            return "3";
        // Sized and Other both give "", so Other does not carry its original text back.
        case ConsumerOutcome::Sized:
        case ConsumerOutcome::Other:
            break;
    }
    return {};
}

// Every value but Elevator, Other included, reads as "дроссельное".
std::string ConnectionKindText(Connection c) { return c == Connection::Elevator ? "элеваторное" : "дроссельное"; }

std::string ConsumerOutcomeText(ConsumerOutcome o) {
    switch (o) {
        case ConsumerOutcome::ShortOfHead:
            return "недостаточный располагаемый напор (<6 м) перед потребителем";
        case ConsumerOutcome::ExcessThrottled:
            return "избыток напора дросселирован шайбой";
        case ConsumerOutcome::NoDeviceNeeded:
            return "Не нуждается в дросселир.устройствах";
        // Neither Sized nor Other gets a remark; both come back empty.
        case ConsumerOutcome::Sized:
        case ConsumerOutcome::Other:
            break;
    }
    return {};
}

std::string DevicePlaceText(DevicePlace p) {
    // Only Return names the return pipe; Supply and Other both read as the supply pipe.
    return p == DevicePlace::Return ? "обратный трубопровод" : "прямой трубопровод";
}
std::string DeviceKindText(DeviceKind k) {
    // Only ExtraResistance reads as a resistance; BoosterPump and Other both read as a pump.
    return k == DeviceKind::ExtraResistance ? "доп.сопротивление" : "подкачивающий насос";
}
