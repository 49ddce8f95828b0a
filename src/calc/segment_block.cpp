// The segment's block of the calculation text. Every segment has one, so on a large network the block is most of
// the text: its fixed lines are converted to Windows-1251 once and copied, only the label and numbers are made.
#include <string>
#include <vector>

#include "base/text_codec.h"
#include "calc/segment_hydraulics.h"

namespace {

// A line of the block: a fixed text alone, or a text, a number of the input or of the results, and what
// follows the number on its line.
struct BlockLine {
    std::string_view before;
    long double SegmentInput::*input = nullptr;
    long double SegmentResult::*result = nullptr;
    int decimals = 3;
    std::string_view after;
};

constexpr BlockLine TextLine(std::string_view text) {
    return {text, nullptr, nullptr, 0, {}};
}

// The first letter of "Cумма" is a Latin C in the program's text, and the unit "м/c" ends with a Latin c.
constexpr BlockLine kSupplyInput[] = {
    {"Расход воды по подающему трубопроводу gp=", &SegmentInput::gp, nullptr, 3, " (м3/ч)"},
    {"Внутренний диаметр подающего трубопровода dp=", &SegmentInput::dp, nullptr, 4, " (м)"},
    {"Длина подающего трубопровода на участке  lp=", &SegmentInput::lp, nullptr, 3, " (м)"},
    {"Cумма коэф.местных сопротивлений на участке по подающему трубопроводу zp=", &SegmentInput::zp, nullptr, 3, " "},
    {"Абсолютная шероховатость подающего трубопровода на участке kp=", &SegmentInput::kp, nullptr, 3, " (мм)"},
};
constexpr BlockLine kReturnInput[] = {
    {"Расход воды по обратному трубопроводу go=", &SegmentInput::go, nullptr, 3, " (м3/ч)"},
    {"Внутренний диаметр обратного трубопровода do=", &SegmentInput::do_, nullptr, 4, " (м)"},
    {"Длина обратного трубопровода на участке  lo=", &SegmentInput::lo, nullptr, 3, " (м)"},
    {"Cумма коэф.местных сопротивлений на участке по обратному трубопроводу zo=", &SegmentInput::zo, nullptr, 3, " "},
    {"Абсолютная шероховатость обратного трубопровода на участке ko=", &SegmentInput::ko, nullptr, 3, " (мм)"},
};
constexpr BlockLine kSupplyResults[] = {
    TextLine("Средняя скорость воды в подающем трубопроводе на участке"),
    {" vp=4*Gp/(3.6*Pi*dp^2)*ro)=", nullptr, &SegmentResult::vp, 3, " (м/c)"},
    TextLine("Безразмерный коэф. трения в подающем трубопроводе на участке"),
    {" lamp=1/( 1.14+2*lg(1000*dp/kp) )^2=", nullptr, &SegmentResult::lamp, 3, " "},
    TextLine("Удельная линейная потеря напора в подающем трубопроводе на участке "),
    {" Rp=lamp*vp[i]^2*1000/(2*g*dp)=", nullptr, &SegmentResult::Rp, 3, " (мм/м)"},
    TextLine("Потеря напора в подающем трубопроводе на участке "),
    {" dhp=Rp*lp[i]/1000 + zp*vp^2/(2*g)=", nullptr, &SegmentResult::dhp, 3, " (м)"},
};
constexpr BlockLine kReturnResults[] = {
    TextLine("Средняя скорость воды в обратном трубопроводе на участке"),
    {" vo=4*Go/(3.6*Pi*do^2)*ro)=", nullptr, &SegmentResult::vo, 3, " (м/c)"},
    TextLine("Безразмерный коэф. трения в обратном трубопроводе на участке"),
    {" lamo=1/( 1.14+2*lg(1000*do/ko) )^2=", nullptr, &SegmentResult::lamo, 3, " "},
    TextLine("Удельная линейная потеря напора в обратном трубопроводе на участке "),
    {" Ro=lamo*vo[i]^2*1000/(2*g*do)=", nullptr, &SegmentResult::Ro, 3, " (мм/м)"},
    TextLine("Потеря напора в обратном трубопроводе на участке "),
    {" dho=Ro*lo[i]/1000 + zo*vo^2/(2*g)=", nullptr, &SegmentResult::dho, 3, " (м)"},
};
constexpr BlockLine kTotal[] = {
    TextLine("Суммарная потеря давления на участке "),
    {" dh:=dhp+dho=", nullptr, &SegmentResult::dh, 3, " (м)"},
};

constexpr std::string_view kLineEnd = "\r\n";

// The block after its label, ready to copy: each number with the Windows-1251 bytes before it (the fixed lines
// since the number before, joined), and the bytes after the last number.
class BlockTemplate {
public:
    explicit BlockTemplate(bool twoPipe) {
        pending_ = std::string(kLineEnd) + "-----------------" + std::string(kLineEnd);
        add(kSupplyInput);
        if (twoPipe) add(kReturnInput);
        add(kSupplyResults);
        if (twoPipe) add(kReturnResults);
        add(kTotal);
        tail_ = Utf8ToCp1251(pending_);
    }

    void write(CalcText& text, const SegmentInput& in, const SegmentResult& r) const {
        for (const Number& number : numbers_) {
            text.writeCp1251(number.before);
            const long double value = number.line->input != nullptr ? in.*number.line->input : r.*number.line->result;
            text.writeNumber(number.line->decimals, value);
        }
        text.writeCp1251(tail_);
    }

private:
    struct Number {
        std::string before;  // Windows-1251
        const BlockLine* line;
    };

    template <size_t N>
    void add(const BlockLine (&lines)[N]) {
        for (const BlockLine& line : lines) {
            pending_ += line.before;
            if (line.input == nullptr && line.result == nullptr) {
                pending_ += kLineEnd;
                continue;
            }
            numbers_.push_back({Utf8ToCp1251(pending_), &line});
            pending_ = std::string(line.after) + std::string(kLineEnd);
        }
    }

    std::vector<Number> numbers_;
    std::string pending_;  // UTF-8 text since the last number
    std::string tail_;
};

}  // namespace

void WriteSegmentBlock(CalcText& text, const std::string& label, const SegmentInput& in, const SegmentResult& r,
                       bool twoPipe) {
    static const BlockTemplate kOnePipe(false), kTwoPipe(true);
    static const std::string kHeading = Utf8ToCp1251("\r\nУчасток №");
    text.writeCp1251(kHeading);
    text.CalcTextPart(label);
    (twoPipe ? kTwoPipe : kOnePipe).write(text, in, r);
}
