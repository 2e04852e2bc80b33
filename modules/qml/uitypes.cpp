/*
 * Registers the backend's classes with QML under the module Ospra.Backend 1.0. Most are singletons
 * that the engine creates on first use through a factory lambda. ProfileList, MacroEvents and
 * ComboCapture are registered as types that documents can instantiate. Assets gives documents the
 * image directory, computed from the current directory when the property is read. A function-local
 * static makes repeated calls of registerUiTypes register only once.
 */
#include "uitypes.h"

#include "assignments.h"
#include "combocapture.h"
#include "dpiscale.h"
#include "keynames.h"
#include "lightrules.h"
#include "pointersteps.h"
#include "profilelist.h"
#include "recoilrules.h"
#include "macroevents.h"
#include "macronames.h"
#include "reportrates.h"
#include "texttables.h"

#include <QDir>
#include <QQmlEngine>
#include <QUrl>

namespace {

// The artwork is rendered beside the executable, not compiled in: it lives in the data root's
// modules/img, which is the current directory's once the data root has been entered.
class Assets : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString imageRoot READ imageRoot CONSTANT)

public:
    QString imageRoot() const
    {
        return QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("modules/img/")))
            .toString();
    }
};

template <typename T>
void registerSingleton(const char *name)
{
    // The engine calls this factory once per engine and owns the parentless object that it
    // returns.
    qmlRegisterSingletonType<T>("Ospra.Backend", 1, 0, name,
                                [](QQmlEngine *, QJSEngine *) -> QObject * { return new T; });
}

} // namespace

void registerUiTypes()
{
    // The lambda runs only on the first call, and C++ makes that initialisation thread-safe, so no
    // type is registered twice.
    static const bool registered = [] {
        registerSingleton<KeyNames>("KeyNames");
        registerSingleton<TextTables>("TextTables");
        registerSingleton<Assets>("Assets");
        registerSingleton<LightRules>("LightRules");
        registerSingleton<RecoilRules>("RecoilRules");
        registerSingleton<PointerSteps>("PointerSteps");
        qmlRegisterType<ProfileList>("Ospra.Backend", 1, 0, "ProfileList");
        registerSingleton<MacroNames>("MacroNames");
        qmlRegisterType<MacroEvents>("Ospra.Backend", 1, 0, "MacroEvents");
        registerSingleton<Assignments>("Assignments");
        registerSingleton<DpiScale>("DpiScale");
        qmlRegisterType<ComboCapture>("Ospra.Backend", 1, 0, "ComboCapture");
        registerSingleton<ReportRates>("ReportRates");
        return true;
    }();
    // The flag exists only to drive the one-time initialisation; nothing reads it.
    Q_UNUSED(registered);
}

#include "uitypes.moc"
