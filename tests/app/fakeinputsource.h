// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "inputsource.h"

#include <QStringList>

// An input source the test drives by hand through `delivered`; logs its starts and stops.
class FakeInputSource : public InputSource
{
public:
    FakeInputSource(bool works, bool desktopWide, QStringList *log = nullptr)
        : m_works(works), m_desktopWide(desktopWide), m_log(log) {}

    // The attempt is logged whether or not the source works; only a working one keeps the sink, so
    // the test can call delivered to feed it input.
    bool start(const Sink &sink) override
    {
        note(QStringLiteral("start"));
        if (m_works)
            delivered = sink;
        return m_works;
    }
    void stop() override
    {
        note(QStringLiteral("stop"));
        // Emptied, so input fed after a stop has nowhere to go.
        delivered = {};
    }
    bool isDesktopWide() const override { return m_desktopWide; }

    Sink delivered;

private:
    // For example, a desktop-wide source logs "start desktop"; without a log, nothing is recorded.
    void note(const QString &what)
    {
        if (m_log)
            *m_log << what + (m_desktopWide ? QStringLiteral(" desktop") : QStringLiteral(" window"));
    }

    bool m_works;
    bool m_desktopWide;
    QStringList *m_log;
};
