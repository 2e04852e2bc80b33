// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "profilearea.h"

#include <QList>

// The DPI stages of the current profile: a value per stage and how many are in use, with the range
// and step a value takes on this mouse.
class DpiArea : public ProfileArea
{
    Q_OBJECT
    QML_ELEMENT
    // A value per stage the panel shows (DpiScale::maxStages), in the profile's order.
    Q_PROPERTY(QList<int> values READ values NOTIFY valuesChanged)
    // How many stages the profile has: how many the person can put in use.
    Q_PROPERTY(int stageCount READ stageCount NOTIFY stageCountChanged)
    // How many stages are in use, from the first.
    Q_PROPERTY(int stagesInUse READ stagesInUse WRITE setStagesInUse NOTIFY stagesInUseChanged)
    // The lowest and highest value, and the step between values: the mouse's (DeviceCaps).
    Q_PROPERTY(int minDpi READ minDpi NOTIFY rangeChanged)
    Q_PROPERTY(int maxDpi READ maxDpi NOTIFY rangeChanged)
    Q_PROPERTY(int dpiStep READ dpiStep NOTIFY rangeChanged)

public:
    explicit DpiArea(QObject *parent = nullptr);

    QList<int> values() const { return m_values; }
    int stageCount() const { return m_stageCount; }
    int stagesInUse() const { return m_stagesInUse; }
    void setStagesInUse(int stages);
    int minDpi() const { return m_minDpi; }
    int maxDpi() const { return m_maxDpi; }
    int dpiStep() const { return m_dpiStep; }

    // Sets the value of stage (0 ...); a value outside the range takes its nearer end.
    Q_INVOKABLE void setValue(int stage, int dpi);
    // The factory profile's values, as an edit; the stages in use stay.
    Q_INVOKABLE void takeFactoryValues();

signals:
    void valuesChanged();
    // The values were replaced all at once (read from the store, taken from the factory profile),
    // not moved stage by stage.
    void valuesReplaced();
    void stageCountChanged();
    void stagesInUseChanged();
    void rangeChanged();

protected:
    void load() override;
    bool saveEdits() override;

private:
    void loadRange();
    void replaceValues(const QVariantList &stored);

    QList<int> m_values;
    int m_stageCount = 0;
    int m_stagesInUse = 0;
    int m_minDpi = 0;
    int m_maxDpi = 0;
    int m_dpiStep = 1;
};
