// The settings tab: its controls in a grid of labels and edits under the choice groups, the visibility rules and
// the values they hold.
#include "main/settings_page.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>

#include "common/number_edit.h"

namespace {

// Digits the edits hold: heads with their decimals, temperatures of three digits.
constexpr int kHeadDigits = 11;
constexpr int kTemperatureDigits = 4;
// The gap above the heat check box, pixels.
constexpr int kHeatCheckGap = 15;

// The choice items in italics, a quarter larger than the page's font.
QFont ChoiceFont(QFont base) {
    base.setItalic(true);
    // For example, a 10 pt page font gives the groups 12.5 pt italics.
    base.setPointSizeF(base.pointSizeF() * 1.25);
    return base;
}

// The items of each choice group stand in the order of its enum's values.
template <typename E>
E ChosenItem(const ChoiceGroup* group) {
    // itemIndex() never returns a negative value, so with no item checked this gives the enum's
    // first value.
    return static_cast<E>(group->itemIndex());
}
template <typename E>
void ChooseItem(ChoiceGroup* group, E value) {
    // setItemIndex clamps the index and is called without notify, so a value past the last item
    // selects the last one, and no itemClicked is emitted.
    group->setItemIndex(static_cast<int>(value));
}

// An edit wide enough for `digits` digits of its font and its frame.
void FitDigits(NumberEdit* edit, int digits) {
    // For example, with a '0' 8 pixels wide, 11 digits give 88 + 12 = 100 pixels at most.
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QString(digits, '0')) + 12);
}

}  // namespace

// ---- ChoiceGroup ----

ChoiceGroup::ChoiceGroup(const QString& name, const QString& caption, const QStringList& items, int columns,
                         QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)), grid_(new QGridLayout(this)) {
    setObjectName(name);
    setFont(ChoiceFont(font()));
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        // Names such as "schemeKindChoiceItem1" let each item be found by name.
        b->setObjectName(name + "Item" + QString::number(i));
        buttons_->addButton(b, i);
        // Items fill the rows left to right: with 2 columns, items 0 and 1 share row 0. With 1
        // column, item i stands on row i, which is what placeBesideItem's row `index` relies on.
        grid_->addWidget(b, i / columns, i % columns);
    }
    for (int c = 0; c < columns; ++c) grid_->setColumnStretch(c, 1);
    // Tab stops at the checked item only, as in any radio group; the arrows move between the items.
    connect(buttons_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        buttons_->button(id)->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
    });
    // All items start out click-only. Checking item 0 on the next line fires idToggled through the
    // connection above, which gives that item the tab stop, so the connection must come first.
    for (QAbstractButton* b : buttons_->buttons()) b->setFocusPolicy(Qt::ClickFocus);
    buttons_->button(0)->setChecked(true);
    // idClicked comes only from the user's clicks, not from setChecked. That is why setItemIndex
    // emits itemClicked itself when asked to notify.
    connect(buttons_, &QButtonGroup::idClicked, this, &ChoiceGroup::itemClicked);
}

void ChoiceGroup::placeBesideItem(int index, QWidget* widget) {
    // Setting the font back explicitly after reparenting keeps the group's italic font from
    // propagating to the widget.
    const QFont own = widget->font();  // not the items' italics
    widget->setParent(this);
    widget->setFont(own);
    grid_->addWidget(widget, index, 1, Qt::AlignLeft);
}

int ChoiceGroup::itemIndex() const {
    // checkedId() is -1 when no button is checked, and that case reads as item 0.
    return std::max(buttons_->checkedId(), 0);
}

void ChoiceGroup::setItemIndex(int index, bool notify) {
    QAbstractButton* b = buttons_->button(std::clamp(index, 0, count() - 1));
    if (b) b->setChecked(true);
    // The index emitted is the one actually chosen after clamping.
    if (notify) emit itemClicked(itemIndex());
}

QRadioButton* ChoiceGroup::item(int index) const {
    return qobject_cast<QRadioButton*>(buttons_->button(index));
}

int ChoiceGroup::count() const {
    return static_cast<int>(buttons_->buttons().size());
}

// ---- SettingsPage ----

SettingsPage::SettingsPage(QWidget* parent) : QWidget(parent) {
    schemeKindChoice =
        new ChoiceGroup("schemeKindChoice", " Вид схемы ", {"однотрубная схема", "двухтрубная схема"}, 2, this);
    consumersChoice =
        new ChoiceGroup("consumersChoice", " Произвести расчет ", {"без потребителей", "с потребителями"}, 2, this);
    // The return method has one column, so that the inlet head edit can stand in column 1 beside
    // item 1.
    returnMethodChoice = new ChoiceGroup(
        "returnMethodChoice", "  Метод расчета обратного трубопровода  ",
        {"Рассчитать  входной напор сетевого насоса", "Задать входной напор сетевого насоса (м)"}, 1, this);
    auto makeEdit = [this](const char* name, int decimals, bool fixed, bool integer, int digits) {
        auto* e = new NumberEdit(this);
        e->setObjectName(name);
        e->setDisplayDecimals(decimals, fixed);
        e->setIntegerOnly(integer);
        FitDigits(e, digits);
        connect(e, &NumberEdit::keyPressedBefore, this, [this](int key, bool*) {
            // Key_Space (0x20) up to below Key_Escape (0x01000000) covers the printable keys. Tab,
            // Delete, the arrows and the function keys lie above that range and emit nothing.
            const bool character = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Backspace ||
                                   (key >= Qt::Key_Space && key < Qt::Key_Escape);
            if (character) emit valueTyped();
        });
        return e;
    };
    // The node and the temperatures are whole numbers without fixed decimals. Both heads show
    // three fixed decimals.
    pumpNodeEdit = makeEdit("pumpNodeEdit", 0, false, true, kHeadDigits);
    outletHeadEdit = makeEdit("outletHeadEdit", 3, true, false, kHeadDigits);
    inletHeadEdit = makeEdit("inletHeadEdit", 3, true, false, kHeadDigits);
    supplyTemperatureEdit = makeEdit("supplyTemperatureEdit", 0, false, true, kTemperatureDigits);
    returnTemperatureEdit = makeEdit("returnTemperatureEdit", 0, false, true, kTemperatureDigits);
    auto makeLabel = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        return l;
    };
    pumpNodeLabel = makeLabel("pumpNodeLabel", "Узел присоединения сетевого насоса ");
    outletHeadLabel = makeLabel("outletHeadLabel", "Выходной напор сетевого насоса (м)");
    supplyTemperatureLabel = makeLabel("supplyTemperatureLabel", "Температура воды в подающем трубопроводе (град.C)");
    returnTemperatureLabel = makeLabel("returnTemperatureLabel", "Температура воды в обратном трубопроводе (град.С)");
    heatCheck = new QCheckBox("Вычислить количество теплоты получаемое потребителями", this);
    heatCheck->setObjectName("heatCheck");
    nextButton = new QPushButton("Далее", this);
    nextButton->setObjectName("nextButton");
    nextButton->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    // The button is at least 105 by 33 pixels, wider if its text and icon need it.
    nextButton->setMinimumSize(std::max(105, nextButton->sizeHint().width()), 33);
    // The inlet head stands beside the choice that asks for it.
    returnMethodChoice->placeBesideItem(1, inletHeadEdit);

    // itemClicked and QCheckBox::clicked come only from the user (or a notifying setItemIndex), so
    // setValues never fires choiceChanged.
    for (ChoiceGroup* g : {schemeKindChoice, consumersChoice, returnMethodChoice})
        connect(g, &ChoiceGroup::itemClicked, this, &SettingsPage::choiceChanged);
    connect(heatCheck, &QCheckBox::clicked, this, &SettingsPage::choiceChanged);
    setTabOrderOnScreen();
    layOutControls();
    // The defaults are filled in after the connections without emitting choiceChanged, since
    // neither signal reacts to the program's own changes.
    setValues(CalcSettings{});
}

void SettingsPage::setTabOrderOnScreen() {
    // Tab in screen order, the items of each group where the group stands.
    QList<QWidget*> order;
    const auto addItems = [&order](ChoiceGroup* g) {
        for (int i = 0; i < g->count(); ++i) order << g->item(i);
    };
    addItems(schemeKindChoice);
    addItems(consumersChoice);
    order << pumpNodeEdit << outletHeadEdit;
    addItems(returnMethodChoice);
    order << inletHeadEdit << heatCheck << supplyTemperatureEdit << returnTemperatureEdit << nextButton;
    // Each widget is chained to the one before it, giving one Tab cycle in screen order.
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void SettingsPage::layOutControls() {
    // The groups across both columns; each label left of its edit. A hidden control takes no room, so the heat
    // controls close up under the visible ones.
    auto* form = new QGridLayout;
    int row = 0;
    // Every call takes the next row, so the order of the calls below is the order on screen.
    const auto across = [form, &row](QWidget* w) { form->addWidget(w, row++, 0, 1, 2); };
    const auto labelled = [form, &row](QLabel* label, QWidget* edit) {
        form->addWidget(label, row, 0);
        form->addWidget(edit, row++, 1, Qt::AlignLeft);
    };
    across(schemeKindChoice);
    across(consumersChoice);
    labelled(pumpNodeLabel, pumpNodeEdit);
    labelled(outletHeadLabel, outletHeadEdit);
    across(returnMethodChoice);
    // A fixed empty row, kHeatCheckGap pixels high, that no stretch can widen or shrink.
    form->addItem(new QSpacerItem(0, kHeatCheckGap, QSizePolicy::Fixed, QSizePolicy::Fixed), row++, 0);
    across(heatCheck);
    labelled(supplyTemperatureLabel, supplyTemperatureEdit);
    labelled(returnTemperatureLabel, returnTemperatureEdit);

    // The form at the top left; "Далее" at the page's bottom right.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 14, 14);
    auto* top = new QHBoxLayout;
    top->addLayout(form);
    top->addStretch(1);
    layout->addLayout(top);
    layout->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(nextButton);
    layout->addLayout(bottom);
}

CalcSettings SettingsPage::values() const {
    CalcSettings s;
    // The values are read from the controls on each call. The page keeps no copy of its own.
    s.outletHead = outletHeadEdit->value();
    s.pumpNode = pumpNodeEdit->value();
    s.inletHead = inletHeadEdit->value();
    s.supplyTemperature = supplyTemperatureEdit->value();
    s.returnTemperature = returnTemperatureEdit->value();
    s.schemeKind = ChosenItem<SchemeKind>(schemeKindChoice);
    s.consumersMode = ChosenItem<ConsumersMode>(consumersChoice);
    s.returnMethod = ChosenItem<ReturnMethod>(returnMethodChoice);
    s.heatWanted = heatCheck->isChecked();
    return s;
}

void SettingsPage::setValues(const CalcSettings& s) {
    outletHeadEdit->setValue(s.outletHead);
    pumpNodeEdit->setValue(s.pumpNode);
    inletHeadEdit->setValue(s.inletHead);
    supplyTemperatureEdit->setValue(s.supplyTemperature);
    returnTemperatureEdit->setValue(s.returnTemperature);
    ChooseItem(schemeKindChoice, s.schemeKind);
    ChooseItem(consumersChoice, s.consumersMode);
    ChooseItem(returnMethodChoice, s.returnMethod);
    heatCheck->setChecked(s.heatWanted);
}

void SettingsPage::applyVisibility() {
    // The rules read the controls as they stand, so they follow a choice the moment it is clicked.
    // For example, with a two-pipe scheme and the inlet head given, the method group and its edit
    // show, while a one-pipe scheme hides both.
    const CalcSettings s = values();
    returnMethodChoice->setVisible(s.twoPipe());
    inletHeadEdit->setVisible(s.twoPipe() && s.inletHeadGiven());
    heatCheck->setVisible(s.withConsumers());
    // The supply temperature shows only with consumers and the heat check ticked. The return
    // temperature follows its own rule from CalcSettings.
    const bool heat = s.withConsumers() && s.heatWanted;
    supplyTemperatureLabel->setVisible(heat);
    supplyTemperatureEdit->setVisible(heat);
    returnTemperatureLabel->setVisible(s.returnTemperatureShown());
    returnTemperatureEdit->setVisible(s.returnTemperatureShown());
}
