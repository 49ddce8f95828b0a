// Reading the regime limits and telling of the damaged ones.
#include "regime/regime_limits_reading.h"

#include <QStringList>

#include "small_windows/message_box.h"

// Every message appears in a single box, one line each. The limits are returned either way, with
// damaged entries at their defaults.
RegimeLimits ReadRegimeLimitsTelling(const QString& settingsFile) {
    const RegimeLimitsRead read = ReadRegimeLimits(settingsFile.toStdString());
    if (!read.messages.empty()) {
        QStringList lines;
        for (const std::string& message : read.messages) lines << QString::fromStdString(message);
        ShowMessageBox(lines, {"      Ок      "}, "Пределы режима", MessageIcon::SignalLamp);
    }
    return read.limits;
}
