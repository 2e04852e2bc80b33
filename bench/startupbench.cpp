// Starts ospra on the virtual mouse with a fresh data directory, ROUNDS times, and prints how long
// each start took to the first drawn main window and to the window drawn ready for input, and the
// resident memory once the program has been idle for a while. The times are counted from just before
// the process is started, against the monotonic stamps ospra prints with --report-startup. Exits with
// status 1 when a median misses its target.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <ctime>
#include <optional>

namespace {

constexpr double kFirstFrameTargetMs = 700;
constexpr double kIdleRssTargetMb = 60;
constexpr int kIdleMs = 3000;
constexpr int kStartTimeoutMs = 30000;

double monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// Resident memory in MB: the whole (VmRSS) and its parts, pages of mapped files (libraries, fonts),
// private memory (heap, pictures, the view's frame) and memory shared with the X server.
struct Resident
{
    double total = 0;
    double files = 0;
    double own = 0;
    double shared = 0;
};

struct Start
{
    double firstFrameMs = 0;
    double readyMs = 0;
    Resident idle;
};

// The resident memory of a running process; nothing when it cannot be read.
std::optional<Resident> residentMb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::pair<QByteArray, double Resident::*> fields[] = {
        {"VmRSS:", &Resident::total}, {"RssFile:", &Resident::files}, {"RssAnon:", &Resident::own},
        {"RssShmem:", &Resident::shared}};
    Resident resident;
    int found = 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        for (const auto &[name, field] : fields) {
            bool ok = false;
            const double kb = line.startsWith(name) ? line.mid(name.size()).trimmed().split(' ').value(0).toDouble(&ok) : 0;
            if (ok) {
                resident.*field = kb / 1024.0;
                ++found;
            }
        }
    }
    return found == 4 ? std::optional<Resident>(resident) : std::nullopt;
}

// Waits for "<name> <stamp>" on the program's output; the stamp, or nothing.
std::optional<double> waitForStamp(QProcess &ospra, QByteArray &output, const QByteArray &name, double deadlineMs)
{
    const QByteArray prefix = name + ' ';
    while (monotonicMs() < deadlineMs) {
        for (const QByteArray &line : output.split('\n')) {
            if (line.startsWith(prefix) && output.contains(line + '\n'))
                return line.mid(prefix.size()).toDouble();
        }
        if (ospra.state() == QProcess::NotRunning)
            return std::nullopt;
        ospra.waitForReadyRead(20);
        output += ospra.readAllStandardOutput();
    }
    return std::nullopt;
}

std::optional<Start> startOnce(const QString &program, QTextStream &err)
{
    QTemporaryDir dataDir;
    QProcess ospra;
    ospra.setProcessChannelMode(QProcess::SeparateChannels);
    ospra.setStandardErrorFile(QProcess::nullDevice());
    const double launched = monotonicMs();
    ospra.start(program, {QStringLiteral("--emulate"), QStringLiteral("553"), QStringLiteral("--data-dir"),
                          dataDir.path(), QStringLiteral("--report-startup")});
    const double deadline = launched + kStartTimeoutMs;
    QByteArray output;
    const std::optional<double> firstFrame = waitForStamp(ospra, output, "first-frame", deadline);
    const std::optional<double> ready = firstFrame ? waitForStamp(ospra, output, "ready", deadline) : std::nullopt;
    std::optional<Resident> rss;
    if (ready) {
        QThread::msleep(ulong(std::max(0.0, *firstFrame + kIdleMs - monotonicMs())));
        rss = residentMb(ospra.processId());
    }
    ospra.terminate();
    if (!ospra.waitForFinished(5000)) {
        ospra.kill();
        ospra.waitForFinished(1000);
    }
    if (!rss) {
        err << "ospra-startup-bench: " << program << " did not draw its window ready within "
            << kStartTimeoutMs << " ms (exit status " << ospra.exitCode() << ")" << Qt::endl;
        return std::nullopt;
    }
    return Start{*firstFrame - launched, *ready - launched, *rss};
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    bool ok = true;
    const int rounds = args.isEmpty() ? 5 : args.first().toInt(&ok);
    if (!ok || rounds < 1 || args.size() > 1) {
        err << "usage: ospra-startup-bench [ROUNDS]" << Qt::endl;
        return 2;
    }
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ospra"));

    out << "start  first frame  ready (after power-on lock)  idle RSS (" << kIdleMs / 1000
        << " s)  of which files, private, shared with X" << Qt::endl;
    QList<double> firstFrames, readies, rss, files, own, shared;
    for (int round = 1; round <= rounds; ++round) {
        const std::optional<Start> start = startOnce(program, err);
        if (!start)
            return 1;
        firstFrames << start->firstFrameMs;
        readies << start->readyMs;
        rss << start->idle.total;
        files << start->idle.files;
        own << start->idle.own;
        shared << start->idle.shared;
        out << qSetFieldWidth(5) << round << qSetFieldWidth(0) << "  " << qSetFieldWidth(8)
            << qSetRealNumberPrecision(0) << Qt::fixed << start->firstFrameMs << qSetFieldWidth(0) << " ms  "
            << qSetFieldWidth(8) << start->readyMs << qSetFieldWidth(0) << " ms                  "
            << qSetFieldWidth(6) << qSetRealNumberPrecision(1) << start->idle.total << qSetFieldWidth(0) << " MB"
            << "  " << start->idle.files << ", " << start->idle.own << ", " << start->idle.shared << " MB" << Qt::endl;
    }
    const double firstFrame = median(firstFrames);
    const double idleRss = median(rss);
    out << qSetRealNumberPrecision(0) << "median first frame " << firstFrame << " ms (target < "
        << kFirstFrameTargetMs << "), ready " << median(readies) << " ms, " << qSetRealNumberPrecision(1)
        << "idle RSS " << idleRss << " MB (target < " << kIdleRssTargetMb << "; files " << median(files)
        << ", private " << median(own) << ", shared with X " << median(shared) << ")" << Qt::endl;
    return firstFrame < kFirstFrameTargetMs && idleRss < kIdleRssTargetMb ? 0 : 1;
}
