// morvika-calc: loads a scheme, calculates it as the "Расчет" button does and prints the summary.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "calc/calculate_network.h"
#include "cli/work_folder.h"
#include "model/atomic_file.h"
#include "model/scheme_ops.h"
#include "model/shipped_files.h"
#include "report/report.h"

namespace {

constexpr int kSucceeded = 0;
constexpr int kNotCalculated = 1;
constexpr int kUsageOrFileError = 2;

const char* const kHelp =
    "Использование: morvika-calc СХЕМА.tvr [--text ФАЙЛ] [--save ФАЙЛ] [--report ФАЙЛ]\n"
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
    "                если проверки исходных данных отказали в расчете, файл не создается\n"
    "  --save ФАЙЛ   сохранить схему вместе с результатами расчета в ФАЙЛ (формат .tvr);\n"
    "                настройки записываются такими, какими были загружены\n"
    "  --report ФАЙЛ записать отчет (документ RTF, как по кнопке \"Печать\") в ФАЙЛ;\n"
    "                отчет делается только после успешного расчета. Шаблон blank.rtf\n"
    "                берется из папки программы или из ../share/morvika рядом с ней\n"
    "  --help        показать эту справку\n"
    "\n"
    "Рабочие файлы создаются во временной папке, которая удаляется по завершении;\n"
    "файл настроек пользователя и его папка TEMP не затрагиваются.\n"
    "\n"
    "Код завершения:\n"
    "  0  расчет произведен\n"
    "  1  расчет не произведен (проверки отказали в расчете, расчет прерван)\n"
    "     или после расчета найдены ошибки в указании конечных участков\n"
    "  2  ошибка в командной строке, схема отсутствует или повреждена,\n"
    "     не удалось записать ФАЙЛ, создать отчет или временную папку\n";

struct Options {
    std::string scheme;
    std::optional<std::string> textFile;
    std::optional<std::string> saveFile;
    std::optional<std::string> reportFile;
    bool help = false;
};

int Fail(const std::string& message) {
    std::fprintf(stderr, "morvika-calc: %s\n", message.c_str());
    return kUsageOrFileError;
}

// The value of option `name` given as "name FILE" or "name=FILE": nullopt when `argv[i]` is not that option,
// an empty text when the file name is missing. Moves `i` past a separate value.
std::optional<std::string> OptionValue(std::string_view name, int& i, int argc, char** argv) {
    const std::string_view arg = argv[i];
    if (arg == name) return i + 1 < argc ? std::string(argv[++i]) : std::string();
    if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=')
        return std::string(arg.substr(name.size() + 1));
    return std::nullopt;
}

std::optional<Options> MissingFileName(const std::string& option, std::string& error) {
    error = "после " + option + " нужно указать имя файла (см. --help)";
    return std::nullopt;
}

// Reads the command line; nullopt with `error` set when it is not usable.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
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
    if (!options.help && options.scheme.empty()) {
        error = "не указан файл схемы (см. --help)";
        return std::nullopt;
    }
    return options;
}

void PrintSummary(const CalcSummary& summary) {
    std::printf("%s\n", summary.title.c_str());
    for (const SummaryLine& line : summary.lines) std::printf("%s%s\n", line.red ? "! " : "", line.text.c_str());
    std::fflush(stdout);
}

bool CopyFile(const std::string& from, const std::string& to) {
    std::string bytes;
    return ReadWholeFile(from, bytes) && WriteFileAtomically(to, bytes);
}

// Makes the report as the "Печать" button does and copies it to `to`; an error text, empty on success.
std::string WriteReport(Scheme& scheme, const CalcSettings& settings, const std::string& tempFolder,
                        const std::string& to) {
    const std::string templateFile = FindShippedFile(kReportTemplateName, ExecutableFolder());
    if (templateFile.empty()) return std::string("не найден шаблон отчета ") + kReportTemplateName;
    const ReportOutcome report = PrintReport(scheme, settings, templateFile, tempFolder);
    if (!report.ok()) return "не удалось создать отчет: " + report.error;
    if (!CopyFile(report.path, to)) return "не удалось записать отчет в " + to;
    return {};
}

int Run(const Options& options) {
    WorkFolder folder;
    if (!folder.ok()) return Fail("не удалось создать временную папку для расчета");

    Scheme scheme;
    CalcSettings settings;
    if (!LoadSheme(scheme, options.scheme, settings, folder.settingsFile()))
        return Fail("схема отсутствует или повреждена: " + options.scheme);

    CalcState state;
    CalcHost host;  // shows nothing
    CalculateNetwork(scheme, settings, state, host, folder.tempFolder(), true);
    PrintSummary(state.summary);

    if (options.textFile && !state.CalcTextFile.empty() && !CopyFile(state.CalcTextFile, *options.textFile))
        return Fail("не удалось записать текст расчета в " + *options.textFile);
    if (options.reportFile && state.CalcFailed) {
        std::fprintf(stderr, "morvika-calc: отчет не создан: расчет не произведен\n");
    } else if (options.reportFile) {
        const std::string error = WriteReport(scheme, settings, folder.tempFolder(), *options.reportFile);
        if (!error.empty()) return Fail(error);
    }
    if (options.saveFile) {
        scheme.path = *options.saveFile;
        if (!SaveSheme(scheme, settings)) return Fail("не удалось сохранить схему в " + *options.saveFile);
    }
    return state.CalcFailed ? kNotCalculated : kSucceeded;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<Options> options = ParseOptions(argc, argv, error);
    if (!options) return Fail(error);
    if (options->help) {
        std::fputs(kHelp, stdout);
        return kSucceeded;
    }
    return Run(*options);
}
