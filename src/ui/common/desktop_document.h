// Opening a document with the desktop's own application for its type.
#pragma once

#include <QString>

// Hands the file at `path` to the desktop's default application for its type. False when that cannot be done:
// on a freedesktop desktop also when no application is registered for the type (xdg-open would start and then
// fail on its own, while the program believed the document open).
bool OpenWithDesktopApplication(const QString& path);
