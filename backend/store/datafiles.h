// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datapaths.h"
#include "langtables.h"
#include "macrolibrary.h"
#include "namelists.h"
#include "profilefiles.h"
#include "recoilstore.h"
#include "settingsstore.h"

// Every settings, profile, macro, recoil and language file of one data root, as the view and
// ospractl use them. root is where modules/ lives, the data root in use unless given.
struct DataFiles
{
    explicit DataFiles(const QString &root = DataPaths::root())
        : store(root)
        , profiles(store)
        , macros(root, &store)
        , names(root)
        , recoil(store, root)
        , lang(root)
    {
    }

    SettingsStore store;
    ProfileFiles profiles;
    MacroLibrary macros;
    NameLists names;
    RecoilStore recoil;
    LangTables lang;
};
