// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the main device operations in real time on the virtual mouse and on the real device path
// (hidapi's hidraw backend on mousebed's simulated mouse), and compares each one's wall time with the
// waits the protocol mandates (128 ms settles, 120 ms between output reports, 8 ms after commands
// without a settle). The ratio shows what the program itself, and on the real path the transfers
// through the kernel's interfaces, add.
#include "clock.h"
#include "devicecheck.h"
#include "deviceoperations.h"
#include "emulation.h"
#include "headlessview.h"
#include "hid_thread.h"
#include "hidsetup.h"
#include "mousebedrun.h"
#include "protocoldriver.h"
#include "settingsstore.h"
#include "virtualmouse.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTextStream>
#include <atomic>
#include <functional>
#include <optional>
#include <utility>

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
        {"key options", [](DeviceOperations &ops) {
             // The family's own key-option command (four bytes on the 553, two on the 560), the last byte 1.
             const CommandRow &write = *ops.driver().commands().stageReports.write;
             CommandArgs options(qsizetype(write.params.size()), byteArg(0));
             options.last() = byteArg(1);
             return ops.driver().runRow(QString::fromLatin1(write.name), options);
         }},
    };
}

// One operation's figures over all rounds, or why it did not go through.
struct Figures
{
    QString failure;
    double wallMs = 0;
    qint64 mandatedMs = 0;
    double ownMs = 0;  // wall time outside the mandated waits

    double ratio() const { return mandatedMs > 0 ? wallMs / double(mandatedMs) : 0.0; }
    // Whatever is neither the mandated wait nor the program's own work is the system waking the
    // waits late; on a busy or virtual machine that dominates the short operations.
    double lateMs() const { return wallMs - double(mandatedMs) - ownMs; }
    bool within() const { return failure.isEmpty() && mandatedMs > 0 && ratio() < kAllowedRatio; }
};

// One path's figures of one family, or why the path could not be set up.
struct Column
{
    QString failure;
    QList<Figures> operations;
};

Figures measure(const Operation &op, DeviceOperations &ops, int rounds, MeasuringClock &clock)
{
    clock.takeMandatedMs();
    clock.takeBlockedNs();
    QElapsedTimer timer;
    timer.start();
    Figures figures;
    for (int r = 0; r < rounds && figures.failure.isEmpty(); ++r)
        figures.failure = op.run(ops).failure();
    const qint64 wallNs = timer.nsecsElapsed();
    figures.wallMs = wallNs / 1e6;
    figures.mandatedMs = clock.takeMandatedMs();
    figures.ownMs = (wallNs - clock.takeBlockedNs()) / 1e6;
    return figures;
}

// The operations on the virtual mouse, or through hidapi on whatever mouse the machine (or the
// testbed) has, found by the device check the programs make. On both the family stands in for the
// table's chip type, as mousebed's --family does for its firmware.
Column runColumn(const QString &table, const Emulation &family, bool onVirtualMouse, int rounds, MeasuringClock &clock)
{
    Column column;
    HidSetup setup;
    if (!setup.setUp(onVirtualMouse ? std::optional<Emulation>(family) : std::nullopt, QString(), table, &column.failure))
        return column;
    const DeviceScan scan = scanDevices(table, *setup.io(), &family);
    if (scan.selected < 0 || scan.checks.at(scan.selected).state != EntryCheck::State::Usable) {
        column.failure = scan.selected < 0 ? QStringLiteral("no mouse of the device table found")
                                           : QStringLiteral("the mouse cannot be used: %1").arg(scan.checks.at(scan.selected).detail);
        return column;
    }
    Hid_Thread hid(setup.io());
    applyScan(hid, scan);
    QTemporaryDir root;
    SettingsStore store(root.path());
    DeviceOperations ops(hid, store);
    HeadlessView view;
    hid.setView(&view);
    for (const Operation &op : operations()) {
        column.operations << measure(op, ops, rounds, clock);
        if (setup.virtualMouse())
            setup.virtualMouse()->clearCommands();
    }
    hid.setView(nullptr);
    return column;
}

constexpr int kCellsWidth = 44;

// One path's figures of operation i, blank when the path was not measured or not set up.
QString cells(const Column &column, int i)
{
    if (i >= column.operations.size())
        return QString(kCellsWidth, QLatin1Char(' '));
    const Figures &figures = column.operations.at(i);
    if (!figures.failure.isEmpty())
        return QStringLiteral("%1").arg(QStringLiteral("failed"), kCellsWidth);
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(figures.wallMs, 9, 'f', 1)
        .arg(figures.mandatedMs, 8)
        .arg(figures.ratio(), 7, 'f', 4)
        .arg(figures.ownMs, 8, 'f', 2)
        .arg(figures.lateMs(), 8, 'f', 2);
}

void printHeader(int rounds, QTextStream &out)
{
    const QString names = QStringLiteral("%1 %2 %3 %4 %5")
                              .arg(QStringLiteral("wall"), 9)
                              .arg(QStringLiteral("mandated"), 8)
                              .arg(QStringLiteral("ratio"), 7)
                              .arg(QStringLiteral("own work"), 8)
                              .arg(QStringLiteral("late"), 8);
    out << QStringLiteral("%1  %2   %3").arg(QString(), 34).arg(QStringLiteral("virtual mouse, ms"), -kCellsWidth)
               .arg(QStringLiteral("hidraw on mousebed, ms"))
        << Qt::endl
        << QStringLiteral("%1  %2  %3   %3").arg(QStringLiteral("family"), -6)
               .arg(QStringLiteral("operation (x%1)").arg(rounds), -26)
               .arg(names)
        << Qt::endl;
}

// Both paths of one family side by side; false when something failed or a ratio of the virtual mouse
// reached the limit.
bool printFamily(const QString &family, const Column &virtualColumn, const Column &hidrawColumn, QTextStream &out)
{
    const std::pair<const char *, const Column *> paths[] = {{"virtual mouse", &virtualColumn}, {"hidraw", &hidrawColumn}};
    bool within = true;
    for (const auto &[path, column] : paths) {
        if (!column->failure.isEmpty())
            out << family << "  " << path << ": " << column->failure << Qt::endl;
        within = within && column->failure.isEmpty();
    }
    const QList<Operation> ops = operations();
    for (int i = 0; i < ops.size(); ++i) {
        // The limit is the program's own: on the hidraw path every transfer also crosses the preload
        // library to mousebed and back, so there only a failure counts and the ratio is for reading.
        const auto taken = [i](const Column &column) {
            return i >= column.operations.size() || column.operations.at(i).failure.isEmpty();
        };
        const bool rowWithin = (i >= virtualColumn.operations.size() || virtualColumn.operations.at(i).within())
                               && taken(hidrawColumn);
        within = within && rowWithin;
        QString row = QStringLiteral("%1  %2  %3   %4")
                          .arg(family, -6)
                          .arg(QString::fromLatin1(ops.at(i).name), -26)
                          .arg(cells(virtualColumn, i), cells(hidrawColumn, i));
        while (row.endsWith(QLatin1Char(' ')))
            row.chop(1);
        out << row << (rowWithin ? QString() : QStringLiteral("  over %1").arg(kAllowedRatio)) << Qt::endl;
    }
    // A run the mouse did not take measures nothing; what went wrong goes under the figures.
    for (const auto &[path, column] : paths) {
        for (int i = 0; i < column->operations.size(); ++i) {
            if (!column->operations.at(i).failure.isEmpty())
                out << family << "  " << path << "  " << ops.at(i).name << ": " << column->operations.at(i).failure
                    << Qt::endl;
        }
    }
    return within;
}

} // namespace

int main(int argc, char *argv[])
{
    MouseBedPath::enterPreload(argv);
    QCoreApplication app(argc, argv);
    // The bench's data root is empty on purpose; its missing-file notices are not the subject here.
    QLoggingCategory::setFilterRules(QStringLiteral("ospra.*=false"));
    QTextStream out(stdout);
    const int rounds = app.arguments().value(1, QStringLiteral("3")).toInt();
    if (rounds < 1) {
        QTextStream(stderr) << "usage: ospra-bench [ROUNDS]" << Qt::endl;
        return 2;
    }
    const QString missing = MouseBedPath::missing();
    if (!missing.isEmpty())
        out << "hidraw path not measured: " << missing << Qt::endl;
    MeasuringClock clock;
    ScopedClock installed(&clock);
    printHeader(rounds, out);
    bool within = true;
    for (const QString &name : {QStringLiteral("553"), QStringLiteral("560")}) {
        const Emulation family = *Emulation::parse(name);
        const Column virtualColumn = runColumn(QStringLiteral(DEVICE_TABLE), family, true, rounds, clock);
        Column hidrawColumn;
        if (missing.isEmpty()) {
            const MouseBedRun bed(QStringLiteral(DEVICE_TABLE), name);
            hidrawColumn = bed.error().isEmpty() ? runColumn(QStringLiteral(DEVICE_TABLE), family, false, rounds, clock)
                                                 : Column{bed.error(), {}};
        }
        within = printFamily(name, virtualColumn, hidrawColumn, out) && within;
    }
    out << (within ? "every ratio is under " : "an operation failed or a ratio is at or over ") << kAllowedRatio
        << Qt::endl;
    return within ? 0 : 1;
}
