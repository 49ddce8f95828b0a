// The coded values of the scheme tables as enums, and their conversions from and to the stored codes. The tables
// keep the codes exactly as the file has them (an unknown code survives a load and a save); the rest of the program
// reads them only through these conversions.
#pragma once

#include <cstdint>
#include <string>

// Param.vid. Any other stored code is kept as it is: the scheme is then neither one-pipe nor two-pipe.
enum class SchemeKind : int32_t { OnePipe = 0, TwoPipe = 1 };
// Param.ispotreb
enum class ConsumersMode { Without, With };
// Param.tiprasch
enum class ReturnMethod { ComputeInletHead, GivenInletHead };

// Abonent.priznak. Any code other than 0 or 1 is Other: no device is sized for it.
enum class Connection { Direct, Elevator, Other };
// Abonent.prim: how the consumer's device came out. "1" is known to the display but never set by the calculation.
enum class ConsumerOutcome {
    Sized,            // "": the device was sized as usual
    ShortOfHead,      // "1"
    ExcessThrottled,  // "2": an elevator's excess head is throttled by an added orifice
    NoDeviceNeeded,   // "3": the available head is below the consumer's resistance
    Other,            // any other stored text
};

// Nasos.mesto. Any code other than 1 reads as the supply pipe, as the place text shows it.
enum class DevicePlace { Supply, Return, Other };
// Nasos.tip. The head calculation applies a pump for 0 and a resistance for 1, neither for anything else.
enum class DeviceKind { BoosterPump, ExtraResistance, Other };

// Stored code -> enum.
constexpr SchemeKind SchemeKindOf(int32_t vid) { return static_cast<SchemeKind>(vid); }
constexpr ConsumersMode ConsumersModeOf(int32_t ispotreb) {
    return ispotreb == 1 ? ConsumersMode::With : ConsumersMode::Without;
}
constexpr ReturnMethod ReturnMethodOf(int32_t tiprasch) {
    return tiprasch == 1 ? ReturnMethod::GivenInletHead : ReturnMethod::ComputeInletHead;
}
constexpr bool HeatWantedOf(int32_t flagteplo) { return flagteplo == 1; }
constexpr Connection ConnectionOf(int32_t priznak) {
    return priznak == 0 ? Connection::Direct : priznak == 1 ? Connection::Elevator : Connection::Other;
}
ConsumerOutcome ConsumerOutcomeOf(const std::string& prim);
constexpr DevicePlace DevicePlaceOf(int32_t mesto) {
    return mesto == 0 ? DevicePlace::Supply : mesto == 1 ? DevicePlace::Return : DevicePlace::Other;
}
constexpr DeviceKind DeviceKindOf(int32_t tip) {
    return tip == 0 ? DeviceKind::BoosterPump : tip == 1 ? DeviceKind::ExtraResistance : DeviceKind::Other;
}

// Enum -> stored code (Other is never written by the program; it stores as the first code).
constexpr int32_t CodeOf(SchemeKind k) { return static_cast<int32_t>(k); }
constexpr int32_t CodeOf(ConsumersMode m) { return m == ConsumersMode::With ? 1 : 0; }
constexpr int32_t CodeOf(ReturnMethod m) { return m == ReturnMethod::GivenInletHead ? 1 : 0; }
constexpr int32_t HeatWantedCode(bool wanted) { return wanted ? 1 : 0; }
constexpr int32_t CodeOf(Connection c) { return c == Connection::Elevator ? 1 : 0; }
std::string CodeOf(ConsumerOutcome o);  // "" for Sized and Other
constexpr int32_t CodeOf(DevicePlace p) { return p == DevicePlace::Return ? 1 : 0; }
constexpr int32_t CodeOf(DeviceKind k) { return k == DeviceKind::ExtraResistance ? 1 : 0; }

// Texts of the calculated fields.
std::string ConnectionKindText(Connection c);        // priznak1
std::string ConsumerOutcomeText(ConsumerOutcome o);  // prim1
std::string DevicePlaceText(DevicePlace p);          // mesto1
std::string DeviceKindText(DeviceKind k);            // tip1
