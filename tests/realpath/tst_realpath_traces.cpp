// SPDX-License-Identifier: GPL-3.0-or-later
#include "mousebedfixture.h"

#include <QTest>

// What the programs send on the real device path is, byte for byte, what they send to the virtual
// mouse: the same operation traced once on mousebed without --emulate and once with it.
namespace {

// The settings that make the data directory's table entry the mouse's, its family, and the
// --emulate model that stands for the same mouse.
struct Variant
{
    QString family;
    bool encoded;
    int reportLength;

    QStringList settings() const
    {
        return {"1/isEncode", encoded ? "true" : "false", "1/reportLength",
                QString::number(reportLength)};
    }
    QString model() const
    {
        return family + (encoded ? ",encoded" : "") + (reportLength == 64 ? ",report=64" : "");
    }
};

// The trace up to and including its count-th read line; empty while it has fewer.
QStringList throughReads(const QStringList &lines, int count)
{
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).startsWith(QLatin1String("read ")) && --count == 0)
            return lines.mid(0, i + 1);
    }
    return {};
}

QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

Q_DECLARE_METATYPE(Variant)

class RealPathTracesTest : public QObject
{
    Q_OBJECT

private slots:
    void operationSendsWhatItSendsTheVirtualMouse_data()
    {
        QTest::addColumn<Variant>("variant");
        QTest::addColumn<QStringList>("setup");      // store commands before, not traced
        QTest::addColumn<QStringList>("operation");
        const QList<Variant> variants{{"553", false, 32}, {"553", true, 64}, {"560", false, 32}, {"560", true, 64}};
        for (const Variant &v : variants) {
            const QByteArray name = v.family.toLatin1() + (v.encoded ? " encoded, 64-byte reports" : "");
            QTest::newRow(name + ": profile switch") << v << QStringList{} << QStringList{"profile", "switch", "1"};
            QTest::newRow(name + ": DPI") << v << QStringList{} << QStringList{"dpi", "400", "800"};
            QTest::newRow(name + ": macro upload") << v << QStringList{"macro", "create", "m"}
                                                   << QStringList{"macro", "send", "m", "0"};
        }
        // The rest of the operations, on the plainest and the most involved variant.
        const QList<QStringList> others{
            {"rate", "500"},
            {"dpi-stage", "2"},
            {"light", "2", "1", "3"},
            {"colors", "FF0000", "00FF00", "0000FF", "FFFF00", "00FFFF", "FF00FF", "FFFFFF", "808080"},
            {"buttons", "send"},
            {"gun", "send", "1"},
        };
        for (const Variant &v : {variants.first(), variants.last()}) {
            const QByteArray name = v.family.toLatin1() + (v.encoded ? " encoded, 64-byte reports" : "");
            for (const QStringList &operation : others)
                QTest::newRow(name + ": " + operation.first().toLatin1()) << v << QStringList{} << operation;
        }
    }
    void operationSendsWhatItSendsTheVirtualMouse()
    {
        QFETCH(Variant, variant);
        QFETCH(QStringList, setup);
        QFETCH(QStringList, operation);
        const DescribedMouse mouse(describedAs(variant.family));
        DataDir real(variant.settings());
        DataDir emulated;
        QVERIFY(real.isReady() && emulated.isReady());
        real.nameSecondProfile();
        emulated.nameSecondProfile();
        if (!setup.isEmpty()) {
            QCOMPARE(real.run(setup).status, 0);
            QCOMPARE(emulated.run(setup).status, 0);
        }
        MouseBed bed(real.path(), variant.family);
        QVERIFY(bed.isReady());

        // Side by side: both spend most of their time in the waits the protocol mandates.
        const std::unique_ptr<QProcess> virtualProcess =
            emulated.start(QStringList{"--emulate", variant.model(), "--trace", "-"} + operation);
        const OspractlRun run = real.run(QStringList{"--trace", "-"} + operation, bed.environment());
        const OspractlRun virtualRun = DataDir::finished(*virtualProcess);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains("set-feature"), qPrintable(run.out));
        QCOMPARE(wireLines(run.out), wireLines(virtualRun.out));
    }

    // On connecting, the window of a 560-family mouse reads its four profile images (8C queries).
    void windowConnectReadsWhatItReadsFromTheVirtualMouse_data()
    {
        QTest::addColumn<Variant>("variant");
        QTest::newRow("560") << Variant{"560", false, 32};
        QTest::newRow("560 encoded") << Variant{"560", true, 32};
        QTest::newRow("560, 64-byte reports") << Variant{"560", false, 64};
    }
    void windowConnectReadsWhatItReadsFromTheVirtualMouse()
    {
        QFETCH(Variant, variant);
        const int imageReads = 4 * 128 / variant.reportLength;
        const DescribedMouse mouse(describedAs(variant.family));
        DataDir real(variant.settings());
        DataDir emulated;
        QVERIFY(real.isReady() && emulated.isReady());
        MouseBed bed(real.path(), variant.family);
        QVERIFY(bed.isReady());

        const QStringList virtualTrace = connectTrace(emulated, {"--emulate", variant.model()},
                                                      QProcessEnvironment::systemEnvironment(), imageReads);
        const QStringList trace = connectTrace(real, {}, bed.environment(), imageReads);
        QVERIFY(!virtualTrace.isEmpty());
        QCOMPARE(trace, virtualTrace);
    }

private:
    // The window's trace from its start through its imageReads-th read, the window ended then.
    QStringList connectTrace(const DataDir &data, const QStringList &options, QProcessEnvironment env, int imageReads)
    {
        QTemporaryDir runtime;
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const QString traceFile = data.filePath(QStringLiteral("connect.trace"));
        QProcess window;
        window.setProcessEnvironment(env);
        window.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        window.start(QStringLiteral(OSPRA), options + QStringList{"--data-dir", data.path(), "--trace", traceFile});
        QStringList trace;
        const QDeadlineTimer deadline(30000);
        while (trace.isEmpty() && !deadline.hasExpired() && window.state() != QProcess::NotRunning) {
            window.waitForFinished(50);
            trace = throughReads(wireLines(fileText(traceFile)), imageReads);
        }
        window.terminate();
        if (!window.waitForFinished(10000))
            window.kill();
        return trace;
    }
};

QTEST_GUILESS_MAIN(RealPathTracesTest)
#include "tst_realpath_traces.moc"
