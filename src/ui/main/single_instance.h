// The program runs once per user: the lock "tavirel.lock", and beside it the local socket through which a second
// start hands its scheme to the running copy.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `folder` holds the lock and the socket: the user's runtime folder, or a test's own.
    explicit SingleInstance(const QString& folder);
    ~SingleInstance() override;

    // Takes the lock, held until this object dies; false when another copy holds it. A lock whose process is
    // gone (a crash) is taken over.
    bool acquire();

    // In the copy that holds the lock: every scheme path a second start hands over goes to `open`.
    void listen(std::function<void(const QString& path)> open);

    // In a second start: hands the absolute `path` to the running copy, waiting up to `timeoutMs` for it to
    // listen (it may still be starting) and to take the path. True when the running copy took it.
    bool forward(const QString& path, int timeoutMs = 10000) const;

private:
    void receive(QLocalSocket* socket);

    QString socketPath_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
    std::function<void(const QString&)> open_;
};
