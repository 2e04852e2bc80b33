// SPDX-License-Identifier: GPL-3.0-or-later
#include "uifixture.h"

#include "linkworker.h"
#include "ui_controler.h"

#include <QQuickWindow>
#include <condition_variable>
#include <mutex>

namespace {

// Virtual time that can hold the link worker at its next wait until the test lets it go, so the
// test looks at the window while an operation is half-way. The GUI thread's waits pass.
class HoldingClock : public VirtualClock
{
public:
    void sleepMs(int ms) override
    {
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_holdsWorker = m_holding;
            m_changed.wait(lock, [this] { return !m_holding; });
            m_holdsWorker = false;
        }
        VirtualClock::sleepMs(ms);
    }

    void hold()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_holding = true;
    }
    void letGo()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_holding = false;
        m_changed.notify_all();
    }
    bool holdsWorker()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_holdsWorker;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_holding = false;
    bool m_holdsWorker = false;
};

// A 560 recoil mouse, whose profile switch writes every profile image, switching to profile 2
// with the worker held at its first wait.
struct HeldSwitch
{
    HeldSwitch()
    {
        f.store(QStringLiteral("apConfig.bin"), QStringLiteral("mouse/isGun"), true);
    }

    // A failed check must not leave the worker held while the window goes.
    ~HeldSwitch() { clock.letGo(); }

    bool start()
    {
        if (!f.start())
            return false;
        f.mouse()->clearCommands();
        // What the mouse's coming reported is not the switch's.
        steps.clear();
        notices.clear();
        clock.hold();
        return f.view()->switchProfile(1) && QTest::qWaitFor([this] { return clock.holdsWorker(); }, 5000);
    }

    LinkWorker *link() const { return f.view()->linkWorker(); }

    UiFixture f{QStringLiteral("560")};
    HoldingClock clock;
    ScopedClock useClock{&clock};
    QSignalSpy steps{f.view()->linkWorker(), &LinkWorker::stepStarted};
    QSignalSpy ended{f.view(), &myQQuickView::profileSwitchEnded};
    QSignalSpy notices{f.view(), &myQQuickView::noticeRequested};
};

} // namespace

class TstBusyWindow : public QObject
{
    Q_OBJECT

private slots:
    // While the mouse takes the images the window runs its timers, draws and shows which step of
    // how many it is at; the steps come in order and the switch ends chosen and stored.
    void windowAnswersWhileProfileImagesAreSaved()
    {
        HeldSwitch s;
        QVERIFY(s.start());

        bool fired = false;
        QTimer::singleShot(0, s.f.view(), [&fired] { fired = true; });
        QTRY_VERIFY(fired);
        QSignalSpy frames(s.f.view()->quickWindow(), &QQuickWindow::afterRendering);
        s.f.view()->quickWindow()->update();
        QTRY_VERIFY(!frames.isEmpty());

        QQuickItem *progress = s.f.item(QStringLiteral("linkProgress"));
        QTRY_VERIFY(progress->isVisible());
        QCOMPARE(progress->property("text").toString(), QStringLiteral("1 / 7  button assignments"));
        QVERIFY(!s.f.item(QStringLiteral("saveButton"))->isEnabled());
        QVERIFY(s.clock.holdsWorker());

        s.clock.letGo();
        QTRY_COMPARE(s.ended.size(), 1);
        QCOMPARE(s.ended.first().first().toInt(), 1);
        const QStringList expected{"button assignments", "report rate", "DPI stages", "lighting",
                                   "pointer settings",   "key matrix 1", "factory key matrix"};
        QCOMPARE(s.steps.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(s.steps.at(i).at(0).toInt(), i + 1);
            QCOMPARE(s.steps.at(i).at(1).toInt(), int(expected.size()));
            QCOMPARE(s.steps.at(i).at(2).toString(), expected.at(i));
        }
        QVERIFY(s.notices.isEmpty());
        QVERIFY(!s.link()->isBusy());
        QVERIFY(!progress->isVisible());
        QVERIFY(s.f.item(QStringLiteral("saveButton"))->isEnabled());
        QCOMPARE(s.f.root()->property("profileNo").toInt(), 1);
        QCOMPARE(s.f.stored(QStringLiteral("apConfig.bin"), QStringLiteral("mouse/profileNo")).toInt(), 1);
    }

    // Asked for while the switch runs, a factory reset, a Save and a page's choice are refused with
    // a notice; none of them reaches the mouse, then or later.
    void secondOperationIsRefused()
    {
        HeldSwitch s;
        QVERIFY(s.start());
        QVERIFY(!s.f.view()->factoryReset());
        QVERIFY(!s.f.view()->save());
        // The report rate page's choice goes back to the rate it showed.
        QQuickItem *rates = s.f.item(QStringLiteral("reportRateList"));
        const int row = rates->property("currentSelect").toInt();
        QMetaObject::invokeMethod(rates, "valueChange", Q_ARG(int, row == 0 ? 1 : 0));
        QCOMPARE(rates->property("currentSelect").toInt(), row);
        QCOMPARE(s.notices.size(), 3);
        for (const QList<QVariant> &notice : std::as_const(s.notices))
            QCOMPARE(notice.first().toString(),
                     QStringLiteral("The mouse is still taking the last change. Try again when it is done."));
        QCOMPARE(s.f.view()->failure(), s.notices.last().first().toString());

        s.clock.letGo();
        QTRY_COMPARE(s.ended.size(), 1);
        QTRY_VERIFY(!s.link()->isBusy());
        QCOMPARE(s.ended.first().first().toInt(), 1);
        // The reset's stage 2 did not go out.
        QVERIFY(s.f.sent(0x04).isEmpty());
        QCOMPARE(s.notices.size(), 3);
    }

    // Unplugged half-way, the switch ends in a sentence saying the profile did not change (the step
    // goes to the log), the profile stays chosen as it was, and the window shows the mouse gone.
    void unplugHalfWayEndsWithTheNamedStep()
    {
        HeldSwitch s;
        QVERIFY(s.start());
        s.f.mouse()->unplug();
        s.clock.letGo();

        QTRY_COMPARE(s.ended.size(), 1);
        QCOMPARE(s.ended.first().first().toInt(), 0);
        QTRY_VERIFY(!s.notices.isEmpty());
        QCOMPARE(s.notices.first().first().toString(),
                 QStringLiteral("The mouse did not switch to profile 2. It stays on the profile shown."));
        QCOMPARE(s.f.root()->property("profileNo").toInt(), 0);
        QCOMPARE(s.f.stored(QStringLiteral("apConfig.bin"), QStringLiteral("mouse/profileNo")).toInt(), 0);
        QTRY_COMPARE(s.f.window->controler()->deviceState(), QStringLiteral("removed"));
    }
};

QTEST_MAIN(TstBusyWindow)
#include "tst_busywindow.moc"
