// SPDX-License-Identifier: GPL-3.0-or-later
#include "quitsignals.h"
#include "singleinstance.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <future>

namespace {

// A later start with id in dir hands the empty message over; received (on the first) sees it.
void handOverFromALaterStart(const QString &id, const QString &dir, QSignalSpy &received)
{
    // Counting from the current size lets the helper run after the spy has already seen messages.
    const qsizetype before = received.size();
    // The later instance must find the id already held.
    SingleInstance later(id, dir);
    QVERIFY(later.isRunning());
    // sendMessage blocks up to 5000 ms, so it runs on another thread while QTRY_COMPARE spins this
    // thread's event loop for the first instance. If a check returns early, the future's
    // destructor still waits, so the captured instance outlives the send.
    std::future<bool> sent = std::async(std::launch::async, [&] { return later.sendMessage(QString(), 5000); });
    QTRY_COMPARE(received.size(), before + 1);
    // get() joins the sending thread and returns whether the send succeeded.
    QVERIFY(sent.get());
}

} // namespace

// Covers instance detection through files in a data directory, message hand-over over a local
// socket, limits on incoming messages, and SIGTERM and SIGINT handling.
class TstSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void secondInstanceHandsItsMessageToTheFirst_data();
    void secondInstanceHandsItsMessageToTheFirst();
    void leftoversOfACrashedInstanceDoNotBlock();
    void messageWithNobodyListeningFailsInTime();
    void everySpellingOfADataDirIsOneInstance_data();
    void everySpellingOfADataDirIsOneInstance();
    void refusedAnnouncementsDropThePeerAtOnce_data();
    void refusedAnnouncementsDropThePeerAtOnce();
    void messageInPiecesArrivesOnce();
    void termAndIntBecomeAQuitRequest_data();
    void termAndIntBecomeAQuitRequest();
};

void TstSingleInstance::secondInstanceHandsItsMessageToTheFirst_data()
{
    QTest::addColumn<QString>("message");
    // An empty message is what a second start sends; the other row checks that non-ASCII text
    // survives the trip.
    QTest::newRow("empty, as a second start sends") << QString();
    QTest::newRow("text") << QStringLiteral("show 显示");
}

void TstSingleInstance::secondInstanceHandsItsMessageToTheFirst()
{
    QFETCH(QString, message);
    QTemporaryDir dir;
    SingleInstance first(QStringLiteral("ospra-test"), dir.path());
    QVERIFY(!first.isRunning());
    QSignalSpy received(&first, &SingleInstance::messageReceived);

    SingleInstance second(QStringLiteral("ospra-test"), dir.path());
    QVERIFY(second.isRunning());
    // The sender blocks; the first instance answers from this thread's event loop.
    std::future<bool> sent = std::async(std::launch::async, [&] { return second.sendMessage(message, 5000); });
    QTRY_COMPARE(received.size(), 1);
    // The first argument of the first emission must be the sent text.
    QCOMPARE(received.first().first().toString(), message);
    QVERIFY(sent.get());

    // Another id is another program.
    SingleInstance other(QStringLiteral("ospra-other"), dir.path());
    // A different id in the same directory does not count as running.
    QVERIFY(!other.isRunning());
}

void TstSingleInstance::leftoversOfACrashedInstanceDoNotBlock()
{
    QTemporaryDir dir;
    // A process that has ended stands for the crashed instance.
    QProcess gone;
    // true exits at once, so after waitForFinished its pid names no running process.
    gone.start(QStringLiteral("true"));
    QVERIFY(gone.waitForStarted());
    const qint64 deadPid = gone.processId();
    QVERIFY(gone.waitForFinished());
    QFile lock(dir.filePath(QStringLiteral("ospra-test.lock")));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    // The lock records the dead pid, a program name and this host's name, one per line.
    lock.write(QByteArray::number(deadPid) + "\nospra\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    // A plain file sits where the socket would be, so the next instance must take over that path.
    QFile socket(dir.filePath(QStringLiteral("ospra-test.socket")));
    QVERIFY(socket.open(QIODevice::WriteOnly));
    socket.close();

    SingleInstance next(QStringLiteral("ospra-test"), dir.path());
    QVERIFY(!next.isRunning());
    QSignalSpy received(&next, &SingleInstance::messageReceived);
    // A hand-over proves the new instance both holds the id and listens.
    handOverFromALaterStart(QStringLiteral("ospra-test"), dir.path(), received);
}

void TstSingleInstance::messageWithNobodyListeningFailsInTime()
{
    QTemporaryDir dir;
    SingleInstance first(QStringLiteral("ospra-test"), dir.path());
    QVERIFY(!first.isRunning());
    // The first instance hangs: it holds the id but never answers.
    QLocalServer::removeServer(dir.filePath(QStringLiteral("ospra-test.socket")));
    SingleInstance second(QStringLiteral("ospra-test"), dir.path());
    QVERIFY(second.isRunning());
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!second.sendMessage(QString(), 300));
    // The failure must come near the 300 ms timeout, far below 2000 ms.
    QVERIFY(timer.elapsed() < 2000);
}

void TstSingleInstance::everySpellingOfADataDirIsOneInstance_data()
{
    // Each spelling names <tmp>/data or another directory. The expectation is whether it yields
    // the same id.
    QTest::addColumn<QString>("spelling");  // of <tmp>/data, relative to <tmp>
    QTest::addColumn<bool>("same");
    QTest::newRow("trailing slash") << "data/" << true;
    QTest::newRow("dot and dot-dot") << "./data/../data/." << true;
    QTest::newRow("symbolic link") << "link" << true;
    QTest::newRow("relative, from the current directory") << "." << true;
    QTest::newRow("another directory") << "other" << false;
}

void TstSingleInstance::everySpellingOfADataDirIsOneInstance()
{
    QFETCH(QString, spelling);
    QFETCH(bool, same);
    QTemporaryDir tmp;
    QDir(tmp.path()).mkpath(QStringLiteral("data"));
    QDir(tmp.path()).mkpath(QStringLiteral("other"));
    QVERIFY(QFile::link(tmp.filePath(QStringLiteral("data")), tmp.filePath(QStringLiteral("link"))));
    const QString previous = QDir::currentPath();
    // For "." the current directory is data itself, so the relative spelling resolves to it. The
    // previous directory is restored right after idFor.
    QDir::setCurrent(tmp.filePath(spelling == "." ? QStringLiteral("data") : QString()));
    const QString id = SingleInstance::idFor(spelling);
    QDir::setCurrent(previous);
    QCOMPARE(id == SingleInstance::idFor(tmp.filePath(QStringLiteral("data"))), same);
    // A directory that is not there yet is named by its clean absolute path.
    QCOMPARE(SingleInstance::idFor(tmp.filePath(QStringLiteral("new/"))),
             SingleInstance::idFor(tmp.filePath(QStringLiteral("new"))));
}

// Peers that announce what no message can be are dropped on the announcement, long before their
// time is up, without waiting for (or storing) the bytes they announced.
void TstSingleInstance::refusedAnnouncementsDropThePeerAtOnce_data()
{
    // The header is the 4-byte big-endian byte count that QDataStream writes before a QString's
    // UTF-16 data.
    QTest::addColumn<quint32>("announced");
    QTest::newRow("40 MB string") << quint32(40'000'000);
    QTest::newRow("just past the limit") << quint32(SingleInstance::MaxMessageBytes + 2);
    // UTF-16 data always has an even byte count, so 3 bytes cannot be a string.
    QTest::newRow("odd byte count") << quint32(3);
}

void TstSingleInstance::refusedAnnouncementsDropThePeerAtOnce()
{
    QFETCH(quint32, announced);
    QTemporaryDir dir;
    SingleInstance first(QStringLiteral("ospra-test"), dir.path());
    QVERIFY(!first.isRunning());
    QSignalSpy received(&first, &SingleInstance::messageReceived);

    // A raw socket rather than a SingleInstance, so any header can be sent.
    QLocalSocket peer;
    peer.connectToServer(dir.filePath(QStringLiteral("ospra-test.socket")));
    QVERIFY(peer.waitForConnected(1000));
    QByteArray bytes(4, '\0');
    qToBigEndian(announced, bytes.data());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused a message of %1 bytes").arg(announced)));
    QElapsedTimer elapsed;
    elapsed.start();
    // 4096 filler bytes follow the header, far fewer than announced; the peer must be dropped on
    // the header alone.
    peer.write(bytes + QByteArray(4096, 'x'));
    QTRY_COMPARE(peer.state(), QLocalSocket::UnconnectedState);
    // Dropped well inside a second, long before any read timeout.
    QVERIFY(elapsed.elapsed() < 1000);
    QCOMPARE(received.size(), 0);
    // The first instance must still accept a proper hand-over after dropping the bad peer.
    handOverFromALaterStart(QStringLiteral("ospra-test"), dir.path(), received);
}

void TstSingleInstance::messageInPiecesArrivesOnce()
{
    QTemporaryDir dir;
    SingleInstance first(QStringLiteral("ospra-test"), dir.path());
    QVERIFY(!first.isRunning());
    QSignalSpy received(&first, &SingleInstance::messageReceived);

    // é is one UTF-16 unit, so MaxMessageBytes/2 characters come to MaxMessageBytes bytes after
    // the length header: a message at the limit, not over it.
    const QString message(SingleInstance::MaxMessageBytes / 2, u'é');
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << message;
    QLocalSocket peer;
    peer.connectToServer(dir.filePath(QStringLiteral("ospra-test.socket")));
    QVERIFY(peer.waitForConnected(1000));
    // 1000-byte pieces with a 1 ms pause between them make the receiver see the message in parts.
    for (qsizetype at = 0; at < bytes.size(); at += 1000) {
        peer.write(bytes.mid(at, 1000));
        QTest::qWait(1);
    }
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received.first().first().toString(), message);
    // After the message the first instance sends back a single byte. Waiting for it gives time for
    // any duplicate delivery to show before the count is checked again.
    QTRY_COMPARE(peer.bytesAvailable(), 1);
    QCOMPARE(received.size(), 1);
}

void TstSingleInstance::termAndIntBecomeAQuitRequest_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
}

void TstSingleInstance::termAndIntBecomeAQuitRequest()
{
    QFETCH(int, signal);
    // The trailing underscore avoids Qt's signals keyword macro.
    QuitSignals signals_;
    QVERIFY(signals_.isActive());
    QSignalSpy requested(&signals_, &QuitSignals::quitRequested);
    ::raise(signal);  // would end the test program if it were not caught
    // The signal must turn into exactly one quitRequested carrying the signal number. QTRY waits
    // while the event loop runs in case it is delivered later.
    QTRY_COMPARE(requested.size(), 1);
    QCOMPARE(requested.first().first().toInt(), signal);
}

QTEST_GUILESS_MAIN(TstSingleInstance)
#include "tst_singleinstance.moc"
