// SPDX-License-Identifier: GPL-3.0-or-later
#include "clicommand.h"
#include "clicontext.h"

#include "datafiles.h"
#include "desktoppointersettings.h"
#include "deviceoperations.h"
#include "headlessview.h"
#include "deviceview.h"
#include "lightrules.h"
#include "macroencoder.h"
#include "profilefiles.h"
#include "reportrates.h"
#include "settingschanges.h"
#include "settingskeys.h"

#include <QJsonArray>
#include <functional>

// The UI's device operations from the command line: each command stores what it sets in the
// current profile, as the pages do, and then sends it through the same operations as the view.
namespace {

// The data root's files and the device operations on the link, with the current profile and the
// language the UI uses.
struct Session
{
    explicit Session(CliContext &cx)
        : cx(cx)
        , ops(cx.hid, data.store)
    {
        const QVariant profile = data.store.getGlobalData(SettingsKeys::profileNo);
        if (profile.isValid())
            data.store.setCurrentProfile(profile.toInt());
        const QString language = data.store.getGlobalData(SettingsKeys::language).toString();
        const QStringList names = data.lang.getLangStrings(QStringLiteral("keyCode"), language);
        if (!names.isEmpty())
            ops.keyNames().setNames(names);
        cx.hid.setView(&view);
    }
    ~Session() { cx.hid.setView(nullptr); }

    // Connects and, where the family keeps profile images, loads the ones the mouse holds, since
    // the operations patch them and write them back whole: sending blank images would wipe the mouse.
    bool connect()
    {
        if (!data.store.allWritten()) {
            cx.failed(data.store.lastError() + QStringLiteral("; nothing sent"));
            return false;
        }
        if (!cx.connect())
            return false;
        const uint images = ops.profileImagesToLoad();
        for (uint n = 0; n < images; ++n) {
            const SendResult read = ops.mouseReadProfile(n);
            if (!read.ok()) {
                cx.failed(read.failure() + QStringLiteral("; nothing sent"));
                return false;
            }
        }
        return true;
    }

    // The profile keeps what the mouse has: what was sent is stored only when every step got through.
    int finish(const SendResult &result, const std::function<void()> &store = {})
    {
        if (!result.ok())
            return cx.failed(result.failure() + QStringLiteral("; the profile is unchanged"));
        if (store)
            store();
        if (!data.store.allWritten())
            return cx.failed(QStringLiteral("sent, but not stored: ") + data.store.lastError());
        return 0;
    }

    CliContext &cx;
    DataFiles data;
    DeviceOperations ops;
    HeadlessView view;
};

bool intIn(const QString &text, int low, int high, int *value)
{
    bool ok = false;
    *value = text.toInt(&ok);
    return ok && *value >= low && *value <= high;
}

QVariantList storedInts(Session &s, const QString &key, int count)
{
    const QVariantList stored = s.data.store.getDataList(key, false);
    QVariantList values;
    for (int i = 0; i < count; ++i)
        values << stored.value(i).toInt();
    return values;
}

int dpi(CliContext &cx, const QStringList &argsIn)
{
    QStringList args = argsIn;
    Session s(cx);
    const QVariant storedStages = s.data.store.getData(SettingsKeys::currentDpiCount, false);
    int stages = storedStages.toInt();
    if (args.value(0) == QLatin1String("--stages")) {
        if (!intIn(args.value(1), 1, 8, &stages))
            return cx.fail(QStringLiteral("--stages takes 1 to 8"));
        args = args.mid(2);
    }
    if (args.isEmpty() || args.size() > 8)
        return cx.fail(QStringLiteral("usage: dpi [--stages N] V1..V8"));
    for (const QString &arg : std::as_const(args)) {
        bool number = false;
        arg.toInt(&number);
        if (!number)
            return cx.fail(QStringLiteral("'%1' is not a number").arg(arg));
    }
    if (stages < 1 || stages > 8)
        stages = int(args.size());
    // The range is the connected mouse's.
    if (!s.connect())
        return 1;
    const int low = s.ops.caps().minDpi;
    const int high = s.ops.caps().maxDpi;
    // Stages not given keep their stored values.
    const QVariantList stored = storedInts(s, SettingsKeys::dpiValueArray, 8);
    QVariantList values = stored;
    for (int i = 0; i < args.size(); ++i) {
        int v = 0;
        if (!intIn(args.at(i), low, high, &v))
            return cx.failed(QStringLiteral("DPI values run from %1 to %2 on this mouse").arg(low).arg(high));
        values[i] = v;
    }
    return s.finish(s.ops.mouseSetDpi(stages, s.ops.caps().sensorType, values), [&] {
        // Only the stages given: one the window stored since this command read them keeps its value.
        SettingsChanges changes;
        changes.add(SettingsKeys::dpiValueArray, stored, values);
        changes.add(SettingsKeys::currentDpiCount, storedStages, stages);
        s.data.store.writeChanges(s.data.store.currentProfile(), changes);
    });
}

int dpiStage(CliContext &cx, const QStringList &args)
{
    int stage = 0;
    if (args.size() != 1 || !intIn(args.first(), 1, 8, &stage))
        return cx.fail(QStringLiteral("usage: dpi-stage 1..8"));
    Session s(cx);
    if (!s.connect())
        return 1;
    return s.finish(s.ops.mouseSetCurrentDPI(uchar(stage)));
}

int rate(CliContext &cx, const QStringList &args)
{
    static const QStringList rates{"125", "250", "500", "1000"};
    static const uchar intervals[] = {8, 4, 2, 1};
    const int row = rates.indexOf(args.value(0));
    if (args.size() != 1 || row < 0)
        return cx.fail(QStringLiteral("usage: rate 125|250|500|1000"));
    Session s(cx);
    if (!s.connect())
        return 1;
    return s.finish(s.ops.mouseSetReportRate(intervals[row]),
                    [&] { s.data.store.setData(SettingsKeys::reportRate, row); });
}

int light(CliContext &cx, const QStringList &args)
{
    int effect = 0, speed = 0, brightness = 0;
    if (args.size() != 3 || !intIn(args.at(0), 0, 10, &effect) || !intIn(args.at(1), 0, 4, &speed)
        || !intIn(args.at(2), 0, 4, &brightness))
        return cx.fail(QStringLiteral("usage: light EFFECT(0-10) SPEED(0-4) BRIGHTNESS(0-4)"));
    Session s(cx);
    if (!s.connect())
        return 1;
    return s.finish(s.ops.mouseSetRGBEffect(uchar(effect), uchar(speed), uchar(brightness)), [&] {
        s.data.store.setDataList(SettingsKeys::lightValue, {effect, speed, brightness});
    });
}

int colors(CliContext &cx, const QStringList &args)
{
    if (args.size() != 8)
        return cx.fail(QStringLiteral("usage: colors RRGGBB x8"));
    QVariantList values;
    for (const QString &arg : args) {
        QByteArray rgb;
        if (arg.size() != 6 || !CliArgs::hexBlock(arg, &rgb) || rgb.size() != 3)
            return cx.fail(QStringLiteral("'%1' is not a colour RRGGBB").arg(arg));
        for (char c : rgb)
            values << int(uchar(c));
    }
    Session s(cx);
    // Those controllers light the eighth colour only in their "breath loop" mode (4).
    const int mode = s.data.store.getDataList(SettingsKeys::lightValue, false).value(0).toInt();
    if (!s.connect())
        return 1;
    if (s.ops.caps().is55328 && mode != 4)
        values[21] = values[22] = values[23] = 0;
    return s.finish(s.ops.mouseSetRGBColor(s.ops.caps().isColorful ? 0 : 1, values),
                    [&] { s.data.store.setDataList(SettingsKeys::colorValue, values); });
}

// The fire periods of the three selected recoil entries.
QVariantList gunPeriods(Session &s)
{
    const QVariantList selected = s.data.store.getGlobalData(SettingsKeys::selectGun).toList();
    QVariantList periods;
    for (int i = 0; i < 3; ++i)
        periods << s.data.recoil.getGunData(selected.value(i).toString()).value(2).toInt();
    return periods;
}

QVariantList storedAssignments(Session &s)
{
    QVariantList list;
    for (int p = 0; p < 16; ++p) {
        const QVariantList entry = s.ops.mouseGetKeydefine(p, false);
        for (int i = 0; i < 4; ++i)
            list << entry.value(i).toInt();
    }
    return list;
}

int buttons(CliContext &cx, const QStringList &args)
{
    const QString action = args.value(0);
    Session s(cx);
    if (action == QLatin1String("show") && args.size() == 1) {
        const QVariantList list = storedAssignments(s);
        if (cx.json) {
            QJsonArray positions;
            for (int p = 0; p < 16; ++p)
                positions.append(QJsonObject{{QStringLiteral("position"), p},
                                             {QStringLiteral("codes"), QJsonArray::fromVariantList(list.mid(4 * p, 4))}});
            return cx.printJson({{QStringLiteral("buttons"), positions}});
        }
        for (int p = 0; p < 16; ++p) {
            cx.out << p << ":";
            for (int i = 0; i < 4; ++i)
                cx.out << " " << QStringLiteral("%1").arg(list.at(4 * p + i).toInt(), 2, 16, QLatin1Char('0')).toUpper();
            cx.out << Qt::endl;
        }
        return 0;
    }
    if (action == QLatin1String("set") && args.size() == 6) {
        int position = 0;
        if (!intIn(args.at(1), 0, 15, &position))
            return cx.fail(QStringLiteral("button positions run from 0 to 15"));
        QVariantList entry;
        for (int i = 0; i < 4; ++i) {
            uchar code = 0;
            if (!CliArgs::hexByte(args.at(2 + i), &code))
                return cx.fail(QStringLiteral("'%1' is not a hexadecimal byte").arg(args.at(2 + i)));
            entry << int(code);
        }
        // Only this button: one another program stored meanwhile keeps its assignment.
        return s.data.store.setDataList(SettingsKeys::keyMatrix(position), entry)
            ? 0
            : cx.failed(s.data.store.lastError());
    }
    if (action == QLatin1String("send") && args.size() == 1) {
        if (!s.connect())
            return 1;
        // What is stored is sent, and nothing is written back: a button the profile lacks goes out
        // with its factory function but stays absent from the profile.
        return s.finish(s.ops.sendKeyMatrices(storedAssignments(s), gunPeriods(s)));
    }
    return cx.fail(QStringLiteral("usage: buttons show|set POS C0 C1 C2 C3|send"));
}

int pointer(CliContext &cx, const QStringList &args)
{
    const QString setting = args.value(0);
    bool ok = false;
    const uint value = args.value(1).toUInt(&ok);
    const bool step = setting == QLatin1String("speed") || setting == QLatin1String("double-click");
    if (args.size() != 2 || !ok || (step ? value > 10 : setting != QLatin1String("wheel")))
        return cx.fail(QStringLiteral("usage: pointer speed|double-click 0..10 | pointer wheel LINES"));
    const auto desktop = createDesktopPointerSettings();
    if (!desktop->unsupported().isEmpty())
        return cx.failed(desktop->unsupported());
    bool applied = false;
    if (setting == QLatin1String("speed"))
        applied = desktop->mouseSetCursorSpeed(value);
    else if (setting == QLatin1String("double-click"))
        applied = desktop->mouseSetDoubleClickSpeed(value);
    else
        applied = desktop->mouseSetVerticalScrollLines(value);
    return applied ? 0 : cx.failed(QStringLiteral("this desktop does not take the %1 setting").arg(setting));
}

} // namespace

int macroSend(CliContext &cx, const QStringList &args)
{
    int slot = 0;
    if (args.size() != 3 || args.at(0) != QLatin1String("send"))
        return cx.fail(QStringLiteral("usage: macro send NAME SLOT"));
    if (!intIn(args.at(2), 0, DeviceOperations::kMacroSlots - 1, &slot))
        return cx.fail(QStringLiteral("macro slots run from 0 to %1").arg(DeviceOperations::kMacroSlots - 1));
    Session s(cx);
    QStringList events = s.data.macros.loadMacroIni(args.at(1));
    if (events.isEmpty() && !s.data.macros.error().isEmpty())
        return cx.failed(s.data.macros.error());
    if (events.isEmpty())
        return cx.failed(QStringLiteral("there is no macro '%1'").arg(args.at(1)));
    const int repeat = events.takeLast().toInt();
    const QVariantList bytes = s.ops.encodeMacro(events, repeat);
    if (bytes.size() > MacroEncoder::kBlockSize)
        return cx.failed(QStringLiteral("macro '%1' needs %2 bytes, the mouse holds %3")
                           .arg(args.at(1)).arg(bytes.size()).arg(MacroEncoder::kBlockSize));
    if (!s.connect())
        return 1;
    return s.finish(s.ops.mouseSendMacroData(bytes, slot));
}

int gunSend(CliContext &cx, const QStringList &args)
{
    int slot = 0;
    if (args.size() != 2 || args.at(0) != QLatin1String("send") || !intIn(args.at(1), 1, 3, &slot))
        return cx.fail(QStringLiteral("usage: gun send 1|2|3"));
    Session s(cx);
    const QVariantList selected = s.data.store.getGlobalData(SettingsKeys::selectGun).toList();
    const QVariantList entry = s.data.recoil.getGunData(selected.value(slot - 1).toString());
    if (entry.size() < RecoilStore::kFields)
        return cx.failed(QStringLiteral("recoil slot %1 holds no recoil entry").arg(slot));
    if (const QString damaged = s.data.recoil.entryProblem(selected.value(slot - 1).toString(), entry); !damaged.isEmpty())
        return cx.failed(QStringLiteral("recoil slot %1 not sent: %2").arg(slot).arg(damaged));
    if (!s.connect())
        return 1;
    if (!s.ops.caps().isGun)
        return cx.failed(QStringLiteral("this mouse has no recoil functions"));
    return s.finish(s.ops.mouseSendGundata(slot, {entry.at(5).toInt(), entry.at(3).toInt(), entry.at(4).toInt()}));
}

namespace {

// Sends the now current profile as the window does on a profile switch: buttons, report rate, DPI,
// lighting effect and colours, and on a recoil mouse a switch to matrix 1 and the factory matrices
// 2 ... 4. Stops at the first step the mouse did not take.
SendResult sendProfile(Session &s)
{
    SettingsStore &store = s.data.store;
    DeviceOperations &ops = s.ops;
    const DeviceCaps &caps = ops.caps();
    const QVariantList light = storedInts(s, SettingsKeys::lightValue, 3);
    const int mode = light.at(0).toInt();
    const QVariantList colours = LightRules::colourValues(
        LightRules::blockColours(storedInts(s, SettingsKeys::colorValue, 24)), caps.is55328, mode);
    const std::function<SendResult()> steps[] = {
        [&] { return ops.sendKeyMatrices(storedAssignments(s), gunPeriods(s)); },
        [&] {
            const int row = store.getData(SettingsKeys::reportRate, false).toInt();
            return ops.mouseSetReportRate(uchar(ReportRates::interval(row)));
        },
        [&] {
            return ops.mouseSetDpi(store.getData(SettingsKeys::currentDpiCount, false).toInt(),
                                   caps.sensorType,
                                   storedInts(s, SettingsKeys::dpiValueArray, 8));
        },
        [&] { return ops.mouseSetRGBEffect(uchar(mode), uchar(light.at(1).toInt()), uchar(light.at(2).toInt())); },
        [&] { return ops.mouseSetRGBColor(caps.isColorful ? 0 : 1, colours); },
        [&] { return caps.isGun ? ops.mouseSwitchKeyMatrix(1) : SendResult::done(); },
        [&] { return caps.isGun ? ops.mouseResetKeyMatrix() : SendResult::done(); },
    };
    for (const auto &step : steps) {
        const SendResult result = step();
        if (!result.ok())
            return result;
    }
    return SendResult::done();
}

} // namespace

int profileSwitch(CliContext &cx, const QStringList &args)
{
    bool number = false;
    const int index = args.value(1).toInt(&number);
    if (args.size() != 2 || !number || !SettingsStore::isProfileIndex(index))
        return cx.fail(QStringLiteral("usage: profile switch N (N a profile index 0-9)"));
    Session s(cx);
    if (!isListedProfile(s.data, index))
        return cx.failed(QStringLiteral("there is no profile %1 (see profile list)").arg(index));
    const int chosen = s.data.store.currentProfile();
    // Counts and lists go to the mouse as they are stored: a damaged file sends nothing.
    if (const QString damaged = ProfileFiles::profileProblem(s.data.store.profilePath(index)); !damaged.isEmpty())
        return cx.failed(QStringLiteral("profile %1 not applied: %2; profile %3 stays chosen").arg(index).arg(damaged).arg(chosen));
    s.data.store.setCurrentProfile(index);
    if (!s.connect())
        return 1;
    const SendResult sent = sendProfile(s);
    if (!sent.ok())
        return cx.failed(QStringLiteral("profile %1 not applied: %2; profile %3 stays chosen")
                             .arg(index)
                             .arg(sent.failure())
                             .arg(chosen));
    return s.finish(sent, [&] { s.data.store.setGlobalData(SettingsKeys::profileNo, index); });
}

QList<CliCommand> operationCommands()
{
    return {
        {QStringLiteral("dpi"), QStringLiteral("[--stages N] V1..V8"),
         QStringLiteral("DPI values (stages not given keep theirs) and stages in use, stored and sent"), dpi},
        {QStringLiteral("dpi-stage"), QStringLiteral("N"), QStringLiteral("make DPI stage N (1-8) active"), dpiStage},
        {QStringLiteral("rate"), QStringLiteral("125|250|500|1000"), QStringLiteral("report rate in Hz"), rate},
        {QStringLiteral("light"), QStringLiteral("EFFECT SPEED BRIGHTNESS"),
         QStringLiteral("lighting mode 0-10, speed and brightness steps 0-4"), light},
        {QStringLiteral("colors"), QStringLiteral("RRGGBB x8"), QStringLiteral("the eight stage colours"), colors},
        {QStringLiteral("buttons"), QStringLiteral("show | set POS C0 C1 C2 C3 | send"),
         QStringLiteral("button assignments as the pages encode them (hex)"), buttons},
        {QStringLiteral("pointer"), QStringLiteral("speed|double-click|wheel N"),
         QStringLiteral("the desktop's pointer settings (steps 0-10, wheel lines)"), pointer},
    };
}
