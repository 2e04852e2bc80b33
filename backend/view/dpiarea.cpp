// SPDX-License-Identifier: GPL-3.0-or-later
#include "dpiarea.h"

#include "dpiscale.h"
#include "myqquickview.h"
#include "settingskeys.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcView)

DpiArea::DpiArea(QObject *parent)
    : ProfileArea(Dpi, parent)
    , m_values(DpiScale::kMaxStages, 0)
{
}

void DpiArea::setStagesInUse(int stages)
{
    if (stages == m_stagesInUse)
        return;
    m_stagesInUse = stages;
    emit stagesInUseChanged();
    edited();
}

void DpiArea::setValue(int stage, int dpi)
{
    if (stage < 0 || stage >= m_values.size()) {
        qCWarning(lcView) << "no DPI stage" << stage + 1 << "to set";
        return;
    }
    dpi = qBound(m_minDpi, dpi, qMax(m_minDpi, m_maxDpi));
    if (dpi == m_values.at(stage))
        return;
    m_values[stage] = dpi;
    emit valuesChanged();
    edited();
}

void DpiArea::takeFactoryValues()
{
    replaceValues(readList(SettingsKeys::dpiValueArray, true));
    edited();
}

void DpiArea::replaceValues(const QVariantList &stored)
{
    // A value the profile lacks shows as the lowest one, which a save then stores.
    for (int i = 0; i < m_values.size(); ++i)
        m_values[i] = i < stored.size() ? stored.at(i).toInt() : m_minDpi;
    emit valuesChanged();
    emit valuesReplaced();
}

void DpiArea::loadRange()
{
    const myQQuickView *v = view();
    if (!v)
        return;
    const DeviceCaps &caps = v->deviceCaps();
    // Until a mouse is described the area keeps the range it has.
    if (caps.maxDpi <= caps.minDpi)
        return;
    const int step = qMax(1, caps.dpiStep);
    if (caps.minDpi == m_minDpi && caps.maxDpi == m_maxDpi && step == m_dpiStep)
        return;
    m_minDpi = caps.minDpi;
    m_maxDpi = caps.maxDpi;
    m_dpiStep = step;
    emit rangeChanged();
}

void DpiArea::load()
{
    loadRange();
    // A profile with more stages than the panel has leaves the area, its stage counts included, as
    // it was: nothing of it is shown or sent.
    bool isNumber = false;
    const int stageCount = read(SettingsKeys::dpiCount).toInt(&isNumber);
    if (!isNumber || stageCount > DpiScale::kMaxStages) {
        qCWarning(lcView).noquote() << "the profile has" << read(SettingsKeys::dpiCount).toString()
                          << "DPI stages, more than the panel shows; DPI left as it was";
        return;
    }
    if (stageCount != m_stageCount) {
        m_stageCount = stageCount;
        emit stageCountChanged();
    }
    const int inUse = read(SettingsKeys::currentDpiCount).toInt();
    if (inUse != m_stagesInUse) {
        m_stagesInUse = inUse;
        emit stagesInUseChanged();
    }
    replaceValues(readList(SettingsKeys::dpiValueArray));
}

bool DpiArea::saveEdits()
{
    QVariantList values;
    for (int v : m_values)
        values << v;
    return saveValues({{SettingsKeys::dpiValueArray, values}, {SettingsKeys::currentDpiCount, m_stagesInUse}});
}
