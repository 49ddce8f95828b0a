// The three system lines of the about box: operating system and processor, and the free memory figures.
#pragma once

#include <QString>
#include <optional>

// Operating system name and version followed by a blank and the processor text ("Процессор x86_64"; for an
// architecture the system does not name, "Неизвестный процессор").
QString SystemLine();

// The value in kilobytes of `key` ("MemAvailable", "MemFree", ...) in the text of /proc/meminfo; none when
// the key is missing or its figure unreadable.
std::optional<qint64> MeminfoKilobytes(const QString& meminfo, const QString& key);

// "<kilobytes grouped with the grave accent> Кб Оперативной памяти свободно": memory available to programs.
// "<...> Кб Физической памяти свободно": physical memory not in use at all. A figure the system does not give
// reads "?".
QString AvailableMemoryLine(const QString& meminfo);
QString FreePhysicalMemoryLine(const QString& meminfo);

// The text of /proc/meminfo, empty where there is none.
QString ReadMeminfo();
