// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles.h"
#include "devicecaps.h"
#include "deviceview.h"
#include "hid_thread.h"
#include "linkworker.h"
#include "qttranslation.h"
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

// The operation the mouse is taking and its progress, as UiView.link.
struct LinkWorkerForeign
{
    Q_GADGET
    QML_FOREIGN(LinkWorker)
    QML_NAMED_ELEMENT(LinkWorker)
    QML_UNCREATABLE("The worker comes from UiView.link")
};

// What the last device check found the mouse to be, as UiView.deviceCaps.
struct DeviceCapsForeign
{
    Q_GADGET
    QML_FOREIGN(DeviceCaps)
    QML_VALUE_TYPE(deviceCaps)
};

// The UI's backend object, the documents' `UiView` singleton. It hosts the root document and
// carries calls both ways: the documents call its slots, and it tells them by its signals what
// they are to do (bring the pages up, lock the window, take a hook's key). The slots are grouped by
// area; each group's bodies live in their own file.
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
    // The DPI stage the mouse is on (0 ... 7), as it last said.
    Q_PROPERTY(int activeStage READ activeStage NOTIFY activeStageChanged)
    // The last failure in one sentence, which the window shows until the person dismisses it; empty
    // when there is none.
    Q_PROPERTY(QString failure READ failure NOTIFY failureChanged)
    // The program's version as the build knows it.
    Q_PROPERTY(QString version READ version CONSTANT)
    // The operation the mouse is taking, if any: whether one runs, and which step of how many.
    Q_PROPERTY(LinkWorker *link READ linkWorker CONSTANT)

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
    static QString version();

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

    QString failure() const { return m_failure; }
    // A text of the window's frame (WindowTexts) in the stored language, with its "%1" filled by
    // detail when one is given.
    QString windowText(WindowTexts::Slot slot, const QString &detail = QString());
    // Said as a notice, and shown in the window until dismissed or replaced by the next one.
    void reportFailure(const QString &sentence);
    Q_INVOKABLE void dismissFailure();
    void deviceRemoved() override;

    // The settings, profile, macro, recoil and language files every slot group reads and writes.
    DataFiles &data() { return m_data; }

    LinkWorker *linkWorker() const { return m_worker; }

    // Sends profile index and makes it the chosen one; profileSwitchEnded tells how it ended. False,
    // with a notice, when it did not start (ProfileListArea).
    bool switchProfile(int index);
    // Sends the current profile's factory settings and the factory recoil entries, then stores them.
    bool factoryReset();

    using Operation = std::function<SendResult(ProfileOperations &)>;
    // Starts one of the profile operations (ProfileOperations) on the link worker's thread, on data
    // files of its own; then(ok) follows on the GUI thread once it has ended. A failure is logged
    // with its step and reported (reportFailure) as `failure`, the sentence that says what the mouse
    // did not take, or as a change made but not stored. Asked for while another operation runs, it
    // waits for it when both come from the same event (a Save's areas), else it is refused: false,
    // reported as the mouse still busy, and without then. False also without a device link.
    bool runAction(const QString &failure, const Operation &operation, const std::function<void(bool)> &then = {});
    // The areas of the pages: Save saves those with unsaved edits, a profile switch or a factory
    // reset shows them the stored values again.
    void addArea(ProfileArea *area);

    // Asks for a file to open (save false) or save; an empty path when cancelled. Unset, a file
    // dialog asks, starting in the documents folder (FileChooser). A saved name gets the filter's suffix.
    std::function<QString(bool save, const QString &filter)> chooseFile;

    // A file chooseFile picked; the areas import and export through it.
    QString askFile(bool save, const QString &filter);
    // A failure notice in the stored language (WindowTexts).
    void failureNotice(WindowTexts::Slot slot, const QString &reason);

    // Where the pointer settings go; unset, the running desktop's (myqquickview_pointer.cpp).
    void setPointerSettings(std::unique_ptr<PointerSettings> settings);
    // On a desktop whose pointer settings are not known nothing is written: a notice says so, once
    // for the settings of one action.
    void pointerNotice();

    // While the window is hidden the scene can go: the widget, its engine with the documents, their
    // items and pictures, and the rendered frame. releaseScene lets go of it unless an area holds a
    // change not yet saved or a lock is running (then it stays whole and false is returned). A new
    // mouse that comes meanwhile is kept, and rebuildScene makes a new scene that loads the root
    // document and brings its pages up again.
    bool releaseScene();
    void rebuildScene();
    bool isSceneReleased() const { return m_released; }

    int activeStage() const { return m_activeStage; }

    // The window brings the pages up for a mouse that came (queued, after the caller's step), then
    // runs the program; it locks the window for busyTime ms (0 unlocks it) and sets the stage the
    // mouse is on (1 ... 8; 0 leaves it), also from the listener's thread.
    void initUI();
    void runUI();
    void setBusy(int busyTime);
    void setCurrentDPI(int dpiValue);
    // Lets go of a link a command cut short left taken.
    void clearHidBusy();

    // What the areas store themselves; a failed write shows a notice (myqquickview_store.cpp).
    void setData(QVariant key, QVariant data);
    QVariant updataNameList(QVariant type, QStringList nameList);
    // Start with the desktop: writes or removes the autostart entry that starts this program tray
    // only, then stores the choice. False, with the choice and the entry as they were and a notice
    // saying why, when either could not be changed.
    bool setStartWithDesktop(bool on);

    // Input hook receivers (plain methods, called on the GUI thread).
    void detectKeyboard(bool isDown, uchar usbCode);
    void detectMouse(bool isDown, uint code, uint x, uint y);

signals:
    void failureChanged();
    // The person chose another language: the pages show their texts in it.
    void languageChosen(const QString &langCode);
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
    void activeStageChanged();
    // To the documents: a mouse came, bring the pages up from it and the stored settings (after the
    // caller's step, queued); then the program runs (queued as well).
    void pagesWanted();
    void runWanted();
    // A scene built again brings its pages up from the stored settings, without asking the mouse.
    void pagesRestored();
    // Lock the window for busyTime ms; 0 unlocks it at once.
    void busyWanted(int busyTime);
    // A key or a button pressed or released anywhere on the desktop (the input hooks), queued.
    void keyboardInput(bool isDown, int usbCode);
    void mouseInput(bool isDown, uint code, uint x, uint y);
    // A profile switch ended or was refused: shown is the profile now chosen, the new one or the
    // one still chosen.
    void profileSwitchEnded(int shown);

public slots:
    // View host (myqquickview.cpp).
    // The documents lock the scene's input while the mouse takes a change.
    void setEnabled(bool enabled);

    // The window's actions (myqquickview_actions.cpp); each runs on the link worker and stores only
    // once the mouse took every command. Each returns whether it started: false, with a notice,
    // while another operation runs.
    // Save: every area with unsaved edits, the buttons, the DPI stages and the lighting in turn.
    bool save();
    // The three recoil slots and the buttons that carry their periods, as stored.
    bool saveRecoil();
    // The library's macro name into macro slot slot, stored as that slot's macro.
    bool saveMacro(int slot, QString name);

    // Device operations (myqquickview_device.cpp).
    QVariantList mouseGetKeydefine(QVariant index, bool isRecovery);
    void deleteMacroUpdateProfile(QVariant macroName);

    // Settings files, profiles, macro library, recoil store and language tables (myqquickview_store.cpp).
    QVariant getData(QVariant key, bool isRecovery);
    QVariant getGlobalData(QVariant key);
    void setGlobalData(QVariant key, QVariant tmpdata);
    QVariantList getNameList(QVariant type);
    void mouseSaveGundata(QVariant index, QVariantList src6);
    QVariantList getGunData(QVariant name);
    QStringList getLangStrings(QString typeStr, QString langCode);
    // The language the pages show: the link's stage notices, the key names macros are encoded
    // with (saveMacro) and Qt's own dialogs and buttons follow it.
    void useLanguage(QString langCode);
    // Stores langCode as the person's choice and speaks it: the pages take their texts again
    // (languageChosen), and so do Qt's dialogs and the window's frame. False, with the language
    // as it was and a notice saying why, when it has no file or could not be stored.
    bool setLanguage(const QString &langCode);

private:
    void createScene();
    void bringPagesUp();
    void restorePages();
    // A newly found mouse starts on its first profile where its family has profiles to choose.
    void mouseSelectFirstProfile();
    // Asks the mouse which stage it is on, on the link worker once it is free; activeStage then
    // shows it (nothing when the mouse does not say).
    void mouseGetCurrentDPI();
    void applyLanguage();
    // A failed write of the store or the recoil table, shown as a notice naming the
    // failed step.
    bool stored(bool written);
    bool storedRecoil(bool written);

    bool hasModifiedArea() const;
    void setActiveStage(int stage);
    // The operations the slots that send use, those of the link worker's data files; nullptr
    // (logged, and a notice while an operation runs) before a link is set or while the worker is busy.
    DeviceOperations *operations(const char *slot);
    // The operations on the window's own data files, for the slots that send nothing; nullptr
    // (logged) before a link is set.
    DeviceOperations *pageOperations(const char *slot);
    // A profile switch or a factory reset replaced what the areas show.
    void revertAreas();
    // Opens the link worker's data files and operations if need be and hands them what the window
    // chose: the current profile and the key names. A device link must be set.
    void syncLinkData();
    PointerSettings &pointer();

    bool m_released = false;
    // The pages were brought up once; a mouse came while the scene was released.
    bool m_pagesShown = false;
    bool m_pagesDue = false;
    // This scene showed the pages: a mouse that comes again keeps its profile.
    bool m_sceneShowsPages = false;
    int m_activeStage = 0;

    QPointer<QWidget> m_window;
    QPointer<QQmlEngine> m_engine;
    QPointer<QQuickWidget> m_scene;
    DataFiles m_data;
    SettingsWatcher *m_watcher = nullptr;
    Hid_Thread *m_device = nullptr;
    QPointer<Ui_Controler> m_controller;
    // On the window's data files: what the pages read without sending.
    std::unique_ptr<DeviceOperations> m_operations;
    LinkWorker *m_worker = nullptr;
    // The files and operations the link worker's operations use, as another program would: the
    // window's own are read by the pages meanwhile. Touched on the GUI thread only while the
    // worker is idle.
    std::unique_ptr<DataFiles> m_linkData;
    std::unique_ptr<DeviceOperations> m_linkOperations;
    // Set from an operation's start until the event that started it has been handled: the
    // operations asked for meanwhile belong to the same step of the person and are queued.
    bool m_queueActions = false;
    std::unique_ptr<PointerSettings> m_pointer;
    bool m_pointerNoticeDue = false;
    QString m_language;
    QString m_failure;
    QtTranslation m_qtTranslation;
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
