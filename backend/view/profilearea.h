// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantMap>
#include <QtQml/qqml.h>

class myQQuickView;

// One area of the window (the DPI panel, the lighting panel ...) as the person edits it. A typed
// area (DpiArea ...) holds its values in properties read from the current profile, and its page
// binds to them; a page that keeps its own values reads them through value() and list(), shows
// them again on reloadWanted and hands them to saveValues() on saveWanted. An edit makes the area
// modified until save() sends it through the operation of its kind (ProfileOperations), which
// stores it once the mouse took every command, or revert() shows what is stored again. A save sends and stores only what the person changed against what they were shown
// (SettingsChanges), so that a value another program (ospractl) stored meanwhile stays. When the
// stored values change on disk, an area without edits shows them at once; one with edits keeps them
// and says so (storedChanged) until it is saved, and then shows what the save left stored.
class ProfileArea : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // Which operation saves the area; an area of a typed kind (DpiArea ...) knows its own.
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY kindChanged)
    // The area holds edits not yet saved (the red Save). A page that keeps its own values marks its
    // edits here; a typed area knows them.
    Q_PROPERTY(bool modified READ modified WRITE setModified NOTIFY modifiedChanged)
    // The stored values differ from the ones the area was shown while it holds edits.
    Q_PROPERTY(bool storedChanged READ storedChanged NOTIFY storedChangedChanged)

public:
    // Which operation saves the area.
    enum Kind { Buttons, Dpi, ReportRate, Lighting, System };
    Q_ENUM(Kind)

    explicit ProfileArea(QObject *parent = nullptr);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    bool modified() const { return m_modified; }
    void setModified(bool modified);
    bool storedChanged() const { return m_storedChanged; }

    // The view whose files the area reads and whose operations save it; the area then shows what
    // is stored. An area made by a document takes the view of its engine, and shows the stored
    // values once its page asks (revert).
    void setView(myQQuickView *view);

    // Sends the area's edits with the rest of the profile on the link worker; they are stored once
    // the mouse took every command, and the area then has nothing modified (saveFinished). True
    // when the save started; a save that did not start or that the mouse did not take (a notice
    // names the step) keeps the edits and emits saveFailed.
    Q_INVOKABLE bool save();
    // Drops the edits and shows what is stored.
    Q_INVOKABLE void revert();

    // For a page that keeps its own values: a key of the current profile, remembered as what the
    // area shows (factory: the factory profile's, not remembered), the same as a list, and a key
    // the page reads through a rule of its own, remembered as it is stored now.
    Q_INVOKABLE QVariant value(const QString &key, bool factory = false) { return read(key, factory); }
    Q_INVOKABLE QVariantList list(const QString &key, bool factory = false) { return readList(key, factory); }
    Q_INVOKABLE void shows(const QString &key) { read(key); }
    // Saves the page's wanted values (key to value) as save() does.
    Q_INVOKABLE bool saveValues(const QVariantMap &wanted);

    // Compares what was shown with the stored values; called whenever the settings change on disk.
    void checkStored();

    void classBegin() override;
    void componentComplete() override { }

signals:
    void kindChanged();
    void modifiedChanged();
    // A save the area started ended: the mouse took it and it is stored (saveFinished), or it
    // did not start or the mouse did not take it, and the area keeps its edits (saveFailed).
    void saveFinished();
    void saveFailed();
    void storedChangedChanged();
    // To a page that keeps its own values: save them now (saveValues), show the stored ones again.
    void saveWanted();
    void reloadWanted();

protected:
    ProfileArea(Kind kind, QObject *parent);

    // A key of the current profile, remembered as what the area shows; with factory, the factory
    // profile's, which is not remembered (the area's values are still those of the current profile).
    QVariant read(const QString &key, bool factory = false);
    QVariantList readList(const QString &key, bool factory = false);
    // A key of the application settings (apConfig.bin), which the area does not save.
    QVariant readGlobal(const QString &key) const;
    // The person changed a value of the area.
    void edited() { setModified(true); }
    // The view, or null (logged) before one is set.
    myQQuickView *view() const;

    // Reads the stored values into the area's properties; a page's own values are its to read.
    virtual void load() { emit reloadWanted(); }
    // Saves the area's values, as save(); a page's own values come through saveValues.
    virtual bool saveEdits();

private:
    void attach(myQQuickView *view);
    void dropModified();
    void setStoredChanged(bool changed);
    void shown(const QString &key, const QVariant &value);
    void saveEnded(bool done, const QVariantMap &values);
    void saved(const QVariantMap &wanted);
    void settle();

    QPointer<myQQuickView> m_view;
    Kind m_kind = Dpi;
    // What the area was shown, and from which profile.
    QVariantMap m_shown;
    int m_profile = -1;
    bool m_modified = false;
    // A save started and has not ended.
    bool m_saving = false;
    bool m_storedChanged = false;
    // A save left stored values other than the area shows: it shows them once the edits are saved.
    bool m_behind = false;
};
