// What the empty main window shows while no scheme is open: the hint what to do first and, on a first start,
// the offer to open the demo scheme.
#include "main/start_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/program_icon.h"

namespace {

QLabel* NamedLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

StartPanel::StartPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("startPanel");
    auto* picture = new QLabel(this);
    picture->setPixmap(ProgramIcon().pixmap(64, 64));

    auto* title = NamedLabel("startTitle", "Схема еще не создана и не открыта.", this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    title->setFont(bold);
    hintLabel = NamedLabel("startHint",
                           "Выберите в меню «Схема» пункт «Новая», чтобы создать новую схему тепловой сети,\n"
                           "или «Загрузить», чтобы открыть уже существующую.",
                           this);
    demoLabel = NamedLabel("demoHint",
                           "Чтобы познакомиться с программой, откройте пример:\n"
                           "двухтрубную сеть с потребителями и подкачивающими насосами.",
                           this);
    demoButton = new QPushButton("Открыть пример", this);
    demoButton->setObjectName("openDemoButton");
    demoButton->setMinimumSize(std::max(150, demoButton->sizeHint().width() + 24), 33);
    demoButton->setAutoDefault(true);  // Enter presses it too, as in a dialog
    connect(demoButton, &QPushButton::clicked, this, &StartPanel::demoRequested);

    // The picture left of the hint; the offer under the hint. The whole a little above the window's middle.
    auto* text = new QVBoxLayout;
    text->setSpacing(8);
    text->addWidget(title);
    text->addWidget(hintLabel);
    text->addSpacing(12);
    text->addWidget(demoLabel);
    text->addWidget(demoButton, 0, Qt::AlignLeft);
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    row->addStretch(1);
    row->addWidget(picture, 0, Qt::AlignTop);
    row->addLayout(text);
    row->addStretch(1);
    auto* outer = new QVBoxLayout(this);
    outer->addStretch(2);
    outer->addLayout(row);
    outer->addStretch(3);
    setDemoOffered(false);
}

void StartPanel::setDemoOffered(bool offered) {
    demoLabel->setVisible(offered);
    demoButton->setVisible(offered);
}

bool StartPanel::demoOffered() const {
    return !demoButton->isHidden();
}
