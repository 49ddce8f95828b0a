// The stored codes of the scheme tables and their enums: unknown codes, round trips and the calculated texts.
#include <gtest/gtest.h>

#include "model/scheme.h"
#include "model/scheme_codes.h"

TEST(SchemeCodes, UnknownCodesReadAsOtherAndShowTheLastAlternative) {
    EXPECT_EQ(ConnectionOf(2), Connection::Other);
    EXPECT_EQ(ConnectionOf(-1), Connection::Other);
    EXPECT_EQ(DeviceKindOf(2), DeviceKind::Other);
    EXPECT_EQ(DevicePlaceOf(2), DevicePlace::Other);
    EXPECT_EQ(ConsumerOutcomeOf("4"), ConsumerOutcome::Other);
    // An unknown scheme kind is neither one-pipe nor two-pipe, and is saved again as it was.
    EXPECT_NE(SchemeKindOf(2), SchemeKind::OnePipe);
    EXPECT_NE(SchemeKindOf(2), SchemeKind::TwoPipe);
    EXPECT_EQ(CodeOf(SchemeKindOf(2)), 2);
    EXPECT_EQ(ConsumersModeOf(2), ConsumersMode::Without);
    EXPECT_EQ(ReturnMethodOf(2), ReturnMethod::ComputeInletHead);
    EXPECT_FALSE(HeatWantedOf(2));

    EXPECT_EQ(ConnectionKindText(Connection::Other), "дроссельное");
    EXPECT_EQ(ConsumerOutcomeText(ConsumerOutcome::Other), "");
    EXPECT_EQ(DevicePlaceText(DevicePlace::Other), "прямой трубопровод");
    EXPECT_EQ(DeviceKindText(DeviceKind::Other), "подкачивающий насос");
}

TEST(SchemeCodes, KnownCodesGoAndComeBack) {
    for (int32_t code : {0, 1}) {
        EXPECT_EQ(CodeOf(SchemeKindOf(code)), code);
        EXPECT_EQ(CodeOf(ConsumersModeOf(code)), code);
        EXPECT_EQ(CodeOf(ReturnMethodOf(code)), code);
        EXPECT_EQ(CodeOf(ConnectionOf(code)), code);
        EXPECT_EQ(CodeOf(DevicePlaceOf(code)), code);
        EXPECT_EQ(CodeOf(DeviceKindOf(code)), code);
    }
    for (const char* prim : {"", "1", "2", "3"}) EXPECT_EQ(CodeOf(ConsumerOutcomeOf(prim)), prim);
}

// The calculated fields of a record follow its stored code, an unknown code included.
TEST(SchemeCodes, CalculatedFieldsOfTheTables) {
    Scheme scheme;
    ConsumerTable& consumers = scheme.consumers;
    consumers.Append();
    consumers.field(ConsumerField::Connection).setInteger(2);
    consumers.field(ConsumerField::Outcome).setString("3");
    consumers.Post();
    EXPECT_EQ(consumers.textAt(0, ConsumerField::ConnectionText), "дроссельное");
    EXPECT_EQ(consumers.textAt(0, ConsumerField::OutcomeText), "Не нуждается в дросселир.устройствах");

    DeviceTable& devices = scheme.devices;
    devices.Append();
    devices.field(DeviceField::Place).setInteger(1);
    devices.field(DeviceField::Kind).setInteger(1);
    devices.Post();
    EXPECT_EQ(devices.textAt(0, DeviceField::PlaceText), "обратный трубопровод");
    EXPECT_EQ(devices.textAt(0, DeviceField::KindText), "доп.сопротивление");
}

// Every identity addresses the field the scheme file stores under its name.
TEST(SchemeFields, IdentitiesAreTheDeclaredPositions) {
    Scheme scheme;
    EXPECT_EQ(scheme.segments.fieldIndex("dp"), FieldIndex(SegmentField::SupplyDiameter));
    EXPECT_EQ(scheme.segments.fieldIndex("Abonent"), FieldIndex(SegmentField::ConsumerResistance));
    EXPECT_EQ(scheme.consumers.fieldIndex("prim1"), FieldIndex(ConsumerField::OutcomeText));
    EXPECT_EQ(scheme.devices.fieldIndex("tip1"), FieldIndex(DeviceField::KindText));
    EXPECT_EQ(scheme.settings.fieldIndex("t_voda2"), FieldIndex(SettingsField::ReturnTemperature));
    EXPECT_EQ(scheme.nodes.fieldIndex("gotov"), FieldIndex(NodeField::Done));
    EXPECT_EQ(StoredName(ConsumerField::BuildingHeight), "visota");
}
