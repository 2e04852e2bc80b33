#include "copydatareceiver.h"
#include "inputhookmanager.h"

#include <QApplication>
#include <QLocalServer>
#include <QMessageBox>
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

        const CopyDataSendResult result = sendFromAnotherThread(QStringLiteral("Mouse Tool"), sent);
        QCOMPARE(result.status, CopyDataSendResult::Sent);
        QCOMPARE(result.result, 1);
        QCOMPARE(watcher.boxes, boxes);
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
