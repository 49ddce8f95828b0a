// Spreadsheet import: both CSV forms, headings, the editors' row checks, file-level refusals, appending as one change
// only when every row passes, and the templates.
#include "design/csv_import.h"

#include <gtest/gtest.h>

#include "../calc/scheme_fixture.h"
#include "base/text_codec.h"

namespace {

// Settings that differ only in scheme kind; every other field keeps its default.
CalcSettings Kind(SchemeKind kind) {
    CalcSettings s;
    s.schemeKind = kind;
    return s;
}
const CalcSettings kOnePipe = Kind(SchemeKind::OnePipe);
const CalcSettings kTwoPipe = Kind(SchemeKind::TwoPipe);

// A field of the segment at 1-based position recNo, made current.
double SegmentValue(Scheme& s, int recNo, SegmentField field) {
    // The record at recNo is left current. Later field() calls without a SetRecNo read this same
    // record, as the Terminal checks after SegmentValue do.
    s.segments.SetRecNo(recNo);
    return s.segments.field(field).asFloat();
}

// The problems of a preview as "line|column|reason".
std::vector<std::string> Problems(const ImportPreview& p) {
    std::vector<std::string> out;
    for (const ImportRow& row : p.rows)
        for (const ImportProblem& x : row.problems)
            out.push_back(std::to_string(x.line) + "|" + x.column + "|" + x.reason);
    return out;
}

// The existing segments 1-2 and 5-6 surround the imported 2-3 and 3-4 in node order.
TEST(CsvImport, RussianFormSegmentsAreAppendedAsOneChange) {
    Scheme s;
    AddSegment(s, {.uz1 = 1, .uz2 = 2});
    AddSegment(s, {.uz1 = 5, .uz2 = 6});
    s.segments.First();
    // The file uses ";" separators, decimal commas, CRLF ends and Windows-1251 text. One heading
    // is quoted and spans several lines. Full headings and short codes such as lp and gp1 are both
    // recognised.
    const std::string file = Utf8ToCp1251(
        "Номер узла вход;Номер узла выход;\"Диаметр\nподающего\nтрубоп-да\n(м)\";lp;Участок является конечным "
        "(последним "
        "в магистрали);gp1;zp;kp;Ср.скорость в подающем трубопроводе (м/с)\r\n"
        "2;3;0,207;120,5;да;15,25;2;0,5;1,2\r\n"
        "3;4;0,15;80;0;;1;0,5;\r\n");
    // The velocity heading is recognised but not taken in, so its columnOf entry is -1.
    const ImportPreview p = PrepareImportBytes(file, "seg.csv", ImportTarget::Segments, s, kOnePipe);
    ASSERT_TRUE(p.ok()) << p.error << " " << testing::PrintToString(Problems(p));
    EXPECT_EQ(p.dialect.separator, ';');
    EXPECT_TRUE(p.dialect.windows1251);
    EXPECT_EQ(p.columnOf.back(), -1);  // the velocity is a result: left out

    int changes = 0;
    s.segments.addListener([&](TableChange, int) { ++changes; });
    // ApplyImport returns the number of rows added. Both rows reach the listener as a single
    // change.
    EXPECT_EQ(ApplyImport(s, p), 2);
    EXPECT_EQ(changes, 1);  // one change for the grids
    EXPECT_TRUE(s.modified);
    EXPECT_TRUE(s.recalcNeeded);
    ASSERT_EQ(s.segments.RecordCount(), 4);
    // After sorting, 2-3 sits second, between 1-2 and 5-6, and is left as the current record.
    EXPECT_EQ(s.segments.RecNo(), 2);  // the first imported segment, in sorted place
    EXPECT_EQ(s.segments.field(SegmentField::Label).asString(), "2-3");
    EXPECT_EQ(SegmentValue(s, 2, SegmentField::SupplyDiameter), 0.207);
    EXPECT_EQ(SegmentValue(s, 2, SegmentField::SupplyLength), 120.5);
    EXPECT_EQ(SegmentValue(s, 2, SegmentField::EnteredSupplyFlow), 15.25);
    // "да" reads as true for the terminal mark.
    EXPECT_TRUE(s.segments.field(SegmentField::Terminal).asBoolean());
    // An empty flow cell is stored as 0, and "0" in the terminal column reads as false.
    EXPECT_EQ(SegmentValue(s, 3, SegmentField::EnteredSupplyFlow), 0);
    EXPECT_FALSE(s.segments.field(SegmentField::Terminal).asBoolean());
    EXPECT_EQ(s.segments.field(SegmentField::Label).asString(), "3-4");
}

TEST(CsvImport, InternationalFormConsumersWithGridHeadings) {
    Scheme s;
    AddConsumer(s, 3, "Дом 1", 0, 20, 15, 0);
    // The file uses "," separators, decimal points and UTF-8. The quoted name "Школа, №2" keeps
    // its comma. The connection kind is given as words.
    const std::string file =
        "Потребитель,№ узла присоед.,Признак схемы присоед.,Расход во-ды через устройство (т/час),ha,ui,"
        "\"Высота\nприсоед.\nздания\n(м)\",Примечание\n"
        "\"Школа, №2\",5,элеваторное,15.5,5,0.2,9,\n"
        "Баня,2,Непосредственное присоединение,8,10,1.5,,\n";
    const ImportPreview p = PrepareImportBytes(file, "c.csv", ImportTarget::Consumers, s, kTwoPipe);
    ASSERT_TRUE(p.ok()) << p.error << " " << testing::PrintToString(Problems(p));
    EXPECT_EQ(p.dialect.separator, ',');
    EXPECT_FALSE(p.dialect.windows1251);
    ASSERT_EQ(ApplyImport(s, p), 2);
    ASSERT_EQ(s.consumers.RecordCount(), 3);
    // Consumers sort by node: Баня at 2, Дом 1 at 3, Школа at 5. The imported Школа ends third and
    // is left current.
    EXPECT_EQ(s.consumers.RecNo(), 3);  // "Школа, №2" at node 5 sorts last
    EXPECT_EQ(s.consumers.field(ConsumerField::Name).asString(), "Школа, №2");
    EXPECT_EQ(ConnectionOf(s.consumers.field(ConsumerField::Connection).asInteger()), Connection::Elevator);
    EXPECT_EQ(s.consumers.field(ConsumerField::MixingRatio).asFloat(), 0.2);
    EXPECT_EQ(s.consumers.field(ConsumerField::Flow).asFloat(), 15.5);
    s.consumers.First();
    EXPECT_EQ(s.consumers.field(ConsumerField::Name).asString(), "Баня");
    // The file gives Баня a mixing coefficient of 1.5, but a direct connection stores 0.
    EXPECT_EQ(s.consumers.field(ConsumerField::MixingRatio).asFloat(),
              0);  // a direct connection has no mixing coefficient
}

// A sheet of the segment result grid: the label gives the nodes, and with no terminal mark only the segments that end
// the network are terminal, though every segment shows a flow.
TEST(CsvImport, ResultGridSheetGivesNodesAndTerminalSegments) {
    Scheme s;
    const std::string file =
        "№ участка;Расход по подающему трубоп-ду (т/час);dp;lp;Ср.скорость в подающем трубопроводе (м/с)\n"
        "1-2;30;0,2;50;1,1\n2-3;10;0,1;50;1\n4-2;20;0,1;50;0,9\n";
    // With pump node 1 and no terminal column, 2-3 and 4-2 come out terminal and 1-2 does not, as
    // expected below.
    CalcSettings settings = kOnePipe;
    settings.pumpNode = 1;
    const ImportPreview p = PrepareImportBytes(file, "s.csv", ImportTarget::Segments, s, settings);
    ASSERT_TRUE(p.ok()) << p.error << " " << testing::PrintToString(Problems(p));
    ApplyImport(s, p);
    const struct {
        const char* label;
        int uz1, uz2;
        bool konec;
    } expected[] = {{"1-2", 1, 2, false}, {"2-3", 2, 3, true}, {"4-2", 4, 2, true}};
    s.segments.First();
    for (const auto& e : expected) {
        EXPECT_EQ(s.segments.field(SegmentField::Label).asString(), e.label);
        EXPECT_EQ(s.segments.field(SegmentField::InletNode).asInteger(), e.uz1);
        EXPECT_EQ(s.segments.field(SegmentField::OutletNode).asInteger(), e.uz2);
        EXPECT_EQ(s.segments.field(SegmentField::Terminal).asBoolean(), e.konec) << e.label;
        s.segments.Next();
    }
}

// Each bad row is shown with its line, its column as the file heads it, and the editors' own words, in the order of
// the file's columns.
TEST(CsvImport, RowsAreCheckedAsTheEditorsCheckThem) {
    // The existing segment 7-8 makes the row "8;7" a duplicate even with its nodes reversed.
    Scheme s;
    AddSegment(s, {.uz1 = 7, .uz2 = 8});
    const std::string header = "uz1;uz2;Диаметр подающего трубоп-да (м);do;lp;lo;konec;gp1;go1\n";
    const struct {
        const char* row;
        std::vector<std::string> problems;
    } cases[] = {
        {"1;2;0,1;0,1;10;10;0;;", {}},
        {"1;2;abc;0,1;10;10;0;;", {"2|Диаметр подающего трубоп-да (м)|не число: «abc»"}},
        {"1;2;0,1;0,1;1 200;10;0;;", {"2|lp|число с разделителем разрядов (уберите разделители): «1 200»"}},
        {"1;2;0,1;0,1;1E3;10;0;;",
         {"2|lp|число в экспоненциальной форме (запишите его обычной десятичной дробью): «1E3»"}},
        {";2;0,1;0,1;10;10;0;;", {"2|uz1|Вы забыли ввести номер узла вход !"}},
        {"1;2,5;0,1;0,1;10;10;0;;", {"2|uz2|номер узла должен быть целым числом: «2,5»"}},
        {"3;3;0,1;0,1;10;10;0;;", {"2|uz1|Номер узла-вход и узла-выход на участке не должны совпадать !"}},
        {"8;7;0,1;0,1;10;10;0;;", {"2|uz1|Участок с этим номером уже существует !"}},
        {"1;2;0;0,1;10;10;0;;",
         {"2|Диаметр подающего трубоп-да (м)|Вы забыли ввести диаметр подающего трубопровода !"}},
        {"1;2;0,1;0;10;10;0;;", {"2|do|Вы забыли ввести диаметр обратного трубопровода !"}},
        {"1;2;0,1;0,1;10;-1;0;;", {"2|lo|число не может быть отрицательным: «-1»"}},
        {"1;-2;-0,1;0,1;10;10;0;;",
         {"2|uz2|номер узла не может быть отрицательным: «-2»",
          "2|Диаметр подающего трубоп-да (м)|число не может быть отрицательным: «-0,1»"}},
        {"1;2;0,1;0,1;10;10;да;5;", {"2|go1|Вы забыли ввести расход воды по обратному трубопроводу !"}},
        {"1;2;0,1;0,1;10;10;может быть;5;5", {"2|konec|ожидается «да» или «нет» (1 или 0): «может быть»"}},
        {"1;2;0,1;0,1;10;10", {"2||в строке 6 полей, а в заголовке 9"}},
        {"1;2;0,1;0,1;10;10;0;;;;7", {"2||в строке 11 полей, а в заголовке 9"}},
        {";;0;0;0;0;1;;",
         {"2|uz1|Вы забыли ввести номер узла вход !", "2|uz2|Вы забыли ввести номер узла выход !",
          "2|Диаметр подающего трубоп-да (м)|Вы забыли ввести диаметр подающего трубопровода !",
          "2|do|Вы забыли ввести диаметр обратного трубопровода !",
          "2|lp|Вы забыли ввести длину подающего трубопровода на участке !",
          "2|lo|Вы забыли ввести длину обратного трубопровода на участке !",
          "2|gp1|Вы забыли ввести расход воды по подающему трубопроводу !",
          "2|go1|Вы забыли ввести расход воды по обратному трубопроводу !"}},
        // A cell that cannot be read stops only the checks of its own field; the others still speak.
        {"1;1;abc;0,1;10;0;0;;",
         {"2|uz1|Номер узла-вход и узла-выход на участке не должны совпадать !",
          "2|Диаметр подающего трубоп-да (м)|не число: «abc»",
          "2|lo|Вы забыли ввести длину обратного трубопровода на участке !"}},
    };
    // The rows show several rules. Zero and empty both count as not entered for nodes, diameters
    // and lengths. The flows gp1 and go1 are required only when konec marks the segment terminal,
    // so the first row passes with them empty. A field-count mismatch has an empty column.
    for (const auto& c : cases) {
        const ImportPreview p = PrepareImportBytes(header + c.row + "\n", "s.csv", ImportTarget::Segments, s, kTwoPipe);
        ASSERT_TRUE(p.error.empty()) << p.error;
        EXPECT_EQ(Problems(p), c.problems) << c.row;
        // ok() holds exactly when no row has a problem, since none of these cases has a file-level
        // error.
        EXPECT_EQ(p.ok(), c.problems.empty()) << c.row;
    }
}

TEST(CsvImport, ConsumerRowsAreCheckedAsTheEditorChecksThem) {
    Scheme s;
    AddConsumer(s, 3, "Дом 1", 0, 20, 15, 0);
    const std::string header = "potreb;uz;priznak;gi\n";
    const struct {
        const char* rows;
        std::vector<std::string> problems;
    } cases[] = {
        {"  Дом 1 ;4;0;5", {"2|potreb|Такой Потребитель уже существует !"}},
        {"дом 1;4;0;5", {}},  // letter case counts
        {"Баня;4;0;5\nБаня;6;1;5", {"3|potreb|Такой Потребитель уже есть в строке 2 файла !"}},
        {";4;0;5", {"2|potreb|Вы забыли ввести наименование потребителя !"}},
        {"Баня;0;0;5", {"2|uz|Вы забыли ввести номер узла, к которому подключен потребитель !"}},
        {"Баня;4;0;0", {"2|gi|Вы забыли ввести расход сетевой воды через устройство !"}},
        {"Баня;4;насос;5", {"2|priznak|неизвестная схема присоединения: «насос»"}},
    };
    for (const auto& c : cases) {
        const ImportPreview p =
            PrepareImportBytes(header + c.rows + "\n", "c.csv", ImportTarget::Consumers, s, kTwoPipe);
        ASSERT_TRUE(p.error.empty()) << p.error;
        EXPECT_EQ(Problems(p), c.problems) << c.rows;
    }
}

TEST(CsvImport, DuplicateSegmentsWithinTheFileAreFoundEitherWayRound) {
    Scheme s;
    const ImportPreview p = PrepareImportBytes("uz1;uz2;dp;lp\n1;2;0,1;5\n4;5;0,1;5\n2;1;0,1;5\n", "s.csv",
                                               ImportTarget::Segments, s, kOnePipe);
    EXPECT_EQ(Problems(p), (std::vector<std::string>{"4|uz1|Участок с этим номером уже есть в строке 2 файла !"}));
}

// File-level refusals go into error, prefixed by the file name and, where known, the line and
// column, and they make ok() false. The repeated-heading case matches dp and the full diameter
// heading as the same column. A two-pipe scheme also requires the return diameter.
TEST(CsvImport, FilesThatCannotBeImportedNameFileLineAndColumn) {
    Scheme s;
    const struct {
        std::string bytes;
        CalcSettings settings;
        const char* error;
    } cases[] = {
        {"", kOnePipe, "f.csv: файл пуст"},
        {"\xFF\xFEu\0", kOnePipe,
         "f.csv: файл записан в кодировке UTF-16 (\"текст Юникод\"); сохраните его в формате CSV"},
        {"uz1;uz2;dp;lp\n1;\"2;3\n", kOnePipe, "f.csv, строка 2: кавычка не закрыта до конца файла"},
        {"uz1;uz2;dp;lp;Цвет трубы\n1;2;0,1;5;синий\n", kOnePipe,
         "f.csv, строка 1, столбец 5: неизвестный заголовок столбца «Цвет трубы»"},
        {"uz1;uz2;dp;lp;Диаметр подающего трубоп-да (м)\n", kOnePipe,
         "f.csv, строка 1, столбец 5: столбец «Диаметр подающего трубоп-да (м)» повторяет столбец 3"},
        {"uz1;uz2;dp\n1;2;0,1\n", kOnePipe,
         "f.csv, строка 1: нет столбца «Длина подающего трубопровода на участке (м)»"},
        {"uz1;dp;lp\n1;0,1;5\n", kOnePipe, "f.csv, строка 1: нет столбца «Номер узла выход»"},
        {"uz1;uz2;dp;lp\n1;2;0,1;5\n", kTwoPipe,
         "f.csv, строка 1: нет столбца «Внутренний диаметр обратного трубопровода на участке (м)»"},
        {"uz1;uz2;dp;lp\n", kOnePipe, "f.csv, строка 1: после строки заголовков нет ни одной строки данных"},
    };
    for (const auto& c : cases) {
        const ImportPreview p = PrepareImportBytes(c.bytes, "f.csv", ImportTarget::Segments, s, c.settings);
        EXPECT_EQ(p.error, c.error);
        EXPECT_FALSE(p.ok());
    }
    // A path that cannot be read is reported through PrepareImport with the path as given.
    EXPECT_EQ(PrepareImport("/no/such.csv", ImportTarget::Segments, s, kOnePipe).error,
              "/no/such.csv: не удалось прочитать файл");
}

TEST(CsvImport, NegativeNodesOfALabelAreNamedAsNegative) {
    Scheme s;
    const ImportPreview p =
        PrepareImportBytes("Участок;dp;lp\n-5-6;0,1;5\n", "s.csv", ImportTarget::Segments, s, kOnePipe);
    // The label "-5-6" is refused as a negative node, quoting the whole label.
    EXPECT_EQ(Problems(p), (std::vector<std::string>{"2|Участок|номер узла не может быть отрицательным: «-5-6»"}));
}

// Outside input of any length is quoted by a short piece: a file of one long line neither hangs the window that
// shows the message nor fills the memory.
TEST(CsvImport, MessagesQuoteOnlyAShortPieceOfTheInput) {
    Scheme s;
    const std::string longHeading(1 << 20, 'x');
    const ImportPreview heading =
        PrepareImportBytes("uz1;uz2;dp;" + longHeading + "\n1;2;0,1;5\n", "f.csv", ImportTarget::Segments, s, kOnePipe);
    // Quotes are cut to 39 characters followed by "…". Stored headings stay within 100 bytes.
    EXPECT_EQ(heading.error,
              "f.csv, строка 1, столбец 4: неизвестный заголовок столбца «" + std::string(39, 'x') + "…»");
    for (const std::string& h : heading.headings) EXPECT_LE(h.size(), 100u);

    const std::string longCell = "Дом " + std::string(1 << 20, '7');
    const ImportPreview cell =
        PrepareImportBytes("uz1;uz2;dp;lp\n1;2;0,1;" + longCell + "\n", "f.csv", ImportTarget::Segments, s, kOnePipe);
    ASSERT_EQ(cell.rows.size(), 1u);
    // "Дом " is 4 characters and, with 35 sevens, makes 39. The cut counts characters, not the 6
    // UTF-8 bytes of "Дом". Stored cells stay within 200 bytes.
    EXPECT_EQ(Problems(cell), (std::vector<std::string>{"2|lp|не число: «Дом " + std::string(35, '7') + "…»"}));
    for (const std::string& c : cell.rows[0].cells) EXPECT_LE(c.size(), 200u);

    // A name is stored whole all the same; only what is shown is cut.
    const std::string longName = "Дом " + std::string(300, 'N');
    const ImportPreview names =
        PrepareImportBytes("potreb;uz;gi\n" + longName + ";4;5\n", "c.csv", ImportTarget::Consumers, s, kOnePipe);
    ASSERT_TRUE(names.ok()) << names.error;
    // The 304-character name comes back whole from the row's value, although quotes and shown
    // cells are cut.
    EXPECT_EQ(ValueToText(names.rows[0].values[ImportColumnOf(ConsumerField::Name)]), longName);
}

// A UTF-8 file with one line written in Windows-1251 (or the other way round) is read line by line, and the note
// names that line.
TEST(CsvImport, AFileMixingEncodingsIsReadLineByLine) {
    Scheme s;
    const std::string utf8 = "Наименование потребителя:;uz;gi\nШкола;4;5\n" + Utf8ToCp1251("Баня") + ";5;6\nДом;6;7\n";
    const ImportPreview p = PrepareImportBytes(utf8, "c.csv", ImportTarget::Consumers, s, kOnePipe);
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_FALSE(p.dialect.windows1251);
    ASSERT_EQ(p.rows.size(), 3u);
    EXPECT_EQ(ValueToText(p.rows[1].values[ImportColumnOf(ConsumerField::Name)]), "Баня");
    EXPECT_EQ(ImportProblemLines(p), (std::vector<std::string>{"строка 3 записана в кодировке Windows-1251, "
                                                               "остальные — в UTF-8; каждая строка прочитана в своей "
                                                               "кодировке"}));

    // The reverse case is a Windows-1251 file with one UTF-8 line; it likewise decodes correctly
    // with one note.
    const std::string windows = Utf8ToCp1251("Наименование потребителя:;uz;gi\r\nШкола;4;5\r\n") + "Баня;5;6\r\n";
    const ImportPreview q = PrepareImportBytes(windows, "c.csv", ImportTarget::Consumers, s, kOnePipe);
    ASSERT_TRUE(q.ok()) << q.error;
    EXPECT_TRUE(q.dialect.windows1251);
    EXPECT_EQ(ValueToText(q.rows[1].values[ImportColumnOf(ConsumerField::Name)]), "Баня");
    EXPECT_EQ(ImportProblemLines(q).size(), 1u);
}

TEST(CsvImport, NothingIsWrittenUnlessEveryRowPasses) {
    // One bad row out of two blocks the whole import. ApplyImport adds nothing, returns 0 and
    // leaves the scheme unmodified.
    Scheme s;
    AddSegment(s, {.uz1 = 1, .uz2 = 2});
    const ImportPreview p =
        PrepareImportBytes("uz1;uz2;dp;lp\n2;3;0,1;5\n3;4;0;5\n", "s.csv", ImportTarget::Segments, s, kOnePipe);
    EXPECT_EQ(p.problemCount(), 1);
    EXPECT_EQ(ApplyImport(s, p), 0);
    EXPECT_EQ(s.segments.RecordCount(), 1);
    EXPECT_FALSE(s.modified);
    // ImportProblemLines words a problem as its line, the column heading from the file, and the
    // reason.
    EXPECT_EQ(ImportProblemLines(p),
              (std::vector<std::string>{"строка 3, столбец «dp»: Вы забыли ввести диаметр подающего трубопровода !"}));
}

// A template read back has every heading it needs and no data yet; a one-pipe template leaves the return pipe out.
TEST(CsvImport, TemplatesAreReadBackByTheImport) {
    Scheme s;
    for (SchemeKind kind : {SchemeKind::OnePipe, SchemeKind::TwoPipe}) {
        // A template is a single Windows-1251 heading line. Read back, it fails only for lacking
        // data rows and yields 13 headings for two-pipe or 8 for one-pipe.
        const std::string bytes = ImportTemplate(ImportTarget::Segments, Kind(kind));
        const ImportPreview p = PrepareImportBytes(bytes, "t.csv", ImportTarget::Segments, s, Kind(kind));
        EXPECT_EQ(p.error, "t.csv, строка 1: после строки заголовков нет ни одной строки данных");
        EXPECT_TRUE(p.dialect.windows1251);
        EXPECT_EQ(p.headings.size(), kind == SchemeKind::TwoPipe ? 13u : 8u);
    }
    EXPECT_EQ(Cp1251ToUtf8(ImportTemplate(ImportTarget::Consumers, kOnePipe)),
              "Наименование потребителя:;Потребитель подключен к узлу №;Схема присоединения потребителя;"
              "Расход сетевой воды через устройство (т/час);Сопротивление потребителя (м);Коэф. смешения;"
              "Высота присоединяемого здания (м)\r\n");
    // A template row with the optional cells left empty passes the import.
    const std::string filled = ImportTemplate(ImportTarget::Consumers, kOnePipe) + Utf8ToCp1251("Баня;4;;5;;;\r\n");
    EXPECT_TRUE(PrepareImportBytes(filled, "t.csv", ImportTarget::Consumers, s, kOnePipe).ok());
}

}  // namespace
