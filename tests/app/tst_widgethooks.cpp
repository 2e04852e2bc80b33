// SPDX-License-Identifier: GPL-3.0-or-later
#include "../backend/viewfixture.h"
#include "copydatareceiver.h"
#include "fakeinputsource.h"
#include "inputhookmanager.h"
#include "myqquickview.h"
#include "virtualmouse.h"
#include "widget.h"

#include <QApplication>
#include <QMessageBox>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>

// The main window's hook receivers carry keys, buttons and copy-data messages from the hook
// manager to the documents (the view's keyboardInput and mouseInput) and to a warning box.
class WidgetHooksTest : public QObject
{
    Q_OBJECT

private slots:
    // Every warning fails the test but those it declares with QTest::ignoreMessage.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    // Runs once before all slots: it points XDG_RUNTIME_DIR at the temporary directory and writes
    // root.qml there, which the window tests then load as their document.
    void initTestCase()
    {
        // Both the environment variable and root.qml need the directory to exist.
        QVERIFY(m_dir.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
        QFile root(m_dir.filePath(QStringLiteral("root.qml")));
        QVERIFY(root.open(QIODevice::WriteOnly));
        // The document adds one string to calls for each signal, "key <typeof isDown> <isDown>
        // <usage>" or "mouse <isDown> <code> <x> <y>", so the test can compare the whole ordered
        // history at once; typeof shows that isDown reaches QML as a boolean.
        root.write("import QtQuick\n"
                   "import io.github.ospra.view\n"
                   "Item {\n"
                   "    id: root\n"
                   "    width: 10; height: 10\n"
                   "    property var calls: []\n"
                   "    Connections {\n"
                   "        target: UiView\n"
                   "        function onKeyboardInput(isDown, usage) {\n"
                   "            root.calls = root.calls.concat([`key ${typeof isDown} ${isDown} ${usage}`]) }\n"
                   "        function onMouseInput(isDown, code, x, y) {\n"
                   "            root.calls = root.calls.concat([`mouse ${isDown} ${code} ${x} ${y}`]) }\n"
                   "    }\n"
                   "}\n");
    }

    // Four hook events go in and three entries come out: the repeated key-down of 0x1E adds no
    // second entry, 0x1E arrives as usage 4, and the left-button press arrives as code 240 with
    // its coordinates 300, 40 unchanged.
    void eventsReachTheRootDocument()
    {
        // mouse and link are declared before window, so they are destroyed after it and stay valid
        // for the window's whole life.
        VirtualMouse mouse;
        WidgetLink link;
        link.io = &mouse;
        expectNoTrayOffscreen();
        Widget window(link);
        window.view()->setSource(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("root.qml"))));
        // A null root object would mean root.qml failed to load, and the calls property read at
        // the end would not exist.
        QVERIFY(window.view()->rootObject());

        std::vector<std::unique_ptr<InputSource>> sources;
        sources.push_back(std::make_unique<FakeInputSource>(true, true));
        // The raw pointer stays valid after the vector is moved into the manager, because moving a
        // unique_ptr moves ownership, not the object.
        auto *source = static_cast<FakeInputSource *>(sources.front().get());
        InputHookManager hooks(false, std::move(sources));
        // hooks is declared after window, so it is destroyed before the window it feeds.
        window.attachHooks(hooks);

        source->delivered.key({HookMessage::KeyDown, 0x1E, 0});
        // This second key-down of the same key is the duplicate that the expected list leaves out.
        source->delivered.key({HookMessage::KeyDown, 0x1E, 0});
        source->delivered.mouse({HookMessage::LeftButtonDown, 300, 40});
        source->delivered.key({HookMessage::KeyUp, 0x1E, 0});
        const QStringList expected{"key boolean true 4", "mouse true 240 300 40", "key boolean false 4"};
        // QTRY_COMPARE spins the event loop and retries until the list matches or the timeout
        // passes, so delivery may be queued rather than immediate.
        QTRY_COMPARE(window.view()->rootObject()->property("calls").toStringList(), expected);
    }

    void nothingWithoutAWindow()
    {
        // Each static handler gets a null window and must return without acting; the check below
        // confirms that no modal box appeared.
        Widget::onHookKey(0x04, 1, nullptr);
        Widget::onHookMouse(0xF0, 1, 1, 2, nullptr);
        Widget::onCopyData({CopyDataReceiver::WarningText, 3, "abc"}, nullptr);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void copyDataShowsABoxTitledLikeTheWindow()
    {
        VirtualMouse mouse;
        WidgetLink link;
        link.io = &mouse;
        expectNoTrayOffscreen();
        Widget window(link);
        window.setWindowTitle(QStringLiteral("Ospra Test Window"));
        // The manager has no input sources, since only the copy-data path is used here.
        InputHookManager hooks(false, {});
        window.attachHooks(hooks);

        QString shown;
        QTimer closer;
        // Every 5 ms the timer looks for a modal message box, records "title|text" and accepts it,
        // which ends the box's modal loop so the test cannot hang on it.
        connect(&closer, &QTimer::timeout, this, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                shown = box->windowTitle() + u'|' + box->text();
                box->accept();
            }
        });
        closer.start(5);
        // Offscreen the box takes no size hints, and Qt says so as it shows.
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");
        // The send runs on a pool thread and waits up to 10000 for an answer, while the main
        // thread keeps its event loop turning inside QTRY_VERIFY so the window can receive the
        // message and queue the box.
        QFuture<CopyDataSendResult> sent = QtConcurrent::run([] {
            return sendCopyDataMessage(QStringLiteral("Ospra Test Window"), {CopyDataReceiver::WarningText, 3, "abc"},
                                       nullptr, 10000);
        });
        QTRY_VERIFY(sent.isFinished());
        // 1 is the answer the sender must get back from the window.
        QCOMPARE(sent.result().result, 1);
        // The sender has its answer as soon as the box is queued; the box itself comes after.
        QTRY_COMPARE(shown, QStringLiteral("Ospra Test Window|abc"));
    }

private:
    // Lives as long as the test object, so root.qml and the runtime directory last across every
    // slot.
    QTemporaryDir m_dir;
    DataRootFixture m_data{"[common]\nlanguage=English\n[mouse]\nprofileNo=0\n"};
};

int main(int argc, char *argv[])
{
    // Qt Quick's graphics API must be chosen before any window exists, hence before QApplication
    // and the tests; the software renderer needs no GPU.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QApplication app(argc, argv);
    WidgetHooksTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_widgethooks.moc"
