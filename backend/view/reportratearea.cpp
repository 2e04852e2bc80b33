// SPDX-License-Identifier: GPL-3.0-or-later
#include "reportratearea.h"

#include "reportrates.h"
#include "settingskeys.h"

ReportRateArea::ReportRateArea(QObject *parent)
    : ProfileArea(ReportRate, parent)
{
    // A rate the mouse did not take leaves the stored one showing.
    connect(this, &ProfileArea::saveFailed, this, &ProfileArea::revert);
}

void ReportRateArea::setRow(int row)
{
    if (row == m_row)
        return;
    m_row = row;
    emit rowChanged();
}

bool ReportRateArea::choose(int row)
{
    // The row is set first so the list shows the choice while it is sent; edited marks the area
    // modified and save sends and stores it.
    setRow(row);
    edited();
    return save();
}

void ReportRateArea::load()
{
    bool isNumber = false;
    const int stored = read(SettingsKeys::reportRate).toInt(&isNumber);
    const int rows = int(ReportRates::rows().size());
    // A stored value that is not a number or is out of range shows the last row, e.g. with four
    // rates a stored 7 shows row 3.
    setRow(isNumber && stored >= 0 && stored < rows ? stored : rows - 1);
}

bool ReportRateArea::saveEdits()
{
    return saveValues({{SettingsKeys::reportRate, m_row}});
}
