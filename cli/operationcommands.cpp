// SPDX-License-Identifier: GPL-3.0-or-later
#include "clicommand.h"
#include "clicontext.h"

#include "datafiles.h"
#include "desktoppointersettings.h"
#include "deviceoperations.h"
#include "headlessview.h"
#include "deviceview.h"
#include "macroencoder.h"
#include "lightrules.h"
#include "profilefiles.h"
#include "profileoperations.h"
#include "settingschanges.h"
#include "settingskeys.h"

#include <QJsonArray>
#include <functional>

// The window's actions from the command line, through the same operations: each sends what it
// sets with the rest of the current profile and stores it once the mouse took it.
namespace {

// The data root's files and the device operations on the link, with the current profile and the
// language the UI uses.
struct Session
{
    // Members are built in declaration order, so data exists before ops takes its store and ops
    // before profile takes it; the lambda defers the desktop pointer settings until a profile
    // operation asks for them.
    explicit Session(CliContext &cx)
        : cx(cx)
        , ops(cx.hid, data.store)
        , profile(ops, data, [this] { return desktopPointer(); })
    {
        // The profile the window last made current; without a stored number the store's own
        // current profile stays.
        const QVariant profile = data.store.getGlobalData(SettingsKeys::profileNo);
        if (profile.isValid())
            data.store.setCurrentProfile(profile.toInt());
        // Key names follow the UI language; an empty table for that language leaves the
        // operations' own names in place.
        const QString language = data.store.getGlobalData(SettingsKeys::language).toString();
        const QStringList names = data.lang.getLangStrings(QStringLiteral("keyCode"), language);
        if (!names.isEmpty())
            ops.keyNames().setNames(names);
        // The link reports to the headless view while the session lives; the destructor detaches
        // it before the view member is destroyed.
        cx.hid.setView(&view);
    }
    ~Session() { cx.hid.setView(nullptr); }

    // Found only when an action applies a profile's pointer values.
    PointerSettings *desktopPointer()
    {
        // Created on the first call and kept for later ones; pointer owns it.
        if (!pointer)
            pointer = createDesktopPointerSettings();
        return pointer.get();
    }

    // Connects and, where the family keeps profile images, loads the ones the mouse holds, since
    // the operations patch them and write them back whole: sending blank images would wipe the mouse.
    bool connect()
    {
        // A store that failed an earlier write refuses the session before the mouse is touched.
        if (!data.store.allWritten()) {
            cx.failed(data.store.lastError() + QStringLiteral("; nothing sent"));
            return false;
        }
        // A failed connection returns false with no message added here.
        if (!cx.connect())
            return false;
        const SendResult read = profile.loadProfileImages();
        if (!read.ok())
            cx.failed(read.failure() + QStringLiteral("; nothing sent"));
        return read.ok();
    }

    // The operations store only what the mouse took: a failed step leaves the profile as it was.
    int finish(const SendResult &result)
    {
        if (!result.ok())
            return cx.failed(result.failure() + QStringLiteral("; the profile is unchanged"));
        return 0;
    }

    CliContext &cx;
    DataFiles data;
    DeviceOperations ops;
    std::unique_ptr<PointerSettings> pointer;
    ProfileOperations profile;
    // Declared last, so it is destroyed first of the members, but only after the destructor body
    // has detached it from the link.
    HeadlessView view;
};

// Parses text as a decimal int and checks the closed range; *value is written even when the range
// check fails, so "9" with 1..8 leaves 9 there and returns false, and non-numeric text gives
// false.
bool intIn(const QString &text, int low, int high, int *value)
{
    bool ok = false;
    *value = text.toInt(&ok);
    return ok && *value >= low && *value <= high;
}

// Reads the stored list and makes it exactly count ints: missing items become 0 and extra ones are
// dropped, so a stored [400, 800] read with count 8 gives [400, 800, 0, 0, 0, 0, 0, 0].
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
    // An unset count reads as 0, which the range check below replaces.
    int stages = storedStages.toInt();
    // --stages is only recognised first; it is stripped so that what remains are the DPI values.
    if (args.value(0) == QLatin1String("--stages")) {
        if (!intIn(args.value(1), 1, 8, &stages))
            return cx.fail(QStringLiteral("--stages takes 1 to 8"));
        args = args.mid(2);
    }
    // At most eight values, one per stage, filled from stage 1.
    if (args.isEmpty() || args.size() > 8)
        return cx.fail(QStringLiteral("usage: dpi [--stages N] V1..V8"));
    // Every value must be an integer before the mouse is connected; the range needs the mouse's
    // caps and is checked only after connecting.
    for (const QString &arg : std::as_const(args)) {
        bool number = false;
        arg.toInt(&number);
        if (!number)
            return cx.fail(QStringLiteral("'%1' is not a number").arg(arg));
    }
    // A stored count outside 1..8 with no --stages falls back to the number of values given:
    // nothing stored and "dpi 400 800 1600" gives 3 stages.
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
    // Values replace stages from the first: "dpi 400 800" changes stages 1 and 2 and leaves 3 to 8
    // as stored.
    for (int i = 0; i < args.size(); ++i) {
        int v = 0;
        if (!intIn(args.at(i), low, high, &v))
            return cx.failed(QStringLiteral("DPI values run from %1 to %2 on this mouse").arg(low).arg(high));
        values[i] = v;
    }
    // Only the stages given: one the window stored since this command read them keeps its value.
    SettingsChanges changes;
    changes.add(SettingsKeys::dpiValueArray, stored, values);
    changes.add(SettingsKeys::currentDpiCount, storedStages, stages);
    // saveDpi sends the changes; finish turns its result into the exit code.
    return s.finish(s.profile.saveDpi(changes));
}

int dpiStage(CliContext &cx, const QStringList &args)
{
    int stage = 0;
    // Checked before the session opens, so a bad stage never touches the store or the link; the
    // 1-based stage is sent as given, as one byte.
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
    // The stored value is the row in this list, not the rate: "500" stores 2.
    const int row = rates.indexOf(args.value(0));
    // indexOf of a missing argument gives -1, so a missing rate fails here like an unknown one.
    if (args.size() != 1 || row < 0)
        return cx.fail(QStringLiteral("usage: rate 125|250|500|1000"));
    Session s(cx);
    if (!s.connect())
        return 1;
    SettingsChanges changes;
    changes.add(SettingsKeys::reportRate, s.data.store.getData(SettingsKeys::reportRate, false), row);
    return s.finish(s.profile.saveReportRate(changes));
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
    SettingsChanges changes;
    // The three values replace the stored lightValue as one list, effect first.
    changes.add(SettingsKeys::lightValue, s.data.store.getData(SettingsKeys::lightValue, false),
                QVariantList{effect, speed, brightness});
    return s.finish(s.profile.saveLighting(changes));
}

int colors(CliContext &cx, const QStringList &args)
{
    if (args.size() != 8)
        return cx.fail(QStringLiteral("usage: colors RRGGBB x8"));
    QVariantList values;
    for (const QString &arg : args) {
        QByteArray rgb;
        // Each argument must be exactly six characters decoding to three bytes.
        if (arg.size() != 6 || !CliArgs::hexBlock(arg, &rgb) || rgb.size() != 3)
            return cx.fail(QStringLiteral("'%1' is not a colour RRGGBB").arg(arg));
        // Through uchar so bytes above 0x7F give 128..255, not negatives: "FF8000" adds 255, 128,
        // 0.
        for (char c : rgb)
            values << int(uchar(c));
    }
    Session s(cx);
    if (!s.connect())
        return 1;
    // Stored as the window stores them: the eighth colour only where the mouse's effect lights it.
    const DeviceCaps &caps = s.ops.caps();
    // The mode is the first item of the stored lightValue, where the light command puts the
    // effect; a missing one reads as 0.
    const int mode = s.data.store.getDataList(SettingsKeys::lightValue, false).value(0).toInt();
    SettingsChanges changes;
    changes.add(SettingsKeys::colorValue, s.data.store.getData(SettingsKeys::colorValue, false),
                LightRules::colourValues(LightRules::blockColours(values), caps.is55328, mode));
    return s.finish(s.profile.saveLighting(changes));
}

// Flattens the 16 positions into 64 ints, position p at 4p..4p+3; a shorter entry is padded with
// 0.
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
    // The session opens for every subcommand, but only send connects to the mouse.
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
            // Codes are read in argument order C0..C3 and stored as ints.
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
        return s.finish(s.profile.saveButtons(SettingsChanges()));
    }
    return cx.fail(QStringLiteral("usage: buttons show|set POS C0 C1 C2 C3|send"));
}

int pointer(CliContext &cx, const QStringList &args)
{
    const QString setting = args.value(0);
    bool ok = false;
    const uint value = args.value(1).toUInt(&ok);
    const bool step = setting == QLatin1String("speed") || setting == QLatin1String("double-click");
    // The unsigned parse rejects negatives; speed and double-click take 0..10, wheel takes any
    // unsigned number, and any other setting name fails.
    if (args.size() != 2 || !ok || (step ? value > 10 : setting != QLatin1String("wheel")))
        return cx.fail(QStringLiteral("usage: pointer speed|double-click 0..10 | pointer wheel LINES"));
    // No mouse, link or profile is involved: the desktop's own settings are changed.
    const auto desktop = createDesktopPointerSettings();
    // A non-empty unsupported text means this desktop cannot be changed at all, and it is reported
    // as the failure.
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
    // Slots are 0-based, up to kMacroSlots - 1.
    if (!intIn(args.at(2), 0, DeviceOperations::kMacroSlots - 1, &slot))
        return cx.fail(QStringLiteral("macro slots run from 0 to %1").arg(DeviceOperations::kMacroSlots - 1));
    Session s(cx);
    // An empty list is either a read failure, with error set, or a macro that does not exist.
    QStringList events = s.data.macros.loadMacroIni(args.at(1));
    if (events.isEmpty() && !s.data.macros.error().isEmpty())
        return cx.failed(s.data.macros.error());
    if (events.isEmpty())
        return cx.failed(QStringLiteral("there is no macro '%1'").arg(args.at(1)));
    // The last line is the repeat count, not an event, so it is left out of the size check.
    events.removeLast();
    const int length = MacroEncoder::encodedLength(events);
    // Checked before connecting, so a macro too big for the block never opens the link.
    if (length > MacroEncoder::kBlockSize)
        return cx.failed(QStringLiteral("macro '%1' needs %2 bytes, the mouse holds %3")
                           .arg(args.at(1)).arg(length).arg(MacroEncoder::kBlockSize));
    if (!s.connect())
        return 1;
    return s.finish(s.profile.saveMacro(slot, args.at(1)));
}

int gunSend(CliContext &cx, const QStringList &args)
{
    int slot = 0;
    if (args.size() != 2 || args.at(0) != QLatin1String("send") || !intIn(args.at(1), 1, 3, &slot))
        return cx.fail(QStringLiteral("usage: gun send 1|2|3"));
    Session s(cx);
    // selectGun lists the chosen gun ids, slot 1 first; a slot without one gives an empty id and
    // then an entry too short.
    const QVariantList selected = s.data.store.getGlobalData(SettingsKeys::selectGun).toList();
    const QVariantList entry = s.data.recoil.getGunData(selected.value(slot - 1).toString());
    if (entry.size() < RecoilStore::kFields)
        return cx.failed(QStringLiteral("recoil slot %1 holds no recoil entry").arg(slot));
    if (const QString damaged = s.data.recoil.entryProblem(selected.value(slot - 1).toString(), entry); !damaged.isEmpty())
        return cx.failed(QStringLiteral("recoil slot %1 not sent: %2").arg(slot).arg(damaged));
    if (!s.connect())
        return 1;
    // The family is known only from the connected mouse's caps.
    if (!s.ops.caps().isGun)
        return cx.failed(QStringLiteral("this mouse has no recoil functions"));
    return s.finish(s.profile.sendRecoilSlot(slot));
}

int profileSwitch(CliContext &cx, const QStringList &args)
{
    bool number = false;
    const int index = args.value(1).toInt(&number);
    // args[0] is "switch"; the index is the second argument.
    if (args.size() != 2 || !number || !SettingsStore::isProfileIndex(index))
        return cx.fail(QStringLiteral("usage: profile switch N (N a profile index 0-9)"));
    Session s(cx);
    if (!isListedProfile(s.data, index))
        return cx.failed(QStringLiteral("there is no profile %1 (see profile list)").arg(index));
    // Read before the switch so every failure can name the profile that stays current.
    const int chosen = s.data.store.currentProfile();
    // Counts and lists go to the mouse as they are stored: a damaged file sends nothing.
    if (const QString damaged = ProfileFiles::profileProblem(s.data.store.profilePath(index)); !damaged.isEmpty())
        return cx.failed(QStringLiteral("profile %1 not applied: %2; profile %3 stays chosen").arg(index).arg(damaged).arg(chosen));
    if (!s.connect())
        return 1;
    const SendResult sent = s.profile.switchProfile(index);
    if (!sent.ok())
        return cx.failed(QStringLiteral("profile %1 not applied: %2; profile %3 stays chosen")
                             .arg(index)
                             .arg(sent.failure())
                             .arg(chosen));
    return 0;
}

QList<CliCommand> operationCommands()
{
    // Each row: command name, argument synopsis, help text and handler.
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
