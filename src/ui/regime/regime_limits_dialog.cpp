// RegimeLimitsDialog: the fields of the limits, the defaults, the checks before they are remembered.
#include "regime/regime_limits_dialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "common/number_edit.h"
#include "regime/regime_limits_reading.h"
#include "small_windows/message_box.h"

namespace {

// The caption is used both as the window title and as the title of every message box this dialog
// shows.
const QString kCaption = "Пределы режима";
constexpr int kFieldWidth = 90;

// Each field's object name is the limit's key, so the field can be found by that key. It shows
// three decimals.
NumberEdit* LimitField(QWidget* parent, const QString& name) {
    auto* field = new NumberEdit(parent);
    field->setObjectName(name);
    field->setDisplayDecimals(3);
    field->setMinimumWidth(kFieldWidth);
    return field;
}

QPushButton* Button(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setMinimumWidth(110);
    return button;
}

}  // namespace

// Lays out one row per limit definition in their order, then the static-head row with its "не
// задан" box. The limits are read last because showLimits writes into the fields and needs them to
// exist. That read may show a message box before the dialog itself appears.
RegimeLimitsDialog::RegimeLimitsDialog(const QString& settingsFile, QWidget* parent)
    : QDialog(parent), settingsFile_(settingsFile) {
    setObjectName("regimeLimitsDialog");
    setWindowTitle(kCaption);

    auto* grid = new QGridLayout;
    int row = 0;
    for (const RegimeLimitDefinition& definition : RegimeLimitDefinitions()) {
        NumberEdit* field = LimitField(this, QString(definition.key));
        auto* label = new QLabel(QString(definition.name) + ":", this);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        grid->addWidget(new QLabel("м", this), row, 2);
        // fields_ grows in step with RegimeLimitDefinitions(), so index i matches definitions[i]
        // in showLimits and limits().
        fields_.push_back(field);
        ++row;
    }
    staticHead_ = LimitField(this, QString(kStaticHeadKey));
    auto* staticLabel = new QLabel(QString(kStaticHeadName) + ":", this);
    staticLabel->setBuddy(staticHead_);
    staticHeadUnset_ = new QCheckBox("не задан", this);
    staticHeadUnset_->setObjectName("staticHeadUnsetBox");
    staticHeadUnset_->setToolTip("Статический напор не проверяется, пока он не задан");
    grid->addWidget(staticLabel, row, 0);
    grid->addWidget(staticHead_, row, 1);
    grid->addWidget(new QLabel("м", this), row, 2);
    grid->addWidget(staticHeadUnset_, row, 3);
    // Only the label column stretches, so the fields, units and check box keep their widths.
    grid->setColumnStretch(0, 1);
    // Unchecking "не задан" enables the field and moves focus into it, so the value can be typed
    // at once.
    connect(staticHeadUnset_, &QCheckBox::toggled, this, [this](bool unset) {
        staticHead_->setEnabled(!unset);
        if (!unset) staticHead_->setFocus();
    });

    auto* note = new QLabel(
        "Запасы и наибольшие напоры - над отметкой земли узла,\n"
        "статический напор - от нуля отметок.",
        this);
    note->setObjectName("noteLabel");

    QPushButton* defaults = Button("По умолчанию", "defaultsButton", this);
    QPushButton* ok = Button("Ок", "okButton", this);
    QPushButton* cancel = Button("Отмена", "cancelButton", this);
    // With auto-default off, Enter never triggers "По умолчанию". Ok is the default button, so
    // Enter goes to acceptLimits.
    defaults->setAutoDefault(false);
    ok->setDefault(true);
    connect(defaults, &QPushButton::clicked, this, &RegimeLimitsDialog::restoreDefaults);
    connect(ok, &QPushButton::clicked, this, &RegimeLimitsDialog::acceptLimits);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(defaults);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(note);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    // The fixed-size constraint sizes the dialog to its contents and keeps it from being resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    showLimits(ReadRegimeLimitsTelling(settingsFile_));
}

// Assumes fields_ holds one field per definition. An unset static head shows 0, with the field
// disabled and the box checked. Enabling is set explicitly because toggled is not emitted when the
// box's state does not change.
void RegimeLimitsDialog::showLimits(const RegimeLimits& limits) {
    const auto definitions = RegimeLimitDefinitions();
    for (size_t i = 0; i < definitions.size(); ++i) fields_[i]->setValue(limits.*definitions[i].member);
    staticHead_->setValue(limits.staticHead.value_or(0));
    staticHeadUnset_->setChecked(!limits.staticHead);
    staticHead_->setEnabled(limits.staticHead.has_value());
}

// While "не задан" is checked, staticHead is not assigned here and keeps whatever RegimeLimits
// starts with.
RegimeLimits RegimeLimitsDialog::limits() const {
    RegimeLimits limits;
    const auto definitions = RegimeLimitDefinitions();
    for (size_t i = 0; i < definitions.size(); ++i) limits.*definitions[i].member = fields_[i]->value();
    if (!staticHeadUnset_->isChecked()) limits.staticHead = staticHead_->value();
    return limits;
}

// Shows value-initialized limits, including the static head as RegimeLimits{} leaves it. Nothing
// reaches the file until Ok.
void RegimeLimitsDialog::restoreDefaults() {
    showLimits(RegimeLimits{});
}

// CheckRegimeLimits is consulted first, and a non-empty refusal keeps the dialog open without
// writing. A failed write is only reported: accept() still runs, and the chosen limits stay
// available through limits().
void RegimeLimitsDialog::acceptLimits() {
    const RegimeLimits chosen = limits();
    if (const std::string refusal = CheckRegimeLimits(chosen); !refusal.empty()) {
        ShowMessageBox({QString::fromStdString(refusal)}, {"      Ок      "}, kCaption, MessageIcon::SignalLamp);
        return;
    }
    if (!WriteRegimeLimits(settingsFile_.toStdString(), chosen))
        ShowMessageBox({"Не удалось записать пределы режима в файл", settingsFile_}, {"      Ок      "}, kCaption,
                       MessageIcon::SignalLamp);
    accept();
}
