// The message a second start of the program sends the running copy: the path of the scheme to open, as a QString
// in a QDataStream.
#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QString>

// A path is a few hundred bytes; a sender of more is not a second start of this program.
constexpr qint64 kLargestHandedOverMessage = 64 * 1024;
constexpr QDataStream::Version kHandedOverStreamVersion = QDataStream::Qt_6_0;

struct HandedOverMessage {
    enum class State {
        Incomplete,  // the rest is still on its way
        Path,        // whole: `path` (which may be empty)
        Refused,     // no message of a second start: too long, or no string
    };
    State state = State::Incomplete;
    QString path;
};

// Reads the message from the bytes received so far.
HandedOverMessage ReadHandedOverMessage(const QByteArray& bytes);

// The message that hands `path` over.
QByteArray HandedOverMessageOf(const QString& path);
