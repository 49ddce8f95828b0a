// Speed and memory of the main window on generated district networks, beside the batch command's whole process.
//
// Run without arguments it generates a scheme of each size (10 000 and 100 000 segments, or the sizes given),
// times the batch command morvika-calc with --text on it, then runs itself once per size with --window to drive a
// real main window offscreen on the same file, and prints one table. Each size runs in a process of its own, so
// that its peak memory is the window's alone.
//
// Times are given twice: as processor time (user and system) of the process, which a busy shared machine does not
// change, and as wall-clock time.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "calc/calculate_network.h"
#include "grids/scheme_grid.h"
#include "main/main_window.h"
#include "main/startup.h"
#include "model/scheme_ops.h"
#include "network_generator.h"
#include "results/calc_text_viewer.h"
#include "small_windows/message_box.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A moment on the wall clock and on the process's processor clock.
struct Moment {
    double wall = 0, cpu = 0;
    static Moment now() {
        timespec w{}, c{};
        clock_gettime(CLOCK_MONOTONIC, &w);
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c);
        return {w.tv_sec + w.tv_nsec * 1e-9, c.tv_sec + c.tv_nsec * 1e-9};
    }
};

// A length of time on both clocks; negative when it was not measured.
struct Span {
    double wall = -1, cpu = -1;
};

Span Between(const Moment& start, const Moment& end) {
    return {end.wall - start.wall, end.cpu - start.cpu};
}

Span Since(const Moment& start) {
    return Between(start, Moment::now());
}

// A field of /proc/self/status in megabytes (VmRSS now, VmHWM the peak so far).
double MemoryMb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::atof(line.c_str() + key.size()) / 1024.0;
    return 0;
}

double Seconds(const timeval& t) {
    return t.tv_sec + t.tv_usec * 1e-6;
}

// Runs `args` with its output thrown away; the time of the whole process, negative when it failed.
Span TimeProcess(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const Moment start = Moment::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return {};
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Span span = Since(start);
    span.cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    return WIFEXITED(status) && WEXITSTATUS(status) <= 1 ? span : Span{};
}

// ---- the window side, in the child process ----

void Print(const char* key, Span span) {
    std::printf("%s %.6f %.6f\n", key, span.cpu, span.wall);
    std::fflush(stdout);
}

void Print(const char* key, double value) {
    Print(key, Span{value, value});
}

// Lets everything pending run, painting included.
void Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Notes the moment a window named `name` has painted for the first time, then runs `whileShown` (once) and closes
// the window if it is a dialog. One watch at a time.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(const QString& name, std::function<void(QWidget*)> whileShown = {})
        : name_(name), whileShown_(std::move(whileShown)) {
        qApp->installEventFilter(this);
    }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    bool seen() const { return seen_; }
    Moment shownAt() const { return shownAt_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (seen_ || event->type() != QEvent::Paint) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->objectName() != name_ || !widget->isWindow()) return false;
        seen_ = true;
        // The first paint is under way; the window is on the screen once it has been handled.
        QTimer::singleShot(0, widget, [this, widget] {
            shownAt_ = Moment::now();
            if (whileShown_) whileShown_(widget);
            if (auto* dialog = qobject_cast<QDialog*>(widget)) dialog->reject();
        });
        return false;
    }

private:
    QString name_;
    std::function<void(QWidget*)> whileShown_;
    bool seen_ = false;
    Moment shownAt_;
};

// Notes when a window named `name` hides (the wait window at the end of a calculation).
class HideWatch : public QObject {
public:
    explicit HideWatch(const QString& name) : name_(name) { qApp->installEventFilter(this); }
    ~HideWatch() override { qApp->removeEventFilter(this); }
    Moment hiddenAt() const { return hiddenAt_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && watched->objectName() == name_) hiddenAt_ = Moment::now();
        return false;
    }

private:
    QString name_;
    Moment hiddenAt_ = Moment::now();
};

// Clicks the main window's button `name`: the time until `watch` saw its window shown, and the time until the
// click's work was done and the window painted again (into `whole` when given).
Span ClickUntilShown(MainWindow& window, const char* button, PaintWatch& watch, Span* whole = nullptr) {
    auto* b = window.findChild<QAbstractButton*>(button);
    if (!b) return {};
    const Moment start = Moment::now();
    b->click();
    Settle();
    if (whole) *whole = Since(start);
    return watch.seen() ? Between(start, watch.shownAt()) : Span{};
}

// Types `text` into the focused segment grid key by key; the slowest key until the grid has painted.
Span SlowestSearchKey(MainWindow& window, const QString& text) {
    SchemeGrid* grid = window.grid(GridKind::Segments);
    grid->setFocus();
    Settle();
    Span slowest{0, 0};
    for (QChar c : text) {
        const Moment start = Moment::now();
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(grid, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(grid, &release);
        Settle();
        const Span key = Since(start);
        slowest = {std::max(slowest.wall, key.wall), std::max(slowest.cpu, key.cpu)};
    }
    return slowest;
}

// While the viewer shows: scrolls to the middle and the end, opens the index and jumps to a heading in its middle.
void ReadThrough(QWidget* viewer) {
    auto* v = static_cast<CalcTextViewer*>(viewer);
    QScrollBar* scroll = v->findChild<QAbstractScrollArea*>("text")->verticalScrollBar();
    Moment start = Moment::now();
    scroll->setValue(scroll->maximum() / 2);
    Settle();
    scroll->setValue(scroll->maximum());
    Settle();
    Print("scroll_s", Since(start));
    start = Moment::now();
    v->showNavigation();
    Settle();
    Print("navigation_s", Since(start));
    start = Moment::now();
    auto* index = v->findChild<QTableView*>("headingIndex");
    index->setCurrentIndex(index->model()->index(index->model()->rowCount() / 2, 0));
    v->jumpToHeading();
    Settle();
    Print("jump_s", Since(start));
}

int RunWindow(const QString& schemePath, int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's complaints (no raise() and the like) would drown the figures.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);
    SetNumberSettings();
    SetMessageBoxAnswerer([](const MessageBoxCall&) { return 1; });
    QTemporaryDir folder;
    QFile::copy(QString(MORVIKA_RESOURCES) + "/blank.rtf", folder.filePath("blank.rtf"));

    // Opening: the window created, shown and the scheme loaded, up to the first page ready for input.
    Moment start = Moment::now();
    MainWindow window(folder.path(), folder.filePath("blank.rtf"));
    window.resize(1600, 1000);
    window.show();
    if (!window.firstShowing(schemePath)) return 1;
    Settle();
    Print("open_s", Since(start));
    start = Moment::now();
    window.showPage(MainWindow::Page::Segments);
    Settle();
    Print("segment_page_s", Since(start));

    // The segment results tab calculates silently (the loaded scheme needs it).
    start = Moment::now();
    window.showPage(MainWindow::Page::SegmentResults);
    Settle();
    Print("silent_recalc_s", Since(start));

    {
        PaintWatch summary("summaryWindow");
        Span whole;
        Print("calculate_s", ClickUntilShown(window, "segmentResultsCalculate", summary, &whole));
        Print("calculate_closed_s", whole);
    }

    // "Печать расчета": the silent calculation, then the viewer; while it shows, the text is read through.
    {
        HideWatch calcEnd("waitWindow");
        const double rssBefore = MemoryMb("VmRSS");
        PaintWatch viewer("calcTextViewer", [&](QWidget* w) {
            Print("viewer_after_calc_s", Since(calcEnd.hiddenAt()));
            ReadThrough(w);
            Print("viewer_growth_mb", MemoryMb("VmRSS") - rssBefore);
            Print("peak_viewed_mb", MemoryMb("VmHWM"));
            const Moment copy = Moment::now();
            static_cast<CalcTextViewer*>(w)->copyToClipboard();
            Print("copy_s", Since(copy));
        });
        Print("print_calculation_s", ClickUntilShown(window, "segmentResultsPrintCalculation", viewer));
    }
    Print("text_mb", static_cast<double>(fs::file_size(window.calcState().CalcTextFile)) / (1024.0 * 1024.0));
    Print("peak_after_copy_mb", MemoryMb("VmHWM"));

    window.showPage(MainWindow::Page::Segments);
    Settle();
    {
        PaintWatch dialog("groupChange");
        Print("group_change_s", ClickUntilShown(window, "groupChange", dialog));
    }
    window.showPage(MainWindow::Page::Pumps);
    Settle();
    {
        PaintWatch dialog("terrainHeights");
        Span whole;
        Print("terrain_s", ClickUntilShown(window, "terrainButton", dialog, &whole));
        Print("terrain_closed_s", whole);
    }

    // The search for the last segment of the table, typed key by key.
    window.showPage(MainWindow::Page::Segments);
    Settle();
    SegmentTable& shem = window.scheme().segments;
    const QString last = QString::fromStdString(shem.textAt(shem.RecordCount() - 1, SegmentField::Label));
    Print("search_key_s", SlowestSearchKey(window, last.trimmed()));
    Print("search_found", shem.RecNo() == shem.RecordCount() ? 1 : 0);
    Print("peak_mb", MemoryMb("VmHWM"));

    // The same calculation, text included, without the window's part: what the window adds is the difference.
    start = Moment::now();
    CalcState state;
    CalcHost silent;
    CalculateNetwork(window.scheme(), window.calcSettings(), state, silent, window.tempFolder().toStdString(), true);
    Print("core_calculation_s", Since(start));
    return 0;
}

// ---- the parent: schemes, batch command, one window process per size ----

std::map<std::string, Span> RunWindowProcess(const std::string& self, const fs::path& scheme) {
    std::map<std::string, Span> figures;
    const std::string command = "'" + self + "' --window '" + scheme.string() + "'";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return figures;
    char key[64];
    Span span;
    while (std::fscanf(out, "%63s %lf %lf", key, &span.cpu, &span.wall) == 3) figures[key] = span;
    pclose(out);
    return figures;
}

Span Median(std::vector<Span> spans) {
    if (spans.empty()) return {};
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.cpu < b.cpu; });
    return spans[spans.size() / 2];
}

struct Row {
    const char* label;
    const char* key;
    enum Kind { Time, TimeRatio, Milliseconds, Megabytes } kind;
};

const Row kRows[] = {
    {"batch command with --text, whole process (s)", "batch_s", Row::Time},
    {"the calculation with its text in this process, no window (s)", "core_calculation_s", Row::Time},
    {"\"Расчет\" until the summary shows (s)", "calculate_s", Row::TimeRatio},
    {"  and until the summary is closed, grids updated (s)", "calculate_closed_s", Row::Time},
    {"silent recalculation, segment results tab (s)", "silent_recalc_s", Row::TimeRatio},
    {"\"Печать расчета\" until the viewer shows (s)", "print_calculation_s", Row::TimeRatio},
    {"  viewer shown after the calculation's end (s)", "viewer_after_calc_s", Row::Time},
    {"  calculation text (MB)", "text_mb", Row::Megabytes},
    {"  memory growth while viewing (MB)", "viewer_growth_mb", Row::Megabytes},
    {"  scrolling to the middle and the end (ms)", "scroll_s", Row::Milliseconds},
    {"  \"Навигация\" (ms)", "navigation_s", Row::Milliseconds},
    {"  jump to a heading (ms)", "jump_s", Row::Milliseconds},
    {"  \"Копировать в буфер\" (s)", "copy_s", Row::Time},
    {"opening the scheme to an interactive window (s)", "open_s", Row::Time},
    {"  switching to the segment page (s)", "segment_page_s", Row::Time},
    {"group change dialog open (s)", "group_change_s", Row::Time},
    {"terrain heights dialog open (s)", "terrain_s", Row::Time},
    {"  and closed again without edits (s)", "terrain_closed_s", Row::Time},
    {"search panel, slowest key until found (ms)", "search_key_s", Row::Milliseconds},
    {"peak memory, calculated, text viewed (MB)", "peak_viewed_mb", Row::Megabytes},
    {"peak memory after copying the text (MB)", "peak_after_copy_mb", Row::Megabytes},
};

// `text` padded with blanks to `width` characters (UTF-8 counted by character).
std::string Padded(const std::string& text, size_t width) {
    size_t characters = 0;
    for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
    return text + std::string(width > characters ? width - characters : 0, ' ');
}

std::string Cell(const Row& row, const Span& value, double batch, bool cpu) {
    const double v = cpu ? value.cpu : value.wall;
    if (v < 0 && row.kind != Row::Megabytes) return "-";
    char cell[48];
    switch (row.kind) {
        case Row::Time:
            std::snprintf(cell, sizeof cell, "%.3f", v);
            break;
        case Row::TimeRatio:
            std::snprintf(cell, sizeof cell, "%.3f (%.2fx)", v, batch > 0 ? v / batch : 0.0);
            break;
        case Row::Milliseconds:
            std::snprintf(cell, sizeof cell, "%.1f", v * 1000);
            break;
        case Row::Megabytes:
            std::snprintf(cell, sizeof cell, "%.0f", v);
            break;
    }
    return cell;
}

// Writes the generated network of `size` segments to `path`.
bool WriteScheme(int size, const fs::path& path) {
    Scheme generated;
    CalcSettings settings;
    NetworkOptions options;
    options.segments = size;
    GenerateNetwork(generated, settings, options);
    generated.path = path.string();
    if (SaveScheme(generated, settings)) return true;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
}

int RunAll(const std::string& self, std::vector<int> sizes) {
    if (sizes.empty()) sizes = {10000, 100000};
    QTemporaryDir folder;
    std::vector<std::map<std::string, Span>> results;
    for (int size : sizes) {
        const fs::path scheme = fs::path(folder.path().toStdString()) / ("network" + std::to_string(size) + ".tvr");
        if (!WriteScheme(size, scheme)) return 1;
        const std::string text = (fs::path(folder.path().toStdString()) / "calc.txt").string();
        std::vector<Span> batch;
        for (int i = 0; i < 3; ++i) batch.push_back(TimeProcess({MORVIKA_CALC, scheme.string(), "--text", text}));
        std::map<std::string, Span> figures = RunWindowProcess(self, scheme);
        figures["batch_s"] = Median(batch);
        results.push_back(std::move(figures));
        fs::remove(text);
    }

    for (bool cpu : {true, false}) {
        std::printf("\n%s", Padded(cpu ? "processor time (user + system)" : "wall-clock time", 56).c_str());
        for (int size : sizes) std::printf("%20d", size);
        std::printf("\n");
        for (const Row& row : kRows) {
            if (!cpu && row.kind == Row::Megabytes) continue;
            std::printf("%s", Padded(row.label, 56).c_str());
            for (const auto& figures : results) {
                const auto found = figures.find(row.key);
                const double batch =
                    figures.count("batch_s") ? (cpu ? figures.at("batch_s").cpu : figures.at("batch_s").wall) : 0;
                std::printf("%20s", found == figures.end() ? "-" : Cell(row, found->second, batch, cpu).c_str());
            }
            std::printf("\n");
        }
    }
    for (const auto& figures : results)
        if (!figures.count("search_found") || figures.at("search_found").cpu != 1)
            std::printf("warning: the search did not find the last segment\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // window_bench --window SCHEME drives the window on a scheme file (for a profiler, too);
    // window_bench --scheme SIZE FILE only writes the generated network.
    if (argc >= 3 && std::string(argv[1]) == "--window") return RunWindow(QString::fromLocal8Bit(argv[2]), argc, argv);
    if (argc >= 4 && std::string(argv[1]) == "--scheme") return WriteScheme(std::atoi(argv[2]), argv[3]) ? 0 : 1;
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    return RunAll(fs::canonical("/proc/self/exe").string(), sizes);
}
