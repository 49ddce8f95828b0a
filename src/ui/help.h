// The current help topic and the program's own help window ("main", "shag2" ... "shag7").
#pragma once

#include <QString>

class QWidget;

void SetHelpTopic(const QString& topic);
QString CurrentHelpTopic();
// Opens the help window at the current topic.
void ShowHelp(QWidget* parent = nullptr);
