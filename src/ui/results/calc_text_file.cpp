// CalcTextFile: the one pass over the file (line starts, headings), and the lines read back on demand.
#include "results/calc_text_file.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <limits>

#include "base/text_codec.h"

namespace {

// A heading stands above a rule of at least this many hyphens in a row.
constexpr int kRuleHyphens = 11;
constexpr qint64 kScanChunk = 1 << 20;
constexpr qint64 kReadChunk = 1 << 16;

// The characters of the 256 Windows-1251 bytes, as UTF-16 and as UTF-8.
struct Cp1251Tables {
    std::array<char16_t, 256> utf16{};
    std::array<std::string, 256> utf8;
    Cp1251Tables() {
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            utf8[b] = Cp1251ToUtf8(std::string_view(&byte, 1));
            utf16[b] = QString::fromStdString(utf8[b]).at(0).unicode();
        }
    }
};

const Cp1251Tables& Tables() {
    static const Cp1251Tables tables;
    return tables;
}

// Counts hyphens in a row over the pieces of one line; true once a rule is found.
bool FindRule(const char* p, const char* end, int& hyphens) {
    while (p < end) {
        if (hyphens == 0) {
            p = static_cast<const char*>(std::memchr(p, '-', end - p));
            if (!p) return false;
        }
        if (*p == '-') {
            if (++hyphens >= kRuleHyphens) return true;
        } else {
            hyphens = 0;
        }
        ++p;
    }
    return false;
}

// Reads a file line by line from an offset, through a buffer of its own.
class LineReader {
public:
    LineReader(QFile& file, qint64 offset) : file_(file), offset_(offset) {}

    // The next line without its LF and a CR before it, at most `keep` bytes of it; false at the end of the file.
    bool next(std::string& line, qint64 keep) {
        line.clear();
        if (atEnd_) return false;
        bool any = false;
        while (true) {
            if (pos_ == buffer_.size() && !fill()) {
                atEnd_ = true;
                // The text's last line follows its last LF, even when it is empty.
                if (!any && !lastWasBreak_) return false;
                finish(line, keep);
                return true;
            }
            any = true;
            lastWasBreak_ = false;
            const char* begin = buffer_.constData() + pos_;
            const char* end = buffer_.constData() + buffer_.size();
            const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', end - begin));
            const char* pieceEnd = lf ? lf : end;
            const qint64 room = keep + 1 - static_cast<qint64>(line.size());  // one more: a CR to drop
            if (room > 0) line.append(begin, std::min<qint64>(room, pieceEnd - begin));
            lineBytes_ += pieceEnd - begin;
            pos_ = pieceEnd - buffer_.constData();
            if (lf) {
                ++pos_;
                lastWasBreak_ = true;
                finish(line, keep);
                return true;
            }
        }
    }

    // Bytes consumed so far, line breaks included.
    qint64 consumed() const { return consumed_ - (buffer_.size() - pos_); }

private:
    bool fill() {
        file_.seek(offset_);
        buffer_ = file_.read(kReadChunk);
        offset_ += buffer_.size();
        consumed_ += buffer_.size();
        pos_ = 0;
        return !buffer_.isEmpty();
    }
    void finish(std::string& line, qint64 keep) {
        if (static_cast<qint64>(line.size()) == lineBytes_ && !line.empty() && line.back() == '\r') line.pop_back();
        if (static_cast<qint64>(line.size()) > keep) line.resize(keep);
        lineBytes_ = 0;
    }

    QFile& file_;
    qint64 offset_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    qint64 consumed_ = 0;
    qint64 lineBytes_ = 0;
    bool atEnd_ = false;
    bool lastWasBreak_ = true;  // an empty file still has its one empty line
};

}  // namespace

QString DecodeCp1251(const char* bytes, qsizetype length) {
    const auto& table = Tables().utf16;
    QString text(length, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < length; ++i) out[i] = QChar(table[static_cast<unsigned char>(bytes[i])]);
    return text;
}

bool CalcTextFile::open(const QString& path) {
    close();
    file_.setFileName(path);
    if (!file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
    size_ = file_.size();
    scan();
    return true;
}

void CalcTextFile::close() {
    file_.close();
    size_ = 0;
    lineCount_ = 1;
    longestLine_ = 0;
    lastLineLength_ = 0;
    strideStarts_.assign(1, 0);
    headings_.clear();
    headingBytes_.clear();
}

void CalcTextFile::scan() {
    std::vector<char> buffer(kScanChunk);
    qint64 offset = 0;
    int line = 0;
    qint64 lineBytes = 0;
    int hyphens = 0;
    bool rule = false;
    bool endsWithCr = false;
    std::string head, previousHead;  // the first bytes of this line and of the one above

    auto finishLine = [&] {
        const qint64 length = lineBytes - (endsWithCr ? 1 : 0);
        if (static_cast<qint64>(head.size()) > length) head.resize(length);
        if (head.size() > static_cast<size_t>(kHeadingLength)) head.resize(kHeadingLength);
        longestLine_ = static_cast<int>(std::max<qint64>(longestLine_, std::min<qint64>(length, kShownLineLength)));
        if (rule && line > 0) {
            headings_.push_back(
                {line - 1, static_cast<int>(headingBytes_.size()), static_cast<int>(previousHead.size())});
            headingBytes_ += previousHead;
        }
        lastLineLength_ = static_cast<int>(std::min<qint64>(length, INT_MAX));
        previousHead.swap(head);
        head.clear();
        lineBytes = 0;
        hyphens = 0;
        rule = false;
        endsWithCr = false;
    };

    file_.seek(0);
    qint64 read = 0;
    while ((read = file_.read(buffer.data(), kScanChunk)) > 0) {
        const char* p = buffer.data();
        const char* end = p + read;
        while (p < end) {
            const auto* lf = static_cast<const char*>(std::memchr(p, '\n', end - p));
            const char* pieceEnd = lf ? lf : end;
            if (head.size() <= static_cast<size_t>(kHeadingLength))
                head.append(p, std::min<qint64>(pieceEnd - p, kHeadingLength + 1 - head.size()));
            if (!rule) rule = FindRule(p, pieceEnd, hyphens);
            if (pieceEnd > p) endsWithCr = pieceEnd[-1] == '\r';
            lineBytes += pieceEnd - p;
            if (!lf) break;
            finishLine();
            ++line;
            if (line % kStride == 0) strideStarts_.push_back(offset + (lf + 1 - buffer.data()));
            p = lf + 1;
        }
        offset += read;
    }
    finishLine();
    lineCount_ = line + 1;
}

qint64 CalcTextFile::lineOffset(int line) const {
    line = std::clamp(line, 0, lineCount_ - 1);
    const int stride = line / kStride;
    LineReader reader(file_, strideStarts_[stride]);
    std::string skipped;
    for (int n = stride * kStride; n < line; ++n) reader.next(skipped, 0);
    return strideStarts_[stride] + reader.consumed();
}

QStringList CalcTextFile::lines(int first, int count) const {
    QStringList out;
    if (!file_.isOpen() || first < 0 || first >= lineCount_ || count <= 0) return out;
    const int stride = first / kStride;
    LineReader reader(file_, strideStarts_[stride]);
    std::string text;
    for (int n = stride * kStride; n < first; ++n) reader.next(text, 0);
    for (int n = first; n < lineCount_ && out.size() < count; ++n) {
        if (!reader.next(text, kShownLineLength)) break;
        out.append(DecodeCp1251(text.data(), static_cast<qsizetype>(text.size())));
    }
    return out;
}

QString CalcTextFile::line(int n) const {
    const QStringList one = lines(n, 1);
    return one.isEmpty() ? QString() : one.front();
}

QString CalcTextFile::headingText(int index) const {
    const Heading& h = headings_[index];
    return DecodeCp1251(headingBytes_.data() + h.textStart, h.textLength);
}

int CalcTextFile::headingAtOrAbove(int line) const {
    const auto after =
        std::upper_bound(headings_.begin(), headings_.end(), line, [](int l, const Heading& h) { return l < h.line; });
    return after == headings_.begin() ? 0 : static_cast<int>(after - headings_.begin()) - 1;
}

CalcTextFile::Position CalcTextFile::end() const {
    return {lineCount_ - 1, lastLineLength_};
}

qint64 CalcTextFile::offsetOf(Position p) const {
    p = std::clamp(p, Position{}, end());
    const qint64 start = lineOffset(p.line);
    if (p.column == 0) return start;
    LineReader reader(file_, start);
    std::string text;
    reader.next(text, p.column);
    return start + static_cast<qint64>(text.size());
}

qint64 CalcTextFile::bytesBetween(Position from, Position to) const {
    if (!file_.isOpen() || to <= from) return 0;
    return std::max<qint64>(0, offsetOf(to) - offsetOf(from));
}

bool CalcTextFile::readText(Position from, Position to, QByteArray& utf8,
                            const std::function<bool(qint64, qint64)>& proceed) const {
    utf8.clear();
    if (!file_.isOpen() || to <= from) return true;
    const qint64 begin = offsetOf(from);
    const qint64 total = offsetOf(to) - begin;
    if (total <= 0) return true;
    // Mostly single-byte characters: room for the text and a share of two-byte ones.
    utf8.reserve(total + total / 4);
    const auto& table = Tables().utf8;
    std::vector<char> chunk(kScanChunk);
    bool heldCr = false;  // a CR at the end of the last chunk: dropped if an LF follows
    for (qint64 done = 0; done < total;) {
        file_.seek(begin + done);
        const qint64 read = file_.read(chunk.data(), std::min<qint64>(kScanChunk, total - done));
        if (read <= 0) break;
        // Each byte gives at most three of UTF-8, the held CR one.
        const qsizetype size = utf8.size();
        if (utf8.capacity() < size + 3 * read + 1) utf8.reserve(std::max(2 * utf8.capacity(), size + 3 * read + 1));
        utf8.resize(size + 3 * read + 1);
        char* out = utf8.data() + size;
        for (qint64 i = 0; i < read; ++i) {
            const unsigned char byte = static_cast<unsigned char>(chunk[i]);
            if (heldCr) {
                heldCr = false;
                if (byte != '\n') *out++ = '\r';  // a CR inside a line stays
            }
            if (byte == '\r') {
                heldCr = true;
            } else if (byte < 0x80) {
                *out++ = static_cast<char>(byte);
            } else {
                const std::string& code = table[byte];
                out = std::copy(code.begin(), code.end(), out);
            }
        }
        utf8.resize(out - utf8.data());
        done += read;
        if (proceed && done < total && !proceed(done, total)) {
            utf8.clear();
            return false;
        }
    }
    // The range stops before the CR of a line's break, so a CR at its end belongs to the line.
    if (heldCr) utf8.append('\r');
    return true;
}
