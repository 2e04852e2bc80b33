// SPDX-License-Identifier: GPL-3.0-or-later
#include "wiretrace.h"

#include "clock.h"

#include <QFile>

#include <cerrno>
#include <cstring>

WireTrace *WireTrace::open(const QString &fileName, QString *why, std::FILE *standardStream)
{
    // The standard stream is not owned, so the destructor only flushes it; the label stands in for
    // a file name in error messages.
    if (fileName == QLatin1String("-"))
        return new WireTrace(standardStream, false,
                             standardStream == stdout ? QStringLiteral("(standard output)") : QStringLiteral("(standard error)"));
    // Mode "w" creates the file or truncates an existing one.
    std::FILE *file = std::fopen(QFile::encodeName(fileName).constData(), "w");
    if (!file) {
        if (why)
            *why = QStringLiteral("cannot write trace file %1: %2").arg(fileName, QString::fromLocal8Bit(std::strerror(errno)));
        return nullptr;
    }
    return new WireTrace(file, true, fileName);
}

// Times in every line are measured from this moment, so the first transfers show small numbers.
WireTrace::WireTrace(std::FILE *file, bool owned, const QString &fileName)
    : m_file(file)
    , m_owned(owned)
    , m_fileName(fileName)
    , m_startMs(Clock::instance().nowMs())
{
}

void WireTrace::put(const QByteArray &line)
{
    QMutexLocker lock(&m_mutex);
    // The flush after each line means the trace holds every line that was written, even if the
    // program stops abruptly.
    if (std::fputs(line.constData(), m_file) >= 0 && std::fflush(m_file) == 0)
        return;
    // Said once: a full disk fails every line after the first.
    if (!m_failed)
        std::fprintf(stderr, "cannot write trace file %s: %s - the trace is incomplete\n", qPrintable(m_fileName),
                     std::strerror(errno));
    // Later failures only set the flag again, so the message appears once.
    m_failed = true;
}

WireTrace::~WireTrace()
{
    if (m_owned)
        std::fclose(m_file);
    else
        std::fflush(m_file);
}

void WireTrace::transfer(const char *kind, const uchar *data, int length)
{
    // For example, a write of 02 0A made 1500 ms after start gives the line "1500 write 02 0A".
    QByteArray line = QByteArray::number(Clock::instance().nowMs() - m_startMs) + ' ' + kind;
    for (int i = 0; i < length; ++i)
        line += ' ' + QByteArray::number(data[i], 16).rightJustified(2, '0').toUpper();
    line += '\n';
    put(line);
}

void WireTrace::note(const QString &text)
{
    put("# " + text.toUtf8() + '\n');
}

namespace {

// Passes each call to the wrapped device unchanged, records it in the trace, and returns the
// wrapped result as it is.
class TracingDevice : public HidDevice
{
public:
    TracingDevice(std::unique_ptr<HidDevice> inner, WireTrace *trace)
        : m_inner(std::move(inner))
        , m_trace(trace)
    {
    }

    int sendFeatureReport(const uchar *data, int length) override
    {
        // A successful send is recorded with the full length that was passed, since the caller's
        // buffer is what went out.
        return outgoing("set-feature", data, length, m_inner->sendFeatureReport(data, length));
    }
    int getFeatureReport(uchar *data, int length) override
    {
        // Only the result bytes that were actually filled in are recorded.
        return incoming("get-feature", data, m_inner->getFeatureReport(data, length));
    }
    int write(const uchar *data, int length) override
    {
        return outgoing("write", data, length, m_inner->write(data, length));
    }
    int read(uchar *data, int length, int timeoutMs) override
    {
        return incoming("read", data, m_inner->read(data, length, timeoutMs));
    }
    // A read that can be woken shows as an ordinary "read" in the trace, so tools see a single
    // kind of read.
    int readOrWake(uchar *data, int length, int wakeFd) override
    {
        return incoming("read", data, m_inner->readOrWake(data, length, wakeFd));
    }
    QString errorString() const override { return m_inner->errorString(); }

private:
    // errorString is queried right after the failing call, while it still describes that failure.
    int outgoing(const char *kind, const uchar *data, int length, int result)
    {
        if (result < 0)
            m_trace->note(QStringLiteral("%1 failed: %2").arg(QLatin1String(kind), m_inner->errorString()));
        else
            m_trace->transfer(kind, data, length);
        return result;
    }
    int incoming(const char *kind, const uchar *data, int result)
    {
        // A read that timed out moved nothing and is not a transfer.
        if (result < 0)
            m_trace->note(QStringLiteral("%1 failed: %2").arg(QLatin1String(kind), m_inner->errorString()));
        else if (result > 0)
            m_trace->transfer(kind, data, result);
        return result;
    }

    std::unique_ptr<HidDevice> m_inner;
    // The trace is not owned, and it is written on every transfer.
    WireTrace *m_trace;
};

} // namespace

TracingHidIo::TracingHidIo(HidIo *inner, WireTrace *trace)
    : m_inner(inner)
    , m_trace(trace)
{
}

QList<HidInterfaceInfo> TracingHidIo::enumerate(quint16 vendorId, quint16 productId)
{
    // Enumeration is not recorded; only opens and transfers appear in the trace.
    return m_inner->enumerate(vendorId, productId);
}

std::unique_ptr<HidDevice> TracingHidIo::open(const QByteArray &path)
{
    std::unique_ptr<HidDevice> device = m_inner->open(path);
    if (!device) {
        // The failure is written as a '#' note, and nullptr is returned just as the wrapped HidIo
        // returned it.
        m_trace->note(QStringLiteral("open %1 failed: %2").arg(QString::fromLocal8Bit(path), m_inner->lastError()));
        return nullptr;
    }
    return std::make_unique<TracingDevice>(std::move(device), m_trace);
}
