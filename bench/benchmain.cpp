// Runs the main device operations against the virtual mouse in real time and compares each one's
// wall time with the waits the protocol mandates (128 ms settles, 120 ms between output reports,
// 8 ms after commands without a settle). The ratio shows what the program itself adds.
#include "clock.h"
#include "deviceoperations.h"
#include "headlessview.h"
#include "deviceview.h"
#include "devicetable.h"
#include "hid_thread.h"
#include "settingsstore.h"
#include "virtualmouse.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTextStream>
#include <atomic>
#include <functional>

namespace {

constexpr double kAllowedRatio = 1.02;

// The system clock, adding up every wait it is asked for and the time the program really spent
// blocked in them. Wall time minus that blocked time is what the program itself did.
class MeasuringClock : public Clock
{
public:
    qint64 nowMs() const override { return m_real.nowMs(); }
    ClockMark mark() const override { return m_real.mark(); }
    void sleepMs(int ms) override { sleepMsSince(m_real.mark(), ms); }
    void sleepMsSince(ClockMark since, int ms) override
    {
        m_mandatedMs += ms;
        const ClockMark entered = m_real.mark();
        m_real.sleepMsSince(since, ms);
        m_blockedNs += m_real.mark().ns - entered.ns;
    }
    bool isRealTime() const override { return true; }
    qint64 takeMandatedMs() { return m_mandatedMs.exchange(0); }
    qint64 takeBlockedNs() { return m_blockedNs.exchange(0); }

private:
    SystemClock m_real;
    std::atomic<qint64> m_mandatedMs{0};
    std::atomic<qint64> m_blockedNs{0};
};

struct Operation
{
    const char *name;
    std::function<SendResult(DeviceOperations &)> run;
};

QList<Operation> operations()
{
    QVariantList buttons;
    for (int p = 0; p < 16; ++p)
        buttons << (p == 5 ? 8 : 0) << 0 << (p == 5 ? 2 : 0xF0) << 0;
    QVariantList colours;
    for (int i = 0; i < 24; ++i)
        colours << i * 10;
    return {
        {"key matrices with recoil", [buttons](DeviceOperations &ops) { return ops.mouseSetKeyMatrix(buttons, true, {9, 9, 9}); }},
        {"DPI stages", [](DeviceOperations &ops) { return ops.mouseSetDpi(4, "3360", {400, 800, 1600, 3200, 4000, 5000, 6000, 6000}); }},
        {"report rate", [](DeviceOperations &ops) { return ops.mouseSetReportRate(2); }},
        {"DPI stage", [](DeviceOperations &ops) { return ops.mouseSetCurrentDPI(2); }},
        {"lighting", [](DeviceOperations &ops) { return ops.mouseSetRGBEffect(8, 2, 4); }},
        {"colours", [colours](DeviceOperations &ops) { return ops.mouseSetRGBColor(0, colours); }},
        {"macro", [](DeviceOperations &ops) {
             return ops.mouseSendMacroData(ops.encodeMacro({"1,A", "0,120", "2,A"}, 1), 4);
         }},
        {"recoil values", [](DeviceOperations &ops) { return ops.mouseSendGundata(2, {10, 3, 5}); }},
        {"key options", [](DeviceOperations &ops) { return ops.mouseSetKeyboardoption(0, 0, 0, 1); }},
    };
}

// One family's run; false when an operation went over the allowed ratio.
bool runFamily(const QString &family, int rounds, MeasuringClock &clock, QTextStream &out)
{
    VirtualMouseModel model;
    model.family = family;
    VirtualMouse mouse(model);
    Hid_Thread hid(&mouse);
    QList<DeviceDescriptor> devices{model.descriptor()};
    DeviceTable::locate(devices, mouse);
    hid.setDevices(devices);
    hid.setCurrentDeviceIndex(0);
    hid.loadSecrecyCode(model.sCode);

    QTemporaryDir root;
    SettingsStore store(root.path());
    DeviceOperations ops(hid, store);
    DeviceCaps caps;
    caps.icType = family;
    caps.isColorful = true;
    caps.isGun = true;
    hid.setDeviceCaps(caps);
    HeadlessView view;
    hid.setView(&view);

    bool within = true;
    for (const Operation &op : operations()) {
        clock.takeMandatedMs();
        clock.takeBlockedNs();
        QElapsedTimer timer;
        timer.start();
        QString failure;
        for (int r = 0; r < rounds && failure.isEmpty(); ++r)
            failure = op.run(ops).failure();
        if (!failure.isEmpty()) {
            // A run the mouse did not take measures nothing.
            out << family << "  " << op.name << ": " << failure << Qt::endl;
            within = false;
            continue;
        }
        const qint64 wallNs = timer.nsecsElapsed();
        const double wallMs = wallNs / 1e6;
        const qint64 mandatedMs = clock.takeMandatedMs();
        const double ownMs = (wallNs - clock.takeBlockedNs()) / 1e6;
        mouse.clearCommands();
        const double ratio = mandatedMs > 0 ? wallMs / double(mandatedMs) : 0.0;
        const bool ok = mandatedMs > 0 && ratio < kAllowedRatio;
        within = within && ok;
        // Whatever is neither the mandated wait nor the program's own work is the system waking the
        // waits late; on a busy or virtual machine that dominates the short operations.
        const double lateMs = wallMs - double(mandatedMs) - ownMs;
        out << QStringLiteral("%1  %2  %3 ms  %4 ms  %5  %6 ms  %7 ms%8")
                   .arg(family, 3)
                   .arg(QString::fromLatin1(op.name), -26)
                   .arg(wallMs, 9, 'f', 1)
                   .arg(mandatedMs, 7)
                   .arg(ratio, 6, 'f', 4)
                   .arg(ownMs, 6, 'f', 2)
                   .arg(lateMs, 6, 'f', 2)
                   .arg(ok ? QString() : QStringLiteral("  over %1").arg(kAllowedRatio))
            << Qt::endl;
    }
    hid.setView(nullptr);
    return within;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The bench's data root is empty on purpose; its missing-file notices are not the subject here.
    QLoggingCategory::setFilterRules(QStringLiteral("ospra.*=false"));
    QTextStream out(stdout);
    const int rounds = app.arguments().value(1, QStringLiteral("3")).toInt();
    if (rounds < 1) {
        QTextStream(stderr) << "usage: ospra-bench [ROUNDS]" << Qt::endl;
        return 2;
    }
    MeasuringClock clock;
    ScopedClock installed(&clock);
    out << "family  operation (x" << rounds << ")          wall      mandated  ratio   own work  late wake-ups"
        << Qt::endl;
    bool within = runFamily(QStringLiteral("553"), rounds, clock, out);
    within = runFamily(QStringLiteral("560"), rounds, clock, out) && within;
    out << (within ? "every ratio is under " : "some ratio is at or over ") << kAllowedRatio << Qt::endl;
    return within ? 0 : 1;
}
