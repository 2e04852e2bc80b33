// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles.h"
#include "devicecaps.h"
#include "deviceview.h"
#include "hid_thread.h"
#include "windowtexts.h"
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQmlError>
#include <QtQml/qqml.h>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class DeviceOperations;
class PointerSettings;
class ProfileArea;
class ProfileOperations;
class QJSEngine;
class QQmlEngine;
class QQuickItem;
class QQuickWidget;
class QQuickWindow;
class QWidget;
class SendResult;
class SettingsChanges;
class SettingsWatcher;
class Ui_Controler;

// The link to the mouse as the documents see it, through UiView.hid.
struct HidLinkForeign
{
    Q_GADGET
    QML_FOREIGN(Hid_Thread)
    QML_NAMED_ELEMENT(HidLink)
    QML_UNCREATABLE("The link comes from UiView.hid")
};

// What the last device check found the mouse to be, as UiView.deviceCaps.
struct DeviceCapsForeign
{
    Q_GADGET
    QML_FOREIGN(DeviceCaps)
    QML_VALUE_TYPE(deviceCaps)
};

// The UI's backend object, the documents' `UiView` singleton. It hosts the root document and
// carries calls both ways: the documents call its slots, and it calls the root item's functions by
// name. The slots are grouped by area; each group's bodies live in their own file.
//
// The documents are drawn by a scene: a QQuickWidget on the window with an engine of its own. The
// view outlives it: while the window is hidden the scene and its engine go (releaseScene), and
// the view, its files, the link and the operations stay.
class myQQuickView : public QObject, public DeviceView
{
    Q_OBJECT
    // The link to the mouse, for the few commands the documents send themselves.
    Q_PROPERTY(Hid_Thread *hid READ device NOTIFY deviceChanged)
    Q_PROPERTY(DeviceCaps deviceCaps READ deviceCaps NOTIFY deviceCapsChanged)

public:
    // The scene is drawn on `window`; without one it is a window of its own, never shown by the view.
    explicit myQQuickView(QWidget *window = nullptr);
    ~myQQuickView() override;

    // The scene and what it shows; null (empty) while the scene is released.
    QQuickWidget *widget() const;
    QQmlEngine *engine() const;
    QQuickWindow *quickWindow() const;
    QQuickItem *rootObject() const;
    QList<QQmlError> errors() const;
    QUrl source() const;
    void setSource(const QUrl &url);
    QSize size() const;
    QImage grabFramebuffer() const;
    // Whether the scene takes input; a released scene takes none, and a new one starts enabled.
    bool isEnabled() const;

    // The view whose engine this is; null (logged) for an engine no view owns.
    static myQQuickView *ofEngine(QQmlEngine *engine);

    // The window controller the documents reach as UiCtl.
    Ui_Controler *controller() const;
    void setController(Ui_Controler *controller);

    // The one place that names the root document.
    static QUrl rootDocument();

    Hid_Thread *device() const { return m_device; }
    // Also sets up the device operations on that link.
    void setDevice(Hid_Thread *device);

    // What the mouse is and can do, as the link's last device check found it; the pages bind to it.
    const DeviceCaps &deviceCaps() const;
    // How many profile images, from image 0 on, the mouse must give before the pages change them.
    uint profileImagesToLoad();

    // DeviceView. The effect calls may come from the listener's thread.
    void stageChanged(int stage) override;
    void showNotice(const QString &text) override;
    void deviceRemoved() override;

    // The settings, profile, macro, recoil and language files every slot group reads and writes.
    DataFiles &data() { return m_data; }

    // Runs one of the profile operations (ProfileOperations) with the UI's lock held; a failure is
    // logged and shown as "<action>: <failed step>". False also without a device link.
    bool runAction(const QString &action, const std::function<SendResult(ProfileOperations &)> &operation);
    // The areas of the pages: Save saves those with unsaved edits, a profile switch or a factory
    // reset shows them the stored values again.
    void addArea(ProfileArea *area);

    // Asks for a file to open (save false) or save; an empty path when cancelled. Unset, a file
    // dialog asks, starting in the documents folder (FileChooser). A saved name gets the filter's suffix.
    std::function<QString(bool save, const QString &filter)> chooseFile;

    // Where the pointer settings go; unset, the running desktop's.
    void setPointerSettings(std::unique_ptr<PointerSettings> settings);

    // While the window is hidden the scene can go: the widget, its engine with the documents, their
    // items and pictures, and the rendered frame. releaseScene lets go of it unless a page holds a
    // change not yet saved or a lock is running (then it stays whole and false is returned). Stage
    // changes and a new mouse that come meanwhile are kept, and rebuildScene makes a new scene that
    // loads the root document and shows what the old one showed.
    bool releaseScene();
    void rebuildScene();
    bool isSceneReleased() const { return m_released.has_value(); }

    // Input hook receivers (plain methods, called on the GUI thread).
    void detectKeyboard(bool isDown, uchar usbCode);
    void detectMouse(bool isDown, uint code, uint x, uint y);

signals:
    // A tray notice for the main window, always delivered on the GUI thread.
    void noticeRequested(const QString &text);
    // The listener found the mouse gone; always delivered on the GUI thread.
    void deviceLost();
    void deviceChanged();
    // A device check selected a mouse with other caps.
    void deviceCapsChanged();
    // A new scene was made, before it loads a document: the first one, and each after a release.
    void sceneCreated();
    // A settings file changed on disk, written by this program or another one.
    void settingsChangedOnDisk();
    // The recoil entries and their selection were replaced (a factory reset).
    void recoilChanged();

public slots:
    // View host (myqquickview.cpp).
    // The documents lock the scene's input while the mouse takes a change.
    void setEnabled(bool enabled);
    void initUI();
    void runUI();
    void setBusy(int busyTime);
    void setCurrentDPI(int dpiValue);

    // The window's actions (myqquickview_actions.cpp); each returns whether the mouse took every
    // command, and stores only then.
    // Save: every area with unsaved edits, the buttons, the DPI stages and the lighting in turn.
    bool save();
    // Sends profile index and makes it the chosen one.
    bool switchProfile(int index);
    // Sends the current profile's factory settings and the factory recoil entries, then stores them.
    bool factoryReset();
    // The three recoil slots and the buttons that carry their periods, as stored.
    bool saveRecoil();
    // The library's macro name into macro slot slot, stored as that slot's macro.
    bool saveMacro(int slot, QString name);

    // Device operations (myqquickview_device.cpp).
    void clearHidBusy();
    // The operations that send return whether the mouse took every command. A failure is logged
    // and shown as a notice naming the step.
    bool mouseReadProfile(uint profileNo);
    bool mouseSetProfile(uint profileNo);
    QVariant mouseReadCurrentProfile();
    // A newly found mouse starts on its first profile where its family has profiles to choose.
    void mouseSelectFirstProfile();
    // Sends the 16 assignments (and, with recoil buttons, their matrices) and stores nothing: the
    // key panel stores what it changed itself.
    bool mouseSendKeyMatrix(QVariantList src64, QVariantList otherParam);
    bool mouseResetKeyMatrix();
    bool mouseSwitchKeyMatrix(int indexNo);
    QVariantList mouseGetKeydefine(QVariant index, bool isRecovery);
    void deleteMacroUpdateProfile(QVariant macroName);
    bool mouseSetDpi(int dpiCount, QString sensorType, QVariantList dpiValueArray);
    bool mouseSetCurrentDPI(uchar currentDPI);
    QVariant mouseGetCurrentDPI();
    bool mouseSetReportRate(uchar rate);
    bool mouseSetRGBEffect(uchar effect, uchar option1, uchar option2);
    bool mouseSetRGBColor(uchar type, QVariantList src24);
    bool mouseSetKeyboardoption(uchar byte1, uchar byte2, uchar byte3, uchar byte4);
    QVariantList GetKeyboardoption();
    QVariant mouseSendMacroData(QVariantList macroData, QVariant macroIndex);
    bool mouseSendGundata(int g, QVariantList data);
    // The macro editor's byte list of "type,info" events, and its length for the editor's limit;
    // key names are read in the language of the last "keyCode" table getLangStrings gave out.
    QVariantList encodeMacro(QStringList events, int repeatCount);
    int macroEncodedLength(QStringList events);

    // Desktop pointer settings (myqquickview_pointer.cpp). On a desktop whose settings are not known
    // nothing is written and a notice says so, once for the calls of one page action.
    void mouseSetCursorSpeed(uint cursorSpeed);
    void mouseSetDoubleClickSpeed(uint speed);
    void mouseSetVerticalScrollLines(uint lines);
    void openUpdateExe();

    // Settings files, profiles, macro library, recoil store and language tables (myqquickview_store.cpp).
    QVariant getData(QVariant key, bool isRecovery);
    QVariantList getDataList(QVariant key, bool isRecovery);
    void setData(QVariant key, QVariant data);
    void setDataList(QVariant key, QVariantList datalist);
    QVariant getGlobalData(QVariant key);
    void setGlobalData(QVariant key, QVariant tmpdata);
    // Start with the desktop: writes or removes the autostart entry that starts this program tray
    // only, then stores the choice. False, with the choice and the entry as they were and a notice
    // saying why, when either could not be changed.
    bool setStartWithDesktop(bool on);
    void setCurrentProfile(int profile);
    void resetApconfig();
    void saveProfile(int profile);
    bool loadProfile(int profile);
    void resetProfile(int profile);
    void copyProfile(int destprofile, int srcprofile);
    QVariant createMacroIni(QVariant name, QVariant macroIndex);
    QVariant saveMacroIni(QVariant name, QStringList macros, QVariant repeat);
    QStringList loadMacroIni(QVariant name);
    QVariant deleteMacroIni(QVariant name);
    QVariant modifyMacroNameUpdateProfile(QVariant oldname, QVariant newname);
    bool loadMacroFile(QVariant macroFileName);
    void saveMacroFile(QVariant macroFileName);
    QVariantList getNameList(QVariant type);
    QVariant updataNameList(QVariant type, QStringList nameList);
    void mouseSaveGundata(QVariant index, QVariantList src6);
    void modifyGundata(QVariant modifyType, QVariantList src6);
    QVariantList getGunData(QVariant name);
    QStringList getGunDataKey();
    QVariant getXYSensitive(QVariant index);
    void setXYSensitive(QVariant index, QVariant xyData);
    QVariant getselectGun(QVariant index);
    void setSelectGun(QVariant index, QVariant xyData);
    QStringList getLangStrings(QString typeStr, QString langCode);

private:
    void createScene();
    QString askFile(bool save, const QString &filter);
    // A failed write of the store, the macro library or the recoil table, shown as a notice naming the
    // failed step.
    bool stored(bool written);
    bool storedMacro(bool written);
    bool storedRecoil(bool written);
    // A failure notice in the stored language (WindowTexts).
    void failureNotice(WindowTexts::Slot slot, const QString &reason);

    // Invokes a function of the root item with every argument as a QVariant. A direct call from
    // another thread is queued to the GUI thread instead.
    bool callRoot(const char *function, Qt::ConnectionType type, const QVariantList &args = {});
    // The operations with the view's device type, or nullptr (logged) before a link is set.
    DeviceOperations *operations(const char *slot);
    PointerSettings &pointer();
    void pointerRefused();
    bool reportSend(const SendResult &result);

    // What the released scene showed (the root's sceneState), with what changed since: "dpiStage"
    // follows the mouse, "initUI" says a mouse came and the pages must be brought up from it.
    std::optional<QVariantMap> m_released;

    QPointer<QWidget> m_window;
    QPointer<QQmlEngine> m_engine;
    QPointer<QQuickWidget> m_scene;
    DataFiles m_data;
    SettingsWatcher *m_watcher = nullptr;
    Hid_Thread *m_device = nullptr;
    QPointer<Ui_Controler> m_controller;
    std::unique_ptr<DeviceOperations> m_operations;
    std::unique_ptr<PointerSettings> m_pointer;
    bool m_pointerNoticeDue = false;
    QList<QPointer<ProfileArea>> m_areas;
};

// The documents' UiView: the view whose engine loads them, never a new one.
struct UiViewSingleton
{
    Q_GADGET
    QML_FOREIGN(myQQuickView)
    QML_NAMED_ELEMENT(UiView)
    QML_SINGLETON

public:
    static myQQuickView *create(QQmlEngine *engine, QJSEngine *);
};
