// Reading and writing the message through which a second start hands its scheme over.
#include "main/handed_over_message.h"

#include <QIODevice>

HandedOverMessage ReadHandedOverMessage(const QByteArray& bytes) {
    // Oversized input is refused before any parsing, so a sender that keeps writing cannot leave
    // the reader waiting for the rest without end.
    if (bytes.size() > kLargestHandedOverMessage) return {HandedOverMessage::State::Refused, {}};
    QDataStream in(bytes);
    in.setVersion(kHandedOverStreamVersion);
    QString path;
    in >> path;
    // ReadPastEnd means the string's length prefix promised more bytes than have arrived, so the
    // caller is told to wait rather than refused.
    if (in.status() == QDataStream::ReadPastEnd) return {HandedOverMessage::State::Incomplete, {}};
    if (in.status() != QDataStream::Ok) return {HandedOverMessage::State::Refused, {}};
    return {HandedOverMessage::State::Path, path};
}

QByteArray HandedOverMessageOf(const QString& path) {
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    // Same stream version as the reader, so both sides agree on how the string is laid out.
    out.setVersion(kHandedOverStreamVersion);
    out << path;
    return message;
}
