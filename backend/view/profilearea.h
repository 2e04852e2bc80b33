// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantMap>
#include <QtQml/qqml.h>

class myQQuickView;

// The stored values one area of the window (the DPI panel, the lighting panel) shows from the
// current profile, whether it holds edits not yet saved, and whether the stored values changed under
// them. The area saves through the operation of its kind (ProfileOperations), which sends and then
// stores only what the person changed against what they were shown (SettingsChanges), so that a
// value another program (ospractl) stored meanwhile stays. When the stored values change
// on disk, an area without unsaved edits is asked to show them again (reloadWanted); one with
// unsaved edits keeps them and says so (storedChanged) until it is saved, and is then asked to show
// what the save left stored.
class ProfileArea : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // Which operation saves the area.
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY kindChanged)
    // The area holds edits not yet saved (the red Save).
    Q_PROPERTY(bool unsaved READ unsaved WRITE setUnsaved NOTIFY unsavedChanged)
    // The stored values differ from the ones the area was shown while it holds unsaved edits.
    Q_PROPERTY(bool storedChanged READ storedChanged NOTIFY storedChangedChanged)

public:
    enum Kind { Buttons, Dpi, ReportRate, Lighting, System };
    Q_ENUM(Kind)

    explicit ProfileArea(QObject *parent = nullptr);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);

    bool unsaved() const { return m_unsaved; }
    void setUnsaved(bool unsaved);
    bool storedChanged() const { return m_storedChanged; }

    // A key of the current profile, remembered as what the area shows; with factory, the factory
    // profile's, which is not remembered (the area's values are still those of the current profile).
    Q_INVOKABLE QVariant value(const QString &key, bool factory = false);
    // The same as a list (empty unless a list is stored).
    Q_INVOKABLE QVariantList list(const QString &key, bool factory = false);
    // Remembers key as it is stored now, for a value the area reads through a rule of its own (one
    // that stands in for a missing or unusable value).
    Q_INVOKABLE void shows(const QString &key) { value(key); }
    // Saves the wanted values (key to value) as changes against what was shown: the area's
    // operation sends them with the rest of the profile and stores them once the mouse took every
    // command. True then, and the area has nothing unsaved; false (a notice names the step) keeps
    // its edits unsaved.
    Q_INVOKABLE bool save(const QVariantMap &wanted);

    // The main window's Save: the page is asked for its values (saveWanted), which it saves.
    void askSave() { emit saveWanted(); }
    // The profile changed under the area (a switch, a reset): its edits go and it shows what is stored.
    void showStored();

    // Compares what was shown with the stored values; called whenever the settings change on disk.
    void checkStored();

    void classBegin() override;
    void componentComplete() override { }

signals:
    void kindChanged();
    void unsavedChanged();
    // Save the area's values now (save()).
    void saveWanted();
    void storedChangedChanged();
    // Show the stored values again: they changed and the area has nothing unsaved.
    void reloadWanted();

private:
    myQQuickView *view() const;
    void shown(const QString &key, const QVariant &value);
    void saved(const QVariantMap &wanted);
    void setStoredChanged(bool changed);
    void settle();

    QPointer<myQQuickView> m_view;
    Kind m_kind = Dpi;
    // What the area was shown, and from which profile.
    QVariantMap m_shown;
    int m_profile = -1;
    bool m_unsaved = false;
    bool m_storedChanged = false;
    // A save left stored values other than the area shows: it shows them once the edits are saved.
    bool m_behind = false;
};
