// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "profilearea.h"

// The report rate of the current profile, a row of the rate list (ReportRates). A choice is sent
// and stored at once: the area is never modified for long.
class ReportRateArea : public ProfileArea
{
    Q_OBJECT
    QML_ELEMENT
    // The row of the stored rate; a row outside the list shows as the fastest rate, which is what
    // the mouse is sent for it.
    Q_PROPERTY(int row READ row NOTIFY rowChanged)

public:
    explicit ReportRateArea(QObject *parent = nullptr);

    int row() const { return m_row; }
    // Sends the rate of row and stores it once the mouse took it; a rate the mouse did not take,
    // or that could not be sent (false), leaves the stored one showing.
    Q_INVOKABLE bool choose(int row);

signals:
    void rowChanged();

protected:
    void load() override;
    bool saveEdits() override;

private:
    void setRow(int row);

    int m_row = 0;
};
