// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// What `cmake --install` puts on a system, and the installed program running from it for a user
// who has no settings yet.
class TstInstall : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all other slots, and a failure here skips them.
    void initTestCase();
    void installsTheProgramAndItsIntegration_data();
    void installsTheProgramAndItsIntegration();
    void udevRuleCoversEveryDeviceOfTheTable();
    void desktopEntryStartsTheProgramWithItsIcon();
    void installedProgramRunsOnPerUserData();

private:
    // Install prefix shared by every slot. The directory is deleted when the test object is
    // destroyed.
    QTemporaryDir m_prefix;
};

void TstInstall::initTestCase()
{
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    // CMAKE_COMMAND and OSPRA_BUILD_DIR are macros that must expand to string literals at build
    // time.
    install.start(QStringLiteral(CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(OSPRA_BUILD_DIR), QStringLiteral("--prefix"), m_prefix.path()});
    // Allows up to 120 s for the install. Merged channels mean a failure message includes stderr
    // as well.
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitCode() == 0, install.readAll().constData());
}

void TstInstall::installsTheProgramAndItsIntegration_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("program") << "bin/ospra";
    QTest::newRow("command-line tool") << "bin/ospractl";
    QTest::newRow("factory settings") << "share/ospra/modules/setting/apConfigD.bin";
    QTest::newRow("device table") << "share/ospra/modules/setting/apConfig.bin";
    QTest::newRow("tray icon") << "share/ospra/modules/img/logo.ico";
    QTest::newRow("menu entry") << "share/applications/io.github.ospra.Ospra.desktop";
    QTest::newRow("software centre metainfo") << "share/metainfo/io.github.ospra.Ospra.metainfo.xml";
    // addRow formats the row names, for example "16x16 icon".
    for (const char *size : {"16x16", "22x22", "24x24", "48x48", "256x256"})
        QTest::addRow("%s icon", size) << QStringLiteral("share/icons/hicolor/%1/apps/io.github.ospra.Ospra.png").arg(size);
    QTest::newRow("scalable icon") << "share/icons/hicolor/scalable/apps/io.github.ospra.Ospra.svg";
    QTest::newRow("tray icon for panels") << "share/icons/hicolor/symbolic/apps/io.github.ospra.Ospra-symbolic.svg";
    QTest::newRow("udev rule") << "lib/udev/rules.d/70-ospra.rules";
    QTest::newRow("manual") << "share/man/man1/ospra.1.gz";
    QTest::newRow("manual of the tool") << "share/man/man1/ospractl.1.gz";
    QTest::newRow("bash completion") << "share/bash-completion/completions/ospractl";
    QTest::newRow("bash completion of the program") << "share/bash-completion/completions/ospra";
    QTest::newRow("licence") << "share/doc/ospra/copyright";
    QTest::newRow("changelog") << "share/doc/ospra/changelog.gz";
    QTest::newRow("zsh completion") << "share/zsh/vendor-completions/_ospractl";
}

void TstInstall::installsTheProgramAndItsIntegration()
{
    QFETCH(QString, path);
    // Only checks that the file exists, not its contents.
    QVERIFY2(QFile::exists(m_prefix.filePath(path)), qPrintable(path));
}

void TstInstall::udevRuleCoversEveryDeviceOfTheTable()
{
    QFile rules(m_prefix.filePath(QStringLiteral("lib/udev/rules.d/70-ospra.rules")));
    QVERIFY(rules.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(rules.readAll());

    // The .bin table is read as INI, with the device count under "common" and each device in
    // groups "0", "1" and so on.
    QSettings table(m_prefix.filePath(QStringLiteral("share/ospra/modules/setting/apConfig.bin")), QSettings::IniFormat);
    const int count = table.value(QStringLiteral("common/deviceCount")).toInt();
    // Every entry, mouse or not: a device the program may select is one the user must be able to open.
    for (int i = 0; i < count; ++i) {
        table.beginGroup(QString::number(i));
        // The IDs are lowercased, so the rule text must use lowercase hex to match.
        const QString vid = table.value(QStringLiteral("vid")).toString().toLower();
        const QString pid = table.value(QStringLiteral("pid")).toString().toLower();
        // With MultilineOption, ^ and $ anchor each line. One rule line must start with the hidraw
        // match, name the vendor and then the product, and end with the uaccess tag. For example,
        // vid "1234" must appear as ATTRS{idVendor}=="1234".
        const QRegularExpression line(
            QStringLiteral("^KERNEL==\"hidraw\\*\".*ATTRS\\{idVendor\\}==\"%1\".*ATTRS\\{idProduct\\}==\"%2\".*TAG\\+=\"uaccess\"$")
                .arg(vid, pid),
            QRegularExpression::MultilineOption);
        QVERIFY2(line.match(text).hasMatch(), qPrintable(vid + ':' + pid));
        table.endGroup();
    }
    // Checked after the loop so that a missing or empty table, whose count reads as 0, fails
    // instead of passing with no iterations.
    QVERIFY(count > 0);
}

void TstInstall::desktopEntryStartsTheProgramWithItsIcon()
{
    QSettings entry(m_prefix.filePath(QStringLiteral("share/applications/io.github.ospra.Ospra.desktop")), QSettings::IniFormat);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    QCOMPARE(entry.value(QStringLiteral("Type")).toString(), QStringLiteral("Application"));
    const QString exec = entry.value(QStringLiteral("Exec")).toString();
    // Exec is joined directly onto bin/, so it must be a bare program name with no arguments.
    QVERIFY(QFile::exists(m_prefix.filePath(QStringLiteral("bin/") + exec)));
    const QString icon = entry.value(QStringLiteral("Icon")).toString();
    // The icon name must resolve at the 48x48 size.
    QVERIFY(QFile::exists(m_prefix.filePath(QStringLiteral("share/icons/hicolor/48x48/apps/%1.png").arg(icon))));
}

void TstInstall::installedProgramRunsOnPerUserData()
{
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("run"));
    // The runtime folder is given owner-only permissions, which Qt expects of XDG_RUNTIME_DIR.
    QFile::setPermissions(home.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    // Without XDG_DATA_HOME, per-user data falls back to HOME/.local/share, which is the folder
    // checked below.
    env.remove(QStringLiteral("XDG_DATA_HOME"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    // The offscreen platform lets the program start without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Enables the program's logging categories so that "Device Connect" appears in the output.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("ospra.*=true"));
    // Installed files are read-only to users, as under /usr.
    QFile::setPermissions(m_prefix.filePath(QStringLiteral("share/ospra/modules/setting/apConfig.bin")),
                          QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);

    QProcess ospra;
    ospra.setProcessEnvironment(env);
    ospra.setProcessChannelMode(QProcess::MergedChannels);
    ospra.start(m_prefix.filePath(QStringLiteral("bin/ospra")), {QStringLiteral("--emulate"), QStringLiteral("553")});
    QByteArray output;
    QDeadlineTimer deadline(20000);
    // Polls in 50 ms slices until the text appears, 20 s pass or the process exits. Output is
    // accumulated because the text may arrive split across reads.
    while (!output.contains("Device Connect") && !deadline.hasExpired() && ospra.state() != QProcess::NotRunning) {
        ospra.waitForReadyRead(50);
        output += ospra.readAll();
    }
    QVERIFY2(output.contains("Device Connect"), output.constData());
    // The person's folder holds the one choice a first start makes; the rest is read where it was
    // installed.
    const QDir userModules(home.filePath(QStringLiteral(".local/share/ospra/modules")));
    QStringList held;
    // Lists every file under the user folder, recursively, relative to the modules root. Exactly
    // one is expected.
    QDirIterator it(userModules.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        held << userModules.relativeFilePath(it.next());
    QCOMPARE(held, QStringList{QStringLiteral("setting/apConfig.bin")});
    QVERIFY(QFileInfo(userModules.filePath(QStringLiteral("setting/apConfig.bin"))).isWritable());
    // terminate sends SIGTERM, and the test then requires a normal exit with code 0.
    ospra.terminate();
    QVERIFY(ospra.waitForFinished(10000));
    QCOMPARE(ospra.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TstInstall)
#include "tst_install.moc"
