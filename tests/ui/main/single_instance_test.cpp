// The single-instance guard's socket on its own: what it takes, what it refuses, and a hand-over with no one
// listening.
#include "main/single_instance.h"

#include <QDataStream>
#include <QDir>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

// Each case builds its own SingleInstance on a fresh temporary folder, so the socket the client
// dials, tavirel.socket in that folder, belongs to that case alone.
class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    // acquire has to succeed before listen. The callback only collects the paths it is given, so
    // the test can check both when the path arrives and what it is.
    void aPathSentIsTakenAndAnswered() {
        QTemporaryDir folder;
        SingleInstance running(folder.path());
        QVERIFY(running.acquire());
        QStringList opened;
        running.listen([&opened](const QString& path) { opened << path; });

        // The message arrives in two pieces, as a socket may deliver it.
        QByteArray message;
        QDataStream out(&message, QIODevice::WriteOnly);
        // The version is pinned so that the bytes follow one fixed QDataStream layout. A QString
        // goes out as a 32-bit byte count followed by its UTF-16 data.
        out.setVersion(QDataStream::Qt_6_0);
        out << QString("/схемы/сеть 1.tvr");
        QLocalSocket client;
        client.connectToServer(QDir(folder.path()).filePath("tavirel.socket"));
        QVERIFY(client.waitForConnected(1000));
        // The first five bytes are the four-byte count plus one byte of text. A listener that
        // decoded on the first read would see a short string here.
        client.write(message.left(5));
        client.flush();
        QTest::qWait(50);
        // After 50 ms with half a message sent, the callback must not have run yet.
        QVERIFY(opened.isEmpty());
        client.write(message.mid(5));
        client.flush();
        QTRY_COMPARE(opened, QStringList{"/схемы/сеть 1.tvr"});
        QTRY_VERIFY(client.bytesAvailable() > 0);
        // A path that was taken is answered with the single byte "1".
        QCOMPARE(client.read(1), QByteArray("1"));
    }

    void anOversizedMessageIsDropped() {
        QTemporaryDir folder;
        SingleInstance running(folder.path());
        QVERIFY(running.acquire());
        bool opened = false;
        running.listen([&opened](const QString&) { opened = true; });
        QLocalSocket client;
        client.connectToServer(QDir(folder.path()).filePath("tavirel.socket"));
        QVERIFY(client.waitForConnected(1000));
        // This sends 100 × 1024 = 102400 bytes of 'x', which is no well-formed message. The case
        // passes only if the server drops the connection and never calls back.
        client.write(QByteArray(100 * 1024, 'x'));
        client.flush();
        QTRY_COMPARE(client.state(), QLocalSocket::UnconnectedState);
        QVERIFY(!opened);
    }

    void withNoOneListeningAHandOverFails() {
        QTemporaryDir folder;
        // Nothing acquired or listens in this folder, so forward (here given 300) must return
        // false instead of reporting a hand-over.
        QVERIFY(!SingleInstance(folder.path()).forward("/схемы/сеть.tvr", 300));
    }
};

QTEST_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
