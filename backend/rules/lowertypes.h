// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "keynames.h"
#include "settingskeys.h"

#include <QtQml/qqml.h>

// The documents also read two tables of the libraries below, which know nothing of QML: they join
// this module as singletons under their own names.
struct KeyNamesForeign
{
    Q_GADGET
    QML_FOREIGN(KeyNames)
    QML_NAMED_ELEMENT(KeyNames)
    QML_SINGLETON
};

struct SettingsKeysForeign
{
    Q_GADGET
    QML_FOREIGN(SettingsKeys)
    QML_NAMED_ELEMENT(SettingsKeys)
    QML_SINGLETON
};
