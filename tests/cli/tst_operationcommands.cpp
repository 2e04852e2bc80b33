// SPDX-License-Identifier: GPL-3.0-or-later
#include "describedmouse.h"
#include "fakedesktoptool.h"
#include "heldstorelock.h"
#include "ospractlrun.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

// The device commands of ospractl on the emulated mouse, over a data root seeded with the shipped
// profiles (553 controller, recoil functions, sensor 3360, DPI 200 ... 6000).
class OperationCommandsTest : public QObject
{
    Q_OBJECT

private:
    // Shared by every slot that calls run(); slots run in declaration order, so buttons and
    // settings stored by earlier slots are present in later ones.
    QTemporaryDir m_data;

    // No standard input is fed here, unlike the helper in the link-command tests.
    OspractlRun run(const QStringList &args) { return runOspractl(args, m_data.path()); }

    // Runs ospractl while another writer holds the data root's lock; once the command waits for it,
    // the other writer stores key = value in the current profile and lets go.
    void runBesideAnotherWriter(const QStringList &args, const QString &key, const QStringList &value)
    {
        // The first command fills the data root.
        QCOMPARE(run({"profile", "list"}).status, 0);
        // The current profile's file is p<profileNo + 1>.bin: a stored profileNo of 0 gives
        // modules/setting/p1.bin.
        const QString profile = m_data.filePath(QStringLiteral("modules/setting/p%1.bin")
            .arg(QSettings(m_data.filePath(QStringLiteral("modules/setting/apConfig.bin")), QSettings::IniFormat)
                     .value(QStringLiteral("mouse/profileNo")).toInt() + 1));
        // The test takes the data root's lock before the command starts, so the command has to
        // wait for it.
        HeldStoreLock other(m_data.path());
        QVERIFY(other.held());
        QProcess command;
        // Started directly with QProcess rather than through runOspractl, so the test can act
        // while the command is still running.
        command.start(QStringLiteral(OSPRACTL), QStringList{"--data-dir", m_data.path()} + args);
        // Returns once the command is waiting for the lock, so the write below falls between the
        // command's start and its own store.
        QVERIFY(other.waitForWriter());
        // The temporary QSettings writes the change out when it is destroyed at the end of this
        // statement, before the lock is released.
        QSettings(profile, QSettings::IniFormat).setValue(key, value);
        // Releasing the lock lets the waiting command go on to store its own values on top of the
        // other writer's change.
        other.release();
        // 30 000 ms; a command that never gets the lock fails here rather than hanging the test.
        QVERIFY(command.waitForFinished(30000));
        // On a nonzero exit code the command's standard error is shown as the failure message.
        QVERIFY2(command.exitCode() == 0, command.readAllStandardError().constData());
    }

    // Wire lines without time stamps.
    // Every file under the data root, names and contents.
    static QByteArray dataHash(const QString &root)
    {
        // A SHA-256 over names and contents, compared before and after a command to prove that no
        // file was created, removed or changed.
        QCryptographicHash hash(QCryptographicHash::Sha256);
        QDirIterator files(root, QDir::Files, QDirIterator::Subdirectories);
        QStringList names;
        while (files.hasNext())
            names << files.next();
        // Sorting makes the hash independent of the order in which the directory iterator returns
        // files.
        names.sort();
        for (const QString &name : names) {
            QFile file(name);
            // A file that cannot be opened adds nothing, not even its name.
            if (file.open(QIODevice::ReadOnly))
                hash.addData(name.toUtf8() + file.readAll());
        }
        return hash.result().toHex();
    }

    static QStringList wire(const OspractlRun &r)
    {
        QStringList lines;
        // Lines starting with '#' are left out; every other line keeps only what follows its first
        // space.
        for (const QString &line : r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (!line.startsWith(QLatin1Char('#')))
                lines << line.section(QLatin1Char(' '), 1);
        }
        return lines;
    }

private slots:
    void initTestCase()
    {
        // Set once before any slot, so every command started later sees a GNOME desktop unless a
        // test changes the variable and puts it back.
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    }

    void commandsStoreThenSend_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("wireLine");  // a line the trace must hold
        QTest::addColumn<QStringList>("stored"); // KEY, expected value of `get KEY`
        // `stored` holds a key and the text `get KEY` must print for it, for example "8, 2, 4" for
        // the three light values.
        QTest::newRow("rate") << QStringList{"--emulate", "553", "rate", "250"} << "set-feature 00 01 04 00 00 00 00 00 FA"
                              << QStringList{"mouse/reportRate", "1"};
        QTest::newRow("rate 560 recoil") << QStringList{"--emulate", "560", "rate", "1000"}
                                         << "set-feature 00 03 01 01 00 00 00 00 FA" << QStringList{"mouse/reportRate", "3"};
        QTest::newRow("dpi") << QStringList{"--emulate", "553", "dpi", "--stages", "3", "400", "800", "1600"}
                             << "write 00 03 07 0F 80 80 80 80 80 00"
                             << QStringList{"mouse/currentDpiCount", "3"};
        QTest::newRow("light") << QStringList{"--emulate", "553", "light", "8", "2", "4"}
                               << "set-feature 00 0D 08 FF 0F 00 00 00 DC" << QStringList{"mouse/lightValue", "8, 2, 4"};
        // An empty `stored` list skips the `get` check, since this row only sends.
        QTest::newRow("stage") << QStringList{"--emulate", "553", "dpi-stage", "2"}
                               << "set-feature 00 0B 02 00 00 00 00 00 F2" << QStringList{};
    }
    void commandsStoreThenSend()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, wireLine);
        QFETCH(QStringList, stored);
        const OspractlRun r = run(QStringList{"--trace", "-"} + args);
        QVERIFY2(r.status == 0, qPrintable(r.err));
        // The trace lines are joined and searched as one text, so the expected line may be just
        // the start of a longer line.
        QVERIFY2(wire(r).join('\n').contains(wireLine), qPrintable(r.out));
        if (!stored.isEmpty())
            QCOMPARE(run({"get", stored.at(0)}).out.trimmed(), stored.at(1));
    }

    // Another writer stores a stage while the command waits to store its own: both stay, as the
    // command stores only the stages it was given.
    void dpiStoresOnlyTheStagesGiven()
    {
        // Eight stages are seeded first so that the other writer's change to stage 3 (1500 to
        // 2500) can be told apart from the command's stages 1 and 2.
        QCOMPARE(run({"set", "mouse/dpiValueArray", "500", "1000", "1500", "2000", "3000", "4000", "5000", "6000"}).status, 0);
        runBesideAnotherWriter({"--emulate", "553", "dpi", "800", "1000"}, "mouse/dpiValueArray",
                               {"500", "1000", "2500", "2000", "3000", "4000", "5000", "6000"});
        // The expected list has the command's 800 and 1000 in stages 1 and 2 and the other
        // writer's 2500 in stage 3; the rest stay as seeded.
        QCOMPARE(run({"get", "mouse/dpiValueArray"}).out.trimmed(), QStringLiteral("800, 1000, 2500, 2000, 3000, 4000, 5000, 6000"));
    }

    // The same for a button: only the one given is stored.
    void buttonsSetStoresOnlyThatButton()
    {
        // The command stores button 3 while the other writer stores button 5 in the same profile;
        // both must be shown afterwards.
        runBesideAnotherWriter({"buttons", "set", "3", "04", "01", "03", "00"}, "mouseKeyMatrix/5", {"8", "0", "2", "0"});
        const QString shown = run({"buttons", "show"}).out;
        QVERIFY2(shown.contains(QLatin1String("3: 04 01 03 00")), qPrintable(shown));
        QVERIFY2(shown.contains(QLatin1String("5: 08 00 02 00")), qPrintable(shown));
    }

    void rateOn560WithoutRecoilReachesFourProfiles()
    {
        DescribedMouse::Values described;
        described.recoil = false;
        const DescribedMouse mouse(described);
        const OspractlRun r = run({"--emulate", "560", "--trace", "-", "rate", "500"});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        // `filter` matches substrings, so this counts every traced line holding that prefix: four
        // here, one for each profile.
        QCOMPARE(wire(r).filter(QStringLiteral("set-feature 00 03 ")).size(), 4);
    }

    void buttonsAreStoredThenSent()
    {
        // Stored without `--emulate`; the following `send` then reads the button back from the
        // data root.
        QCOMPARE(run({"buttons", "set", "3", "04", "01", "03", "00"}).status, 0);
        QVERIFY(run({"buttons", "show"}).out.contains(QLatin1String("3: 04 01 03 00")));
        const OspractlRun r = run({"--emulate", "553", "--trace", "-", "buttons", "send"});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QVERIFY(wire(r).contains(QStringLiteral("set-feature 00 12 01 40 08 00 00 00 A4")));
        // Position 3 as the device entry of macro slot 3.
        QVERIFY(wire(r).join('\n').contains(QLatin1String("write 00 01 00 F0 00 01 00 F1 00 01 00 F2 00 09 01 04 00")));
    }

    void macroGoesToItsSlot()
    {
        QVERIFY(QDir(m_data.path()).mkpath(QStringLiteral("modules/macro")));
        QFile file(m_data.filePath(QStringLiteral("modules/macro/Tap.bin")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A three-line macro in INI form, index 0, repeated once, written where `macro send` looks
        // for the name "Tap".
        file.write("[config]\nindex=0\ntotal=3\nrepeat=1\n[macro]\n0=\"1,A\"\n1=\"0,120\"\n2=\"2,A\"\n");
        file.close();
        const OspractlRun r = run({"--emulate", "560", "--trace", "-", "macro", "send", "Tap", "4"});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        // Each expected line need only appear somewhere in the joined trace.
        QVERIFY(wire(r).join('\n').contains(QLatin1String("set-feature 00 0F 05 80")));
        QVERIFY(wire(r).join('\n').contains(QLatin1String("write 00 00 01 0C 04 81 04 00 00 00")));
    }

    // Pointer settings go only to a desktop whose settings are known; on any other, with the GNOME
    // tool installed or not, nothing is written and the command fails saying why.
    void pointerSettingsOfTheDesktop_data()
    {
        QTest::addColumn<QByteArray>("desktop");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("written");  // the gsettings write, empty for none
        QTest::addColumn<QString>("err");      // a part of standard error
        // Step 10 is expected to become 200 in the single gsettings write.
        const QString doubleClick = QStringLiteral("set org.gnome.desktop.peripherals.mouse double-click 200");
        QTest::newRow("GNOME") << QByteArray("GNOME") << QStringList{"pointer", "double-click", "10"} << 0 << doubleClick << "";
        // A colon-separated desktop list that names GNOME counts as GNOME.
        QTest::newRow("Ubuntu's GNOME") << QByteArray("ubuntu:GNOME") << QStringList{"pointer", "speed", "5"} << 0
                                        << "set org.gnome.desktop.peripherals.mouse speed 0" << "";
        // A known desktop that lacks a setting fails with status 1 and writes nothing.
        QTest::newRow("GNOME has no wheel lines") << QByteArray("GNOME") << QStringList{"pointer", "wheel", "3"} << 1 << ""
                                                  << "does not take the wheel setting";
        QTest::newRow("XFCE") << QByteArray("XFCE") << QStringList{"pointer", "speed", "5"} << 1 << ""
                              << "the pointer settings of this desktop (XFCE) are not supported";
        // An empty QByteArray sets the variable to the empty string; the expected error treats
        // that as not set.
        QTest::newRow("no desktop named") << QByteArray() << QStringList{"pointer", "double-click", "3"} << 1 << ""
                                          << "(XDG_CURRENT_DESKTOP is not set) are not supported";
        // A step out of range is a usage error (status 2) before the desktop is looked at, so XFCE
        // gives no "not supported" message here.
        QTest::newRow("a wrong step on any desktop") << QByteArray("XFCE") << QStringList{"pointer", "speed", "11"} << 2
                                                     << "" << "usage: pointer";
    }
    void pointerSettingsOfTheDesktop()
    {
        QFETCH(QByteArray, desktop);
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, written);
        QFETCH(QString, err);
        FakeDesktopTool gsettings(QStringLiteral("gsettings"), gnomeGsettings());
        // The variable is saved and put back after the run so that the GNOME value set in
        // initTestCase holds for the rows and slots after this one.
        const QByteArray previous = qgetenv("XDG_CURRENT_DESKTOP");
        qputenv("XDG_CURRENT_DESKTOP", desktop);
        const OspractlRun r = run(args);
        qputenv("XDG_CURRENT_DESKTOP", previous);
        QVERIFY2(r.status == status, qPrintable(r.err));
        // Only calls starting with "set " count as writes; reads made to check the desktop are
        // ignored.
        const QStringList writes = gsettings.calls().filter(QRegularExpression(QStringLiteral("^set ")));
        // Exactly one matching write, or none when `written` is empty.
        QCOMPARE(writes, written.isEmpty() ? QStringList() : QStringList{written});
        // An empty expected part matches any standard error, so the successful rows check only
        // status and writes.
        QVERIFY2(r.err.contains(err), qPrintable(r.err));
    }

    // A fault staged at one step: the command exits 1 naming the step, and no stored file changes.
    void stagedFaultNamesTheStepAndStoresNothing_data()
    {
        // Run before the fault is staged, in the same fresh data root, and must exit 0.
        QTest::addColumn<QStringList>("setUp");  // ospractl arguments run first, fault-free
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // Storing button 5 gives the 553 send more transfers, so faults at transfers 5 and 13 fall
        // inside it.
        const QStringList twoGuns{"buttons", "set", "5", "08", "00", "02", "00"};
        QTest::newRow("buttons, data of matrix 2") << twoGuns << QStringList{"--emulate", "553,fault=failwrite@5", "buttons", "send"}
                                                   << "key matrix 2 of 4 not taken";
        QTest::newRow("buttons, switch") << twoGuns << QStringList{"--emulate", "553,fault=failwrite@13", "buttons", "send"}
                                         << "switch to key matrix 1 not taken";
        // After reading five profile images (30 transfers) the 560 writes images 1 ... 4.
        QTest::newRow("dpi 560, image 2") << QStringList{} << QStringList{"--emulate", "560,fault=failwrite@37", "dpi", "400", "800"}
                                          << "profile image 2 of 4 not taken";
        QTest::newRow("light 560, image 1") << QStringList{} << QStringList{"--emulate", "560,fault=unplug@31", "light", "8", "2", "4"}
                                            << "profile image 1 of 4 not taken";
        QTest::newRow("dpi 560, reading image 1") << QStringList{} << QStringList{"--emulate", "560,fault=late@9", "dpi", "400"}
                                                  << "profile image 1 not read from the mouse; nothing sent";
        QTest::newRow("colours, second table")
            << QStringList{} << QStringList{"--emulate", "553,fault=failwrite@5", "colors", "112233", "445566", "778899",
                                            "AABBCC", "DDEEFF", "102030", "405060", "708090"}
            << "colour table 2 of 2 not taken";
        QTest::newRow("macro") << QStringList{} << QStringList{"--emulate", "553,fault=replug@2", "macro", "send", "Tap", "4"}
                               << "macro for slot 4 not taken";
        QTest::newRow("gun, key options cut short") << QStringList{} << QStringList{"--emulate", "553,fault=shortread@2", "gun", "send", "2"}
                                                    << "key options not read; recoil values of gun 2 not sent";
        // A 560 profile switch: key matrix 1 (31-35), rate (36), DPI images 1-4 (37-56), lighting
        // images 1-4 (57-76), colours in image 0 (77-81), switch to matrix 1 (82), factory matrices 2-4.
        const QList<std::pair<int, QString>> switchSteps{{33, "key matrix 1 not taken"},
                                                         {47, "profile image 3 of 4 not taken"},
                                                         {77, "profile image 0 (colours) not taken"},
                                                         {88, "factory key matrix 3 of 4 not taken"}};
        // Each pair gives a transfer to fail and the step the message must name. With DPI images
        // 1-4 at 37-56, twenty transfers make five per image, so 47, the 11th, falls in image 3.
        for (const auto &[transfer, step] : switchSteps) {
            // addRow formats the row name, so each transfer number gets a name of its own.
            QTest::addRow("560 profile switch, transfer %d", transfer)
                << QStringList{} << QStringList{"--emulate", QStringLiteral("560,fault=failwrite@%1").arg(transfer), "profile", "switch", "0"}
                << "profile 0 not applied: " + step + "; profile 0 stays chosen";
        }
        QTest::newRow("rate, mouse not opened") << QStringList{} << QStringList{"--emulate", "553,fault=denyopen", "rate", "500"}
                                                << "report rate not taken";
    }
    void stagedFaultNamesTheStepAndStoresNothing()
    {
        QFETCH(QStringList, setUp);
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // A fresh data root for each row, so one row's stored changes and set-up never reach
        // another.
        QTemporaryDir data;
        // Fills the data root before the macro file and the set-up are added.
        QCOMPARE(runOspractl({"profile", "list"}, data.path()).status, 0);
        QVERIFY(QDir(data.path()).mkpath(QStringLiteral("modules/macro")));
        QFile macro(data.filePath(QStringLiteral("modules/macro/Tap.bin")));
        QVERIFY(macro.open(QIODevice::WriteOnly));
        macro.write("[config]\nindex=0\ntotal=3\nrepeat=1\n[macro]\n0=\"1,A\"\n1=\"0,120\"\n2=\"2,A\"\n");
        macro.close();
        if (!setUp.isEmpty())
            QCOMPARE(runOspractl(setUp, data.path()).status, 0);
        // Taken after all set-up, so only the faulted command is judged.
        const QByteArray before = dataHash(data.path());

        const OspractlRun r = runOspractl(args, data.path());
        // Every staged fault here must end in status 1, not the status 2 of a usage error.
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // An unchanged hash shows the failed command stored nothing.
        QCOMPARE(dataHash(data.path()), before);
    }

    // A stored count or value beyond what the mouse takes names the file as damaged before anything
    // goes out, and changes nothing.
    void damagedStoredValuesSendNothing_data()
    {
        // The file path is relative to modules/; `from` must appear in it, and its first and every
        // later occurrence is replaced by `to`.
        QTest::addColumn<QString>("file");  // under modules/, whose line `from` becomes `to`
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("profile without a DPI stage")
            << "setting/p1.bin" << "currentDpiCount=4" << "currentDpiCount=0" << QStringList{"profile", "switch", "0"}
            << "profile 0 not applied: %1 holds no profile: mouse/currentDpiCount is missing or not 1 number(s) from 1 "
               "to 8; profile 0 stays chosen";
        QTest::newRow("macro repeated beyond two bytes")
            << "macro/Tap.bin" << "repeat=1" << "repeat=70000" << QStringList{"macro", "send", "Tap", "0"}
            << "macro 'Tap' is damaged: %1: its repeat count '70000' is not 0 to 65535";
        QTest::newRow("recoil entry with 300 shots")
            << "gun/gunData.bin" << "0=M416, L-Click, 9, 0, 5, 0" << "0=M416, L-Click, 9, 0, 5, 300"
            << QStringList{"gun", "send", "1"} << "recoil slot 1 not sent: %1 is damaged: the shot count of entry 0 is '300', not 0 to 255";
    }
    void damagedStoredValuesSendNothing()
    {
        QFETCH(QString, file);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QTemporaryDir data;
        // The factory files provide gun/gunData.bin and the device table; `profile list` then
        // fills the root and `macro create` makes Tap.bin.
        QVERIFY(copyFactoryFiles(data.path()));
        QCOMPARE(runOspractl({"profile", "list"}, data.path()).status, 0);
        QCOMPARE(runOspractl({"macro", "create", "Tap"}, data.path()).status, 0);
        const QString path = data.filePath("modules/" + file);
        QFile stored(path);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        const QByteArray content = stored.readAll();
        stored.close();
        // Checked before rewriting, so a row whose `from` text is absent fails here instead of
        // passing on an unaltered file.
        QVERIFY(content.contains(from.toUtf8()));
        QVERIFY(stored.open(QIODevice::WriteOnly | QIODevice::Truncate));
        stored.write(QByteArray(content).replace(from.toUtf8(), to.toUtf8()));
        stored.close();
        // Taken after the edit, so only the command's effect on the files is compared.
        const QByteArray before = dataHash(data.path());

        // Every row runs on an emulated 560 with the trace on standard output, so wire() can see
        // whether anything was sent.
        const OspractlRun r = runOspractl(QStringList{"--emulate", "560", "--trace", "-"} + args, data.path());
        QCOMPARE(r.status, 1);
        // The message must be the last line of standard error, with the path put in its place.
        QVERIFY2(r.err.endsWith("ospractl: " + message.arg(path) + "\n"), qPrintable(r.err));
        // No set-feature line at all: the damage is found before any setting goes out.
        QVERIFY2(wire(r).filter("set-feature").isEmpty(), qPrintable(r.out));
        QCOMPARE(dataHash(data.path()), before);
    }

    // A reply that does not answer its command (every bit inverted) fails the profile-image read it
    // belongs to: nothing is stored and no image goes back to the mouse.
    void corruptedReplyIsAFailedStep()
    {
        QTemporaryDir data;
        QCOMPARE(runOspractl({"profile", "list"}, data.path()).status, 0);
        const QByteArray before = dataHash(data.path());
        // Transfers 7 ... 12 read profile image 1; 8 is its reply.
        const OspractlRun r = runOspractl({"--emulate", "560,fault=corrupt@8", "--trace", "-", "dpi", "400", "800"}, data.path());
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("profile image 1 not read from the mouse; nothing sent"), qPrintable(r.err));
        // At least one get-feature line shows the read did take place before it failed.
        QVERIFY2(!wire(r).filter(QStringLiteral("get-feature")).isEmpty(), qPrintable(r.out));
        // No line with this set-feature prefix appears, so nothing went back to the mouse after
        // the failed read.
        QVERIFY2(wire(r).filter(QStringLiteral("set-feature 00 0C")).isEmpty(), qPrintable(r.out));
        QCOMPARE(dataHash(data.path()), before);
    }

    // A switch the mouse took moves the choice; the trace is what the window sends on a switch.
    void profileSwitchMovesTheChoice()
    {
        QTemporaryDir data;
        QCOMPARE(runOspractl({"profile", "list"}, data.path()).status, 0);
        // Two profile names are stored so that profile 1 exists to switch to.
        QSettings names(data.filePath(QStringLiteral("modules/setting/name.bin")), QSettings::IniFormat);
        names.setValue(QStringLiteral("profile/profileName"), QStringList{"Standard0", "Second1"});
        // Written out before the command runs, since ospractl reads the file from disk.
        names.sync();
        const OspractlRun r = runOspractl({"--emulate", "553", "--trace", "-", "profile", "switch", "1"}, data.path());
        QVERIFY2(r.status == 0, qPrintable(r.err));
        // The choice stored in the global settings moves to 1 only because the switch succeeded.
        QCOMPARE(runOspractl({"global", "get", "mouse/profileNo"}, data.path()).out.trimmed(), QStringLiteral("1"));
        const QStringList heads = wire(r).filter(QStringLiteral("set-feature"));
        // `left(20)` keeps "set-feature" and the first three bytes. `value()` gives an empty
        // string for a missing line, so a short trace fails the comparison instead of crashing.
        QCOMPARE(heads.value(0).left(20), QStringLiteral("set-feature 00 12 01"));  // buttons first
        QCOMPARE(heads.value(1).left(20), QStringLiteral("set-feature 00 01 01"));  // then the rate
        QCOMPARE(heads.value(2).left(20), QStringLiteral("set-feature 00 11 04"));  // then the DPI stages
    }

    // Several faults: repeated on the command line or one a line in a file; the first to come hits.
    void severalFaultsAreStaged_data()
    {
        // Written to the file "faults" in the data root for every row; only the rows naming FILE
        // use it.
        QTest::addColumn<QByteArray>("file");  // the fault file, when the model names one
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // Faults at transfers 9 and 5: transfer 5 comes first, so the message is the one for
        // transfer 5.
        QTest::newRow("repeated") << QByteArray() << "553,fault=failwrite@9,fault=failwrite@5" << 1
                                  << "key matrix 2 of 4 not taken";
        // A '#' line and a blank line are accepted; late@40 would come after failwrite@5, so again
        // transfer 5 decides.
        QTest::newRow("file") << QByteArray("# the second matrix\n\nlate@40\nfailwrite@5\n") << "553,faults=FILE" << 1
                              << "key matrix 2 of 4 not taken";
        QTest::newRow("bad line") << QByteArray("failwrite@5\nmelt\n") << "553,faults=FILE" << 2 << ":2: unknown fault 'melt'";
        QTest::newRow("no file") << QByteArray() << "553,faults=/nonexistent/faults" << 2 << "cannot read fault file";
        // Nothing ever writes to the pipe: reading it would wait for good.
        QTest::newRow("a pipe") << QByteArray() << "553,faults=PIPE" << 2 << "is not a regular file";
    }
    void severalFaultsAreStaged()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, model);
        QFETCH(int, status);
        QFETCH(QString, message);
        QTemporaryDir data;
        // Button 5 is stored first so that `buttons send` reaches transfer 5 in the rows with a
        // working fault list.
        QCOMPARE(runOspractl({"buttons", "set", "5", "08", "00", "02", "00"}, data.path()).status, 0);
        QFile faults(data.filePath(QStringLiteral("faults")));
        QVERIFY(faults.open(QIODevice::WriteOnly));
        faults.write(file);
        faults.close();
        // FILE in the model is replaced by the path of the fault file written above.
        model.replace(QStringLiteral("FILE"), faults.fileName());
        const QString pipe = data.filePath(QStringLiteral("pipe"));
        // The FIFO is made for every row, but only the "a pipe" row names it; mkfifo must return
        // 0, or the comparison fails.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        model.replace(QStringLiteral("PIPE"), pipe);
        const OspractlRun r = runOspractl({"--emulate", model, "buttons", "send"}, data.path());
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }

    void badFaultsAreRefused_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown") << "553,fault=melt" << "unknown fault 'melt'";
        QTest::newRow("unplug needs a transfer") << "553,fault=unplug" << "unplug needs the transfer";
        // The row expects 0 to be refused as a transfer number.
        QTest::newRow("transfer 0") << "560,fault=failwrite@0" << "not a transfer number";
    }
    void badFaultsAreRefused()
    {
        QFETCH(QString, model);
        QFETCH(QString, message);
        const OspractlRun r = run({"--emulate", model, "rate", "500"});
        // Every bad fault is a usage error, status 2, whatever command follows it.
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }

    void forceWritesAKeyTheProgramDoesNotKnow()
    {
        // `--force` lets `set` write a key the program does not know, and `get` then reads it back
        // unchanged.
        QCOMPARE(run({"set", "--force", "mouse/foo", "bar"}).status, 0);
        QCOMPARE(run({"get", "mouse/foo"}).out.trimmed(), QStringLiteral("bar"));
        // Both language values must be accepted; the second run changes the stored value back.
        QCOMPARE(run({"global", "set", "common/language", "ChineseSimplified"}).status, 0);
        QCOMPARE(run({"global", "set", "common/language", "English"}).status, 0);
    }
};

// Builds a main() on a QCoreApplication, with no GUI, to run the slots.
QTEST_GUILESS_MAIN(OperationCommandsTest)
#include "tst_operationcommands.moc"
