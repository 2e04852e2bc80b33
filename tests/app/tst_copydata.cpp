// SPDX-License-Identifier: GPL-3.0-or-later
#include "copydatareceiver.h"
#include "inputhookmanager.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtConcurrent>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

Q_DECLARE_METATYPE(CopyDataMessage)

namespace {

CopyDataMessage message(quint64 dwData, quint32 cbData, const QByteArray &data)
{
    return {dwData, cbData, data};
}

// Closes every warning box as soon as it shows, remembering its title and text.
class BoxWatcher : public QObject
{
public:
    BoxWatcher()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                boxes << box->windowTitle() + u'|' + box->text();
                box->accept();
            }
        });
        m_timer.start(5);
    }
    QStringList boxes;

private:
    QTimer m_timer;
};

CopyDataSendResult sendFromAnotherThread(const QString &title, const CopyDataMessage &sent,
                                         const CopyDataServer *exclude = nullptr)
{
    QFuture<CopyDataSendResult> future = QtConcurrent::run([=] { return sendCopyDataMessage(title, sent, exclude, 10000); });
    while (!future.isFinished())
        QTest::qWait(5);
    return future.result();
}

// A socket file as a receiver that died leaves it: bound, never listening, nobody behind it.
void leaveStaleSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path);
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(fd);
    QVERIFY(QFile::exists(path));
}

QByteArray header(quint64 dwData, quint32 cbData)
{
    QByteArray bytes(12, '\0');
    qToBigEndian<quint64>(dwData, bytes.data());
    qToBigEndian<quint32>(cbData, bytes.data() + 8);
    return bytes;
}

QList<QMessageBox *> visibleBoxes()
{
    QList<QMessageBox *> boxes;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            boxes << box;
    }
    return boxes;
}

// A local peer that connects to the window titled `title` and writes `bytes`.
std::unique_ptr<QLocalSocket> connectPeer(const QString &title, const QByteArray &bytes = {})
{
    auto peer = std::make_unique<QLocalSocket>();
    peer->connectToServer(copyDataServerName(title));
    if (!peer->waitForConnected(1000))
        return nullptr;
    peer->write(bytes);
    peer->flush();
    return peer;
}

} // namespace

class CopyDataTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }

    void warningText_data()
    {
        QTest::addColumn<CopyDataMessage>("sent");
        QTest::addColumn<QString>("expected");  // "-": nothing shown
        QTest::newRow("abc, length 3") << message(0x250F, 3, "abc") << "abc";
        QTest::newRow("abc, length 4") << message(0x250F, 4, QByteArray("abc\0", 4)) << "-";
        QTest::newRow("other dwData") << message(0x2510, 3, "abc") << "-";
        QTest::newRow("UTF-8 length") << message(0x250F, 6, "Gr\xc3\xbc\xc3\x9f") << "Grüß";
        QTest::newRow("length cuts a character") << message(0x250F, 3, "Gr\xc3\xbc") << "-";
        QTest::newRow("invalid UTF-8") << message(0x250F, 2, "a\xff") << "-";
        QTest::newRow("fewer bytes than said") << message(0x250F, 5, "abc") << "-";
        QTest::newRow("zero inside") << message(0x250F, 5, QByteArray("ab\0cd", 5)) << "-";
    }
    void warningText()
    {
        QFETCH(CopyDataMessage, sent);
        QFETCH(QString, expected);
        QCOMPARE(CopyDataReceiver::warningText(sent).value_or(QStringLiteral("-")), expected);
    }

    // A box shows the start of a long warning: so many lines and characters at most, cut before a
    // whole character and without the blanks before the ellipsis.
    void shownText_data()
    {
        using CopyDataReceiver::MaxShownCharacters;
        using CopyDataReceiver::MaxShownLines;
        const QString ellipsis(QChar(0x2026));
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short") << "Low battery" << "Low battery";
        const QString lines = QStringLiteral("line\n").repeated(MaxShownLines);
        QTest::newRow("as many lines as shown") << lines.chopped(1) << lines.chopped(1);
        QTest::newRow("one line more") << lines + "more" << lines.chopped(1) + ellipsis;
        const QString longest(MaxShownCharacters, u'x');
        QTest::newRow("as long as shown") << longest << longest;
        QTest::newRow("one character more") << longest + "y" << longest + ellipsis;
        QTest::newRow("blank at the cut") << longest.chopped(2) + "  tail" << longest.chopped(2) + ellipsis;
        const QString clef = QString::fromUtf8("\xf0\x9d\x84\x9e");  // two UTF-16 units
        QTest::newRow("character across the cut") << longest.chopped(1) + clef << longest.chopped(1) + ellipsis;
    }
    void shownText()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(CopyDataReceiver::shownText(text), shown);
    }

    // The largest warning a peer may send: the box shows its start, the log has all of it, and the
    // window's event loop keeps turning while the box comes and goes.
    void largestWarningKeepsTheWindowResponsive()
    {
        QWidget window;
        window.setWindowTitle(QStringLiteral("Mouse Tool"));
        InputHookManager manager(false, {});
        manager.setCopyDataCallback(CopyDataReceiver::showWarning, &window);
        QByteArray text;
        for (int line = 0; text.size() < int(CopyDataServer::MaxDataSize); ++line)
            text += "warning line " + QByteArray::number(line) + " with a few words in it\n";
        text.truncate(CopyDataServer::MaxDataSize);
        QTest::ignoreMessage(QtInfoMsg, ("warning from another program: " + text).constData());
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");
        QElapsedTimer clock;
        qint64 last = 0;
        qint64 longestStall = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] {
            longestStall = qMax(longestStall, clock.elapsed() - last);
            last = clock.elapsed();
        });
        clock.start();
        ticker.start(5);

        QFuture<CopyDataSendResult> sending = QtConcurrent::run([=] {
            return sendCopyDataMessage(QStringLiteral("Mouse Tool"), message(0x250F, text.size(), text), nullptr, 10000);
        });
        QTRY_VERIFY(sending.isFinished());
        QCOMPARE(sending.result().result, 1);
        QTRY_COMPARE(visibleBoxes().size(), 1);
        QMessageBox *box = visibleBoxes().constFirst();
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->text(), CopyDataReceiver::shownText(QString::fromUtf8(text)));
        QPointer<QMessageBox> closing(box);
        box->accept();
        QTRY_VERIFY(!closing);
        // A frame, with room for a busy machine; the whole text took seconds to lay out.
        QVERIFY2(longestStall < 500, qPrintable(QStringLiteral("the event loop stalled for %1 ms").arg(longestStall)));
    }

    // Through the main window's socket: the box shows only for a matching length, and the sender
    // hears "handled" (1) either way.
    void windowAnswersEveryMessage_data()
    {
        QTest::addColumn<CopyDataMessage>("sent");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("abc, length 3") << message(0x250F, 3, "abc") << QStringList{"Mouse Tool|abc"};
        QTest::newRow("abc, length 4") << message(0x250F, 4, QByteArray("abc\0", 4)) << QStringList{};
        QTest::newRow("other dwData") << message(7, 3, "abc") << QStringList{};
    }
    void windowAnswersEveryMessage()
    {
        QFETCH(CopyDataMessage, sent);
        QFETCH(QStringList, boxes);
        QWidget window;
        window.setWindowTitle(QStringLiteral("Mouse Tool"));
        InputHookManager manager(false, {});
        manager.setCopyDataCallback(CopyDataReceiver::showWarning, &window);
        BoxWatcher watcher;
        // Offscreen a box takes no size hints, and Qt says so as each one shows.
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            for (int i = 0; i < boxes.size(); ++i)
                QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");
        }

        const CopyDataSendResult result = sendFromAnotherThread(QStringLiteral("Mouse Tool"), sent);
        QCOMPARE(result.status, CopyDataSendResult::Sent);
        QCOMPARE(result.result, 1);
        // The answer comes as soon as a box is queued; the box itself follows. A message that opens
        // none is given the same time to show one wrongly.
        QTest::qWait(50);
        QTRY_COMPARE(watcher.boxes, boxes);
    }

    void sendingFindsTheRightWindow()
    {
        QWidget window;
        window.setWindowTitle(QStringLiteral("Mouse Tool"));
        InputHookManager manager(false, {});
        manager.setCopyDataCallback(CopyDataReceiver::showWarning, &window);
        BoxWatcher watcher;
        const CopyDataMessage sent = message(0x250F, 3, "abc");

        QCOMPARE(sendFromAnotherThread(QStringLiteral("Mouse Tool"), sent, &manager.copyDataServer()).status,
                 CopyDataSendResult::Excluded);
        QCOMPARE(sendFromAnotherThread(QStringLiteral("Mouse Tool 2"), sent).status, CopyDataSendResult::NoWindow);
        QCOMPARE(sendFromAnotherThread(QStringLiteral("mouse tool"), sent).status, CopyDataSendResult::NoWindow);
        QCOMPARE(watcher.boxes, QStringList{});
    }

    void withoutCallbackNothingIsHandled()
    {
        CopyDataServer server;
        QVERIFY(server.listen(QStringLiteral("Bare/Window: ✓")));
        const CopyDataSendResult result = sendFromAnotherThread(QStringLiteral("Bare/Window: ✓"), message(0x250F, 3, "abc"));
        QCOMPARE(result.status, CopyDataSendResult::Sent);
        QCOMPARE(result.result, 0);
    }

    void oversizedMessageIsRefused()
    {
        CopyDataServer server;
        QVERIFY(server.listen(QStringLiteral("Window")));
        bool called = false;
        server.setHandler([&](const CopyDataMessage &) { return called = true; });
        const QByteArray huge(CopyDataServer::MaxDataSize + 1, 'x');
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused a message")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("answer|could not send")));
        const CopyDataSendResult result = sendFromAnotherThread(QStringLiteral("Window"), message(0x250F, huge.size(), huge));
        QCOMPARE(result.status, CopyDataSendResult::Failed);
        QVERIFY(!called);
    }

    // Boxes never nest: one shows, later warnings wait their turn and are refused past the bound; the
    // sender hears at once whether its warning was taken, not when the box closes.
    void floodOfWarningsShowsOneBoxAtATime()
    {
        QWidget window;
        window.setWindowTitle(QStringLiteral("Mouse Tool"));
        InputHookManager manager(false, {});
        manager.setCopyDataCallback(CopyDataReceiver::showWarning, &window);
        int mostBoxes = 0;
        QTimer sampler;
        connect(&sampler, &QTimer::timeout, this, [&] { mostBoxes = qMax(mostBoxes, int(visibleBoxes().size())); });
        sampler.start(1);

        const int taken = CopyDataReceiver::WarningBoxes::MaxWaiting + 1;  // the one shown and those waiting
        const int refused = 4;
        QFuture<QList<qint64>> sending = QtConcurrent::run([=] {
            QList<qint64> answers;
            for (int i = 0; i < taken + refused; ++i) {
                const QByteArray text = "warning " + QByteArray::number(i);
                answers << sendCopyDataMessage(QStringLiteral("Mouse Tool"), message(0x250F, text.size(), text), nullptr, 10000).result;
            }
            return answers;
        });
        for (int i = 0; i < refused; ++i)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused a warning")));
        QTRY_VERIFY(sending.isFinished());
        QList<qint64> expected(taken, 1);
        expected += QList<qint64>(refused, 0);
        QCOMPARE(sending.result(), expected);

        QStringList shown;
        while (!visibleBoxes().isEmpty()) {
            QCOMPARE(visibleBoxes().size(), 1);
            QMessageBox *box = visibleBoxes().constFirst();
            shown << box->windowTitle() + u'|' + box->text();
            box->accept();
        }
        QCOMPARE(mostBoxes, 1);
        QCOMPARE(shown.size(), taken);
        QCOMPARE(shown.first(), QStringLiteral("Mouse Tool|warning 0"));
        QCOMPARE(shown.last(), QStringLiteral("Mouse Tool|warning %1").arg(taken - 1));

        // With the queue empty again, the next warning shows at once.
        QCOMPARE(sendFromAnotherThread(QStringLiteral("Mouse Tool"), message(0x250F, 5, "again")).result, 1);
        QTRY_COMPARE(visibleBoxes().size(), 1);
        QCOMPARE(visibleBoxes().constFirst()->text(), QStringLiteral("again"));
    }

    // Peers that send nothing, trickle or stop halfway are dropped when their time is up; a peer
    // that sends its message in time is answered meanwhile.
    void slowPeersAreDropped()
    {
        CopyDataServer server;
        QVERIFY(server.listen(QStringLiteral("Window")));
        QStringList received;
        server.setHandler([&](const CopyDataMessage &m) { return received << QString::fromUtf8(m.data), true; });

        const QByteArray whole = header(0x250F, 2) + "ok";
        std::unique_ptr<QLocalSocket> silent = connectPeer(QStringLiteral("Window"));
        std::unique_ptr<QLocalSocket> halfway = connectPeer(QStringLiteral("Window"), header(0x250F, 100) + "abc");
        std::unique_ptr<QLocalSocket> trickling = connectPeer(QStringLiteral("Window"), header(0x250F, 100));
        QVERIFY(silent && halfway && trickling);
        QTimer trickle;
        connect(&trickle, &QTimer::timeout, this, [&] { trickling->write("x"); });
        trickle.start(200);
        QTRY_COMPARE(server.connectionCount(), 3);

        std::unique_ptr<QLocalSocket> prompt = connectPeer(QStringLiteral("Window"), whole);
        QVERIFY(prompt);
        QTRY_COMPARE(prompt->bytesAvailable(), 8);
        QCOMPARE(received, QStringList{QStringLiteral("ok")});

        // The three slow peers, and the prompt one once idle, are dropped, each with a line in the log.
        for (int i = 0; i < 4; ++i)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^dropped a peer: no complete message within \\d+ ms$")));
        QElapsedTimer elapsed;
        elapsed.start();
        for (QLocalSocket *peer : {silent.get(), halfway.get(), trickling.get()})
            QTRY_COMPARE_WITH_TIMEOUT(peer->state(), QLocalSocket::UnconnectedState, 2 * CopyDataServer::TimeLimitMs);
        QVERIFY(elapsed.elapsed() < CopyDataServer::TimeLimitMs + 1000);
        // The prompt peer goes too, once idle for its time.
        QTRY_COMPARE_WITH_TIMEOUT(server.connectionCount(), 0, 2 * CopyDataServer::TimeLimitMs);
        QCOMPARE(received, QStringList{QStringLiteral("ok")});
    }

    // Many peers each holding most of a large message: past the cap they are turned away at once, so
    // what they can hold stays bounded; when they go, a message gets through again.
    void connectionsPastTheCapAreRefused()
    {
        CopyDataServer server;
        QVERIFY(server.listen(QStringLiteral("Window")));
        server.setHandler([](const CopyDataMessage &) { return true; });
        const QByteArray mostOfAMessage = header(0x250F, CopyDataServer::MaxDataSize)
                                          + QByteArray(CopyDataServer::MaxDataSize - 1, 'x');
        std::vector<std::unique_ptr<QLocalSocket>> peers;
        for (int i = 0; i < 3 * CopyDataServer::MaxConnections; ++i) {
            if (i >= CopyDataServer::MaxConnections)
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused a connection")));
            peers.push_back(connectPeer(QStringLiteral("Window"), mostOfAMessage));
            QTRY_COMPARE(server.connectionCount(), qMin(i + 1, int(CopyDataServer::MaxConnections)));
        }
        for (size_t i = CopyDataServer::MaxConnections; i < peers.size(); ++i)
            QTRY_VERIFY(!peers[i] || peers[i]->state() == QLocalSocket::UnconnectedState);
        QCOMPARE(server.connectionCount(), CopyDataServer::MaxConnections);

        peers.clear();
        QTRY_COMPARE(server.connectionCount(), 0);
        QCOMPARE(sendFromAnotherThread(QStringLiteral("Window"), message(1, 0, {})).result, 1);
    }

    void socketOfADeadReceiverIsTakenOver()
    {
        const QString title = QStringLiteral("Crashed Tool");
        leaveStaleSocket(copyDataServerName(title));
        CopyDataServer server;
        QVERIFY(server.listen(title));
        server.setHandler([](const CopyDataMessage &) { return true; });
        QCOMPARE(sendFromAnotherThread(title, message(1, 0, {})).result, 1);
    }

    void liveReceiverKeepsItsTitle()
    {
        CopyDataServer first;
        first.setHandler([](const CopyDataMessage &) { return true; });
        QVERIFY(first.listen(QStringLiteral("Shared Title")));
        CopyDataServer second;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("another program")));
        QVERIFY(!second.listen(QStringLiteral("Shared Title")));
        QCOMPARE(sendFromAnotherThread(QStringLiteral("Shared Title"), message(1, 0, {})).result, 1);
    }

    void longTitlesFitASocketPath()
    {
        const QString name = copyDataServerName(QString(300, u'é'));
        QVERIFY(name.toUtf8().size() < 100);
        QVERIFY(name != copyDataServerName(QString(299, u'é')));
    }

private:
    QTemporaryDir m_runtime;
};

QTEST_MAIN(CopyDataTest)
#include "tst_copydata.moc"
