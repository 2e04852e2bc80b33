// SPDX-License-Identifier: GPL-3.0-or-later
#include "keymatrixencoder.h"

namespace KeyMatrixEncoder {

// Each value goes through toString().toInt, so a number stored as text passes as well as a stored
// number. Any value that is not a whole number, or is outside 0 ... 255, rejects the entry.
bool isAssignment(const QVariantList &entry)
{
    if (entry.size() != 4)
        return false;
    for (const QVariant &value : entry) {
        bool ok = false;
        const int v = value.toString().toInt(&ok);
        if (!ok || v < 0 || v > 0xFF)
            return false;
    }
    return true;
}

// Maps the page's action type in byte 0 to the device's type, keeping the other bytes unless
// noted. Types 0x02, 0x06 and 0x07 all become 0x00. A type not listed passes unchanged.
std::array<uchar, 4> deviceEntry(const std::array<int, 4> &assignment, const Layout &layout)
{
    std::array<uchar, 4> e{uchar(assignment[0]), uchar(assignment[1]), uchar(assignment[2]), uchar(assignment[3])};
    switch (e[0]) {
    case 0x00:
        e[0] = (e[2] == 0x1E && e[3] == 0x02) ? 0x0A : 0x01;  // double fire, else a mouse button
        break;
    case 0x01:
        e[0] = 0x0A;
        break;
    case 0x02:
    case 0x06:
    case 0x07:
        e[0] = 0x00;
        break;
    case 0x03:
        e[0] = 0x03;
        break;
    case 0x04:
        e[0] = 0x09;
        e[2] = uchar(e[2] + 1);  // macro slots count from 0, the device's macro numbers from 1
        break;
    case 0x05:
        if (e[2] == 4) {
            // The sniper assignment is replaced whole by the family's own four bytes.
            e = layout.sniperEntry;
        } else {
            e[0] = 0x07;
        }
        break;
    case 0x08:
        e[0] = kGun;
        break;
    case 0xFF:
        e[0] = 0x04;
        break;
    default:
        break;
    }
    return e;
}

KeyMatrix translate(const QVariantList &assignments, const Layout &layout)
{
    KeyMatrix m{};
    // Position p reads values 4p ... 4p + 3; position 2, for example, reads values 8 ... 11.
    for (int p = 0; p < kPositions; ++p) {
        std::array<int, 4> a{};
        for (int i = 0; i < 4; ++i)
            a[i] = assignments.value(4 * p + i).toInt();
        const std::array<uchar, 4> e = deviceEntry(a, layout);
        std::copy(e.begin(), e.end(), m.begin() + 4 * p);
    }
    return m;
}

KeyMatrix fromEntries(const QList<QVariantList> &entries)
{
    KeyMatrix m{};
    // Entries past the 16th are ignored; with fewer than 16 entries, the remaining positions stay
    // zero.
    for (int p = 0; p < kPositions && p < entries.size(); ++p) {
        const QVariantList &entry = entries.at(p);
        if (entry.size() < 4)
            continue;
        for (int i = 0; i < 4; ++i)
            m[4 * p + i] = uchar(entry.at(i).toInt());
    }
    return m;
}

bool hasGunEntry(const KeyMatrix &m1)
{
    for (int p = 0; p < kPositions; ++p) {
        if (m1[4 * p] == kGun)
            return true;
    }
    return false;
}

// Matrix 0 is the user's matrix, and matrices 1 to 3 start as copies of the factory matrix. Each
// gun position is marked as a gun in all four. Its gun count from byte 2 goes to the family's
// linkRecoilButton.
GunMatrices buildGunMatrices(const KeyMatrix &m1, const KeyMatrix &factory, const Layout &layout,
                             const std::array<int, 3> &periods)
{
    GunMatrices g;
    g.matrices = {m1, factory, factory, factory};
    for (int p = 0; p < kPositions; ++p) {
        if (m1[4 * p] != kGun)
            continue;
        const int guns = m1[4 * p + 2];
        for (int m = 1; m < 4; ++m)
            g.matrices[m][4 * p] = kGun;
        layout.linkRecoilButton(g, p, guns);
    }
    // Button 1 of each recoil matrix fires with the period of its gun.
    for (int m = 1; m < 4; ++m) {
        uchar *e = g.matrices[m].data();
        e[0] = 0x0B;
        e[1] = uchar(m - 1);
        e[2] = uchar(uint(periods[m - 1]));
        e[3] = 0x00;
    }
    return g;
}

} // namespace KeyMatrixEncoder
