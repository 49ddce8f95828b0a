// The current help topic and the program's own help window ("main", "shag2" ... "shag7").
#pragma once

#include <QString>

class QWidget;

void SetHelpTopic(const QString& topic);
QString CurrentHelpTopic();
// Opens the help window at the current topic ("main" when none is set). The help window is a window of its own
// that stays open beside the program; `parent` is not its owner.
void ShowHelp(QWidget* parent = nullptr);
// Makes F1 anywhere in `window` open the help at the current topic.
void InstallHelpKey(QWidget* window);
