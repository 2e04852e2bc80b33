// SPDX-License-Identifier: GPL-3.0-or-later
#include "deviceoperations.h"
#include "deviceopslog.h"
#include "dpiencoder.h"
#include "lightingencoder.h"
#include "protocoldriver.h"

SendResult DeviceOperations::mouseSetDpi(int dpiCount, const QString &sensorType, const QVariantList &dpiValueArray)
{
    // The count comes from a profile file; the mouse's stage mask and count byte hold 1 ... 8.
    if (dpiCount < 1 || dpiCount > DpiEncoder::kStages)
        return SendResult::failed(QStringLiteral("%1 DPI stages in use is not 1 to %2; nothing sent")
                                      .arg(dpiCount)
                                      .arg(DpiEncoder::kStages));
    // sensorType chooses how each DPI value is encoded; the driver also gets the count and the
    // sensor type.
    return driver().setDpi(DpiEncoder::encode(sensorType, dpiValueArray), dpiCount, sensorType);
}

SendResult DeviceOperations::mouseSetCurrentDPI(uchar currentDPI)
{
    // step turns the driver's bool into a result that names the stage when the mouse refuses it.
    return SendResult::step(driver().setCurrentDpi(currentDPI), QStringLiteral("DPI stage %1").arg(currentDPI));
}

int DeviceOperations::mouseGetCurrentDPI()
{
    const int stage = driver().currentDpi();
    // Stages 0 to kStages pass; a reply of 200 logs a warning and gives 0.
    if (stage >= 0 && stage <= DpiEncoder::kStages)
        return stage;
    // 0 is the stage not known, as when the mouse did not answer.
    qCWarning(lcDeviceOps) << "the mouse reported DPI stage" << stage << "of" << DpiEncoder::kStages << "- taken as unknown";
    return 0;
}

SendResult DeviceOperations::mouseSetReportRate(uchar rate)
{
    return SendResult::step(driver().setReportRate(rate), QStringLiteral("report rate"));
}

SendResult DeviceOperations::mouseSetRGBEffect(uchar effect, uchar option1, uchar option2)
{
    // Colourful mice get the RGB encoding of the three values, the others the single-colour one.
    return driver().setLightingEffect(caps().isColorful ? LightingEncoder::rgb(effect, option1, option2)
                                                        : LightingEncoder::singleColour(effect, option1, option2));
}

SendResult DeviceOperations::mouseSetRGBColor(uchar type, const QVariantList &src24)
{
    std::array<uchar, 24> colours{};
    // Missing entries read as 0, and each value keeps only its low byte, so 300 becomes 44.
    for (int i = 0; i < 24; ++i)
        colours[size_t(i)] = uchar(src24.value(i).toInt());
    return driver().setColours(type, colours);
}

SendResult DeviceOperations::mouseSetKeyboardoption(uchar byte1, uchar byte2, uchar byte3, uchar byte4)
{
    return driver().setKeyOptions({byte1, byte2, byte3, byte4});
}

QVariantList DeviceOperations::GetKeyboardoption()
{
    // A key-option read that gets no answer gives four zeros.
    const std::array<uchar, 4> options = driver().keyOptions().value_or(std::array<uchar, 4>{});
    return {int(options[0]), int(options[1]), int(options[2]), int(options[3])};
}

SendResult DeviceOperations::mouseSetProfile(uint profileNo)
{
    return driver().sendProfileImage(profileNo);
}

SendResult DeviceOperations::mouseReadProfile(uint profileNo)
{
    return driver().readProfileImage(profileNo);
}

SendResult DeviceOperations::selectFirstProfile()
{
    return driver().selectFirstProfile();
}

int DeviceOperations::mouseReadCurrentProfile()
{
    return driver().currentProfile();
}
