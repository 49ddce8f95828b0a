// Every window of the program on a 1024 × 768 screen, with the application font as it is and at 1.5 × its size:
// the window fits the screen, and no visible control is clipped by the window or the control it sits in, overlaps
// a sibling, or is squeezed below what its text or its layout needs. Each window is a row of its own, so that a
// failure names the window and every control at fault in it.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRubberBand>
#include <QScreen>
#include <QSizeGrip>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>
#include <numeric>

#include "calc/calculate_network.h"
#include "dialogs/consumer_editor.h"
#include "dialogs/csv_import_dialog.h"
#include "dialogs/diameter_selection_dialog.h"
#include "dialogs/group_change.h"
#include "dialogs/pipe_chooser.h"
#include "dialogs/pump_editor.h"
#include "dialogs/roughness_table.h"
#include "dialogs/segment_editor.h"
#include "dialogs/terrain_group_input.h"
#include "dialogs/terrain_heights.h"
#include "graph/main_line_choice.h"
#include "graph/piezometric_graph.h"
#include "main/main_window.h"
#include "main/main_window_fixture.h"
#include "model/scheme_ops.h"
#include "network/network_window.h"
#include "regime/regime_limits_dialog.h"
#include "regime/regime_window.h"
#include "results/calc_text_viewer.h"
#include "results/help_window.h"
#include "results/summary_window.h"
#include "small_windows/about_box.h"
#include "small_windows/message_window.h"
#include "small_windows/progress_window.h"
#include "small_windows/splash_window.h"
#include "small_windows/ui_wait_reporter.h"
#include "small_windows/wait_window.h"

using namespace mainwindowtest;

namespace {

// The logical size of the offscreen screen, also handed to ShownMainWindow::show.
constexpr QSize kScreen(1024, 768);

// What the windows of one row work on; it outlives them.
struct Material {
    Scheme scheme;
    CalcSettings settings;
    // Each main line is a sequence of node numbers.
    std::vector<MainLine> lines;
    CalcState state;
    UiWaitReporter reporter;
    // Files that a window writes or reads, such as calc.txt or set.cfg, go in this folder and
    // vanish with it.
    QTemporaryDir folder;
    std::unique_ptr<QWidget> owner;  // the window that owns the one inspected, when another does
    // Set only by MainWindowAt; its presence tells everyWindowFits that the main window is not the
    // row's to delete.
    std::unique_ptr<ShownMainWindow> main;
};

// A calculated chain 1-2-...-6 of 50 m segments with a consumer at its end, and its main lines.
void FillChain(Material& m) {
    m.settings.schemeKind = SchemeKind::TwoPipe;
    m.settings.consumersMode = ConsumersMode::With;
    SegmentTable& t = m.scheme.segments;
    const int nodes = 6;
    for (int n = 1; n < nodes; ++n) {
        t.Append();
        t.field(SegmentField::InletNode).setInteger(n);
        t.field(SegmentField::OutletNode).setInteger(n + 1);
        t.field(SegmentField::SupplyLength).setFloat(50);
        t.field(SegmentField::LossFromSource).setFloat(n);
        t.field(SegmentField::InletTerrain).setFloat(10 + n);
        t.field(SegmentField::OutletTerrain).setFloat(11 + n);
        for (SegmentField f : {SegmentField::SupplyHeadInletBefore, SegmentField::SupplyHeadInletAfter,
                               SegmentField::SupplyHeadOutletBefore, SegmentField::SupplyHeadOutletAfter})
            t.field(f).setFloat(80 - n);
        for (SegmentField f : {SegmentField::ReturnHeadInletBefore, SegmentField::ReturnHeadInletAfter,
                               SegmentField::ReturnHeadOutletBefore, SegmentField::ReturnHeadOutletAfter})
            t.field(f).setFloat(40 + n);
        t.Post();
    }
    m.scheme.consumers.Append();
    m.scheme.consumers.field(ConsumerField::Node).setInteger(nodes);
    m.scheme.consumers.field(ConsumerField::Name).setString("Дом на конце");
    m.scheme.consumers.field(ConsumerField::BuildingHeight).setFloat(12);
    m.scheme.consumers.Post();
    MainLine line(nodes);
    // The first main line holds nodes 1 to 6; the second holds its first three nodes, 1, 2 and 3.
    std::iota(line.begin(), line.end(), 1);
    m.lines = {line, MainLine(line.begin(), line.begin() + 3)};
}

// A window of the program as a user meets it: `open` makes it and shows it.
struct WindowCase {
    QString name;
    std::function<QWidget*(Material&)> open;
};

template <class Window>
Window* Shown(Window* window) {
    window->show();
    return window;
}

MainWindow* MainWindowAt(Material& m, MainWindow::Page page) {
    m.main = std::make_unique<ShownMainWindow>();
    // A null result means the window could not be shown or the demo scheme not opened; the row
    // then fails with "the window did not open".
    if (!m.main->show(kScreen)) return nullptr;
    if (!m.main->window->firstShowing(m.main->folder->copy("demo.tvr"))) return nullptr;
    m.main->window->showMaximized();
    // A result tab calculates first; its summary is closed unseen.
    WhenModalShows([](QDialog*) {});
    m.main->window->showPage(page);
    StopWatchingModals();
    return m.main->window.get();
}

QWidget* MessageAt(QWidget* window) {
    auto* box = static_cast<MessageWindow*>(window);
    // The longest texts the program's save prompt uses, with three buttons and the lamp, are what
    // is measured.
    box->setup({"", "   Схема изменена. Сохранить изменения в файле схемы ?   ", ""},
               {"   Сохранить   ", "   Не сохранять  ", "     Отмена    "}, "Внимание", MessageIcon::SignalLamp);
    return Shown(box);
}

QWidget* ProgressAt(int mode) {
    // Not passed to Shown, because showProgress shows the window itself.
    auto* window = new ProgressWindow;
    window->showProgress(mode, 0, 100, true, "Идет процесс. Подождите пожалуйста...");
    return window;
}

QWidget* Summary() {
    auto* window = new SummaryWindow;
    CalcSummary summary;
    summary.succeeded = false;
    summary.title = "Расчет не произведен !";
    // 30 lines, every odd one flagged (i % 2), overflow the lines area, so its scrolling is
    // measured too.
    for (int i = 0; i < 30; ++i) summary.AddLine("Участок 1-2: не задан диаметр подающего трубопровода", i % 2);
    window->fill(summary);
    return Shown(window);
}

QWidget* TextViewer(Material& m) {
    const QString path = QDir(m.folder.path()).filePath("calc.txt");
    QFile file(path);
    // If the file cannot be written the row reports that the window did not open.
    if (!file.open(QIODevice::WriteOnly)) return nullptr;
    // 40 lines ended with "\r\n", more than the viewer can show at once.
    for (int i = 1; i <= 40; ++i) file.write(QByteArray("Участок № ").append(QByteArray::number(i)).append("\r\n"));
    file.close();
    auto* viewer = new CalcTextViewer;
    viewer->loadFile(path);
    return Shown(viewer);
}

QWidget* Choice(Material& m, MainLineChoice::Page page) {
    // The Error page gets the empty scheme and no main lines; the other two pages get the chain.
    if (page != MainLineChoice::Page::Error) FillChain(m);
    auto* choice = new MainLineChoice(m.scheme, m.lines, true);
    if (page == MainLineChoice::Page::Stretch) choice->showChosenLine();
    return Shown(choice);
}

QWidget* Graph(Material& m) {
    FillChain(m);
    return Shown(new PiezometricGraph(m.scheme, m.settings, m.lines, m.lines[0], m.folder.path(), m.folder.path()));
}

QWidget* RegimeChecks(Material& m) {
    FillChain(m);
    return Shown(new RegimeWindow(m.scheme, m.settings, m.state, QDir(m.folder.path()).filePath("set.cfg")));
}

// The ring demo calculated, its network solved in the checking calculation: every grid filled.
QWidget* NetworkResults(Material& m) {
    // The result of CalculateNetwork is not checked; the window and its solve run on whatever
    // state the calculation left.
    if (!LoadScheme(m.scheme, MORVIKA_RESOURCES "/ring_demo.tvr", m.settings, "")) return nullptr;
    CalcHost host;
    CalculateNetwork(m.scheme, m.settings, m.state, host, m.folder.path().toStdString(), false);
    auto* window = new NetworkWindow(m.scheme, m.settings, m.state, m.folder.path(), m.folder.path());
    window->solve();
    return Shown(window);
}

QWidget* GroupInput(Material& m) {
    // The terrain heights window stays hidden and is kept in m.owner; only its group input child
    // is shown and inspected. A missing child makes the row fail as not opened.
    m.owner = std::make_unique<TerrainHeights>(m.scheme, m.reporter);
    auto* input = m.owner->findChild<TerrainGroupInput*>();
    if (input) input->show();
    return input;
}

// The roughness table as the segment editor's "..." opens it: beside the button.
QWidget* RoughnessBesideTheEditor(Material& m) {
    // The editor is shown and kept in m.owner, and the table is parented to it, so placeBeside can
    // place the table next to the editor's roughness button.
    m.owner.reset(Shown(new SegmentEditor(m.scheme, [] { return SchemeKind::TwoPipe; })));
    auto* table = new RoughnessTable(m.owner.get());
    table->placeBeside(m.owner.get(), m.owner->findChild<QWidget*>("roughnessButton"));
    return Shown(table);
}

// Built once. The data rows store indices into this list, and its names become the row tags, so
// its order must not change between the data and test functions.
const QList<WindowCase>& Windows() {
    using Page = MainWindow::Page;
    auto twoPipe = [] { return SchemeKind::TwoPipe; };
    static const QList<WindowCase> windows = {
        {"main window: settings", [](Material& m) { return MainWindowAt(m, Page::Settings); }},
        {"main window: segments", [](Material& m) { return MainWindowAt(m, Page::Segments); }},
        {"main window: pumps", [](Material& m) { return MainWindowAt(m, Page::Pumps); }},
        {"main window: consumers", [](Material& m) { return MainWindowAt(m, Page::Consumers); }},
        {"main window: segment results", [](Material& m) { return MainWindowAt(m, Page::SegmentResults); }},
        {"main window: consumer results", [](Material& m) { return MainWindowAt(m, Page::ConsumerResults); }},
        {"segment editor", [twoPipe](Material& m) { return Shown(new SegmentEditor(m.scheme, twoPipe)); }},
        {"consumer editor", [](Material& m) { return Shown(new ConsumerEditor(m.scheme)); }},
        {"pump editor", [twoPipe](Material& m) { return Shown(new PumpEditor(m.scheme, twoPipe)); }},
        {"group change", [twoPipe](Material& m) { return Shown(new GroupChange(m.scheme, twoPipe)); }},
        {"CSV import of segments",
         [](Material& m) { return Shown(new CsvImportDialog(m.scheme, ImportTarget::Segments)); }},
        {"CSV import of consumers",
         [](Material& m) { return Shown(new CsvImportDialog(m.scheme, ImportTarget::Consumers)); }},
        {"diameter selection", [](Material& m) { return Shown(new DiameterSelectionDialog(m.scheme)); }},
        {"pipe chooser", [](Material&) { return Shown(new PipeChooser); }},
        {"roughness table", RoughnessBesideTheEditor},
        {"terrain heights", [](Material& m) { return Shown(new TerrainHeights(m.scheme, m.reporter)); }},
        {"terrain group input", GroupInput},
        {"message box", [](Material&) { return MessageAt(new MessageWindow); }},
        {"wait window",
         [](Material&) {
             auto* window = new WaitWindow;
             window->show("Составляю список расчетов...");
             return static_cast<QWidget*>(window);
         }},
        {"progress window, animation and gauge", [](Material&) { return ProgressAt(1); }},
        {"progress window, gauge alone", [](Material&) { return ProgressAt(2); }},
        {"progress window, animation alone", [](Material&) { return ProgressAt(3); }},
        {"splash window", [](Material&) { return Shown(new SplashWindow); }},
        {"about box", [](Material&) { return Shown(new AboutBox); }},
        {"help window",
         [](Material&) {
             auto* help = new HelpWindow;
             help->showTopic("main");
             return static_cast<QWidget*>(help);
         }},
        {"summary window", [](Material&) { return Summary(); }},
        {"calculation text viewer", TextViewer},
        {"main-line choice: lines", [](Material& m) { return Choice(m, MainLineChoice::Page::Lines); }},
        {"main-line choice: stretch", [](Material& m) { return Choice(m, MainLineChoice::Page::Stretch); }},
        {"main-line choice: error", [](Material& m) { return Choice(m, MainLineChoice::Page::Error); }},
        {"piezometric graph", Graph},
        {"regime check", RegimeChecks},
        {"ring network / checking calculation", NetworkResults},
        {"regime limits",
         [](Material& m) { return Shown(new RegimeLimitsDialog(QDir(m.folder.path()).filePath("set.cfg"))); }},
    };
    return windows;
}

// How a control is named in a finding: its object name, else its class, with its text when it has one.
QString Describe(const QWidget* w) {
    // Later casts override earlier ones; the text is simplified and cut to 40 characters plus "…".
    // A label named "x" with "A\n  B" reads x "A B".
    QString name = w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
    if (auto* box = qobject_cast<const QGroupBox*>(w)) text = box->title();
    text = text.simplified();
    if (text.size() > 40) text = text.left(40) + "…";
    return text.isEmpty() ? name : QString("%1 \"%2\"").arg(name, text);
}

QString Size(const QSize& s) {
    return QString("%1×%2").arg(s.width()).arg(s.height());
}

// Controls whose parts are Qt's own business: the walk looks at them but not inside them.
bool IsWhole(const QWidget* w) {
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QLabel*>(w) ||
           qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QProgressBar*>(w) || qobject_cast<const QTabBar*>(w) ||
           qobject_cast<const QMenuBar*>(w) || qobject_cast<const QAbstractSlider*>(w);
}

// Qt's helpers that float over the controls by design.
bool IsHelper(const QWidget* w) {
    // QFocusFrame is matched by class name, as the file includes no header for it.
    return qobject_cast<const QSizeGrip*>(w) || qobject_cast<const QRubberBand*>(w) || w->inherits("QFocusFrame");
}

// What `w` needs at least to show all of its text, or an invalid size when its own hints say it.
QSize TextNeed(const QWidget* w) {
    const QFontMetrics metrics = w->fontMetrics();
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->hasScaledContents()) return {};
        if (!label->wordWrap()) return label->minimumSizeHint();
        return {0, label->heightForWidth(label->width())};
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) return w->sizeHint();
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
        // The style's minimum width of a push button is no need of the text: the caption and the icon are.
        const QSize text = metrics.size(Qt::TextShowMnemonic, button->text());
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        return {text.width() + icon + (text.width() > 0 ? 4 : 0), std::max(text.height(), icon ? 16 : 0)};
    }
    // Editors, combo boxes, spin boxes and gauges need only the height of one line of text; their
    // width is not judged.
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
        qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QProgressBar*>(w))
        return {0, metrics.height()};
    if (qobject_cast<const QGroupBox*>(w)) return w->minimumSizeHint();
    return {};
}

// Checks one window and gathers its findings as text; findings() is to be called once the window
// is exposed.
class Inspection {
public:
    explicit Inspection(QWidget* window) : window_(window) {}

    QStringList findings() {
        // The window's frame, not only its client area, must lie within the screen's available
        // geometry.
        const QRect screen = window_->screen()->availableGeometry();
        if (!screen.contains(window_->frameGeometry()))
            note(window_, QString("the window (%1 at %2,%3) goes past the %4 screen")
                              .arg(Size(window_->frameGeometry().size()))
                              .arg(window_->frameGeometry().x())
                              .arg(window_->frameGeometry().y())
                              .arg(Size(screen.size())));
        walk(window_);
        return findings_;
    }

private:
    void walk(QWidget* parent) {
        // Every widget reached is checked for room, including whole controls, whose insides are
        // then skipped. The window itself is always walked into, whatever its class.
        checkRoom(parent);
        if (parent != window_ && IsWhole(parent)) return;
        QList<QWidget*> shown;
        for (QObject* child : parent->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            // Separate windows, children hidden relative to the inspected window, and Qt's
            // floating helpers are left out of every check.
            if (!w || w->isWindow() || !w->isVisibleTo(window_) || IsHelper(w)) continue;
            shown << w;
            // A child's geometry is in its parent's coordinates, so it is compared with the
            // parent's own rectangle at 0,0.
            if (!QRect(QPoint(0, 0), parent->size()).contains(w->geometry()))
                note(w, QString("is clipped by %1 (%2 at %3,%4 in %5)")
                            .arg(parent == window_ ? "the window" : Describe(parent), Size(w->size()))
                            .arg(w->x())
                            .arg(w->y())
                            .arg(Size(parent->size())));
        }
        // Each pair is compared once (j > i), and the overlap is reported on the earlier child,
        // naming the later ones.
        for (int i = 0; i < shown.size(); ++i) {
            QStringList overlapped;
            for (int j = i + 1; j < shown.size(); ++j)
                if (shown[i]->geometry().intersects(shown[j]->geometry())) overlapped << Describe(shown[j]);
            if (!overlapped.isEmpty()) note(shown[i], "overlaps " + overlapped.join(", "));
        }
        for (QWidget* w : shown) walk(w);
    }

    // A control squeezed below what its text needs, or a container below what its layout needs.
    void checkRoom(QWidget* w) {
        QSize need = TextNeed(w);
        // The layout's total minimum size is used only when the text gives no need and the widget
        // is not a whole control.
        if (!need.isValid() && w->layout() && !IsWhole(w)) need = w->layout()->totalMinimumSize();
        if (!need.isValid()) return;
        if (w->width() < need.width() || w->height() < need.height())
            note(w, QString("is %1, less than the %2 it needs").arg(Size(w->size()), Size(need)));
    }

    void note(const QWidget* w, const QString& finding) { findings_ << Describe(w) + " " + finding; }

    QWidget* window_;
    QStringList findings_;
};

// The offscreen screen of the tests, 1024 × 768 at 96 dpi, set up before the application starts.
QByteArray ScreenConfiguration(const QString& folder) {
    // The screen is written as a JSON file that the offscreen platform reads through its
    // configfile option; if the file cannot be opened the path is returned all the same.
    const QString path = QDir(folder).filePath("screen.json");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QString(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, "height": %2,
                                "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                       .arg(kScreen.width())
                       .arg(kScreen.height())
                       .toUtf8());
    return "offscreen:configfile=" + path.toUtf8();
}

}  // namespace

class WindowGeometryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Fails at once if the screen configuration did not take effect. The font is saved before
        // any row scales it.
        QCOMPARE(QGuiApplication::primaryScreen()->size(), kScreen);
        programFont_ = QApplication::font();
    }

    void cleanup() {
        // Watching modals stops and the font is restored after every row, including a failed one,
        // so the 1.5 × scale does not carry into the next row.
        StopWatchingModals();
        QApplication::setFont(programFont_);
    }

    void everyWindowFits_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<double>("fontScale");
        // Every window appears at both scales, so there are twice as many rows as windows, tagged
        // e.g. "about box, font 1.5×".
        for (double scale : {1.0, 1.5})
            for (int i = 0; i < Windows().size(); ++i)
                QTest::addRow("%s, font %g×", qPrintable(Windows()[i].name), scale) << i << scale;
    }
    void everyWindowFits() {
        QFETCH(int, window);
        QFETCH(double, fontScale);
        QFont font = programFont_;
        // The application font is scaled before the window is built, so the window lays itself out
        // with the larger text.
        font.setPointSizeF(programFont_.pointSizeF() * fontScale);
        QApplication::setFont(font);
        ScriptedMessages messages({}, 2);
        Material material;
        QWidget* shown = Windows()[window].open(material);
        QVERIFY2(shown, "the window did not open");
        // The main window and a window inside another go with their owners, the others with the row.
        const std::unique_ptr<QWidget> owned(material.main || material.owner ? nullptr : shown);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        // Lets pending layout and resize events run, so the geometry inspected is the final one.
        QCoreApplication::processEvents();
        const QStringList findings = Inspection(shown).findings();
        // Each finding is logged on its own line, and the failure message only gives their count.
        for (const QString& finding : findings) qInfo().noquote() << finding;
        QVERIFY2(findings.isEmpty(), qPrintable(QString("%1 findings, listed above").arg(findings.size())));
    }

private:
    QFont programFont_;
};

int main(int argc, char** argv) {
    // Declared first, so the folder holding screen.json outlives the application.
    QTemporaryDir folder;
    // The platform is chosen when QApplication is constructed, so the variable must be set before
    // that.
    qputenv("QT_QPA_PLATFORM", ScreenConfiguration(folder.path()));
    QApplication app(argc, argv);
    WindowGeometryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_geometry_test.moc"
