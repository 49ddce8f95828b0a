// The three system lines of the about box: operating system and processor, and the free memory figures.
#include "small_windows/system_info.h"

#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>

#include "model/number_format.h"

namespace {

// The figure is "?" when the key is missing or its value cannot be read.
QString MemoryLine(const QString& meminfo, const QString& key, const QString& tail) {
    const std::optional<qint64> kb = MeminfoKilobytes(meminfo, key);
    const QString figure =
        kb ? QString::fromStdString(FormatNumber(0, 0, static_cast<long double>(*kb))) : QStringLiteral("?");
    return figure + tail;
}

}  // namespace

QString SystemLine() {
    // "Debian GNU/Linux 12 (bookworm)": the release's nickname is left out to keep the line short.
    const QString system = QSysInfo::prettyProductName().remove(QRegularExpression("\\s*\\([^()]*\\)$")).trimmed();
    const QString architecture = QSysInfo::currentCpuArchitecture();
    const QString processor =
        architecture.isEmpty() ? QStringLiteral("Неизвестный процессор") : "Процессор " + architecture;
    return system + " " + processor;
}

// The key is escaped, so it matches literally, and the multiline option makes ^ and $ hold per
// line. For example, "MemFree:   123456 kB" gives 123456. A value too large for qint64 fails
// toLongLong and gives nullopt.
std::optional<qint64> MeminfoKilobytes(const QString& meminfo, const QString& key) {
    const QRegularExpression line("^" + QRegularExpression::escape(key) + ":\\s*(\\d+)\\s*kB\\s*$",
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(meminfo);
    if (!match.hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 value = match.captured(1).toLongLong(&ok);
    if (!ok) return std::nullopt;
    return value;
}

QString AvailableMemoryLine(const QString& meminfo) {
    return MemoryLine(meminfo, "MemAvailable", " Кб Оперативной памяти свободно");
}

QString FreePhysicalMemoryLine(const QString& meminfo) {
    return MemoryLine(meminfo, "MemFree", " Кб Физической памяти свободно");
}

QString ReadMeminfo() {
    QFile file("/proc/meminfo");
    // When the file cannot be opened the text is empty, and both memory lines then show "?".
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    return QString::fromLatin1(file.readAll());
}
