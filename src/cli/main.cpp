// morvika-calc: loads a scheme, calculates it as the "Расчет" button does and prints the summary.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/calculate_network.h"
#include "cli/command_line_option.h"
#include "cli/design_steps.h"
#include "cli/graph_options.h"
#include "cli/regime_options.h"
#include "cli/solve_options.h"
#include "cli/work_folder.h"
#include "export/result_workbook.h"
#include "model/atomic_file.h"
#include "model/scheme_ops.h"
#include "model/shipped_files.h"
#include "report/report.h"

namespace {

// The help text's exit codes are these values. The regime, solve and graph steps return the same
// numbers, which Run passes on unchanged.
constexpr int kSucceeded = 0;
constexpr int kNotCalculated = 1;
constexpr int kUsageOrFileError = 2;

// main prints this text verbatim for --help or -h. It states the defaults of the limits and the
// headers of every CSV, so it must follow any change to those elsewhere.
const char* const kHelp =
    "Использование: morvika-calc СХЕМА.tvr [--text ФАЙЛ] [--save ФАЙЛ] [--report ФАЙЛ]\n"
    "                    [--xlsx ФАЙЛ] [--select-diameters [--max-loss-main X]\n"
    "                    [--max-loss-branch X] [--max-velocity X]]\n"
    "                    [--profile ФАЙЛ.csv] [--graph ФАЙЛ] [--line N]\n"
    "                    [--from УЗЕЛ] [--to УЗЕЛ] [--equal-spacing] [--limits]\n"
    "                    [--regime ФАЙЛ.csv] [--fill-reserve M] [--max-system-head M]\n"
    "                    [--boiling-reserve M] [--min-return-head M]\n"
    "                    [--max-supply-head M] [--min-inlet-head M] [--static-head M]\n"
    "                    [--solve ring|check [--outlet-head M] [--inlet-head M]\n"
    "                    [--round-devices ММ] [--solve-segments ФАЙЛ.csv]\n"
    "                    [--solve-consumers ФАЙЛ.csv] [--solve-nodes ФАЙЛ.csv]]\n"
    "\n"
    "Рассчитывает гидравлическую схему тепловой сети без окон программы Morvika.\n"
    "\n"
    "Схема загружается так же, как командой \"Загрузить\": настройки расчета берутся из\n"
    "схемы, незаполненные заменяются принятыми по умолчанию (узел сетевого насоса 1,\n"
    "входной напор 15 м, температуры воды 70 и 30 град.). Затем схема рассчитывается,\n"
    "как по кнопке \"Расчет\".\n"
    "\n"
    "На стандартный вывод (в UTF-8) выводятся заголовок итогов расчета\n"
    "(\"Расчет произведен !\" или \"Расчет не произведен !\") и все строки итогов;\n"
    "строки, которые окно итогов показывает красным, начинаются с \"! \".\n"
    "\n"
    "Параметры:\n"
    "  --text ФАЙЛ   записать текст расчета в ФАЙЛ (Windows-1251, строки с CR LF);\n"
    "                если проверки исходных данных отказали в расчете или текст не удалось\n"
    "                записать целиком (нет места на диске), файл не создается\n"
    "  --save ФАЙЛ   сохранить схему вместе с результатами расчета в ФАЙЛ (формат .tvr);\n"
    "                настройки записываются такими, какими были загружены\n"
    "  --report ФАЙЛ записать отчет (документ RTF, как по кнопке \"Печать\") в ФАЙЛ;\n"
    "                отчет делается только после успешного расчета. Шаблон blank.rtf\n"
    "                берется из папки программы или из ../share/morvika рядом с ней\n"
    "  --xlsx ФАЙЛ   записать результаты в книгу Excel (.xlsx): листы \"Участки\",\n"
    "                \"Потребители\" (при расчете с потребителями), \"Сводка\" и \"Режим\"\n"
    "                (таблица проверки режима, как в --regime, с пределами режима\n"
    "                из командной строки); книга делается только после успешного расчета\n"
    "  --select-diameters\n"
    "                перед расчетом подобрать для каждого участка наименьшие трубы\n"
    "                из каталога pipes.csv, при которых удельные потери напора и\n"
    "                скорость воды не превышают ограничений, и вывести по строке на\n"
    "                каждый измененный участок (\"! \" - ни одна труба не подошла,\n"
    "                принята наибольшая). Каталог берется оттуда же, откуда шаблон\n"
    "  --max-loss-main X    удельные потери на магистрали, мм/м (по умолчанию 8)\n"
    "  --max-loss-branch X  удельные потери на ответвлениях, мм/м (по умолчанию 30)\n"
    "  --max-velocity X     скорость воды, м/с (по умолчанию 3)\n"
    "\n"
    "Пьезометрический график (после успешного расчета магистрали строятся заново,\n"
    "как по кнопке \"Пьезометр\"):\n"
    "  --profile ФАЙЛ.csv  записать значения графика участка магистрали в CSV (UTF-8,\n"
    "                через запятую, числа с точкой): строка заголовка\n"
    "                node,x_m,terrain_m,supply_in_m,supply_out_m,return_in_m,return_out_m,\n"
    "                consumer,building_m и по строке на узел: номер узла, положение\n"
    "                на графике (м от начала участка), отметка земли, напоры в подающем\n"
    "                трубопроводе при входе в узел и после насосов и сопротивлений узла,\n"
    "                то же в обратном (пусто для однотрубной схемы), первый потребитель\n"
    "                узла и высота здания (пусто без потребителей)\n"
    "  --graph ФАЙЛ  нарисовать тот же график, что и окно \"Пьезометр\", в ФАЙЛ .png, .bmp\n"
    "                или .pdf (40 точек на узел, не меньше 1200 x 700); дисплей не нужен\n"
    "  --line N      магистраль N в порядке текста расчета (1 - первая); по умолчанию\n"
    "                самая нагруженная\n"
    "  --from УЗЕЛ, --to УЗЕЛ  начальный и конечный узлы участка на этой магистрали\n"
    "                (по умолчанию первый и последний); порядок не важен, участок идет\n"
    "                в порядке магистрали\n"
    "  --equal-spacing  узлы на равных расстояниях (\"Не масштабировать\"): положение\n"
    "                x_m - порядковый номер узла на участке 0, 1, 2...\n"
    "  --limits      нарисовать на графике пределы режима (\"Пределы режима\"): границу\n"
    "                вскипания, наибольший напор в системах, наименьший напор\n"
    "                в обратном, отметки заполнения систем у потребителей и\n"
    "                статический напор, если задан, - с пределами из параметров\n"
    "                проверки режима ниже; участки линий напоров, нарушающие\n"
    "                пределы, выделяются красным\n"
    "  На стандартный вывод после итогов выводится строка\n"
    "  \"Магистраль N из K: узлы A–B (M узлов)\", у самой нагруженной с пометкой\n"
    "  \" — самая нагруженная\".\n"
    "\n"
    "Проверка режима давлений (после успешного расчета; нарушения режима не меняют\n"
    "код завершения). Если задан любой из этих параметров, после итогов выводится\n"
    "строка \"Режим: нарушений нет\" или \"Режим: нарушения в N узлах из M\", за ней по\n"
    "строке на каждую нарушенную проверку (худший узел и запас, м) и на каждого\n"
    "потребителя с недостатком напора (узел, располагаемый и нужный напор):\n"
    "  --regime ФАЙЛ.csv  записать таблицу режима в CSV (UTF-8, через запятую, числа\n"
    "                с точкой, 3 знака): строка заголовка\n"
    "                node,terrain_m,supply_min_m,supply_max_m,return_min_m,return_max_m,\n"
    "                building_m,boiling_limit_m,fill_limit_m,max_system_m,min_return_m,\n"
    "                max_supply_m,violations и по строке на узел, до которого доходит\n"
    "                магистраль, по возрастанию номера узла\n"
    "  Пределы режима, м (файл настроек не читается: без этих параметров берутся\n"
    "  значения по умолчанию):\n"
    "  --fill-reserve M     запас напора на заполнение систем (по умолчанию 5)\n"
    "  --max-system-head M  наибольший напор в системах потребителей (60)\n"
    "  --boiling-reserve M  запас напора до вскипания (5)\n"
    "  --min-return-head M  наименьший напор в обратном трубопроводе (5)\n"
    "  --max-supply-head M  наибольший напор в подающем трубопроводе (160)\n"
    "  --min-inlet-head M   наименьший напор на входе сетевого насоса (5)\n"
    "  --static-head M      статический напор, м от нуля отметок (по умолчанию\n"
    "                не задан и не проверяется)\n"
    "  Запасы и наименьшие напоры не могут быть меньше нуля, наибольшие напоры\n"
    "  должны быть больше нуля.\n"
    "\n"
    "Расчет сети (после расчета, нашедшего напоры, даже если затем проверка конечных\n"
    "участков нашла ошибки; схема не меняется):\n"
    "  --solve ring  \"Расчет кольцевой сети\": расходы конечных участков, кольца\n"
    "                рассчитываются, а не разрезаются\n"
    "  --solve check \"Поверочный расчет\": потребители с дросселирующими устройствами\n"
    "                последнего расчета получают расход, который дают напоры\n"
    "                (нужен расчет с потребителями)\n"
    "  --outlet-head M  выходной напор сетевого насоса, м (как на закладке настроек;\n"
    "                по умолчанию - напор расчета)\n"
    "  --inlet-head M   входной напор сетевого насоса, м (то же)\n"
    "  --round-devices ММ  округлить диаметры шайб и сопел до шага ММ, мм\n"
    "  --solve-segments ФАЙЛ.csv  записать участки: строка заголовка\n"
    "                segment,uz1,uz2,supply_flow,return_flow,supply_loss,return_loss,\n"
    "                supply_head1,supply_head2,return_head1,return_head2\n"
    "  --solve-consumers ФАЙЛ.csv  записать потребителей: строка заголовка\n"
    "                consumer,node,design_flow,actual_flow,ratio,available_head\n"
    "  --solve-nodes ФАЙЛ.csv  записать узлы: строка заголовка\n"
    "                node,supply_head,return_head,terrain\n"
    "  (UTF-8, через запятую, числа с точкой, 3 знака; расходы в т/ч, напоры в м.)\n"
    "  После итогов выводится строка с видом расчета, числом итераций и наибольшим\n"
    "  небалансом (или причиной отказа), а при --solve check - по строке на\n"
    "  потребителя, получающего меньше 95 % расчетного расхода.\n"
    "\n"
    "  --help        показать эту справку\n"
    "\n"
    "Рабочие файлы создаются во временной папке, которая удаляется по завершении;\n"
    "файл настроек пользователя и его папка TEMP не затрагиваются.\n"
    "\n"
    "Код завершения:\n"
    "  0  расчет произведен\n"
    "  1  расчет не произведен (проверки отказали в расчете, расчет прерван)\n"
    "     или после расчета найдены ошибки в указании конечных участков;\n"
    "     тогда и график не строится\n"
    "  2  ошибка в командной строке (в том числе один файл для двух выводов),\n"
    "     схема отсутствует, повреждена или не является схемой,\n"
    "     не удалось записать ФАЙЛ (или он только для чтения), создать отчет\n"
    "     или временную папку,\n"
    "     не найден каталог труб, нет магистрали N или узла на ней\n"
    "С --solve код завершения дает расчет сети: 0 - расчет сети сошелся,\n"
    "1 - отказано в расчете сети или он не сошелся (причина выводится после итогов),\n"
    "2 - как выше.\n";

// Holds everything ParseOptions reads. An empty optional means that output was not asked for. An
// empty `scheme` means no scheme path has been seen yet, and a second positional argument is
// refused once one has.
struct Options {
    std::string scheme;
    std::optional<std::string> textFile;
    std::optional<std::string> saveFile;
    std::optional<std::string> reportFile;
    GraphOptions graph;
    RegimeOptions regime;
    SolveOptions solve;
    std::optional<std::string> xlsxFile;
    bool selectDiameters = false;
    // Starts at the SelectionLimits defaults, and only the limits given on the command line are
    // overwritten. limitGiven records that any limit was given, so limits without
    // --select-diameters can be refused after the whole line is read.
    SelectionLimits limits;
    bool limitGiven = false;
    // When set, main prints the help and never calls Run, and ParseOptions does not require a
    // scheme.
    bool help = false;
};

// Every usage or file error goes through here, so all of them print the same prefix and end with
// status 2.
int Fail(const std::string& message) {
    std::fprintf(stderr, "morvika-calc: %s\n", message.c_str());
    return kUsageOrFileError;
}

// Every file the command line asks to write, with the option that names it.
std::vector<std::pair<std::string, std::string>> OutputFiles(const Options& options) {
    // The order of the add calls decides which option a collision message names first: the earlier
    // entry in this list becomes outputs[i].
    std::vector<std::pair<std::string, std::string>> outputs;
    const auto add = [&outputs](const char* option, const std::optional<std::string>& file) {
        if (file) outputs.emplace_back(option, *file);
    };
    add("--text", options.textFile);
    add("--save", options.saveFile);
    add("--report", options.reportFile);
    add("--xlsx", options.xlsxFile);
    add("--profile", options.graph.csvFile);
    add("--graph", options.graph.pictureFile);
    add("--regime", options.regime.csvFile);
    add("--solve-segments", options.solve.segmentsFile);
    add("--solve-consumers", options.solve.consumersFile);
    add("--solve-nodes", options.solve.nodesFile);
    return outputs;
}

// Whether two paths name one file: the same path once links and ".." are resolved, or one existing file.
bool SameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    // fs::equivalent needs both files to exist. The error_code overload returns false instead of
    // throwing when they do not, and the check falls back to normalised absolute paths.
    // weakly_canonical resolves the part that exists and normalises the rest, so "out/../a.csv"
    // and "a.csv" compare equal before either file exists. Reusing ec1 is sound because each
    // error_code overload clears it on success.
    std::error_code ec1, ec2;
    if (fs::equivalent(a, b, ec1)) return true;
    const fs::path pa = fs::weakly_canonical(fs::absolute(a, ec1), ec1);
    const fs::path pb = fs::weakly_canonical(fs::absolute(b, ec2), ec2);
    // An error converting either path makes the two count as different files, so the check never
    // refuses a run it cannot decide.
    return !ec1 && !ec2 && pa == pb;
}

// Two outputs written into one file would leave only the last: the error text, empty when every file is its own.
std::string OutputCollision(const Options& options) {
    // Each pair is compared once, with j above i, and the first collision found is the one
    // reported. There are at most ten outputs, so the quadratic loop stays small.
    const auto outputs = OutputFiles(options);
    for (size_t i = 0; i < outputs.size(); ++i)
        for (size_t j = i + 1; j < outputs.size(); ++j)
            if (SameFile(outputs[i].second, outputs[j].second))
                return "файл " + outputs[j].second + " указан и в " + outputs[i].first + ", и в " + outputs[j].first +
                       ": каждый вывод записывается в свой файл (см. --help)";
    return {};
}

// Sets the message and returns nullopt, so ParseOptions can return the call as its own result.
std::optional<Options> MissingFileName(const std::string& option, std::string& error) {
    error = "после " + option + " нужно указать имя файла (см. --help)";
    return std::nullopt;
}

// None means argv[i] is not a selection limit. Read means it was taken into the options. Bad means
// it was given without a usable number, and `error` is set.
enum class LimitOption { None, Read, Bad };

// Reads `argv[i]` when it is one of the limits of the diameter selection; Bad, with `error` set, for a limit
// without a usable number.
LimitOption ReadLimitOption(int& i, int argc, char** argv, Options& options, std::string& error) {
    // Maps each option name to a pointer-to-member of SelectionLimits, so one loop serves all
    // three limits. A new limit needs only a new row here.
    const std::pair<const char*, double SelectionLimits::*> limits[] = {
        {"--max-loss-main", &SelectionLimits::maxLossMain},
        {"--max-loss-branch", &SelectionLimits::maxLossBranch},
        {"--max-velocity", &SelectionLimits::maxVelocity},
    };
    for (const auto& [name, member] : limits) {
        // OptionValue moves `i` only for the option that matches, so names that do not match leave
        // `i` for the next row. A missing value comes back as an empty text and fails ParseLimit,
        // so it gets the same message as a zero or a non-number.
        const std::optional<std::string> text = OptionValue(name, i, argc, argv);
        if (!text) continue;
        const std::optional<double> value = ParseLimit(*text);
        if (!value) {
            error = std::string("после ") + name + " нужно указать число больше нуля (см. --help)";
            return LimitOption::Bad;
        }
        // A limit given twice keeps its last value.
        options.limits.*member = *value;
        options.limitGiven = true;
        return LimitOption::Read;
    }
    return LimitOption::None;
}

// Reads the command line; nullopt with `error` set when it is not usable.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options options;
    // The order of the branches matters. Named options are tried first, then any argument starting
    // with '-' that no branch took is an error, and only what remains counts as the scheme path.
    // Each Take or Read call moves `i` past a separate value itself.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // --help does not end the loop, so later arguments are still read and can still make
        // parsing fail.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (auto text = OptionValue("--text", i, argc, argv)) {
            if (text->empty()) return MissingFileName("--text", error);
            options.textFile = *text;
        } else if (auto save = OptionValue("--save", i, argc, argv)) {
            if (save->empty()) return MissingFileName("--save", error);
            options.saveFile = *save;
        } else if (auto report = OptionValue("--report", i, argc, argv)) {
            if (report->empty()) return MissingFileName("--report", error);
            options.reportFile = *report;
        } else if (TakeGraphOption(i, argc, argv, options.graph, error)) {
            if (!error.empty()) return std::nullopt;
        } else if (TakeRegimeOption(i, argc, argv, options.regime, error) ||
                   TakeSolveOption(i, argc, argv, options.solve, error)) {
            if (!error.empty()) return std::nullopt;
        } else if (auto xlsx = OptionValue("--xlsx", i, argc, argv)) {
            if (xlsx->empty()) return MissingFileName("--xlsx", error);
            options.xlsxFile = *xlsx;
        } else if (arg == "--select-diameters") {
            options.selectDiameters = true;
        } else if (const LimitOption limit = ReadLimitOption(i, argc, argv, options, error);
                   limit != LimitOption::None) {
            if (limit == LimitOption::Bad) return std::nullopt;
        } else if (!arg.empty() && arg[0] == '-') {
            error = "неизвестный параметр " + std::string(arg) + " (см. --help)";
            return std::nullopt;
        } else if (options.scheme.empty()) {
            options.scheme = std::string(arg);
        } else {
            error = "указано больше одной схемы: " + std::string(arg) + " (см. --help)";
            return std::nullopt;
        }
    }
    // This check comes after the loop, so --select-diameters may come before or after its limits.
    if (options.limitGiven && !options.selectDiameters) {
        error = "ограничения подбора задаются только вместе с --select-diameters (см. --help)";
        return std::nullopt;
    }
    if (!options.help && options.scheme.empty()) {
        error = "не указан файл схемы (см. --help)";
        return std::nullopt;
    }
    // `error` is empty on every path that reaches this point. Each later check runs only while it
    // stays empty, so only the first problem is reported. With --help only the graph check is
    // skipped, and the regime, solve and collision checks can still refuse the line.
    if (!options.help) error = CheckGraphOptions(options.graph);
    if (error.empty()) error = CheckRegimeOptions(options.regime);
    if (error.empty()) error = CheckSolveOptions(options.solve);
    if (error.empty()) error = OutputCollision(options);
    if (!error.empty()) return std::nullopt;
    return options;
}

// Lines that the summary window shows in red get the "! " prefix that the help promises. The flush
// keeps the summary ahead of messages written to standard error afterwards when both streams go to
// one place.
void PrintSummary(const CalcSummary& summary) {
    std::printf("%s\n", summary.title.c_str());
    for (const SummaryLine& line : summary.lines) std::printf("%s%s\n", line.red ? "! " : "", line.text.c_str());
    std::fflush(stdout);
}

// Why writing `file` failed: "Файл X только для чтения", or `what` with the file and the reason.
std::string WriteFailure(const std::string& what, const std::string& file,
                         FileWriteProblem problem = LastFileWriteProblem()) {
    // The default argument is evaluated at each call, right after the failed write it describes.
    // For a read-only file, FileWriteMessage replaces `what` entirely. None and Other add no
    // reason in parentheses.
    if (problem == FileWriteProblem::ReadOnly) return FileWriteMessage(file, problem);
    std::string text = what + file;
    if (problem != FileWriteProblem::None && problem != FileWriteProblem::Other)
        text += " (" + FileWriteProblemText(problem) + ")";
    return text;
}

// Makes the report as the "Печать" button does and copies it to `to`; an error text, empty on success.
std::string WriteReport(Scheme& scheme, const CalcSettings& settings, const std::string& tempFolder,
                        const std::string& to) {
    // The template is looked for beside the executable. The report is made in the run's temporary
    // folder and copied to `to` only when PrintReport succeeded.
    const std::string templateFile = FindShippedFile(kReportTemplateName, ExecutableFolder());
    if (templateFile.empty()) return std::string("не найден шаблон отчета ") + kReportTemplateName;
    const ReportOutcome report = PrintReport(scheme, settings, templateFile, tempFolder);
    if (!report.ok()) return "не удалось создать отчет: " + report.error;
    if (!CopyFileAtomically(report.path, to)) return WriteFailure("не удалось записать отчет в ", to);
    return {};
}

int Run(const Options& options) {
    // The work folder lives for the whole of Run. The calculation and the report write into it,
    // and the calculation text is moved out of it near the end.
    WorkFolder folder;
    if (!folder.ok()) return Fail("не удалось создать временную папку для расчета");

    Scheme scheme;
    CalcSettings settings;
    // No settings file to remember the scheme in: a run of its own leaves the user's settings as they are.
    if (const SchemeFileResult loaded = LoadScheme(scheme, options.scheme, settings, std::string()); !loaded)
        return Fail("схема отсутствует или повреждена: " + options.scheme + " (" + loaded.error().text() + ")");

    // Diameters are chosen before the calculation, so the calculation uses the new pipes. A
    // missing catalogue ends the run with status 2 before anything is calculated.
    if (options.selectDiameters) {
        const std::string error = SelectDiametersStep(scheme, settings, options.limits, ExecutableFolder());
        if (!error.empty()) return Fail(error);
    }

    CalcState state;
    CalcHost host;  // shows nothing
    // The calculation always runs and its summary is always printed. Whether it failed is read
    // from state.CalcFailed only by the later steps.
    CalculateNetwork(scheme, settings, state, host, folder.tempFolder(), true);
    PrintSummary(state.summary);
    // Regime outputs come first, and any status other than 0 from them ends the run before the
    // other files are written.
    if (options.regime.wanted()) {
        if (const int status = WriteRegimeOutputs(scheme, settings, state, options.regime); status != kSucceeded)
            return status;
    }
    // With --solve the exit status is the solver's, unless a file cannot be written.
    const int solveStatus =
        options.solve.wanted() ? WriteSolveOutputs(scheme, settings, state, options.solve) : kSucceeded;
    // A solver status of 1 is held back, so the text, report, workbook, saved scheme and graph are
    // still written. Only status 2 stops the run here.
    if (solveStatus == kUsageOrFileError) return solveStatus;

    // An empty CalcTextFile means the calculation produced no text. --text is then skipped without
    // an error and no file is created, as the help describes.
    if (options.textFile && !state.CalcTextFile.empty() && !MoveFileAtomically(state.CalcTextFile, *options.textFile))
        return Fail(WriteFailure("не удалось записать текст расчета в ", *options.textFile));
    // A failed calculation skips the report with a note on standard error instead of an error. The
    // exit status still comes from CalcFailed or the solver at the end.
    if (options.reportFile && state.CalcFailed) {
        std::fprintf(stderr, "morvika-calc: отчет не создан: расчет не произведен\n");
    } else if (options.reportFile) {
        const std::string error = WriteReport(scheme, settings, folder.tempFolder(), *options.reportFile);
        if (!error.empty()) return Fail(error);
    }
    // The workbook follows the same rule as the report, and its regime sheet uses the limits given
    // for the regime check.
    if (options.xlsxFile && state.CalcFailed) {
        std::fprintf(stderr, "morvika-calc: книга Excel не создана: расчет не произведен\n");
    } else if (options.xlsxFile) {
        const std::string error =
            WriteResultWorkbook(*options.xlsxFile, scheme, settings, state, options.regime.limits);
        if (!error.empty()) return Fail(error);
    }
    if (options.saveFile) {
        // Pointing scheme.path at the --save file makes SaveScheme write there. The scheme is
        // saved even after a failed calculation.
        scheme.path = *options.saveFile;
        if (const SchemeFileResult saved = SaveScheme(scheme, settings); !saved) {
            // CannotWrite carries its own write problem, which is passed to WriteFailure in place
            // of the default. Other errors are described by the error's text.
            if (saved.error().kind == SchemeFileErrorKind::CannotWrite)
                return Fail(WriteFailure("не удалось сохранить схему в ", *options.saveFile, saved.error().write));
            return Fail("не удалось сохранить схему в " + *options.saveFile + " (" + saved.error().text() + ")");
        }
    }
    if (options.graph.wanted()) {
        const int status = WriteGraphOutputs(scheme, settings, state, options.graph, options.regime.limits);
        // A graph status of 2 always ends the run. A status of 1 (calculation failed) is returned
        // only without --solve, because with --solve the solver's status wins, as the help says.
        if (status == kUsageOrFileError || (status != kSucceeded && !options.solve.wanted())) return status;
    }
    if (options.solve.wanted()) return solveStatus;
    // Without --solve, every requested file was written, and the status only tells whether the
    // calculation was made.
    return state.CalcFailed ? kNotCalculated : kSucceeded;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<Options> options = ParseOptions(argc, argv, error);
    // Any parse error ends with status 2 before a scheme is loaded.
    if (!options) return Fail(error);
    // With help asked for, the help text is printed and status 0 returned even when a scheme was
    // named, so nothing is calculated.
    if (options->help) {
        std::fputs(kHelp, stdout);
        return kSucceeded;
    }
    return Run(*options);
}
