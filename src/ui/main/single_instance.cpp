// The program runs once per user: the lock "tavirel.lock", and beside it the local socket through which a second
// start hands its scheme to the running copy.
#include "main/single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

#include "main/handed_over_message.h"

namespace {

constexpr char kTaken = '1';

}  // namespace

SingleInstance::SingleInstance(const QString& folder)
    : socketPath_(QDir(folder).filePath("tavirel.socket")),
      lock_(std::make_unique<QLockFile>(QDir(folder).filePath("tavirel.lock"))) {
    lock_->setStaleLockTime(0);  // a lock is stale only when its process is gone, however old it is
}

SingleInstance::~SingleInstance() {
    if (server_) server_->close();
}

bool SingleInstance::acquire() {
    return lock_->tryLock(0);
}

void SingleInstance::listen(std::function<void(const QString&)> open) {
    open_ = std::move(open);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Only the lock's holder listens, so a socket file left here is a crashed copy's.
    QLocalServer::removeServer(socketPath_);
    if (!server_->listen(socketPath_)) return;  // second starts then say that the program runs, as before
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { receive(socket); });
        }
    });
}

void SingleInstance::receive(QLocalSocket* socket) {
    const HandedOverMessage message = ReadHandedOverMessage(socket->peek(kLargestHandedOverMessage + 1));
    if (message.state == HandedOverMessage::State::Refused) {
        socket->abort();
        return;
    }
    if (message.state == HandedOverMessage::State::Incomplete) return;  // the rest is still on its way
    socket->readAll();
    socket->write(&kTaken, 1);
    socket->flush();
    socket->disconnectFromServer();
    if (!message.path.isEmpty() && open_) open_(message.path);
}

bool SingleInstance::forward(const QString& path, int timeoutMs) const {
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(socketPath_);
        if (socket.waitForConnected(int(deadline.remainingTime()))) break;
        if (deadline.hasExpired()) return false;
        QThread::msleep(100);
    }
    socket.write(HandedOverMessageOf(path));
    if (!socket.waitForBytesWritten(int(deadline.remainingTime()))) return false;
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(int(deadline.remainingTime()))) return false;
    char answer = 0;
    return socket.getChar(&answer) && answer == kTaken;
}
