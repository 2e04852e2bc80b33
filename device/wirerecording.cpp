// SPDX-License-Identifier: GPL-3.0-or-later
#include "wirerecording.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// The variable is read once, here; when it is unset or empty, m_fileName stays empty, and then
// both transfer and the destructor do nothing.
WireRecording::WireRecording()
    : m_fileName(qgetenv("OSPRA_WIRE_RECORD"))
{
}

WireRecording::~WireRecording()
{
    if (m_fileName.isEmpty() || m_lines.isEmpty())
        return;
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // An example block is "== prog", then the recorded lines, then an empty line that separates it
    // from the next process's block.
    const QByteArray block = "== " + program.toUtf8() + '\n' + m_lines + '\n';
    // With O_APPEND, each write goes to the current end of the file even when other processes
    // append to it; 0600 applies only when the file is created.
    const int fd = ::open(m_fileName.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        qWarning("cannot append the wire recording to %s", m_fileName.constData());
        return;
    }
    // Test processes run side by side; the lock keeps their blocks whole.
    ::flock(fd, LOCK_EX);
    qsizetype written = 0;
    // write may accept only part of the block, so the loop resumes at the offset already written;
    // if a write fails or writes nothing, the block is left cut short.
    while (written < block.size()) {
        const ssize_t n = ::write(fd, block.constData() + written, size_t(block.size() - written));
        if (n <= 0) {
            qWarning("cannot append the wire recording to %s", m_fileName.constData());
            break;
        }
        written += n;
    }
    ::close(fd);
}

void WireRecording::transfer(const char *kind, const uchar *data, int length)
{
    if (m_fileName.isEmpty() || length <= 0)
        return;
    QByteArray line = kind;
    // Each byte becomes a space and two upper-case hex digits, so 0x0a is written as " 0A".
    for (int i = 0; i < length; ++i)
        line += ' ' + QByteArray::number(data[i], 16).rightJustified(2, '0').toUpper();
    line += '\n';
    // Only the append needs the lock, because the line is built from local data.
    QMutexLocker lock(&m_mutex);
    m_lines += line;
}
