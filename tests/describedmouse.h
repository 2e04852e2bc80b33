// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

// The device table's mice described otherwise than the program ships them, for as long as this
// lives: a description file that OSPRA_DEVICES_FILE names to this process and to the programs it
// starts. Each field starts as the shipped description has it. Not for use across threads.
class DescribedMouse
{
public:
    struct Values
    {
        QString family = QStringLiteral("553");
        int keys = 8;
        bool colorful = true;
        bool lighting55328 = false;
        bool recoil = true;
        QString sensor = QStringLiteral("3360");
        int dpiMin = 200;
        int dpiMax = 6000;
        int dpiStep = 50;
    };

    explicit DescribedMouse(const Values &values)
        : m_path(m_dir.filePath(QStringLiteral("devices.ini")))
        , m_before(qgetenv("OSPRA_DEVICES_FILE"))
    {
        QFile file(m_path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text(values)) < 0)
            qFatal("DescribedMouse: cannot write %s", qPrintable(m_path));
        qputenv("OSPRA_DEVICES_FILE", m_path.toLocal8Bit());
    }
    // The description before this one is the one again.
    ~DescribedMouse()
    {
        if (m_before.isEmpty())
            qunsetenv("OSPRA_DEVICES_FILE");
        else
            qputenv("OSPRA_DEVICES_FILE", m_before);
    }
    DescribedMouse(const DescribedMouse &) = delete;
    DescribedMouse &operator=(const DescribedMouse &) = delete;

    // The same values for both mice of the shipped device table.
    static QByteArray text(const Values &v)
    {
        const auto flag = [](bool on) { return on ? "true" : "false"; };
        const QByteArray body = QStringLiteral("family=%1\nkeys=%2\ncolorful=%3\nlighting55328=%4\nrecoil=%5\n"
                                               "sensor=%6\ndpiMin=%7\ndpiMax=%8\ndpiStep=%9\n")
                                    .arg(v.family)
                                    .arg(v.keys)
                                    .arg(QLatin1String(flag(v.colorful)), QLatin1String(flag(v.lighting55328)),
                                         QLatin1String(flag(v.recoil)), v.sensor)
                                    .arg(v.dpiMin)
                                    .arg(v.dpiMax)
                                    .arg(v.dpiStep)
                                    .toUtf8();
        return "[04d9:8008]\n" + body + "[04d9:a1ee]\n" + body;
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    QByteArray m_before;
};
