// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QVariantList>
#include <array>
#include <optional>

// A key matrix in the device encoding: 16 positions of 4 bytes, position 0 first.
using KeyMatrix = std::array<uchar, 64>;

// Turns the button pages' assignment entries into the device's key matrices.
namespace KeyMatrixEncoder {

constexpr int kPositions = 16;
constexpr uchar kGun = 0x08;

// The four matrices a recoil button cycles through, and where the family has one the switching
// mask that byte 2 of profile image 0 must carry.
struct GunMatrices
{
    std::array<KeyMatrix, 4> matrices;
    std::optional<uchar> image0Mask;
};

// What a command family encodes its own way: the sniper assignment (0x05 with e2 = 4) and how a
// recoil button at position p that cycles through `guns` guns (1 ... 3, or as stored) is linked
// across the four matrices.
struct Layout
{
    std::array<uchar, 4> sniperEntry;
    void (*linkRecoilButton)(GunMatrices &gun, int position, int guns);
};

// Whether a stored entry is one assignment: four whole numbers 0 ... 255.
bool isAssignment(const QVariantList &entry);

// One assignment entry (4 values, each kept in its low 8 bits) in the device encoding.
std::array<uchar, 4> deviceEntry(const std::array<int, 4> &assignment, const Layout &layout);

// The user's matrix from 64 assignment values; missing values count as 0.
KeyMatrix translate(const QVariantList &assignments, const Layout &layout);

// A list of 16 factory entries, already in the device encoding, as one matrix; an absent or short
// entry is 0, 0, 0, 0.
KeyMatrix fromEntries(const QList<QVariantList> &entries);

bool hasGunEntry(const KeyMatrix &m1);

// m1 is the translated user matrix holding at least one gun entry; factory the factory matrix of the
// profile; periods the fire periods of the first, second and third selected gun.
GunMatrices buildGunMatrices(const KeyMatrix &m1, const KeyMatrix &factory, const Layout &layout,
                             const std::array<int, 3> &periods);

} // namespace KeyMatrixEncoder
