// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "virtualmouse.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

// What a mouse keeps between commands. The 553 family keeps one report rate and stage (index 0 of
// the per-profile lists); the 560 family keeps them per profile 1 ... 4 and most of the rest in its
// five profile images.
struct VirtualMouseMemory
{
    QByteArray keyOptions = QByteArray(4, '\0');  // the 560 family uses the first two
    int current = 1;                                // key matrix (553) or profile (560)
    QList<int> reportRates = {0, 0, 0, 0};
    QList<int> dpiStages = {1, 1, 1, 1};
    QList<QByteArray> keyMatrices = QList<QByteArray>(4);  // matrices 1 ... 4
    QList<QByteArray> macros = QList<QByteArray>(16);      // macros 1 ... 16
    QList<QByteArray> profiles = QList<QByteArray>(5, QByteArray(128, '\0'));  // images 0 ... 4 (560)
    // 553 family only
    int dpiStageCount = 0;
    QByteArray dpiCodes;
    QByteArray gunData;
    QByteArray fixedColour;
    QByteArray rgbEffect;
    int stageColourType = 0;
    QByteArray stageColours;

    // One line per value, for people: what was set, in hex where it is bytes.
    QStringList describe(const QString &family) const;
};

// Firmware that remembers what the commands of its family set and answers the family's getters from
// that. Setters are answered with their own block; a data block is taken once all of it has come.
class FamilyFirmware : public VirtualFirmware
{
public:
    static std::unique_ptr<FamilyFirmware> forFamily(const QString &family);

    const VirtualMouseMemory &memory() const { return m_memory; }
    virtual QString family() const = 0;

    void command(const QByteArray &block, QByteArray &reply, QByteArray &input) final;
    void data(const QByteArray &block, const QByteArray &payload) final;

protected:
    // Whether the command is followed by a data block; its length is then in command byte 2.
    virtual bool carriesData(uchar code) const = 0;
    virtual void apply(const QByteArray &block, const QByteArray &data) = 0;
    // Getter codes (0x80 and up): fill reply bytes 1 ... 4 and any data phase.
    virtual void answer(const QByteArray &block, QByteArray &reply, QByteArray &input) = 0;

    VirtualMouseMemory m_memory;

private:
    QByteArray m_pendingBlock;
    QByteArray m_pendingData;
};
