// SPDX-License-Identifier: GPL-3.0-or-later
#include "clicommand.h"
#include "clicontext.h"

#include "autostart.h"
#include "datafiles.h"
#include "datapaths.h"
#include "deviceoperations.h"
#include "inifile.h"
#include "profilelist.h"
#include "reportrates.h"
#include "safename.h"
#include "settingskeys.h"
#include "storelock.h"

#include <QCollator>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSettings>
#include <algorithm>
#include <optional>

// Settings, profiles, macros, the recoil table and language tables, on the files of the data root.
// Writes take effect in the files at once; a running ospra sees them when it next reads them.
namespace {

// The items of a stored list; empty for a single value.
QStringList itemsOf(const QVariant &value)
{
    // listOf is empty for a single value, so that case yields an empty list, not one item.
    QStringList parts;
    for (const QVariant &item : SettingsStore::listOf(value))
        parts.append(item.toString());
    return parts;
}

QString text(const QVariant &value)
{
    const QStringList items = itemsOf(value);
    // Lists print joined with ", ": [400, 800] prints "400, 800"; single values print as their
    // text.
    return items.isEmpty() ? value.toString() : items.join(QStringLiteral(", "));
}

// Stored text in JSON: a number or a truth value where the text is one, else the text.
QJsonValue typed(const QString &text)
{
    // Integers and decimals with digits on both sides of the point become JSON numbers: "-3" and
    // "1.5" do, ".5" and "1e3" stay text, and "007" becomes 7.
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    if (number.match(text).hasMatch())
        return text.toDouble();
    // Only lower-case true and false become booleans.
    if (text == QLatin1String("true") || text == QLatin1String("false"))
        return text == QLatin1String("true");
    return text;
}

// A stored value in JSON: typed, or an array of typed items for a list.
QJsonValue jsonOf(const QVariant &value)
{
    const QStringList items = itemsOf(value);
    // A single value is typed directly; a list becomes an array even with one item.
    if (items.isEmpty())
        return typed(value.toString());
    QJsonArray array;
    for (const QString &item : items)
        array.append(typed(item));
    return array;
}

// A read value as a line, or with --json as {"key", "value"} plus the fields in more.
int printValue(CliContext &cx, const QString &key, const QVariant &value, const QJsonObject &more = {})
{
    // Plain output ignores key and more: only the value is printed.
    if (!cx.json) {
        cx.out << text(value) << Qt::endl;
        return 0;
    }
    // more is copied first, so a field of it named key or value is overwritten.
    QJsonObject document = more;
    document.insert(QStringLiteral("key"), key);
    document.insert(QStringLiteral("value"), jsonOf(value));
    return cx.printJson(document);
}

// One value is stored as it is, several as a list.
QVariant valueOf(const QStringList &values)
{
    // "set KEY 5" stores the string "5"; "set KEY 1 2" stores a two-item list of strings.
    if (values.size() == 1)
        return values.first();
    QVariantList list;
    for (const QString &v : values)
        list.append(v);
    return list;
}

bool profileIndex(const QString &arg, int *index)
{
    bool ok = false;
    *index = arg.toInt(&ok);
    // A number outside the profile range fails as non-numeric text does.
    return ok && SettingsStore::isProfileIndex(*index);
}

// failure says what was not done; why, when known, the step that failed.
int finish(CliContext &cx, DataFiles &data, bool ok, const QString &failure, const QString &why = QString())
{
    // A step that reported success still fails when the store holds an unwritten change, with the
    // store's error.
    if (ok && !data.store.allWritten())
        return cx.failed(data.store.lastError());
    if (ok)
        return 0;
    // why wins over the store's error, and with neither only failure is shown: "KEY not set" or
    // "KEY not set: REASON".
    const QString reason = why.isEmpty() ? data.store.lastError() : why;
    return cx.failed(reason.isEmpty() ? failure : QStringLiteral("%1: %2").arg(failure, reason));
}

// The profile the UI shows as current: "mouse/profileNo" of the application settings.
void useStoredProfile(DataFiles &data)
{
    const QVariant stored = data.store.getGlobalData(SettingsKeys::profileNo);
    // Without a stored number the store keeps its own current profile.
    if (stored.isValid())
        data.store.setCurrentProfile(stored.toInt());
}

int getKey(CliContext &cx, const QStringList &args)
{
    if (args.size() != 1)
        return cx.fail(QStringLiteral("usage: get KEY"));
    DataFiles data;
    useStoredProfile(data);
    // The key is read from the current profile's file.
    const QVariant value = data.store.getData(args.first(), false);
    if (!value.isValid())
        return cx.failed(QStringLiteral("%1 is not set in profile %2").arg(args.first()).arg(data.store.currentProfile()));
    QJsonObject more{{QStringLiteral("profile"), data.store.currentProfile()}};
    // The stored value is a row of the rate list; scripts want the rate the mouse is sent for it.
    if (args.first() == SettingsKeys::reportRate)
        more.insert(QStringLiteral("hz"), 1000 / ReportRates::interval(value.toInt()));
    return printValue(cx, args.first(), value, more);
}

// Takes a leading --force off args: write a key even when the factory files do not know it.
bool takeForce(QStringList &args)
{
    // --force is recognised only as the first argument.
    const bool force = args.value(0) == QLatin1String("--force");
    if (force)
        args.removeFirst();
    return force;
}

// Why KEY = VALUES may not be written to a file whose factory copy is factoryFile; empty when it may.
// The keys are those of the factory copy; a language must be one the program has a file for.
QString writeProblem(const QString &factoryFile, const QString &key, const QStringList &values)
{
    const IniFile::Reader reader(factoryFile);
    const QSettings &factory = reader.settings();
    // A key absent from the factory copy is refused, whatever the values.
    if (!factory.contains(key))
        return QStringLiteral("%1 is not a key the program knows (--force writes it anyway)").arg(key);
    if (key == SettingsKeys::language
        && (values.size() != 1 || !LangTables().hasLanguage(values.first())))
        return QStringLiteral("there is no language '%1' (modules/i18n)").arg(values.join(QLatin1Char(' ')));
    // A value has the shape of the factory one: as many numbers, a truth value, or any text.
    const QVariant model = factory.value(key);
    const QVariantList listed = SettingsStore::listOf(model);
    // The factory value as text items, one item when it is a single value.
    const QStringList shape = listed.isEmpty() ? QStringList{model.toString()} : QVariant(listed).toStringList();
    auto isNumber = [](const QString &text) {
        bool ok = false;
        text.toDouble(&ok);
        return ok;
    };
    // When every factory item is a number, the new values must be numbers and as many: a factory
    // "400, 800" needs exactly two.
    const bool numbers = std::all_of(shape.cbegin(), shape.cend(), isNumber);
    if (numbers && (values.size() != shape.size() || !std::all_of(values.cbegin(), values.cend(), isNumber)))
        return QStringLiteral("%1 takes %2 number(s)").arg(key).arg(shape.size());
    static const QStringList truth{QStringLiteral("true"), QStringLiteral("false")};
    // A factory true or false needs exactly one true or false; any other factory text accepts any
    // values.
    if (shape.size() == 1 && truth.contains(shape.first()) && (values.size() != 1 || !truth.contains(values.first())))
        return QStringLiteral("%1 takes true or false").arg(key);
    return QString();
}

int setKey(CliContext &cx, const QStringList &argsIn)
{
    QStringList args = argsIn;
    const bool force = takeForce(args);
    if (args.size() < 2)
        return cx.fail(QStringLiteral("usage: set [--force] KEY VALUE..."));
    DataFiles data;
    // The check reads only the factory profile copy, so it runs before the current profile is
    // chosen.
    const QString problem = writeProblem(data.store.factoryProfilePath(), args.first(), args.mid(1));
    // --force skips every check, the language one included.
    if (!force && !problem.isEmpty())
        return cx.failed(problem);
    useStoredProfile(data);
    return finish(cx, data, data.store.setData(args.first(), valueOf(args.mid(1))),
                  QStringLiteral("%1 not set").arg(args.first()));
}

// Start with the desktop: the autostart entry is written or removed before the choice is stored,
// so that the stored choice never claims an entry that is not there. When either step fails, the
// entry is made to follow the choice as it is stored now.
int setAutostart(CliContext &cx, DataFiles &data, const QStringList &values)
{
    if (values != QStringList{QStringLiteral("0")} && values != QStringList{QStringLiteral("1")})
        return cx.failed(QStringLiteral("%1 takes 0 or 1").arg(SettingsKeys::autoStart));
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/ospra");
    QString why;
    const bool applied = Autostart::apply(values.first() == QLatin1String("1"), program, &why);
    // The choice is stored only after the entry was applied.
    const bool stored = applied && data.store.setGlobalData(SettingsKeys::autoStart, values.first());
    QString undone;
    // On any failure the entry is reapplied to match the stored choice, so a refused store write
    // undoes the entry just made; a failed undo is reported besides the main failure.
    if (!stored && !Autostart::apply(data.store.getGlobalData(SettingsKeys::autoStart).toInt() == 1, program, &undone))
        cx.report(undone);
    // A failed apply is reported with its own reason, before the store's.
    if (!applied)
        return cx.failed(why);
    return finish(cx, data, stored, QStringLiteral("%1 not set").arg(SettingsKeys::autoStart));
}

int global(CliContext &cx, const QStringList &argsIn)
{
    QStringList args = argsIn;
    const QString sub = args.value(0);
    // set is taken off so takeForce sees --force right after it, then put back so the indexes
    // below hold for both subcommands: "global set --force K V" becomes [set, K, V].
    if (sub == QLatin1String("set"))
        args.removeFirst();
    const bool force = sub == QLatin1String("set") && takeForce(args);
    if (sub == QLatin1String("set"))
        args.prepend(sub);
    DataFiles data;
    if (sub == QLatin1String("get") && args.size() == 2) {
        const QVariant value = data.store.getGlobalData(args.at(1));
        if (!value.isValid())
            return cx.failed(QStringLiteral("%1 is not set").arg(args.at(1)));
        return printValue(cx, args.at(1), value);
    }
    if (sub == QLatin1String("set") && args.size() >= 3) {
        // Global keys are checked against the factory application settings, not the factory
        // profile.
        const QString problem = writeProblem(DataPaths::apConfigFactory(), args.at(1), args.mid(2));
        if (!force && !problem.isEmpty())
            return cx.failed(problem);
        // A device table key stored beside the person's choices would never be read.
        if (SettingsKeys::inDeviceTable(args.at(1)) && DataPaths::deviceTable() != DataPaths::apConfig())
            return cx.failed(QStringLiteral("%1 not set: the device table in use is %2, and one in the data directory is "
                                            "read only when it holds a whole table")
                                 .arg(args.at(1), DataPaths::deviceTable()));
        // autoStart also changes the desktop's entry, so it goes through setAutostart.
        if (args.at(1) == SettingsKeys::autoStart)
            return setAutostart(cx, data, args.mid(2));
        return finish(cx, data, data.store.setGlobalData(args.at(1), valueOf(args.mid(2))),
                      QStringLiteral("%1 not set").arg(args.at(1)));
    }
    return cx.fail(QStringLiteral("usage: global get KEY | global set [--force] KEY VALUE..."));
}

} // namespace

bool isListedProfile(DataFiles &data, int index)
{
    // A profile is there when the profile page lists it; the others are unused files.
    ProfileList listed;
    QVariantList names;
    // List 2 holds the profile names.
    for (const QString &name : data.names.names(2))
        names << name;
    // -1 is passed as the current row, so no row is chosen.
    listed.load(names, -1);
    // A negative row means the profile page has no row for that number.
    return listed.rowOfNumber(index) >= 0;
}

namespace {

int profile(CliContext &cx, const QStringList &args)
{
    const QString sub = args.value(0);
    DataFiles data;
    int index = -1;
    if (sub == QLatin1String("list") && args.size() == 1) {
        // An unset profileNo reads as 0, so profile 0 is marked current then.
        const int current = data.store.getGlobalData(SettingsKeys::profileNo).toInt();
        const QStringList rows = data.names.names(2);
        QJsonArray profiles;
        for (int i = 0; i < rows.size(); ++i) {
            if (cx.json)
                profiles.append(QJsonObject{{QStringLiteral("index"), i}, {QStringLiteral("name"), rows.at(i).chopped(1)}});
            else
                cx.out << (i == current ? "* " : "  ") << i << ' ' << rows.at(i).chopped(1) << Qt::endl;
        }
        if (cx.json)
            cx.printJson({{QStringLiteral("current"), current}, {QStringLiteral("profiles"), profiles}});
        return 0;
    }
    // args are passed whole; profileSwitch reads the index from the second argument.
    if (sub == QLatin1String("switch"))
        return profileSwitch(cx, args);
    // use only stores the choice; nothing is sent to the mouse.
    if (sub == QLatin1String("use") && args.size() == 2 && profileIndex(args.at(1), &index)) {
        if (!isListedProfile(data, index))
            return cx.failed(QStringLiteral("there is no profile %1 (see profile list)").arg(index));
        return finish(cx, data, data.store.setGlobalData(SettingsKeys::profileNo, index),
                      QStringLiteral("profile %1 not made current").arg(index));
    }
    if (sub == QLatin1String("export") && args.size() == 3 && profileIndex(args.at(1), &index)) {
        QString why;
        return finish(cx, data, data.profiles.exportProfile(index, args.at(2), &why),
                      QStringLiteral("profile %1 not exported to %2").arg(index).arg(args.at(2)), why);
    }
    if (sub == QLatin1String("import") && args.size() == 3 && profileIndex(args.at(1), &index)) {
        // The file is checked before anything is written, so a damaged file leaves the profile as
        // it was.
        const QString problem = ProfileFiles::profileProblem(args.at(2));
        if (!problem.isEmpty())
            return cx.failed(QStringLiteral("%1; profile %2 unchanged").arg(problem).arg(index));
        return finish(cx, data, data.profiles.importProfile(index, args.at(2)),
                      QStringLiteral("%1 not imported; profile %2 unchanged").arg(args.at(2)).arg(index));
    }
    if (sub == QLatin1String("reset") && args.size() == 2 && profileIndex(args.at(1), &index)) {
        QString why;
        return finish(cx, data, data.profiles.resetProfile(index, &why),
                      QStringLiteral("profile %1 not reset; it is unchanged").arg(index), why);
    }
    int source = -1;
    // Destination first: "copy 3 0" copies profile 0 into profile 3.
    if (sub == QLatin1String("copy") && args.size() == 3 && profileIndex(args.at(1), &index)
        && profileIndex(args.at(2), &source))
        return finish(cx, data, data.profiles.copyProfile(index, source),
                      QStringLiteral("profile %1 not copied; profile %2 unchanged").arg(source).arg(index));
    return cx.fail(QStringLiteral("usage: profile list | use N | switch N | export N FILE | import N FILE | reset N | "
                                  "copy DST SRC (N a profile index 0-9)"));
}

// The first reason a macro change was not done: the library's, the name list's or the store's.
QString changeProblem(DataFiles &data)
{
    // The library's error wins, then the name list's, then the store's.
    if (!data.macros.error().isEmpty())
        return data.macros.error();
    return data.names.error().isEmpty() ? data.store.lastError() : data.names.error();
}

// Why name cannot be a macro's, as the command line's fault; empty when it can.
QString nameProblem(const QString &name)
{
    QString why;
    return SafeName::isValid(name, &why) ? QString() : QStringLiteral("macro name '%1' refused: %2").arg(name, why);
}

// The macro editor's list keeps the user's order; ospractl appends, renames and removes in it too.
bool updateMacroNames(DataFiles &data, const QString &remove, const QString &add)
{
    // Cases: remove found and add given renames in place, keeping the position; remove found alone
    // deletes it; otherwise add is appended unless already listed, so renaming "a" to "b" in [a,
    // c] gives [b, c].
    QStringList names = data.names.names(0);
    const qsizetype at = names.indexOf(remove);
    if (!remove.isEmpty() && at >= 0) {
        if (add.isEmpty())
            names.removeAt(at);
        else
            names[at] = add;
    } else if (!add.isEmpty() && !names.contains(add)) {
        names.append(add);
    }
    // The list is written even when nothing in it changed.
    return data.names.updataNameList(0, names);
}

int macro(CliContext &cx, const QStringList &args)
{
    const QString sub = args.value(0);
    if (sub == QLatin1String("send"))
        return macroSend(cx, args);
    const QString name = args.value(1);
    DataFiles data;
    // A change holds the lock throughout and starts from a library that agrees with its list.
    std::optional<StoreLock> lock;
    // list, show and export only read and take no lock; every other subcommand, unknown ones
    // included, locks and reconciles before going on.
    if (sub != QLatin1String("list") && sub != QLatin1String("show") && sub != QLatin1String("export")) {
        lock.emplace(DataPaths::root());
        if (!lock->ok())
            return cx.failed(lock->error());
        data.macros.reconcile();
    }
    if (sub == QLatin1String("list") && args.size() == 1) {
        const QStringList listed = data.names.names(0);
        QJsonArray macros;
        // Plain output flags a listed macro without a file and a file the list lacks; JSON carries
        // both as booleans.
        auto add = [&](const QString &n, bool inList, bool hasFile) {
            if (cx.json)
                macros.append(QJsonObject{{QStringLiteral("name"), n}, {QStringLiteral("listed"), inList},
                                          {QStringLiteral("file"), hasFile}});
            else
                cx.out << n << (!hasFile ? "  (no file)" : inList ? "" : "  (not in the list)") << Qt::endl;
        };
        for (const QString &n : listed)
            add(n, true, data.macros.exists(n));
        // Files not in the list follow the listed names, in the order fileNames gives them.
        for (const QString &n : data.macros.fileNames()) {
            if (!listed.contains(n))
                add(n, false, true);
        }
        if (cx.json)
            cx.printJson({{QStringLiteral("macros"), macros}});
        return 0;
    }
    if (sub == QLatin1String("show") && args.size() == 2) {
        QStringList events = data.macros.loadMacroIni(name);
        if (events.isEmpty() && !data.macros.error().isEmpty())
            return cx.failed(data.macros.error());
        if (events.isEmpty())
            return cx.failed(QStringLiteral("no macro '%1'").arg(name));
        // The last line is the repeat count, kept apart from the events.
        const QString repeat = events.takeLast();
        if (cx.json)
            return cx.printJson({{QStringLiteral("name"), name},
                                 {QStringLiteral("events"), QJsonArray::fromStringList(events)},
                                 {QStringLiteral("repeat"), typed(repeat)}});
        for (const QString &event : events)
            cx.out << event << Qt::endl;
        cx.out << "repeat " << repeat << Qt::endl;
        return 0;
    }
    if (sub == QLatin1String("create") && args.size() == 2) {
        if (const QString wrong = nameProblem(name); !wrong.isEmpty())
            return cx.failed(wrong);
        if (data.macros.exists(name))
            return cx.failed(QStringLiteral("macro '%1' exists").arg(name));
        // The file is made first, then the name listed; a failed file leaves the list untouched.
        const bool ok = data.macros.createMacroIni(name, 0) && updateMacroNames(data, QString(), name);
        return finish(cx, data, ok, QStringLiteral("macro '%1' not created").arg(name), changeProblem(data));
    }
    if (sub == QLatin1String("delete") && args.size() == 2) {
        if (!data.macros.exists(name))
            return cx.failed(QStringLiteral("no macro '%1'").arg(name));
        // The list first: it is the write a full disk refuses before anything changed. As in the
        // editor, buttons running the macro then get their factory assignment back.
        const bool ok = updateMacroNames(data, name, QString())
            && DeviceOperations(cx.hid, data.store).deleteMacroUpdateProfile(name) && data.macros.deleteMacroIni(name);
        if (!ok)
            data.macros.reconcile();
        return finish(cx, data, ok, QStringLiteral("macro '%1' not deleted").arg(name), changeProblem(data));
    }
    if (sub == QLatin1String("rename") && args.size() == 3) {
        if (!data.macros.exists(name))
            return cx.failed(QStringLiteral("no macro '%1'").arg(name));
        if (const QString wrong = nameProblem(args.at(2)); !wrong.isEmpty())
            return cx.failed(wrong);
        const bool ok = data.macros.renameMacro(name, args.at(2));
        return finish(cx, data, ok, QStringLiteral("macro '%1' not renamed").arg(name), data.macros.error());
    }
    if (sub == QLatin1String("import") && args.size() == 3) {
        if (const QString wrong = nameProblem(name); !wrong.isEmpty())
            return cx.failed(wrong);
        const bool ok = data.macros.importMacro(name, args.at(2)) && updateMacroNames(data, QString(), name);
        // When the file was written but the list refused the name, the file is removed so library
        // and list agree.
        if (!ok && data.macros.exists(name) && !data.names.names(0).contains(name))
            QFile::remove(data.macros.macroPath(name));
        return finish(cx, data, ok, QStringLiteral("%1 not imported as macro '%2'").arg(args.at(2), name),
                      changeProblem(data));
    }
    if (sub == QLatin1String("export") && args.size() == 3) {
        const bool ok = data.macros.exportMacro(name, args.at(2));
        return finish(cx, data, ok, QStringLiteral("macro '%1' not exported").arg(name), data.macros.error());
    }
    return cx.fail(QStringLiteral("usage: macro list | show NAME | create NAME | delete NAME | rename OLD NEW | "
                                  "import NAME FILE | export NAME FILE"));
}

// Labels for the first kFields items of an entry, in the order getGunData returns them.
const char *const kGunFields[RecoilStore::kFields] = {"name", "key", "period", "x", "y", "times"};

// {"id", "name", "key", "period", "x", "y", "times"}: the name and the key as text, the rest typed.
QJsonObject gunJson(const QString &id, const QVariantList &fields)
{
    QJsonObject entry{{QStringLiteral("id"), typed(id)}};
    for (int i = 0; i < fields.size() && i < RecoilStore::kFields; ++i) {
        const QString field = fields.at(i).toString();
        // name and key, items 0 and 1, stay text even when they look numeric; items past kFields
        // are left out.
        entry.insert(QLatin1String(kGunFields[i]), i > 1 ? typed(field) : QJsonValue(field));
    }
    return entry;
}

int gun(CliContext &cx, const QStringList &args)
{
    const QString sub = args.value(0);
    if (sub == QLatin1String("send"))
        return gunSend(cx, args);
    DataFiles data;
    // Every subcommand but send needs the table; send checks its own entry.
    if (!data.recoil.hasTable())
        return cx.failed(QStringLiteral("there is no recoil table (modules/gun/gunData.bin)"));
    if (sub == QLatin1String("list") && args.size() == 1) {
        QStringList ids = data.recoil.getGunDataKey();
        QCollator numeric;
        numeric.setNumericMode(true);
        // Numeric collation sorts id 2 before 10.
        std::sort(ids.begin(), ids.end(), numeric);
        QJsonArray guns;
        for (const QString &id : ids) {
            if (cx.json)
                guns.append(gunJson(id, data.recoil.getGunData(id)));
            else
                cx.out << id << ": " << text(data.recoil.getGunData(id)) << Qt::endl;
        }
        if (cx.json)
            cx.printJson({{QStringLiteral("guns"), guns}});
        return 0;
    }
    if (sub == QLatin1String("show") && args.size() == 2) {
        const QVariantList fields = data.recoil.getGunData(args.at(1));
        if (fields.isEmpty())
            return cx.failed(QStringLiteral("no recoil entry '%1'").arg(args.at(1)));
        if (cx.json)
            return cx.printJson(gunJson(args.at(1), fields));
        // Plain output prints one "label value" line per field.
        for (int i = 0; i < fields.size() && i < RecoilStore::kFields; ++i)
            cx.out << kGunFields[i] << ' ' << fields.at(i).toString() << Qt::endl;
        return 0;
    }
    return cx.fail(QStringLiteral("usage: gun list | gun show ID"));
}

int lang(CliContext &cx, const QStringList &args)
{
    if (args.isEmpty() || args.size() > 2)
        return cx.fail(QStringLiteral("usage: lang SECTION [CODE]"));
    DataFiles data;
    // Without CODE the stored UI language is used.
    const QString code = args.size() == 2 ? args.at(1)
                                          : data.store.getGlobalData(SettingsKeys::language).toString();
    const QStringList strings = data.lang.getLangStrings(args.first(), code);
    // An empty section is reported as missing, whatever the cause.
    if (strings.isEmpty())
        return cx.failed(QStringLiteral("no section '%1' in language '%2'").arg(args.first(), code));
    if (cx.json)
        return cx.printJson({{QStringLiteral("section"), args.first()},
                             {QStringLiteral("language"), code},
                             {QStringLiteral("strings"), QJsonArray::fromStringList(strings)}});
    // Each string with its index in the section, tab-separated.
    for (int i = 0; i < strings.size(); ++i)
        cx.out << i << '\t' << strings.at(i) << Qt::endl;
    return 0;
}

} // namespace

QList<CliCommand> storeCommands()
{
    // Each row: command name, argument synopsis, help text and handler.
    return {
        {QStringLiteral("get"), QStringLiteral("KEY"), QStringLiteral("a key of the current profile"), getKey},
        {QStringLiteral("set"), QStringLiteral("[--force] KEY VALUE..."),
         QStringLiteral("write a key of the current profile (several values: a list)"), setKey},
        {QStringLiteral("global"), QStringLiteral("get KEY | set [--force] KEY VALUE..."),
         QStringLiteral("the application settings"), global},
        {QStringLiteral("profile"),
         QStringLiteral("list | use N | switch N | export N FILE | import N FILE | reset N | copy DST SRC"),
         QStringLiteral("the ten profiles (N is a profile index 0-9)"), profile},
        {QStringLiteral("macro"),
         QStringLiteral("list | show NAME | create NAME | delete NAME | rename OLD NEW | import NAME FILE | "
                        "export NAME FILE | send NAME SLOT"),
         QStringLiteral("stored macros; send uploads one to macro slot 0-11"), macro},
        {QStringLiteral("gun"), QStringLiteral("list | show ID | send SLOT"),
         QStringLiteral("the recoil table; send uploads selected gun 1-3"), gun},
        {QStringLiteral("lang"), QStringLiteral("SECTION [CODE]"),
         QStringLiteral("one language table (CODE defaults to common/language)"), lang},
    };
}
