// SPDX-License-Identifier: GPL-3.0-or-later
#include "myqquickview.h"

#include "autostart.h"

#include "deviceoperations.h"
#include "filechooser.h"
#include "hid_thread.h"
#include "settingskeys.h"
#include "storelog.h"

#include <QCoreApplication>
#include <QJSValue>
#include <QWidget>

namespace {
// A type or mode the UI passes that is not a number selects nothing, rather than type 0.
int numberOf(const QVariant &value)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? number : -1;
}
} // namespace

QString myQQuickView::windowText(WindowTexts::Slot slot, const QString &detail)
{
    // Without its language file the window has said so when it started; the text comes in English.
    const QString language = m_data.store.getGlobalData(SettingsKeys::language).toString();
    const QStringList texts = m_data.lang.hasLanguage(language) ? WindowTexts::forLanguage(language) : WindowTexts::builtIn();
    return detail.isNull() ? texts.value(slot) : WindowTexts::filled(texts, slot, detail);
}

void myQQuickView::failureNotice(WindowTexts::Slot slot, const QString &reason)
{
    reportFailure(windowText(slot, reason));
}

bool myQQuickView::stored(bool written)
{
    if (!written)
        failureNotice(WindowTexts::NotSaved, m_data.store.lastError());
    return written;
}

bool myQQuickView::storedRecoil(bool written)
{
    if (!written)
        failureNotice(WindowTexts::NotSaved, m_data.recoil.error());
    return written;
}

QString myQQuickView::askFile(bool save, const QString &filter)
{
    if (chooseFile)
        return save ? FileChooser::withSuffix(chooseFile(save, filter), filter) : chooseFile(save, filter);
    // The dialog belongs to the window the scene is drawn on.
    return FileChooser::ask(m_window, save, filter);
}

QVariant myQQuickView::getData(QVariant key, bool isRecovery)
{
    return m_data.store.getData(key.toString(), isRecovery);
}

void myQQuickView::setData(QVariant key, QVariant data)
{
    stored(m_data.store.setData(key.toString(), data));
}

QVariant myQQuickView::getGlobalData(QVariant key)
{
    return m_data.store.getGlobalData(key.toString());
}

void myQQuickView::setGlobalData(QVariant key, QVariant tmpdata)
{
    // A list from the documents arrives as a script value, which the settings file cannot keep.
    if (tmpdata.metaType() == QMetaType::fromType<QJSValue>())
        tmpdata = tmpdata.value<QJSValue>().toVariant();
    stored(m_data.store.setGlobalData(key.toString(), tmpdata));
}

bool myQQuickView::setStartWithDesktop(bool on)
{
    const QString program = QCoreApplication::applicationFilePath();
    QString why;
    const bool applied = Autostart::apply(on, program, &why);
    if (!applied)
        failureNotice(WindowTexts::NotSaved, why);
    if (applied && stored(m_data.store.setGlobalData(SettingsKeys::autoStart, on ? 1 : 0)))
        return true;
    // The entry follows the choice as it is stored now, whichever step failed.
    if (!Autostart::apply(m_data.store.getGlobalData(SettingsKeys::autoStart).toInt() == 1, program, &why))
        failureNotice(WindowTexts::NotSaved, why);
    return false;
}

QVariantList myQQuickView::getNameList(QVariant type)
{
    return m_data.names.getNameList(numberOf(type));
}

QVariant myQQuickView::updataNameList(QVariant type, QStringList nameList)
{
    const bool written = m_data.names.updataNameList(numberOf(type), nameList);
    if (!written)
        failureNotice(WindowTexts::NotSaved, m_data.names.error());
    return written;
}

void myQQuickView::mouseSaveGundata(QVariant index, QVariantList src6)
{
    storedRecoil(m_data.recoil.mouseSaveGundata(index.toString(), src6));
}

QVariantList myQQuickView::getGunData(QVariant name)
{
    return m_data.recoil.getGunData(name.toString());
}

QStringList myQQuickView::getLangStrings(QString typeStr, QString langCode)
{
    return m_data.lang.getLangStrings(typeStr, langCode);
}

void myQQuickView::useLanguage(QString langCode)
{
    if (langCode != m_language)
        m_qtTranslation.use(langCode);
    m_language = langCode;
    applyLanguage();
}

bool myQQuickView::setLanguage(const QString &langCode)
{
    if (!m_data.lang.hasLanguage(langCode)) {
        failureNotice(WindowTexts::NotSaved, QStringLiteral("no language file for %1").arg(langCode));
        return false;
    }
    if (!stored(m_data.store.setGlobalData(SettingsKeys::language, langCode)))
        return false;
    useLanguage(langCode);
    emit languageChosen(langCode);
    return true;
}

// The link and the operations a new mouse brings speak the language the pages show.
void myQQuickView::applyLanguage()
{
    if (m_language.isEmpty())
        return;
    if (m_device)
        m_device->setStageNoticeTexts(m_data.lang.getLangStrings(QStringLiteral("other"), m_language));
    // Macros are encoded with the key names the pages show.
    if (m_operations)
        m_operations->keyNames().setNames(m_data.lang.getLangStrings(QStringLiteral("keyCode"), m_language));
}
