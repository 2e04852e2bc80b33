// SPDX-License-Identifier: GPL-3.0-or-later
#include "../cli/ospractlrun.h"
#include "../describedmouse.h"
#include "uifixture.h"

#include <QDirIterator>
#include <QQmlContext>
#include <QQmlExpression>
#include <functional>
#include <optional>

namespace {

// What a row does in the window.
using WindowAction = std::function<void(UiFixture &)>;

// Runs a line of the documents' script on the item named `item`, as the page's own code would.
void script(UiFixture &f, const QString &item, const QString &code)
{
    // Evaluates `code` in the item's QML context with the item as its scope object, so bare names
    // such as isSave or currentDpiCount resolve to that item's properties. A script error fails
    // the test through QVERIFY2, but QVERIFY2 returns only from this helper, so the caller's
    // remaining steps still run.
    QQuickItem *target = f.item(item);
    QQmlExpression expression(qmlContext(target), target, code);
    expression.evaluate();
    QVERIFY2(!expression.hasError(), qPrintable(expression.error().toString()));
}

// The page marks its edits unsaved; the person presses Save.
WindowAction saveAfter(const QString &item, const QString &code)
{
    // Item and code are captured by value because the action runs later, from the test row.
    // Appending "; isSave = true" marks the page unsaved so the Save click acts. With an empty
    // code, as the recoil-buttons row uses, the expression only sets that flag and Save acts on
    // the page's current values unchanged.
    return [item, code](UiFixture &f) {
        script(f, item, code + QStringLiteral("; isSave = true"));
        f.click(f.item(QStringLiteral("saveButton")));
    };
}

// The transfers of a trace that carry an action: the command interface's lines, without the
// profile images ospractl reads when it connects (the window read them when the mouse came).
QStringList actionTransfers(const QStringList &lines)
{
    // Only set-feature, get-feature, write and read lines count, and every other line is dropped.
    // imageRead turns on at a set-feature whose third word is 8C and off at any other set-feature.
    // While it is on, each counted line is dropped, the 8C set-feature included. Example:
    // "set-feature x 8C", "read …", "set-feature x 05", "write …" keeps only the last two.
    QStringList kept;
    bool imageRead = false;
    for (const QString &line : lines) {
        const QString kind = line.section(QLatin1Char(' '), 0, 0);
        if (kind != QLatin1String("set-feature") && kind != QLatin1String("get-feature") && kind != QLatin1String("write")
            && kind != QLatin1String("read"))
            continue;
        if (kind == QLatin1String("set-feature"))
            imageRead = line.section(QLatin1Char(' '), 2, 2) == QLatin1String("8C");
        if (!imageRead)
            kept << line;
    }
    return kept;
}

// The settings, macro and recoil files under a data root, by their path in it.
QMap<QString, QByteArray> storedFiles(const QString &root)
{
    // Keys are the folder and file name, such as "setting/p1.bin". QMap sorts them, so two roots
    // compare equal whatever order the files were listed in. The i18n folder is not compared, nor
    // is anything outside these three folders, such as the ospractl trace. Only files directly in
    // each folder are read.
    QMap<QString, QByteArray> files;
    for (const char *folder : {"setting", "macro", "gun"}) {
        QDirIterator it(root + QStringLiteral("/modules/") + QLatin1String(folder), QDir::Files);
        while (it.hasNext()) {
            QFile file(it.next());
            file.open(QIODevice::ReadOnly);
            files.insert(QLatin1String(folder) + QLatin1Char('/') + it.fileName(), file.readAll());
        }
    }
    return files;
}

// Gives ospractl its own data root with the same settings, macro, recoil and language files. Each
// target folder is made first, so it exists even when the source folder is empty or missing.
// QFile::copy does not overwrite a file that already exists at the target.
void copyData(const QString &from, const QString &to)
{
    for (const char *folder : {"setting", "macro", "gun", "i18n"}) {
        const QString target = to + QStringLiteral("/modules/") + QLatin1String(folder);
        QDir().mkpath(target);
        QDirIterator it(from + QStringLiteral("/modules/") + QLatin1String(folder), QDir::Files);
        while (it.hasNext()) {
            it.next();
            QFile::copy(it.filePath(), target + QLatin1Char('/') + it.fileName());
        }
    }
}

// Creates the parent folders, then replaces any existing content. A failed open fails the test but
// returns only from this helper.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

} // namespace

// The same change made in the window and with ospractl, each on a fresh virtual mouse of the
// family from the same stored settings: the mouse sees the same transfers and the same files are
// stored, since both programs run the same operations.
class TstSameActions : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs one window action with the ospractl arguments that should do the same thing.
    // It also gives the family, an optional sensor for the described mouse, and whether the recoil
    // data has a gap. The loop below adds eight rows for each family, sixteen in all.
    void windowAndOspractlAgree_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("sensor");  // the described mouse's sensor; empty: as shipped
        QTest::addColumn<bool>("oneRecoilEntryMissing");
        QTest::addColumn<WindowAction>("window");
        QTest::addColumn<QStringList>("ospractl");

        // A stage count of 3 followed by eight DPI values, matching the window side's
        // currentDpiCount = 3.
        const QStringList stages{"dpi", "--stages", "3", "500", "1000", "1500", "2000", "3000", "4000", "5000", "6000"};
        const WindowAction threeStages = saveAfter(QStringLiteral("dpiSetting"), QStringLiteral("currentDpiCount = 3"));
        // Index 1 of the report-rate list is paired with "rate 250". No Save click follows it.
        const WindowAction rate = [](UiFixture &f) {
            QMetaObject::invokeMethod(f.item(QStringLiteral("reportRateList")), "valueChange", Q_ARG(int, 1));
        };
        // Row 1 of modKeys becomes [0, 0, 242, 0]. 242 is 0xF2, the same value ospractl's "buttons
        // set 1 00 00 F2 00" gives in hex.
        const WindowAction buttons = [](UiFixture &f) {
            script(f, QStringLiteral("keyMatrix"),
                   QStringLiteral("modKeys.items.set(1, modKeys.row([0, 0, 242, 0], '')); isSave = true"));
            f.click(f.item(QStringLiteral("saveButton")));
        };
        const WindowAction storedButtons = saveAfter(QStringLiteral("keyMatrix"), QString());
        const WindowAction speed = saveAfter(QStringLiteral("lightControl"), QStringLiteral("speedStep = 1"));
        // Calls the view's saveMacro with 3 and "burst", paired with "macro send burst 3". The
        // call must report true.
        const WindowAction macro = [](UiFixture &f) {
            bool sent = false;
            QVERIFY(QMetaObject::invokeMethod(f.view(), "saveMacro", Q_RETURN_ARG(bool, sent), Q_ARG(int, 3),
                                              Q_ARG(QString, QStringLiteral("burst"))));
            QVERIFY(sent);
        };
        const WindowAction switchProfile = [](UiFixture &f) { f.call("changeProfile", {1}); };

        // Each family string is a copy; row() captures it by reference and names rows such as "553
        // DPI stages".
        for (const QString family : {"553", "560"}) {
            const auto row = [&family](const char *name) -> QTestData & { return QTest::addRow("%s %s", qPrintable(family), name); };
            row("DPI stages") << family << QString() << false << threeStages << stages;
            row("DPI on the 3389 sensor") << family << QStringLiteral("3389") << false << threeStages << stages;
            row("report rate") << family << QString() << false << rate << QStringList{"rate", "250"};
            row("a button") << family << QString() << false << buttons << QStringList{"buttons", "set", "1", "00", "00", "F2", "00"};
            row("recoil buttons, an entry missing") << family << QString() << true << storedButtons << QStringList{"buttons", "send"};
            row("lighting") << family << QString() << false << speed << QStringList{"light", "0", "1", "4"};
            row("macro") << family << QString() << false << macro << QStringList{"macro", "send", "burst", "3"};
            row("profile switch") << family << QString() << false << switchProfile << QStringList{"profile", "switch", "1"};
        }
    }
    void windowAndOspractlAgree()
    {
        QFETCH(QString, family);
        QFETCH(QString, sensor);
        QFETCH(bool, oneRecoilEntryMissing);
        QFETCH(WindowAction, window);
        QFETCH(QStringList, ospractl);

        // Both programs see the same description (the window here, ospractl through the environment).
        std::optional<DescribedMouse> described;
        if (!sensor.isEmpty()) {
            DescribedMouse::Values values;
            values.sensor = sensor;
            described.emplace(values);
        }
        UiFixture f(family);
        const QString root = f.dir.path();
        // The temporary QSettings writes two profile names when it is destroyed at the end of this
        // statement, before the window starts.
        QSettings(root + QStringLiteral("/modules/setting/name.bin"), QSettings::IniFormat)
            .setValue(QStringLiteral("profile/profileName"), QStringList{"Standard0", "Second1"});
        MacroLibrary &macros = f.view()->data().macros;
        // Both data roots get the macro "burst" that the macro row sends.
        QVERIFY(macros.createMacroIni(QStringLiteral("burst"), 0));
        QVERIFY(macros.saveMacroIni(QStringLiteral("burst"), {QStringLiteral("1,A"), QStringLiteral("2,A")}, 2));
        // gunData.bin gets keys 0 and 2 but no key 1, and button 5 in p1.bin is stored as 8, 0, 2,
        // 0.
        if (oneRecoilEntryMissing) {
            writeFile(root + QStringLiteral("/modules/gun/gunData.bin"),
                      "[gunData]\n0=M416, L-Click, 30, 0, 5, 0\n2=M16A4, L-Click, 40, 0, 8, 0\n");
            f.store(QStringLiteral("p1.bin"), QStringLiteral("mouseKeyMatrix/5"), QStringList{"8", "0", "2", "0"});
        }
        // The copy is made after the window has started, so ospractl's root holds the same files
        // the window works from.
        QVERIFY(f.start());
        QTemporaryDir other;
        copyData(root, other.path());

        // Slicing the wire from this count leaves out the start-up transfers.
        const int before = f.wire().size();
        window(f);
        // Waits for the mouse, then until the window is enabled again, so all of the action's
        // transfers are on the wire before it is read.
        QVERIFY(f.waitForMouse());
        QTRY_VERIFY(f.view()->isEnabled());
        const QStringList windowWire = actionTransfers(f.wire().mid(before));

        // The trace sits in ospractl's root but outside modules, so storedFiles never reads it.
        const QString trace = other.filePath(QStringLiteral("ospractl-trace"));
        const OspractlRun run =
            runOspractl(QStringList{"--emulate", family, "--trace", trace} + ospractl, other.path());
        QVERIFY2(run.status == 0, qPrintable(run.err));
        // A "buttons set" row runs a second ospractl command, "buttons send", on the same root and
        // trace before anything is compared.
        if (ospractl.first() == QLatin1String("buttons") && ospractl.at(1) == QLatin1String("set"))
            QCOMPARE(runOspractl({"--emulate", family, "--trace", trace, "buttons", "send"}, other.path()).status, 0);

        // Without this check, two empty lists would pass as equal.
        QVERIFY(!windowWire.isEmpty());
        QCOMPARE(actionTransfers(UiFixture::traceLines(trace)), windowWire);
        // Both roots must end with byte-identical settings, macro and recoil files.
        QCOMPARE(storedFiles(other.path()), storedFiles(root));
    }
};

QTEST_MAIN(TstSameActions)
#include "tst_sameactions.moc"
