// SPDX-License-Identifier: GPL-3.0-or-later
// Starts ospra on the virtual mouse with a fresh data directory, ROUNDS times, and measures what it
// costs: the time to the first drawn main window, then, with the window shown and again hidden to the
// tray, its memory and what it does over an idle period (CPU time and context switches of all its
// threads), and the time from asking the hidden window back to its first frame on the screen. The
// bench plays the desktop's tray host on the session bus, so the window really goes to a tray. Times
// are counted against the monotonic stamps ospra prints with --report-startup, which also takes the
// "hide" and "show" commands. Exits with status 1 when a median misses its target.
#include "desktopbus.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <ctime>
#include <functional>
#include <optional>

namespace {

constexpr double kFirstFrameTargetMs = 250;
constexpr double kShowTargetMs = 300;
constexpr double kShownRssTargetMb = 65;
constexpr double kHiddenRssTargetMb = 50;
constexpr double kHiddenPrivateTargetMb = 6;
constexpr double kIdleCpuTargetMsPerMin = 2;
constexpr double kIdleSwitchesTargetPerMin = 2;
// Time for what a change of state sets off to end before an idle period is measured: the power-on
// lock, the release of the scene, a late repaint, and Qt's own tidying 30 s after a last use (an idle
// pooled thread ends, unused pictures expire). Those happen once per start or hide, not while idle.
constexpr int kDefaultSettleS = 35;
constexpr int kStartTimeoutMs = 30000;

double monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// Waits with the event loop running: the tray host answers ospra on the bus meanwhile.
void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QByteArray readProc(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The value of "<name> <number> kB" in a /proc file, in MB; nothing when the line is missing.
std::optional<double> fieldMb(const QByteArray &text, const QByteArray &name)
{
    for (const QByteArray &line : text.split('\n')) {
        if (!line.startsWith(name))
            continue;
        bool ok = false;
        const double kb = line.mid(name.size()).simplified().split(' ').value(0).toDouble(&ok);
        if (ok)
            return kb / 1024.0;
    }
    return std::nullopt;
}

struct Memory
{
    double rss = 0;      // VmRSS: everything resident, library and font pages included
    double pssAnon = 0;  // the process's own heap and anonymous mappings, shared pages split
    double rssAnon = 0;
};

std::optional<Memory> memoryOf(qint64 pid)
{
    const QByteArray status = readProc(QStringLiteral("/proc/%1/status").arg(pid));
    const QByteArray rollup = readProc(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    const std::optional<double> rss = fieldMb(status, "VmRSS:");
    const std::optional<double> rssAnon = fieldMb(status, "RssAnon:");
    const std::optional<double> pssAnon = fieldMb(rollup, "Pss_Anon:");
    if (!rss || !rssAnon || !pssAnon)
        return std::nullopt;
    return Memory{*rss, *pssAnon, *rssAnon};
}

// CPU time (ns on the CPU, from schedstat) and context switches (voluntary and not) of each
// thread the process has now.
struct Activity
{
    double cpuMs = 0;
    qint64 switches = 0;
};

QHash<QString, Activity> activityOf(qint64 pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    QHash<QString, Activity> threads;
    for (const QString &id : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        Activity &thread = threads[id];
        const QByteArray schedstat = readProc(tasks.filePath(id + QStringLiteral("/schedstat")));
        thread.cpuMs = schedstat.split(' ').value(0).toDouble() / 1e6;
        const QByteArray status = readProc(tasks.filePath(id + QStringLiteral("/status")));
        for (const QByteArray &line : status.split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                thread.switches += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
    }
    return threads;
}

// What the threads did between two looks; a thread that ended meanwhile took its counts with it, so
// only threads present in both count, and a thread started meanwhile counts whole.
Activity activityBetween(const QHash<QString, Activity> &before, const QHash<QString, Activity> &after)
{
    Activity sum;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const Activity start = before.value(it.key());
        sum.cpuMs += it->cpuMs - start.cpuMs;
        sum.switches += it->switches - start.switches;
    }
    return sum;
}

struct Idle
{
    Memory memory;
    double cpuMsPerMin = 0;
    double switchesPerMin = 0;
};

class Ospra
{
public:
    explicit Ospra(const QString &program)
    {
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.setStandardErrorFile(QProcess::nullDevice());
        launched = monotonicMs();
        m_process.start(program, {QStringLiteral("--emulate"), QStringLiteral("553"), QStringLiteral("--data-dir"),
                                  m_dataDir.path(), QStringLiteral("--report-startup")});
    }
    ~Ospra()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(1000);
        }
    }

    // Waits for the next "<name> <stamp>" line; the stamp, or nothing.
    std::optional<double> waitFor(const QByteArray &name)
    {
        const double deadline = monotonicMs() + kStartTimeoutMs;
        const QByteArray prefix = name + ' ';
        while (monotonicMs() < deadline) {
            while (m_process.canReadLine()) {
                const QByteArray line = m_process.readLine().trimmed();
                if (line.startsWith(prefix))
                    return line.mid(prefix.size()).toDouble();
            }
            if (m_process.state() == QProcess::NotRunning)
                return std::nullopt;
            pause(20);
        }
        return std::nullopt;
    }

    void command(const QByteArray &line)
    {
        m_process.write(line + '\n');
        m_process.waitForBytesWritten(1000);
    }

    // Memory and activity over idleMs, once what came before has settled for settleMs.
    std::optional<Idle> idle(int settleMs, int idleMs)
    {
        pause(settleMs);
        const QHash<QString, Activity> before = activityOf(m_process.processId());
        const double from = monotonicMs();
        pause(idleMs);
        const QHash<QString, Activity> after = activityOf(m_process.processId());
        const double minutes = (monotonicMs() - from) / 60000.0;
        const std::optional<Memory> memory = memoryOf(m_process.processId());
        if (before.isEmpty() || after.isEmpty() || !memory || m_process.state() != QProcess::Running)
            return std::nullopt;
        const Activity idle = activityBetween(before, after);
        return Idle{*memory, idle.cpuMs / minutes, double(idle.switches) / minutes};
    }

    double launched = 0;

private:
    QTemporaryDir m_dataDir;
    QProcess m_process;
};

struct Round
{
    double firstFrameMs = 0;
    Idle shown;
    Idle hidden;
    double showMs = 0;
};

std::optional<Round> runOnce(const QString &program, int settleMs, int idleMs, QTextStream &err)
{
    Ospra ospra(program);
    Round round;
    const std::optional<double> firstFrame = ospra.waitFor("first-frame");
    const bool ready = firstFrame && ospra.waitFor("ready");
    std::optional<Idle> shown = ready ? ospra.idle(settleMs, idleMs) : std::nullopt;
    if (!shown) {
        err << "ospra-startup-bench: " << program << " did not come up and stay up with its window" << Qt::endl;
        return std::nullopt;
    }
    ospra.command("hide");
    std::optional<Idle> hidden = ospra.waitFor("hidden") ? ospra.idle(settleMs, idleMs) : std::nullopt;
    if (!hidden) {
        err << "ospra-startup-bench: ospra did not stay up hidden (is there a tray host on the session bus?)"
            << Qt::endl;
        return std::nullopt;
    }
    const double asked = monotonicMs();
    ospra.command("show");
    const std::optional<double> shownAgain = ospra.waitFor("shown");
    if (!shownAgain) {
        err << "ospra-startup-bench: the hidden window did not come back" << Qt::endl;
        return std::nullopt;
    }
    return Round{*firstFrame - ospra.launched, *shown, *hidden, *shownAgain - asked};
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Figure
{
    const char *name;
    std::function<double(const Round &)> value;
    double target;
    const char *unit;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Start-up, idle and hidden-window costs of ospra."));
    parser.addHelpOption();
    const QCommandLineOption idleOption(QStringLiteral("idle"), QStringLiteral("Idle period in seconds (30)."),
                                        QStringLiteral("SECONDS"), QStringLiteral("30"));
    parser.addOption(idleOption);
    const QCommandLineOption settleOption(QStringLiteral("settle"),
                                          QStringLiteral("Seconds to wait before each idle period (%1).").arg(kDefaultSettleS),
                                          QStringLiteral("SECONDS"), QString::number(kDefaultSettleS));
    parser.addOption(settleOption);
    parser.addPositionalArgument(QStringLiteral("ROUNDS"), QStringLiteral("Starts to measure (3)."));
    parser.process(app);
    bool roundsOk = true;
    bool idleOk = true;
    const int rounds = parser.positionalArguments().isEmpty() ? 3 : parser.positionalArguments().first().toInt(&roundsOk);
    const int idleSeconds = parser.value(idleOption).toInt(&idleOk);
    bool settleOk = true;
    const int settleSeconds = parser.value(settleOption).toInt(&settleOk);
    if (!roundsOk || !idleOk || !settleOk || rounds < 1 || idleSeconds < 1 || settleSeconds < 0
        || parser.positionalArguments().size() > 1) {
        err << parser.helpText();
        return 2;
    }

    TrayHost tray;
    if (!tray.registerOnBus()) {
        err << "ospra-startup-bench: cannot play the tray host: no session bus, or another host has it "
               "(run it through tools/startup-bench)"
            << Qt::endl;
        return 2;
    }
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ospra"));

    const QList<Figure> figures = {
        {"first frame", [](const Round &r) { return r.firstFrameMs; }, kFirstFrameTargetMs, "ms"},
        {"show from tray", [](const Round &r) { return r.showMs; }, kShowTargetMs, "ms"},
        {"shown: RSS", [](const Round &r) { return r.shown.memory.rss; }, kShownRssTargetMb, "MB"},
        {"shown: Pss_Anon", [](const Round &r) { return r.shown.memory.pssAnon; }, 0, "MB"},
        {"shown: RssAnon", [](const Round &r) { return r.shown.memory.rssAnon; }, 0, "MB"},
        {"shown: CPU per idle minute", [](const Round &r) { return r.shown.cpuMsPerMin; }, kIdleCpuTargetMsPerMin, "ms"},
        {"shown: context switches per idle minute", [](const Round &r) { return r.shown.switchesPerMin; },
         kIdleSwitchesTargetPerMin, ""},
        {"hidden: RSS", [](const Round &r) { return r.hidden.memory.rss; }, kHiddenRssTargetMb, "MB"},
        {"hidden: Pss_Anon", [](const Round &r) { return r.hidden.memory.pssAnon; }, kHiddenPrivateTargetMb, "MB"},
        {"hidden: RssAnon", [](const Round &r) { return r.hidden.memory.rssAnon; }, kHiddenPrivateTargetMb, "MB"},
        {"hidden: CPU per idle minute", [](const Round &r) { return r.hidden.cpuMsPerMin; }, kIdleCpuTargetMsPerMin, "ms"},
        {"hidden: context switches per idle minute", [](const Round &r) { return r.hidden.switchesPerMin; },
         kIdleSwitchesTargetPerMin, ""},
    };

    out << "ospra --emulate 553, " << rounds << " start(s), idle periods of " << idleSeconds << " s after "
        << settleSeconds << " s to settle" << Qt::endl;
    QList<Round> measured;
    for (int n = 1; n <= rounds; ++n) {
        const std::optional<Round> round = runOnce(program, settleSeconds * 1000, idleSeconds * 1000, err);
        if (!round)
            return 1;
        measured << *round;
        out << "round " << n;
        for (const Figure &figure : figures)
            out << (&figure == &figures.first() ? ": " : "; ") << figure.name << ' ' << qSetRealNumberPrecision(1)
                << Qt::fixed << figure.value(*round);
        out << Qt::endl;
    }

    bool met = true;
    out << "medians:" << Qt::endl;
    for (const Figure &figure : figures) {
        QList<double> values;
        for (const Round &round : measured)
            values << figure.value(round);
        const double value = median(values);
        const bool hit = figure.target <= 0 || value <= figure.target;
        met = met && hit;
        out << "  " << qSetFieldWidth(42) << Qt::left << figure.name << qSetFieldWidth(0) << qSetRealNumberPrecision(1)
            << Qt::fixed << value << ' ' << figure.unit;
        if (figure.target > 0)
            out << "  (target " << figure.target << ' ' << figure.unit << (hit ? ", met)" : ", MISSED)");
        out << Qt::endl;
    }
    return met ? 0 : 1;
}
