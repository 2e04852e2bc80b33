// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "expectwarning.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A data root in a temporary folder with small settings files: the application file (named
// "application"), its factory copy (named "factory"), the factory profile and ten profiles, each naming itself in
// "mouse/name" so a test sees which file a read came from.
class StoreFixture
{
public:
    StoreFixture()
    {
        QDir(root()).mkpath(QStringLiteral("modules/setting"));
        QDir(root()).mkpath(QStringLiteral("modules/macro"));
        QDir(root()).mkpath(QStringLiteral("modules/gun"));
        QDir(root()).mkpath(QStringLiteral("modules/i18n"));
        write("modules/setting/apConfig.bin",
              "[common]\nname=application\n[mouse]\nselectGun=0, 1, 2\n");
        write("modules/setting/apConfigD.bin",
              "[common]\nname=factory\n[mouse]\nselectGun=3\n");
        // A reset takes only a factory profile that loads back as one.
        write("modules/setting/pD.bin", validProfile("factory").replace("reportRate=1", "dpiCount=8\nreportRate=3"));
        for (int i = 1; i <= 10; ++i)
            write(QStringLiteral("modules/setting/p%1.bin").arg(i).toUtf8(),
                  QStringLiteral("[mouse]\nname=p%1\ndpiCount=4\n").arg(i).toUtf8());
    }

    // A profile that loads back: every value the pages read, and one button.
    static QByteArray validProfile(const QByteArray &name)
    {
        return "[mouse]\nname=" + name + "\ncurrentDpiCount=4\ndpiValueArray=400, 800, 1200, 1600, 2000, 2400, 2800, 3200\n"
               "reportRate=1\nlightValue=0, 2, 4\ncolorValue=" + QByteArray("1, ").repeated(23) + "1\n"
               "[mouseKeyMatrix]\n0=0, 0, 240, 0\n";
    }

    QString root() const { return m_dir.path(); }
    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    QString profilePath(int index) const { return path(QStringLiteral("modules/setting/p%1.bin").arg(index + 1)); }

    void write(const QByteArray &relative, const QByteArray &content) const
    {
        QFile file(path(QString::fromUtf8(relative)));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    QByteArray read(const QString &relative) const
    {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
};
