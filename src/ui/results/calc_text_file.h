// CalcTextFile: a Windows-1251 calculation text read in place. One pass over the file finds where the lines start
// and which lines are headings; afterwards only the lines shown are read and decoded.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

class CalcTextFile {
public:
    // A place in the text: line (0-based) and character within it.
    struct Position {
        int line = 0;
        int column = 0;
        auto operator<=>(const Position&) const = default;
    };

    // Longest heading kept, in characters.
    static constexpr int kHeadingLength = 50;
    // Longest piece of a line that is shown; the rest of a longer line is still copied.
    static constexpr int kShownLineLength = 100000;

    // Reads the file at `path` once: its lines and its heading index. False when it cannot be read (the text is
    // then empty).
    bool open(const QString& path);
    void close();

    // Lines are ended by LF (a CR before it is not part of the line); the text always has at least one line, the
    // last one after the last LF (empty when the file ends with a line break).
    int lineCount() const { return lineCount_; }
    // Characters of the longest line shown (at most kShownLineLength).
    int longestLine() const { return longestLine_; }
    qint64 size() const { return size_; }

    // `count` lines from `first` on, decoded (fewer at the end of the text).
    QStringList lines(int first, int count) const;
    QString line(int n) const;

    // The heading index: every line followed by a line holding a rule of 11 hyphens, in text order.
    int headingCount() const { return static_cast<int>(headings_.size()); }
    int headingLine(int index) const { return headings_[index].line; }
    // The heading's line, cut to kHeadingLength characters.
    QString headingText(int index) const;
    // The last heading at or above `line`; 0 when `line` lies above the first (or there is none).
    int headingAtOrAbove(int line) const;

    // The text from `from` to `to` (positions are clamped to the text) as UTF-8, lines joined by LF. `proceed`
    // hears the bytes read so far and the bytes to read after each megabyte; when it answers false the reading
    // stops and the result is false.
    bool readText(Position from, Position to, QByteArray& utf8,
                  const std::function<bool(qint64 done, qint64 total)>& proceed = {}) const;
    // Bytes of the file between the two positions (an estimate of the work readText has).
    qint64 bytesBetween(Position from, Position to) const;
    // The position after the last character.
    Position end() const;

private:
    struct Heading {
        int line;
        int textStart;  // in headingBytes_
        int textLength;
    };
    // Line starts are kept for every kStride-th line; the lines between are found by reading on from there.
    static constexpr int kStride = 64;

    void scan();
    qint64 lineOffset(int line) const;
    // Offset in the file of a place in the text (clamped to the text).
    qint64 offsetOf(Position p) const;
    // Reads `bytes` at `offset`; fewer at the end of the file.
    QByteArray readAt(qint64 offset, qint64 bytes) const;

    mutable QFile file_;
    qint64 size_ = 0;
    int lineCount_ = 1;
    int longestLine_ = 0;
    int lastLineLength_ = 0;               // bytes of the last line (without a CR at the end of the file)
    std::vector<qint64> strideStarts_{0};  // offset of line k * kStride
    std::vector<Heading> headings_;
    std::string headingBytes_;
};

// Windows-1251 bytes to text, one character per byte.
QString DecodeCp1251(const char* bytes, qsizetype length);
