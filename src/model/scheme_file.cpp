// Scheme file writer and the readers of the current and the older format.
#include "model/scheme_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "model/atomic_file.h"
#include "model/field_cell.h"
#include "model/file_piece_reader.h"
#include "model/number_format.h"
#include "model/scheme_file_error.h"
#include "model/short_decimal.h"
#include "model/table_guards.h"
#include "base/text_codec.h"

namespace {

// Widths of the header and descriptor pieces.
constexpr int kVersionWidth = 30;
constexpr int kTableCountWidth = 5;
constexpr int kNameWidth = 30;
constexpr int kFieldCountWidth = 5;
constexpr int kRecordCountWidth = 20;
constexpr int kLetterWidth = 1;
constexpr int kFieldWidthWidth = 4;
constexpr int kTableDescriptorWidth = kNameWidth + kFieldCountWidth + kRecordCountWidth;
constexpr int kFieldDescriptorWidth = kNameWidth + kLetterWidth + kFieldWidthWidth;
constexpr int kFloatWidth = 16;
constexpr int kIntegerWidth = 12;
constexpr int kDateWidth = 10;
constexpr int kMaxFieldWidth = 9999;  // what four digits can say

// Older format: 20 uninterpreted bytes, then the record count in 10 bytes, before each table's records.
constexpr int kOldSkipWidth = 20;
constexpr int kOldCountWidth = 10;
// An integer cell that is not a number (an empty one included) reads as this in the current format, as 0 in the
// older one: what the program has always read there, so that files holding such cells load as they always have.
constexpr int32_t kBadIntegerCurrent = 10;
constexpr int32_t kBadIntegerOld = 0;

// PadToWidth appended to `out` without a temporary string.
void AppendPadded(std::string& out, std::string_view text, int n) {
    if (n <= 0) return;
    text = TrimBlanks(text);
    const size_t width = static_cast<size_t>(n);
    if (text.size() > width) text = text.substr(0, width);
    out.append(text);
    out.append(width - text.size(), ' ');
}

void ScrambleInPlace(char* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>(static_cast<unsigned char>(bytes[i]) ^ kScrambleKey);
}

// ---- cells ----

enum class CellKind { Integer, Float, Boolean, Date, Text, Skip };

char LetterOf(FieldKind kind) {
    switch (kind) {
        case FieldKind::Integer:
            return 'I';
        case FieldKind::Float:
            return 'F';
        case FieldKind::Date:
            return 'D';
        case FieldKind::Boolean:
            return 'B';
        case FieldKind::Text:
            return 'S';
    }
    return ' ';
}

int WidthOf(const FieldDef& field) {
    switch (field.kind) {
        case FieldKind::Integer:
            return kIntegerWidth;
        case FieldKind::Float:
            return kFloatWidth;
        case FieldKind::Date:
            return kDateWidth;
        case FieldKind::Boolean:
            return 1;
        case FieldKind::Text:
            return field.size;
    }
    return 0;
}

CellKind KindOfLetter(std::string_view letter) {
    if (letter == "I") return CellKind::Integer;
    if (letter == "F") return CellKind::Float;
    if (letter == "B") return CellKind::Boolean;
    if (letter == "D") return CellKind::Date;
    if (letter == "S") return CellKind::Text;
    return CellKind::Skip;
}

// A stored field as the file describes it; Skip fields only take up their width.
struct StoredField {
    std::string name;  // UTF-8
    CellKind kind = CellKind::Skip;
    int width = 0;
};

// A stored table: its fields and record count, and for the older format its cells once read, row by row.
struct TableImage {
    std::vector<StoredField> fields;
    std::vector<int> kept;  // indexes into `fields` of the fields that are not Skip
    int recordWidth = 0;
    int64_t recordCount = 0;
    std::vector<Value> cells;  // one Value per kept field and record

    void layOut() {
        kept.clear();
        recordWidth = 0;
        for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
            recordWidth += fields[i].width;
            if (fields[i].kind != CellKind::Skip) kept.push_back(i);
        }
    }
    int64_t rows() const { return kept.empty() ? 0 : static_cast<int64_t>(cells.size() / kept.size()); }
    const Value& cell(int64_t row, int keptColumn) const { return cells[row * kept.size() + keptColumn]; }
    // Kept column of the field named `name`; -1 when absent.
    int column(std::string_view name) const {
        for (int k = 0; k < static_cast<int>(kept.size()); ++k)
            if (EqualsIgnoreCase(fields[kept[k]].name, name)) return k;
        return -1;
    }
};

// A float cell: "," taken as "."; also the texts the writer gives to infinities and NaN.
bool ParseFloatCell(std::string_view cell, double& out) {
    if (ParseShortDecimal(cell, out)) return true;
    if (cell == "NAN") {
        out = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (cell == "INF" || cell == "-INF") {
        out = cell[0] == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    if (cell.find(',') == std::string_view::npos) return ParseFloat(cell, out);
    std::string dotted(cell);
    for (char& c : dotted)
        if (c == ',') c = '.';
    return ParseFloat(dotted, out);
}

// A count of a descriptor: decimal text, 0 when it is not a number, INT64_MAX when it is too big to hold.
int64_t ParseCount(std::string_view text) {
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) return text.front() == '-' ? -1 : std::numeric_limits<int64_t>::max();
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

// The cells of one record as ParseRecord leaves them, one per kept field, their texts in `texts`. Made once per
// table and used for every record, so that reading a record allocates nothing.
struct RecordCells {
    std::vector<FieldCell> cells;
    std::unique_ptr<char[]> texts;  // room for the UTF-8 of every byte of a record

    explicit RecordCells(const TableImage& image)
        : cells(image.kept.size()),
          texts(new char[kUtf8BytesPerCp1251Byte * static_cast<size_t>(std::max(image.recordWidth, 1))]) {}
};

// Reads one trimmed cell of a kept field into `cell`; a text goes to `text`, which moves on past it. False when a
// float or a date does not convert.
bool ParseCell(std::string_view bytes, CellKind kind, int32_t badInteger, FieldCell& cell, char*& text) {
    cell.null = false;
    switch (kind) {
        case CellKind::Integer:
            cell.kind = FieldKind::Integer;
            if (!ParseInteger(bytes, cell.integer)) cell.integer = badInteger;
            return true;
        case CellKind::Float:
            cell.kind = FieldKind::Float;
            return ParseFloatCell(bytes, cell.number);
        case CellKind::Boolean:
            cell.kind = FieldKind::Boolean;
            cell.boolean = bytes == "1";
            return true;
        case CellKind::Date:
            cell.kind = FieldKind::Date;
            cell.null = bytes.empty();  // the writer's text for a date never given
            return cell.null || TextToDate(std::string(bytes), cell.date);
        case CellKind::Text: {
            cell.kind = FieldKind::Text;
            char* const end = Cp1251ToUtf8At(text, bytes);
            cell.text = std::string_view(text, static_cast<size_t>(end - text));
            text = end;
            return true;
        }
        case CellKind::Skip:
            break;
    }
    return true;
}

// Splits one record (possibly short at the end of the file) into `row`, one cell per kept field. Returns the first
// float or date field whose cell does not convert, nullptr when every cell does.
const StoredField* ParseRecord(std::string_view record, const std::vector<StoredField>& fields, int32_t badInteger,
                               RecordCells& row) {
    FieldCell* cell = row.cells.data();
    char* text = row.texts.get();
    for (const StoredField& field : fields) {
        const std::string_view bytes = record.substr(0, static_cast<size_t>(field.width));
        record.remove_prefix(bytes.size());
        if (field.kind == CellKind::Skip) continue;
        if (!ParseCell(TrimBlanks(bytes), field.kind, badInteger, *cell++, text)) return &field;
    }
    return nullptr;
}

// A descriptor piece, trimmed.
std::string ReadPiece(FilePieceReader& in, int width) {
    return std::string(TrimBlanks(in.take(static_cast<size_t>(width))));
}

// Receives each record read, as one cell per kept field.
using RowSink = std::function<void(const std::vector<FieldCell>& row)>;

// The error of a reading step; none when the step went well.
using Failure = std::optional<SchemeFileError>;
using Kind = SchemeFileErrorKind;

// A count that must be one: decimal digits, blanks around them; nothing when it is not.
std::optional<int64_t> ParseStrictCount(std::string_view text) {
    text = TrimBlanks(text);
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// Reads the records of `image` (the stored table `table`) into `sink`. Checks the counts against the bytes that
// remain before reading: every record but the last must be whole, and every kept cell must take at least one byte.
Failure ReadRecords(FilePieceReader& in, const std::string& table, const TableImage& image, int32_t badInteger,
                    const RowSink& sink) {
    const int64_t count = image.recordCount;
    if (count <= 0) return std::nullopt;
    const SchemeFileError damaged(Kind::DamagedTable, table);
    if (image.recordWidth <= 0) return damaged;
    const int64_t width = image.recordWidth;
    const int64_t available = static_cast<int64_t>(in.remaining());
    if (count - 1 >= (available + width - 1) / width) return damaged;
    const int64_t keptCount = static_cast<int64_t>(image.kept.size());
    if (count > (available + keptCount) / std::max<int64_t>(keptCount, 1)) return damaged;

    RecordCells row(image);
    for (int64_t r = 0; r < count; ++r) {
        const std::string_view record = in.take(static_cast<size_t>(width));
        if (const StoredField* bad = ParseRecord(record, image.fields, badInteger, row))
            return SchemeFileError(Kind::BadValue, table, r + 1, bad->name);
        sink(row.cells);
    }
    return std::nullopt;
}

// Reads the descriptor of one stored table of the current format.
Failure ReadDescriptor(FilePieceReader& in, std::string& tableName, TableImage& image) {
    tableName = Cp1251ToUtf8(ReadPiece(in, kNameWidth));
    const int64_t fieldCount = ParseCount(ReadPiece(in, kFieldCountWidth));
    image.recordCount = ParseCount(ReadPiece(in, kRecordCountWidth));
    const SchemeFileError damaged(Kind::DamagedTable, tableName);
    if (fieldCount <= 0) return damaged;  // a stored table without fields
    if (fieldCount > static_cast<int64_t>(in.remaining() / kFieldDescriptorWidth)) return damaged;
    image.fields.resize(static_cast<size_t>(fieldCount));
    int64_t recordWidth = 0;
    for (StoredField& field : image.fields) {
        field.name = Cp1251ToUtf8(ReadPiece(in, kNameWidth));
        field.kind = KindOfLetter(ReadPiece(in, kLetterWidth));
        const int64_t width = ParseCount(ReadPiece(in, kFieldWidthWidth));
        if (width < 0) return SchemeFileError(Kind::DamagedTable, tableName, 0, field.name);
        field.width = static_cast<int>(width);
        recordWidth += width;
        if (recordWidth > kMaxRecordWidth) return damaged;
    }
    image.layOut();
    if (image.kept.empty()) return damaged;
    return std::nullopt;
}

MemTable* FindTable(const std::vector<MemTable*>& tables, std::string_view name) {
    for (MemTable* t : tables)
        if (t && EqualsIgnoreCase(t->name(), name)) return t;
    return nullptr;
}

// The records of the image the bytes left can hold, however many a damaged descriptor may claim.
int RecordsThatFit(const TableImage& image, size_t remaining) {
    const int64_t fit = static_cast<int64_t>(remaining) / std::max(image.recordWidth, 1) + 1;
    return static_cast<int>(std::clamp<int64_t>(std::min(image.recordCount, fit), 0, INT32_MAX));
}

// The bytes the records of `images` take, or `available` when a count is more than they can hold (the reading of
// that table then says so).
size_t RecordBytes(const std::vector<TableImage>& images, size_t available) {
    size_t total = 0;
    for (const TableImage& image : images) {
        if (image.recordCount <= 0) continue;
        const size_t width = static_cast<size_t>(std::max(image.recordWidth, 1));
        if (static_cast<uint64_t>(image.recordCount) > available / width + 1) return available;
        total += static_cast<size_t>(image.recordCount) * width;
        if (total >= available) return available;
    }
    return total;
}

// Empties `target` and reads the image's records (the stored table `table`) into it, field by field name. A stored
// field the target does not have fails the reading when there is a record to copy. A failure part-way leaves the
// records read so far.
Failure ReadRecordsInto(FilePieceReader& in, const std::string& table, const TableImage& image, MemTable& target) {
    ControlsFrozen frozen(target);
    target.Close();
    target.Open();
    std::vector<int> targetIndex;
    if (image.recordCount > 0) {
        for (int k : image.kept) {
            const std::string& field = image.fields[k].name;
            const int index = target.fieldIndex(field);
            if (index < 0 || index >= target.storedFieldCount())
                return SchemeFileError(Kind::UnknownField, table, 0, field);
            targetIndex.push_back(index);
        }
    }
    target.reserve(RecordsThatFit(image, in.remaining()));
    return ReadRecords(in, table, image, kBadIntegerCurrent,
                       [&](const std::vector<FieldCell>& row) { target.AppendCells(targetIndex, row); });
}

// ---- writer ----

void AppendNumber(std::string& out, int64_t value, int width) {
    char digits[24];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    (void)error;
    AppendPadded(out, std::string_view(digits, static_cast<size_t>(end - digits)), width);
}

// The text of a float cell, written at `room`: the general format with 15 significant digits, brought within the
// cell's 16 characters. A longer plain decimal text keeps its first 16 characters, an exponent form gets fewer
// significant digits instead (cutting it would lose the exponent).
std::string_view FloatCell(double value, char (&room)[kNumberTextRoom]) {
    std::string_view text(room, static_cast<size_t>(FormatDoubleGeneralTo(room, value, 15) - room));
    if (text.size() <= static_cast<size_t>(kFloatWidth)) return text;
    if (text.find('E') == std::string_view::npos) {
        // Plain decimal: at most 15 integer digits and a sign, so the cut drops only fraction digits.
        text = text.substr(0, kFloatWidth);
        if (text.back() == '.') text.remove_suffix(1);
        return text;
    }
    for (int digits = 14;; --digits) {
        text = std::string_view(room, static_cast<size_t>(FormatGeneralTo(room, value, digits) - room));
        if (text.size() <= static_cast<size_t>(kFloatWidth) || digits == 1) return text;
    }
}

// The declared fields must be describable: names within 30 bytes, widths within four digits, records within
// the width a reader accepts.
bool Describable(const MemTable& table) {
    auto fits = [](const std::string& name) {
        size_t n = Utf8ToCp1251(name).size();
        return n > 0 && n <= static_cast<size_t>(kNameWidth);
    };
    if (!fits(table.name()) || table.storedFieldCount() == 0) return false;
    int recordWidth = 0;
    for (int i = 0; i < table.storedFieldCount(); ++i) {
        const FieldDef& f = table.fields()[i];
        const int width = WidthOf(f);
        if (!fits(f.name) || width < 0 || width > kMaxFieldWidth) return false;
        recordWidth += width;
    }
    return recordWidth <= kMaxRecordWidth;
}

void AppendDescriptor(std::string& out, const MemTable& table) {
    AppendPadded(out, Utf8ToCp1251(table.name()), kNameWidth);
    AppendNumber(out, table.storedFieldCount(), kFieldCountWidth);
    AppendNumber(out, table.RecordCount(), kRecordCountWidth);
    for (int i = 0; i < table.storedFieldCount(); ++i) {
        const FieldDef& f = table.fields()[i];
        AppendPadded(out, Utf8ToCp1251(f.name), kNameWidth);
        out.push_back(LetterOf(f.kind));
        AppendNumber(out, WidthOf(f), kFieldWidthWidth);
    }
}

// `text` trimmed and cut to `width` bytes, written at `at`, where the cell's room is already filled with spaces.
void PutCellText(char* at, std::string_view text, int width) {
    text = TrimBlanks(text);
    const size_t count = std::min(text.size(), static_cast<size_t>(std::max(width, 0)));
    std::memcpy(at, text.data(), count);
}

// The text of stored field `f` of record `row`, read without making a Value where the field's kind allows; `room`
// is where a number is written, `text` where the bytes of a text go.
std::string_view CellText(const MemTable& table, int row, int f, char (&room)[kNumberTextRoom], std::string& text) {
    switch (table.fields()[f].kind) {
        case FieldKind::Integer:
            return {room,
                    static_cast<size_t>(std::to_chars(room, room + sizeof room, table.integerAt(row, f)).ptr - room)};
        case FieldKind::Float:
            return FloatCell(table.floatAt(row, f), room);
        case FieldKind::Date: {
            const Value value = table.storedValueAt(row, f);
            text = IsNull(value) ? std::string() : DateToText(ValueToDate(value));
            return text;
        }
        case FieldKind::Boolean:
            return ValueToBoolean(table.storedValueAt(row, f)) ? "1" : "0";
        case FieldKind::Text:
            text.clear();
            if (const std::string* stored = table.storedTextAt(row, f))
                AppendUtf8AsCp1251(text, *stored);
            else
                AppendUtf8AsCp1251(text, ValueToText(table.storedValueAt(row, f)));
            return text;
    }
    return {};
}

size_t RecordWidth(const MemTable& table) {
    size_t width = 0;
    for (int f = 0; f < table.storedFieldCount(); ++f) width += static_cast<size_t>(WidthOf(table.fields()[f]));
    return width;
}

// What is written at a time: large enough for few writes, small enough to stay in the processor's cache.
constexpr size_t kPieceSize = size_t{1} << 20;
// The records made at once: small enough that they stay in the processor's cache while their cells are written.
constexpr size_t kBlockSize = size_t{1} << 17;

// A float cell at `at`, where its room is already filled with spaces. Zero, by far the most common value of a
// scheme, is written at once (FloatCell gives either zero as "0").
void PutFloatCell(char* at, double value) {
    if (value == 0) {
        *at = '0';
        return;
    }
    char room[kNumberTextRoom];
    const std::string_view text = FloatCell(value, room);
    std::memcpy(at, text.data(), text.size());
}

// The cells of field `f` of records [first, first + count), the first at `at`, each next one `stride` bytes on.
void PutFieldCells(char* at, size_t stride, const MemTable& table, int f, int first, int count, std::string& text) {
    const int end = first + count;
    if (table.fields()[f].kind == FieldKind::Float) {
        // floatAt reads a null as 0, as the cell of a float never given has always been written.
        for (int row = first; row < end; ++row, at += stride) PutFloatCell(at, table.floatAt(row, f));
        return;
    }
    const int width = WidthOf(table.fields()[f]);
    char room[kNumberTextRoom];
    for (int row = first; row < end; ++row, at += stride) PutCellText(at, CellText(table, row, f, room, text), width);
}

// Appends records [first, first + count) of the table to `out`, one field after the other: a table keeps each field
// in one array, so reading a field's values record after record reads memory in order, where reading every field of
// one record after the other would jump between all the arrays.
void AppendBlock(std::string& out, const MemTable& table, int first, int count, std::string& text) {
    const size_t start = out.size();
    const size_t recordWidth = RecordWidth(table);
    out.resize(start + recordWidth * static_cast<size_t>(count), ' ');
    size_t offset = start;  // of the field's cell in the first record
    for (int f = 0; f < table.storedFieldCount(); ++f) {
        PutFieldCells(out.data() + offset, recordWidth, table, f, first, count, text);
        offset += static_cast<size_t>(WidthOf(table.fields()[f]));
    }
    ScrambleInPlace(out.data() + start, out.size() - start);
}

// Appends every record of the table, in blocks; each time `out` holds a piece's worth it goes to `put` and is
// emptied. False when `put` fails. The cursor ends as a scan from First to Eof leaves it.
bool PutRecords(std::string& out, MemTable& table, const PieceSink& put) {
    const int block = static_cast<int>(std::max<size_t>(kBlockSize / std::max<size_t>(RecordWidth(table), 1), 1));
    std::string text;
    for (int first = 0; first < table.RecordCount(); first += block) {
        AppendBlock(out, table, first, std::min(block, table.RecordCount() - first), text);
        if (out.size() >= kPieceSize) {
            if (!put(out)) return false;
            out.clear();
        }
    }
    table.Last();
    table.Next();
    return true;
}

}  // namespace

std::string PadToWidth(std::string_view text, int n) {
    std::string out;
    AppendPadded(out, text, n);
    return out;
}

std::string Scramble(std::string bytes) {
    ScrambleInPlace(bytes.data(), bytes.size());
    return bytes;
}

SchemeFileResult SaveTables(const std::string& path, const std::vector<MemTable*>& tables, const std::string& version) {
    try {
        for (MemTable* t : tables) {
            if (!t || !t->IsOpen() || !Describable(*t))
                return SchemeFileError(Kind::CannotDescribe, t != nullptr ? t->name() : std::string());
            if (t->state() != MemTable::State::Browse) t->Post();  // the record count must include it
        }
        const bool written = WriteFileAtomicallyInPieces(path, [&](const PieceSink& put) {
            std::string out;
            out.reserve(kPieceSize + kBlockSize + kMaxRecordWidth);
            AppendPadded(out, Utf8ToCp1251(version), kVersionWidth);
            AppendNumber(out, static_cast<int64_t>(tables.size()), kTableCountWidth);
            for (MemTable* t : tables) AppendDescriptor(out, *t);
            ScrambleInPlace(out.data(), out.size());
            for (MemTable* t : tables)
                if (!PutRecords(out, *t, put)) return false;
            return put(out);
        });
        if (!written) return SchemeFileError::Write(LastFileWriteProblem());
        return {};
    } catch (const std::exception&) {
        return SchemeFileError(Kind::Unexpected);
    }
}

std::optional<std::string> ReadFileVersion(const std::string& path) {
    std::string bytes;
    if (!ReadFileStart(path, kVersionWidth, bytes)) return std::nullopt;
    ScrambleInPlace(bytes.data(), bytes.size());
    return Cp1251ToUtf8(TrimBlanks(bytes));
}

namespace {

// The first record count of a file of the older format: what tells such a file, which has no header, from others.
constexpr int kOldFirstCountOffset = kOldSkipWidth;

// A header that names a version, such as "3.4" or "4.0.1", rather than bytes that are no scheme at all.
bool LooksLikeVersion(std::string_view text) {
    int parts = 0;
    while (!text.empty()) {
        size_t digits = 0;
        while (digits < text.size() && digits < 4 && text[digits] >= '0' && text[digits] <= '9') ++digits;
        if (digits == 0) return false;
        text.remove_prefix(digits);
        ++parts;
        if (text.empty()) break;
        if (text.front() != '.') return false;
        text.remove_prefix(1);
        if (text.empty()) return false;
    }
    return parts >= 2 && parts <= 3;
}

// Whether the file begins as one of the older format does: its first record count is a number.
bool BeginsAsOldFormat(const std::string& path) {
    std::string start;
    if (!ReadFileStart(path, kOldFirstCountOffset + kOldCountWidth, start) ||
        start.size() < static_cast<size_t>(kOldFirstCountOffset + kOldCountWidth))
        return false;
    return ParseStrictCount(std::string_view(start).substr(kOldFirstCountOffset)).has_value();
}

}  // namespace

SchemeFileResult LoadTables(const std::string& path, const std::vector<MemTable*>& tables) {
    // Only a regular file is read: a named pipe would never end, a device never be a scheme.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return SchemeFileError(Kind::CannotRead);
    if (!S_ISREG(info.st_mode)) return SchemeFileError(Kind::NotAFile);
    if (info.st_size == 0) return SchemeFileError(Kind::EmptyFile);
    const std::optional<std::string> version = ReadFileVersion(path);
    if (!version) return SchemeFileError(Kind::CannotRead);
    if (*version == kSchemeFileVersion) return LoadTables33(path, tables);
    if (!BeginsAsOldFormat(path)) {
        if (LooksLikeVersion(*version)) return SchemeFileError(Kind::UnknownVersion, {}, 0, {}, *version);
        return SchemeFileError(Kind::NotAScheme);
    }
    MemTable* param = FindTable(tables, "Param");
    MemTable* shem = FindTable(tables, "Shem");
    MemTable* abonent = FindTable(tables, "Abonent");
    if (!param || !shem || !abonent)
        return SchemeFileError(Kind::MissingTable, !param ? "Param" : !shem ? "Shem" : "Abonent");
    return LoadTablesOld(path, *param, *shem, *abonent);
}

SchemeFileResult LoadTables33(const std::string& path, const std::vector<MemTable*>& tables) {
    FilePieceReader in(ScrambleInPlace);
    if (!in.open(path)) return SchemeFileError(Kind::CannotRead);
    std::string table;  // the stored table being read, for an error that comes as an exception
    try {
        in.skip(kVersionWidth);
        const int64_t tableCount = ParseStrictCount(ReadPiece(in, kTableCountWidth)).value_or(0);
        if (tableCount <= 0 || tableCount > static_cast<int64_t>(in.remaining() / kTableDescriptorWidth))
            return SchemeFileError(Kind::DamagedHeader);
        std::vector<std::string> names(static_cast<size_t>(std::max<int64_t>(tableCount, 0)));
        std::vector<TableImage> images;
        images.resize(names.size());
        for (size_t i = 0; i < names.size(); ++i)
            if (Failure failure = ReadDescriptor(in, names[i], images[i])) return *failure;
        if (RecordBytes(images, in.remaining()) < in.remaining()) return SchemeFileError(Kind::ExtraBytes);
        int matched = 0;
        for (size_t i = 0; i < names.size(); ++i) {
            table = names[i];
            MemTable* target = FindTable(tables, table);
            matched += target != nullptr;
            Failure failure = target ? ReadRecordsInto(in, table, images[i], *target)
                                     : ReadRecords(in, table, images[i], kBadIntegerCurrent, [](const auto&) {});
            if (failure) return *failure;
        }
        if (matched == 0) return SchemeFileError(Kind::NotAScheme);  // none of the tables asked for
        return {};
    } catch (const FileReadError&) {
        return SchemeFileError(Kind::CannotRead);
    } catch (const std::exception&) {
        return SchemeFileError(Kind::Unexpected, table);
    }
}

namespace {

// The three tables of the older format, with their fixed field lists.
TableImage OldImage(std::initializer_list<StoredField> fields) {
    TableImage image;
    image.fields = fields;
    image.layOut();
    return image;
}

StoredField F(const char* name) {
    return {name, CellKind::Float, kFloatWidth};
}
StoredField I(const char* name) {
    return {name, CellKind::Integer, kIntegerWidth};
}
StoredField S(const char* name, int width) {
    return {name, CellKind::Text, width};
}
StoredField B(const char* name) {
    return {name, CellKind::Boolean, 1};
}

// Copies the named cells of one image row into the current record of `target`.
void CopyCells(const TableImage& image, int64_t row, MemTable& target, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const int column = image.column(name);
        if (column >= 0) target.FieldByName(name).setValue(image.cell(row, column));
    }
}

}  // namespace

SchemeFileResult LoadTablesOld(const std::string& path, MemTable& param, MemTable& shem, MemTable& abonent) {
    TableImage settings = OldImage({F("napor"), F("poternap"), I("vid"), I("ispotreb")});
    TableImage segments = OldImage(
        {S("n_uch", 12), I("uz1"), I("uz2"), F("gp"), F("go"),     F("dp"),     F("do"),     F("lp"),  F("lo"),
         F("zp"),        F("zo"),  F("kp"),  F("ko"), F("vp"),     F("vo"),     F("rp"),     F("ro"),  F("lamp"),
         F("lamo"),      F("dhp"), F("dho"), F("dh"), F("napor1"), F("napor2"), F("poteri"), B("flag")});
    TableImage consumers =
        OldImage({I("uz"), S("potreb", 80), I("priznak"), F("gi"), F("ha"), F("ui"), F("dot"), F("hp"), F("dg"),
                  F("ds"), F("napor_r"), F("napor_d"), F("napor_i"), S("prim", 1)});
    FilePieceReader in;
    if (!in.open(path)) return SchemeFileError(Kind::CannotRead);
    try {
        // The old tables have no names: an error names the table they go into.
        const std::pair<TableImage*, const MemTable*> oldTables[] = {
            {&settings, &param}, {&segments, &shem}, {&consumers, &abonent}};
        for (const auto& [image, target] : oldTables) {
            in.skip(kOldSkipWidth);
            const std::optional<int64_t> count = ParseStrictCount(in.take(kOldCountWidth));
            if (!count) return SchemeFileError(Kind::DamagedTable, target->name());
            image->recordCount = *count;
            auto keep = [&cells = image->cells](const std::vector<FieldCell>& row) {
                for (const FieldCell& cell : row) cells.push_back(ValueOfCell(cell));
            };
            if (Failure failure = ReadRecords(in, target->name(), *image, kBadIntegerOld, keep)) return *failure;
        }
        // Blanks and control bytes after the last table (a line end, an end-of-file mark) are no damage.
        while (in.remaining() > 0)
            if (!TrimBlanks(in.take(FilePieceReader::kPieceSize)).empty()) return SchemeFileError(Kind::ExtraBytes);

        ControlsFrozen frozenParam(param), frozenShem(shem), frozenAbonent(abonent);
        param.Close();
        param.Open();
        param.Append();
        for (const char* name : {"napor", "poternap", "vid", "ispotreb"}) param.FieldByName(name).setInteger(0);
        if (settings.rows() > 0) CopyCells(settings, 0, param, {"napor", "poternap", "vid", "ispotreb"});
        param.FieldByName("uznasos").setInteger(1);
        param.FieldByName("naporvh").setFloat(10);
        param.FieldByName("tiprasch").setInteger(0);
        param.FieldByName("flagteplo").setInteger(0);
        param.FieldByName("t_voda").setFloat(80);
        param.Post();

        for (int64_t r = 0; r < consumers.rows(); ++r) {
            abonent.Append();
            CopyCells(consumers, r, abonent,
                      {"uz", "potreb", "priznak", "gi", "ha", "ui", "dot", "hp", "dg", "ds", "napor_r", "napor_d",
                       "napor_i", "prim"});
            abonent.FieldByName("visota").setFloat(0);
            abonent.Post();
        }
        const int gp = segments.column("gp");
        const int go = segments.column("go");
        for (int64_t r = 0; r < segments.rows(); ++r) {
            shem.Append();
            CopyCells(segments, r, shem, {"n_uch", "uz1", "uz2", "dp", "do", "lp", "lo", "zp", "zo", "kp", "ko"});
            shem.FieldByName("gp1").setValue(segments.cell(r, gp));
            shem.FieldByName("go1").setValue(segments.cell(r, go));
            shem.FieldByName("konec").setBoolean(true);
            shem.Post();
        }
        return {};
    } catch (const FileReadError&) {
        return SchemeFileError(Kind::CannotRead);
    } catch (const std::exception&) {
        return SchemeFileError(Kind::Unexpected);
    }
}
