#include "quitsignals.h"
#include "singleinstance.h"

#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <future>

class TstSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void secondInstanceHandsItsMessageToTheFirst_data();
    void secondInstanceHandsItsMessageToTheFirst();
    void leftoversOfACrashedInstanceDoNotBlock();
    void messageWithNobodyListeningFailsInTime();
    void idSeparatesProgramsAndData_data();
    void idSeparatesProgramsAndData();
    void termAndIntBecomeAQuitRequest_data();
    void termAndIntBecomeAQuitRequest();
};

void TstSingleInstance::secondInstanceHandsItsMessageToTheFirst_data()
{
    QTest::addColumn<QString>("message");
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
    QCOMPARE(received.first().first().toString(), message);
    QVERIFY(sent.get());

    // Another id is another program.
    SingleInstance other(QStringLiteral("ospra-other"), dir.path());
    QVERIFY(!other.isRunning());
}

void TstSingleInstance::leftoversOfACrashedInstanceDoNotBlock()
{
    QTemporaryDir dir;
    // A process that has ended stands for the crashed instance.
    QProcess gone;
    gone.start(QStringLiteral("true"));
    QVERIFY(gone.waitForStarted());
    const qint64 deadPid = gone.processId();
    QVERIFY(gone.waitForFinished());
    QFile lock(dir.filePath(QStringLiteral("ospra-test.lock")));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(deadPid) + "\nospra\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    QFile socket(dir.filePath(QStringLiteral("ospra-test.socket")));
    QVERIFY(socket.open(QIODevice::WriteOnly));
    socket.close();

    SingleInstance next(QStringLiteral("ospra-test"), dir.path());
    QVERIFY(!next.isRunning());
    QSignalSpy received(&next, &SingleInstance::messageReceived);
    SingleInstance later(QStringLiteral("ospra-test"), dir.path());
    QVERIFY(later.isRunning());
    std::future<bool> sent = std::async(std::launch::async, [&] { return later.sendMessage(QString(), 5000); });
    QTRY_COMPARE(received.size(), 1);
    QVERIFY(sent.get());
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
    QVERIFY(timer.elapsed() < 2000);
}

void TstSingleInstance::idSeparatesProgramsAndData_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<bool>("same");
    QTest::newRow("same program") << "/opt/ospra/bin/ospra" << "" << true;
    QTest::newRow("same program, path spelt differently") << "/opt/ospra/bin/../bin/ospra" << "" << true;
    QTest::newRow("another copy") << "/home/u/ospra/ospra" << "" << false;
    QTest::newRow("same program, other data") << "/opt/ospra/bin/ospra" << "/tmp/data" << false;
}

void TstSingleInstance::idSeparatesProgramsAndData()
{
    QFETCH(QString, path);
    QFETCH(QString, extra);
    QFETCH(bool, same);
    const QString reference = SingleInstance::idFor(QStringLiteral("/opt/ospra/bin/ospra"));
    QCOMPARE(SingleInstance::idFor(path, extra) == reference, same);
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
    QuitSignals signals_;
    QVERIFY(signals_.isActive());
    QSignalSpy requested(&signals_, &QuitSignals::quitRequested);
    ::raise(signal);  // would end the test program if it were not caught
    QTRY_COMPARE(requested.size(), 1);
    QCOMPARE(requested.first().first().toInt(), signal);
}

QTEST_GUILESS_MAIN(TstSingleInstance)
#include "tst_singleinstance.moc"
