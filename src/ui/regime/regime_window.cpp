// RegimeWindow: the checks, their summary, the table, its files and the way to a node's row.
#include "regime/regime_window.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTextEdit>

#include "common/file_dialogs.h"
#include "model/atomic_file.h"
#include "regime/regime_limits_dialog.h"
#include "regime/regime_limits_reading.h"
#include "regime/regime_lines.h"
#include "small_windows/message_box.h"

namespace {

// The window's wanted height in px, before fitToTable bounds it by the screen.
constexpr int kShownHeight = 700;
constexpr QSize kScreenRoom{40, 60};  // px the window leaves free of the screen
constexpr int kSummaryLines = 5;      // the summary shows this many lines before it scrolls
const QString kCaption = "Проверка режима";

// Buttons are never auto-default, so a focused button does not take Enter from the table, whose
// event filter turns Enter into goTo.
QPushButton* Button(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// The widgets must exist before check() runs, because check() reads the filter box and hands the
// table its model; fitToTable comes after, since it measures the column widths that check() sizes.
RegimeWindow::RegimeWindow(const Scheme& scheme, const CalcSettings& settings, const CalcState& state,
                           const QString& settingsFile, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      scheme_(scheme),
      settings_(settings),
      state_(state),
      settingsFile_(settingsFile) {
    setObjectName("regimeWindow");
    setWindowTitle(kCaption);

    summary_ = new QTextEdit(this);
    summary_->setObjectName("summaryText");
    summary_->setReadOnly(true);
    summary_->setFocusPolicy(Qt::ClickFocus);
    // Five line spacings plus 12 px of room; with a line spacing of 16 px that is 92 px, and
    // longer summaries scroll.
    summary_->setFixedHeight(summary_->fontMetrics().lineSpacing() * kSummaryLines + 12);

    onlyViolations_ = new QCheckBox("только нарушения", this);
    onlyViolations_->setObjectName("onlyViolationsBox");

    table_ = new QTableView(this);
    table_->setObjectName("regimeTable");
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    table_->setTabKeyNavigation(false);  // Tab goes on to the buttons; the arrows move between the cells
    table_->verticalHeader()->hide();
    // Rows are the font's height plus 6 px, so every row is the same height.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    table_->installEventFilter(this);
    connect(table_, &QTableView::doubleClicked, this, &RegimeWindow::goTo);

    QPushButton* limits = Button("Пределы режима…", "limitsButton", this);
    QPushButton* csv = Button("Сохранить CSV…", "csvButton", this);
    QPushButton* workbook = Button("Сохранить в Excel…", "xlsxButton", this);
    QPushButton* close = Button("Закрыть", "closeButton", this);
    connect(limits, &QPushButton::clicked, this, &RegimeWindow::changeLimits);
    connect(csv, &QPushButton::clicked, this, &RegimeWindow::saveCsv);
    connect(workbook, &QPushButton::clicked, this, &RegimeWindow::saveWorkbook);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // model_ is set by check() in the constructor, before the user can toggle the box, so the
    // lambda always finds a model.
    connect(onlyViolations_, &QCheckBox::toggled, this, [this](bool only) { model_->setOnlyViolations(only); });

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(onlyViolations_);
    filterRow->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(limits);
    buttons->addWidget(csv);
    buttons->addWidget(workbook);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addLayout(filterRow);
    layout->addWidget(table_, 1);
    layout->addLayout(buttons);

    // ReadRegimeLimitsTelling supplies the limits from the settings file; this first check fills
    // the table and the summary.
    check(ReadRegimeLimitsTelling(settingsFile_));
    fitToTable();
    table_->setFocus();
}

// As wide as the table's columns want, as high as kShownHeight, within the screen.
void RegimeWindow::fitToTable() {
    // Only the shown columns count, so a column hidden by columnUnused adds no width.
    int columns = 0;
    for (int column = 0; column < RegimeTableModel::ColumnCount; ++column)
        if (!table_->isColumnHidden(column)) columns += table_->columnWidth(column);
    // Both frame edges plus the vertical scroll bar's width, so the shown columns fit without a
    // horizontal scroll bar.
    const int frame = 2 * table_->frameWidth() + table_->verticalScrollBar()->sizeHint().width();
    const QMargins margins = layout()->contentsMargins();
    QSize wanted(columns + frame + margins.left() + margins.right(), kShownHeight);
    // screen() can be null, and then no screen bound applies; otherwise the window stays
    // kScreenRoom smaller than the available area, and it never shrinks below the layout's minimum
    // even if that exceeds the screen.
    if (const QScreen* screen = this->screen())
        wanted = wanted.boundedTo(screen->availableGeometry().size() - kScreenRoom);
    resize(wanted.expandedTo(minimumSizeHint()));
}

RegimeWindow::~RegimeWindow() = default;

void RegimeWindow::check(const RegimeLimits& limits) {
    // The new model takes the view before the old one and its result go.
    auto result = std::make_unique<RegimeResult>(CheckRegime(scheme_, settings_, state_, limits));
    // The model has no Qt parent; model_ owns it.
    auto model = std::make_unique<RegimeTableModel>(scheme_, *result, nullptr);
    // The filter state carries over when the checks are repeated with new limits.
    model->setOnlyViolations(onlyViolations_->isChecked());
    // setModel does not delete the view's previous selection model, so it is deleted here once the
    // new model is set.
    QItemSelectionModel* oldSelection = table_->selectionModel();
    table_->setModel(model.get());
    delete oldSelection;
    // model_ is replaced before result_, so the old model, which refers to the old result, is
    // destroyed while that result still exists.
    model_ = std::move(model);
    result_ = std::move(result);
    for (int column = 0; column < RegimeTableModel::ColumnCount; ++column)
        table_->setColumnHidden(column, model_->columnUnused(column));
    table_->resizeColumnsToContents();
    // Row 0 is the worst margin; with an empty table (for example, only violations and none found)
    // nothing is selected.
    if (model_->rowCount() > 0) table_->selectRow(0);
    showSummary();
}

void RegimeWindow::showSummary() {
    const std::vector<std::string> lines = RegimeLines(*result_);
    QString html;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The text is escaped before the bold tags are added, so characters such as '<' in a line
        // stay text.
        QString line = QString::fromStdString(lines[i]).toHtmlEscaped();
        if (i == 0) line = "<b>" + line + "</b>";
        const bool red = result_->anyViolation() || i > 0;
        html += QString("<div style=\"color:%1\">%2</div>").arg(red ? "#ff0000" : "#000000", line);
    }
    summary_->setHtml(html);
}

QString RegimeWindow::summaryText() const {
    return summary_->toPlainText();
}

bool RegimeWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter with a current cell is consumed here; without a current cell it goes on to
        // QDialog's own handling.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && table_->currentIndex().isValid()) {
            goTo(table_->currentIndex());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RegimeWindow::goTo(const QModelIndex& index) {
    if (!index.isValid()) return;
    const RegimeTableModel::Target target = model_->targetAt(index.row(), index.column());
    // A negative row means the cell leads nowhere, and the window stays open.
    if (target.row < 0) return;
    // chosen_ is set before accept(), so the caller can read chosen() once exec returns.
    chosen_ = target;
    accept();
}

void RegimeWindow::changeLimits() {
    RegimeLimitsDialog dialog(settingsFile_, this);
    // Cancelling the dialog keeps the current checks; OK repeats them under the new limits.
    if (dialog.exec() == QDialog::Accepted) check(dialog.limits());
}

QString RegimeWindow::suggestedFile(const QString& suffix) const {
    // The suggestion sits beside the scheme file, e.g. "/d/net.shm" gives "/d/net - режим.csv",
    // and an empty base name gives "схема - режим.csv".
    const QFileInfo scheme(QString::fromStdString(scheme_.path));
    const QString name =
        (scheme.completeBaseName().isEmpty() ? QString("схема") : scheme.completeBaseName()) + " - режим." + suffix;
    return scheme.dir().filePath(name);
}

// The file chosen for the table, its suffix added when it has none; empty when the user cancelled or would not
// overwrite the file already there.
QString RegimeWindow::askFile(const QString& caption, const QString& filter, const QString& suffix) {
    // Surrounding spaces are dropped; an empty answer means the dialog was cancelled.
    const QString chosen = AskSaveFileName(this, caption, suggestedFile(suffix), filter).trimmed();
    if (chosen.isEmpty()) return {};
    // The suffix is added only when the name has none: "out" becomes "out.csv", while "out.txt" is
    // kept as it is.
    const QString path = QFileInfo(chosen).suffix().isEmpty() ? chosen + "." + suffix : chosen;
    // Any answer from the message box other than 1 counts as declining to overwrite, and nothing
    // is written.
    if (QFileInfo::exists(path) &&
        ShowMessageBox({"Файл " + path + " уже существует", "Перезаписать ?"}, {"  Перезаписать  ", "    Отмена    "},
                       kCaption, MessageIcon::InfoSign) != 1)
        return {};
    return path;
}

void RegimeWindow::saveCsv() {
    const QString path = askFile("Сохранить таблицу режима в CSV", "Файл CSV (*.csv)", "csv");
    if (path.isEmpty()) return;
    // The CSV is built from the rows as currently shown, and a failed write is reported with the
    // path.
    if (!WriteFileAtomically(path.toStdString(), model_->csv()))
        ShowMessageBox({"Не удалось записать таблицу режима в файл", path}, {"      Ок      "}, kCaption,
                       MessageIcon::SignalLamp);
}

void RegimeWindow::saveWorkbook() {
    const QString path = askFile("Сохранить таблицу режима в Excel", "Книга Excel (*.xlsx)", "xlsx");
    if (path.isEmpty()) return;
    // The workbook has the model's one sheet; WriteXlsxWorkbook returns an empty string on
    // success, and anything else is shown as the error.
    const std::string error = WriteXlsxWorkbook(path.toStdString(), {model_->sheet()});
    if (!error.empty())
        ShowMessageBox({QString::fromStdString(error)}, {"      Ок      "}, kCaption, MessageIcon::SignalLamp);
}
