// SchemeGrid: headings, the colour of marked cells, the fixed first column of the result grids and key forwarding.
#include "grids/scheme_grid.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <map>

#include "model/scheme_codes.h"

namespace {

// Offsets from the top of a heading section for up to four lines; paintSection adds the font
// ascent to each, so these place the tops of the text, not the baselines, and its loop stops at
// four to stay inside this array.
constexpr int kHeadingLineTops[] = {2, 20, 35, 50};
constexpr int kHeadingFontPixels = 11;
// fittedWidth divides the current face's average character width by this: an average of 7.7 pixels
// gives a scale of 1.4, so a 64-pixel design width becomes 89 after truncation; a narrower face
// never shrinks a column.
constexpr double kDesignCharWidth = 5.5;  // average character width of the design's face, pixels
// The design width used for columns whose GridColumn width is 0.
constexpr int kDefaultWidth = 64;

// Light inactive-caption gradient and money green, the result grids' heading colours.
const QColor kResultHeadingColour(215, 228, 242);
const QColor kMoneyGreen(192, 220, 192);

// One colour for the main heading and, in the result grids, for the heading of the fixed first
// column, so the two match; grid kinds other than the two result kinds follow the palette's button
// colour.
QColor HeadingColour(GridKind kind, const QPalette& palette) {
    switch (kind) {
        case GridKind::SegmentResults:
            return kResultHeadingColour;
        case GridKind::ConsumerResults:
            return kMoneyGreen;
        default:
            return palette.color(QPalette::Button);
    }
}

// The pump grid keeps the standard header; every other kind gets a HeadingView and has its last
// model column hidden.
bool PaintedHeadings(GridKind kind) {
    return kind != GridKind::Pumps;
}

}  // namespace

// ---- HeadingView ----

HeadingView::HeadingView(QColor background, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), background_(background) {
    // A pixel size rather than a point size keeps the four fixed line offsets inside the 64-pixel
    // height whatever the widget's font is.
    QFont f = font();
    f.setPixelSize(kHeadingFontPixels);
    setFont(f);
    setSectionsClickable(false);
    setHighlightSections(false);
    setMinimumHeight(kHeight);
}

QSize HeadingView::sizeHint() const {
    QSize s = QHeaderView::sizeHint();
    s.setHeight(kHeight);
    return s;
}

// Fills the section with its own colour instead of the style's, draws only the right and bottom
// border lines, then draws the heading text split at '\n'. The clip rectangle stops one pixel
// short of both borders so text never covers them, and text too long for the section is cut.
void HeadingView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid()) return;
    painter->save();
    painter->fillRect(rect, background_);
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->setPen(palette().color(QPalette::WindowText));
    painter->setFont(font());
    painter->setClipRect(rect.adjusted(0, 0, -1, -1));
    const QStringList lines = model()->headerData(logicalIndex, Qt::Horizontal).toString().split('\n');
    const QFontMetrics fm(font());
    // A heading with more than four lines shows only the first four.
    for (int i = 0; i < lines.size() && i < 4; ++i)
        painter->drawText(rect.left() + 2, rect.top() + kHeadingLineTops[i] + fm.ascent(), lines[i]);
    painter->restore();
}

// ---- OwnColourDelegate ----

void OwnColourDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // When the model gives the cell a foreground colour, the selected state is cleared so no
    // selection highlight is painted under that colour.
    QStyleOptionViewItem look(option);
    if (index.data(Qt::ForegroundRole).isValid()) look.state &= ~QStyle::State_Selected;
    QStyledItemDelegate::paint(painter, look, index);
}

// ---- SchemeGrid ----

SchemeGrid::SchemeGrid(GridKind kind, MemTable& table, QWidget* parent)
    : QTableView(parent),
      kind_(kind),
      model_(new MemTableModel(table, GridColumns(kind), this)),
      delegate_(new OwnColourDelegate(this)) {
    const QColor headingColour = HeadingColour(kind, palette());
    if (PaintedHeadings(kind)) setHorizontalHeader(new HeadingView(headingColour, this));
    setModel(model_);
    setItemDelegate(delegate_);
    verticalHeader()->hide();
    // Rows are the cell font's height plus 6 pixels; the fixed column copies this height so its
    // rows line up.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setHighlightSections(false);
    setEditTriggers(NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    const bool results = kind == GridKind::SegmentResults || kind == GridKind::ConsumerResults;
    setSelectionBehavior(results ? SelectItems : SelectRows);
    // Result cells are copied in blocks; segments are selected in rows for the commands that take several.
    setSelectionMode(results || kind == GridKind::Segments ? ExtendedSelection : SingleSelection);
    // The pump grid's standard header gets a non-bold font one pixel larger than the painted
    // headings.
    if (!PaintedHeadings(kind)) {
        QFont plain = horizontalHeader()->font();
        plain.setBold(false);
        plain.setPixelSize(kHeadingFontPixels + 1);
        horizontalHeader()->setFont(plain);
    }
    // Widths are fitted only after the header and its font are final, because fittedWidth measures
    // headings with the header's font.
    for (size_t c = 0; c < model_->columns().size(); ++c) setColumnWidth(static_cast<int>(c), fittedWidth(c));
    if (PaintedHeadings(kind)) setColumnHidden(model_->columnCount() - 1, true);
    model_->bindView(this);
    // The fixed column is created last so it copies the already fitted width of column 0.
    if (results) {
        setHorizontalScrollMode(ScrollPerPixel);
        // A scroll bar that comes and goes would leave the sideways range short of the last column.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        createFrozenColumn(headingColour);
    }
}

// The width is the design width (or 64) times the scale, widened to the widest heading line plus 8
// pixels and to the widest fixed text plus 12.
int SchemeGrid::fittedWidth(size_t column) const {
    // The design widths suit a small 8-point face; a wider face widens them in proportion, and no column is
    // narrower than its heading.
    const double scale = std::max(1.0, fontMetrics().averageCharWidth() / kDesignCharWidth);
    const GridColumn& c = model_->columns()[column];
    int width = static_cast<int>((c.width > 0 ? c.width : kDefaultWidth) * scale);
    const QFontMetrics heading(horizontalHeader()->font());
    for (const QString& line : c.heading.split('\n')) width = std::max(width, heading.horizontalAdvance(line) + 8);
    // The calculated texts have a fixed vocabulary: they always fit.
    for (const std::string& t : fixedTexts(column))
        width = std::max(width, fontMetrics().horizontalAdvance(QString::fromStdString(t)) + 12);
    return width;
}

// Most columns give no texts; only connection, device kind and place columns, and segment-result
// heads that may show a pair, are measured.
std::vector<std::string> SchemeGrid::fixedTexts(size_t column) const {
    const GridColumn& c = model_->columns()[column];
    const int field = model_->fieldIndexOfColumn(static_cast<int>(column));
    switch (kind_) {
        case GridKind::Consumers:
        case GridKind::ConsumerResults:
            if (field == FieldIndex(ConsumerField::ConnectionText))
                return {ConnectionKindText(Connection::Direct), ConnectionKindText(Connection::Elevator)};
            return {};
        case GridKind::Pumps:
            if (field == FieldIndex(DeviceField::KindText))
                return {DeviceKindText(DeviceKind::BoosterPump), DeviceKindText(DeviceKind::ExtraResistance)};
            if (field == FieldIndex(DeviceField::PlaceText))
                return {DevicePlaceText(DevicePlace::Supply), DevicePlaceText(DevicePlace::Return)};
            return {};
        case GridKind::SegmentResults:
            // A head may show the pair before/after the node's devices.
            if (!c.headBefore.isEmpty()) return {"188.888/188.888"};
            return {};
        case GridKind::Segments:
            return {};
    }
    // Reached only for a kind the switch does not list.
    return {};
}

// A second view over the same model, selection model and delegate, showing only column 0 and laid
// over the left edge of this grid; sharing the selection model keeps the highlight the same in
// both, and its vertical scroll bar follows this grid's both ways.
void SchemeGrid::createFrozenColumn(QColor headingColour) {
    frozen_ = new QTableView(this);
    frozen_->setObjectName(objectName() + "Fixed");
    frozen_->setHorizontalHeader(new HeadingView(headingColour, frozen_));
    frozen_->setModel(model_);
    frozen_->setSelectionModel(selectionModel());
    frozen_->setItemDelegate(delegate_);
    // Without focus the keyboard always stays with the main grid.
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->verticalHeader()->hide();
    frozen_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    frozen_->setEditTriggers(NoEditTriggers);
    frozen_->setSelectionBehavior(selectionBehavior());
    frozen_->setSelectionMode(selectionMode());
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollMode(verticalScrollMode());
    frozen_->setStyleSheet("QTableView { border: none; }");
    for (int c = 1; c < model_->columnCount(); ++c) frozen_->setColumnHidden(c, true);
    frozen_->setColumnWidth(0, columnWidth(0));
    // Puts the viewport below the fixed view so the fixed column is drawn on top of the scrolled
    // cells.
    viewport()->stackUnder(frozen_);
    connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozen_->verticalScrollBar(),
            &QAbstractSlider::setValue);
    // Only resizing column 0 in the main heading is passed on; the fixed view's own heading is not
    // followed back.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (logical == 0) {
            frozen_->setColumnWidth(0, size);
            placeFrozenColumn();
        }
    });
    frozen_->show();
    placeFrozenColumn();
}

void SchemeGrid::placeFrozenColumn() {
    // Resize and geometry updates can arrive before the fixed column exists, including while the
    // constructor sets the model.
    if (!frozen_) return;
    // Covers the heading and the viewport but not the horizontal scroll bar, starting after the
    // frame and any vertical header.
    frozen_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), columnWidth(0),
                         viewport()->height() + horizontalHeader()->height());
}

// Swallowing the event returns true without passing it to the base view.
bool SchemeGrid::event(QEvent* e) {
    // While a scan or the calculation holds the table the grid stays as it was: the keyboard going to another
    // window (the wait window, the summary) and back does not repaint it. Releasing the table repaints it.
    switch (e->type()) {
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (model_->table().ControlsDisabled()) return true;
            break;
        default:
            break;
    }
    return QTableView::event(e);
}

void SchemeGrid::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    placeFrozenColumn();
}

void SchemeGrid::updateGeometries() {
    QTableView::updateGeometries();
    placeFrozenColumn();
}

// If the cell reached by moving left starts under the fixed column, the view scrolls left by the
// shortfall: a left edge at 30 with a 60-pixel fixed column and scroll value 200 gives 170. Column
// 0 is exempt because the fixed view always shows it.
QModelIndex SchemeGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    QModelIndex current = QTableView::moveCursor(action, modifiers);
    // Keep the cell that moves left under the fixed column in view.
    if (frozen_ && action == MoveLeft && current.column() > 0 &&
        visualRect(current).topLeft().x() < frozen_->columnWidth(0)) {
        const int newValue =
            horizontalScrollBar()->value() + visualRect(current).topLeft().x() - frozen_->columnWidth(0);
        horizontalScrollBar()->setValue(newValue);
    }
    return current;
}

// Positions out of range are ignored and repeats are harmless; this also lifts the hiding of the
// last column done in the constructor if that position is listed.
void SchemeGrid::showOnlyColumns(const std::vector<int>& positions) {
    for (int c = 0; c < model_->columnCount(); ++c) setColumnHidden(c, true);
    for (int c : positions)
        if (c >= 0 && c < model_->columnCount()) setColumnHidden(c, false);
}

void SchemeGrid::showFieldsFor(const CalcSettings& settings) {
    showOnlyColumns(ColumnPositions(model_->columns(), VisibleFields(kind_, settings)));
}

// Cells are grouped by model row, then by visual column, so text follows columns the user moved;
// the ordered maps sort both. Hidden columns are skipped, and unselected cells between selected
// ones leave no empty field: cells at columns 1 and 3 of one row give "a\tb". An empty selection
// gives an empty string.
QString SchemeGrid::selectedCellsText() const {
    std::map<int, std::map<int, QString>> cells;  // row -> visual column -> text
    for (const QModelIndex& i : selectionModel()->selectedIndexes()) {
        if (isColumnHidden(i.column())) continue;
        cells[i.row()][horizontalHeader()->visualIndex(i.column())] = i.data(Qt::DisplayRole).toString();
    }
    QStringList lines;
    for (const auto& [row, columns] : cells) {
        QStringList fields;
        for (const auto& [column, text] : columns) fields << text;
        lines << fields.join('\t');
    }
    return lines.join('\n');
}

void SchemeGrid::keyPressEvent(QKeyEvent* e) {
    // Enter goes no further: the record grids change their current record with it.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        emit enterPressed();
        e->accept();
        return;
    }
    // Escape is signalled but still reaches the base view below.
    if (e->key() == Qt::Key_Escape) emit escapePressed();
    const QString text = e->text();
    // Printable text typed without Ctrl or Alt (Shift allowed, a space included) goes to the
    // search and is consumed, so the view's own keyboard search never sees it.
    if (!text.isEmpty() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && text.at(0).isPrint()) {
        emit characterTyped(text);
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

void SchemeGrid::keyReleaseEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_End:
        case Qt::Key_Home:
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
            // Emitted on release, after the base view has already moved the current cell on the
            // key press.
            emit navigationKeyReleased();
            break;
        default:
            break;
    }
    QTableView::keyReleaseEvent(e);
}

void SchemeGrid::mousePressEvent(QMouseEvent* e) {
    QTableView::mousePressEvent(e);
    // The base view handles the press first, so the current cell and selection have changed before
    // cellClicked; a press on empty area emits nothing.
    if (indexAt(e->position().toPoint()).isValid()) emit cellClicked();
}
