// The scheme loader over damaged files: a corpus of typical damage and thousands of seeded random mutations.
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>

#include "model/scheme_file.h"
#include "model/scheme_ops.h"
#include "scheme_file_builder.h"

using namespace testing_scheme;

namespace {

// A small scheme with every kind of table and Cyrillic text, as the program saves it.
std::string ValidSchemeBytes(const std::string& path) {
    Scheme s;
    s.path = path;
    for (int i = 1; i <= 3; ++i) {
        s.segments.Append();
        s.segments.FieldByName("n_uch").setString(std::to_string(i) + "-" + std::to_string(i + 1));
        s.segments.FieldByName("uz1").setInteger(i);
        s.segments.FieldByName("uz2").setInteger(i + 1);
        s.segments.FieldByName("dp").setFloat(0.1 * i);
        s.segments.FieldByName("gp1").setFloat(2.0 / 3.0);
        s.segments.FieldByName("konec").setBoolean(i == 3);
        s.segments.Post();
    }
    s.consumers.Append();
    s.consumers.FieldByName("uz").setInteger(4);
    s.consumers.FieldByName("potreb").setString("Детский сад №5");
    s.consumers.FieldByName("gi").setFloat(1e-7);
    s.consumers.Post();
    s.devices.Append();
    s.devices.FieldByName("uz").setInteger(2);
    s.devices.FieldByName("napor").setFloat(25);
    s.devices.Post();
    CalcSettings settings;
    EXPECT_TRUE(SaveScheme(s, settings));
    return ReadBytes(path);
}

bool HoldsKind(const Value& v, FieldKind kind) {
    switch (kind) {
        case FieldKind::Integer:
            return std::holds_alternative<int32_t>(v);
        case FieldKind::Float:
            return std::holds_alternative<double>(v);
        case FieldKind::Boolean:
            return std::holds_alternative<bool>(v);
        case FieldKind::Text:
            return std::holds_alternative<std::string>(v);
        case FieldKind::Date:
            return std::holds_alternative<Date>(v);
    }
    return false;
}

// Loads `bytes` as a scheme and checks the outcome is one of the two clean ones.
void ExpectCleanLoad(const std::string& path, const std::string& bytes, const std::string& what) {
    WriteBytes(path, bytes);
    Scheme s;
    CalcSettings settings;
    const bool loaded = LoadScheme(s, path, settings, "").ok();
    std::vector<MemTable*> tables = {&s.settings, &s.segments, &s.consumers, &s.devices};
    if (!loaded) {
        for (MemTable* t : tables) ASSERT_EQ(t->RecordCount(), 0) << what << ": " << t->name();
        ASSERT_TRUE(s.path.empty()) << what;
        return;
    }
    ASSERT_EQ(s.path, path) << what;
    ASSERT_GE(s.settings.RecordCount(), 1) << what;
    // Whatever was read can be written and read back.
    const std::string again = path + ".again";
    Scheme copy;
    ASSERT_TRUE(SaveTables(again, tables, "3.3")) << what;
    ASSERT_TRUE(LoadTables(again, {&copy.settings, &copy.segments, &copy.consumers, &copy.devices})) << what;
    ASSERT_EQ(copy.segments.RecordCount(), s.segments.RecordCount()) << what;
    ASSERT_EQ(copy.consumers.RecordCount(), s.consumers.RecordCount()) << what;
    for (MemTable* t : tables) {
        ASSERT_TRUE(t->IsOpen()) << what;
        // Every record read came from bytes of the file.
        ASSERT_LE(static_cast<size_t>(t->RecordCount()), bytes.size() + 1) << what;
        for (int r = 0; r < t->RecordCount(); ++r)
            for (int f = 0; f < t->storedFieldCount(); ++f) {
                const Value v = t->valueAt(r, f);
                ASSERT_TRUE(IsNull(v) || HoldsKind(v, t->fields()[f].kind)) << what << ": " << t->fields()[f].name;
            }
    }
}

// Thousands of saves flush thousands of files: on a memory file system when there is one.
std::filesystem::path FastTempBase() {
    return access("/dev/shm", W_OK) == 0 ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
}

class SchemeFuzzTest : public ::testing::Test {
protected:
    TempFolder folder{FastTempBase()};
    std::string path = folder.file("fuzz.tvr");
    std::string valid = ValidSchemeBytes(folder.file("valid.tvr"));
};

// Writes `text` over the unscrambled file from `offset` on and scrambles it again.
std::string PatchPlain(const std::string& scrambled, size_t offset, const std::string& text) {
    std::string plain = Scramble(scrambled);
    plain.replace(offset, text.size(), text);
    return Scramble(plain);
}

}  // namespace

TEST_F(SchemeFuzzTest, CorpusOfDamagedFiles) {
    ASSERT_EQ(valid.size(), 2950u + 3 * 598 + 297 + 70);
    ExpectCleanLoad(path, valid, "valid");

    // Truncated at every point of the descriptors and at every 7th byte of the records.
    for (size_t n = 0; n < valid.size(); n += (n < 2800 ? 1 : 7))
        ExpectCleanLoad(path, valid.substr(0, n), "truncated at " + std::to_string(n));

    const size_t param = 35;              // Param's descriptor
    const size_t shem = 35 + 405;         // Shem's descriptor
    const size_t shemFields = shem + 55;  // its first field descriptor
    const struct {
        size_t offset;
        std::string text;
        const char* what;
    } patches[] = {
        {30, "99999", "table count"},
        {30, "-9999", "negative table count"},
        {param + 30, "99999", "field count"},
        {param + 30, "-1   ", "negative field count"},
        {shem + 35, "99999999999999999999", "record count past int64"},
        {shem + 35, "9223372036854775807 ", "record count at int64 max"},
        {shem + 35, "-5                  ", "negative record count"},
        {shemFields + 31, "9999", "field wider than a record"},
        {shemFields + 31, "0   ", "zero width"},
        {shemFields + 31, "-100", "negative width"},
        {shemFields + 30, "Z", "unknown letter"},
        {shemFields, "uz1" + std::string(27, ' '), "duplicate field name"},
        {shem, "Nasos" + std::string(25, ' '), "two tables of one name"},
    };
    for (const auto& p : patches) ExpectCleanLoad(path, PatchPlain(valid, p.offset, p.text), p.what);

    // Garbage, scrambled or not, with and without a valid header.
    std::mt19937 random(20240229);
    for (size_t size : {1, 29, 30, 35, 90, 1000, 5000}) {
        std::string junk(size, '\0');
        for (char& c : junk) c = static_cast<char>(random());
        ExpectCleanLoad(path, junk, "garbage " + std::to_string(size));
        ExpectCleanLoad(path, Scramble(PadToWidth("3.3", 30)) + junk, "garbage after header " + std::to_string(size));
    }
}

TEST_F(SchemeFuzzTest, SeededRandomMutations) {
    std::mt19937 random(12345);
    auto below = [&](size_t n) { return n == 0 ? 0 : static_cast<size_t>(random() % n); };
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = valid;
        const int edits = 1 + static_cast<int>(below(4));
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            switch (below(4)) {
                case 0:  // flip bytes
                    for (size_t k = 0, n = 1 + below(8); k < n; ++k) bytes[below(bytes.size())] ^= 1 << below(8);
                    break;
                case 1:  // truncate
                    bytes.resize(below(bytes.size()));
                    break;
                case 2:  // insert random bytes
                    bytes.insert(below(bytes.size()), std::string(1 + below(40), static_cast<char>(random())));
                    break;
                case 3:  // a number over a piece of the header or the descriptors
                    bytes = PatchPlain(bytes, below(std::min<size_t>(bytes.size(), 3000)),
                                       std::to_string(static_cast<int32_t>(random())));
                    break;
            }
        }
        ExpectCleanLoad(path, bytes, "mutation round " + std::to_string(round));
        if (HasFatalFailure()) return;
    }
}
