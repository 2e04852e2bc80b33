// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "hidio.h"

#include <QMutex>
#include <cstdio>

// Writes every HID transfer as it went on the wire, one line each:
//   <ms since start> <set-feature|get-feature|write|read> <bytes as upper-case hex>
// Opens and failures go on lines starting with '#'. The format is read by tools and tests: keep it.
// The file is the one the user named, created or emptied as named (a link included); a write that
// fails is said once on stderr.
class WireTrace
{
public:
    // "-" writes to standardStream. Returns nullptr, with the file and the reason in *why when
    // given, when the file cannot be opened.
    static WireTrace *open(const QString &fileName, QString *why = nullptr, std::FILE *standardStream = stdout);
    ~WireTrace();

    void transfer(const char *kind, const uchar *data, int length);
    void note(const QString &text);

private:
    WireTrace(std::FILE *file, bool owned, const QString &fileName);
    // Writes line; the first failure is said on stderr.
    void put(const QByteArray &line);

    std::FILE *m_file;
    bool m_owned;
    QString m_fileName;
    qint64 m_startMs;
    QMutex m_mutex;
    bool m_failed = false;
};

// HidIo wrapper that records what passes through it.
class TracingHidIo : public HidIo
{
public:
    TracingHidIo(HidIo *inner, WireTrace *trace);

    QList<HidInterfaceInfo> enumerate(quint16 vendorId, quint16 productId) override;
    std::unique_ptr<HidDevice> open(const QByteArray &path) override;
    QString lastError() const override { return m_inner->lastError(); }
    bool lastOpenDenied() const override { return m_inner->lastOpenDenied(); }

private:
    HidIo *m_inner;
    WireTrace *m_trace;
};
