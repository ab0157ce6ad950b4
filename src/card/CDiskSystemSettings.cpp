// The settings sector: device settings, time zone and card password. Each
// writer reads the sector, changes its own bytes and writes it back only
// when something changed, so opening a card to view it changes nothing.
#include <algorithm>
#include <cstring>

#include "card/CDiskSystem.h"
#include "card/CardLayout.h"
#include "card/FatBootSector.h"
#include "card/Md5Text.h"

// On 0 the device stays open and address and sector are filled, so the caller must end with
// WriteSettingsIfChanged or CloseDevice. A failure after the open leaves the device closed. With
// forCheck set the result names some causes, such as -13 for denied access; otherwise each failure
// is -1.
int CDiskSystem::ReadSettings(const std::string& driveText, bool forCheck, uint64_t& address,
                              uint8_t* sector) {
    const char letter = driveText.empty() ? 0 : driveText[0];
    int number = -1;
    uint64_t cardSectors = 0;
    int error = -1;
    if (!GetPhysicalDrive(letter, &number, nullptr, &cardSectors, true, &error))
        return forCheck ? error : -1;
    // Reading needs no write access; a write later asks for it.
    if (!OpenDevice(number, kDeviceReadWrite)) {
        const bool denied = LastDeviceError() == platform::StorageError::AccessDenied;
        return forCheck && denied ? -13 : -1;
    }
    // A card restored to plain FAT32 still has the old volume 2 boot sector
    // inside its data area: only a recorder card's volume 2 is trusted.
    SectorBytes b1{}, b2{};
    if (!ReadAt(0, b1.data(), b1.size()) || !ReadAt(512, b2.data(), b2.size())) {
        CloseDevice();
        return -1;
    }
    const bool recorder = IsRecorderVolume1(b1.data(), b2.data());
    const uint64_t d = recorder ? PrepareXHFiles(cardSectors, b1.data(), b2.data(), false) : 0;
    // Zero stands for both a card of another format and a failed PrepareXHFiles. Whether the
    // device is still open tells the two apart, so this test must come before the close.
    if (d == 0) {
        if (!IsDeviceOpen()) return -1;  // the read of volume 2 failed
        CloseDevice();
        return forCheck ? kNotRecorderFormat : -1;
    }
    // d leads from the start of volume 2 to its table, and the settings sector lies 0x2400 bytes
    // behind that.
    address = kVolume2Address + d + kSettingsOffset;
    std::memset(sector, 0, 512);
    if (!ReadAt(address, sector, 512)) {
        CloseDevice();
        return -1;
    }
    return 0;
}

// Ends what ReadSettings began: the device is closed on each path. Equal sectors give 0 without
// asking for write access, and after a write 0 also means that the flush succeeded.
int CDiskSystem::WriteSettingsIfChanged(char letter, uint64_t address, const uint8_t* before,
                                        const uint8_t* after) {
    bool ok = true;
    if (std::memcmp(before, after, 512) != 0)
        ok = PrepareRewrite(letter) && WriteAt(address, after, 512) && FlushDevice();
    CloseDevice();
    return ok ? 0 : -1;
}

int CDiskSystem::WriteDeviceSettings(const std::string& driveText, const DeviceSettings& s) {
    uint64_t address = 0;
    SectorBytes before{};
    if (ReadSettings(driveText, false, address, before.data()) != 0) return -1;
    // Starting from the sector as read keeps the bytes not set below: the password in 0 to 31, the
    // time zone in 40 and 41, and the rest from 49 on.
    SectorBytes after = before;
    std::fill(after.begin() + 32, after.begin() + 39, 0);
    after[39] = s.tvOut != 0;
    // The choice is stored inverted here and for the frame rate: 0 stores 1, and another value
    // stores 0.
    after[42] = s.resolution == 0;
    after[43] = s.frameRate == 0;
    after[44] = s.microphone != 0;
    after[45] = s.gSensorX;
    after[46] = s.gSensorY;
    after[47] = s.gSensorZ;
    // Marks the device settings as valid, as 'U' in byte 40 does for the time zone.
    after[48] = 0x55;
    return WriteSettingsIfChanged(driveText[0], address, before.data(), after.data());
}

int CDiskSystem::SetTimeZone(const std::string& driveText, int8_t hours) {
    uint64_t address = 0;
    SectorBytes before{};
    if (ReadSettings(driveText, false, address, before.data()) != 0) return -1;
    SectorBytes after = before;
    after[40] = 'U';
    after[41] = static_cast<uint8_t>(hours);
    if (WriteSettingsIfChanged(driveText[0], address, before.data(), after.data()) != 0) return -1;
    // The stored byte comes back unsigned: -5 hours is kept as 0xFB and returns 251. Even -1
    // returns 255, so it cannot be mistaken for the failure result -1.
    return after[41];
}

namespace {

PasswordField FieldOf(const uint8_t* sector) {
    PasswordField f;
    std::copy(sector, sector + f.size(), f.begin());
    return f;
}

// 1 the card holds a form of the password; 0 it does not; -1 no digest.
int HoldsPassword(const PasswordField& stored, const std::string& password) {
    PasswordField standard, legacy;
    // Both forms are needed before comparing, so one failed digest gives -1 even if the other form
    // would match.
    if (!PasswordStandardForm(password, standard) || !PasswordLegacyForm(password, legacy)) return -1;
    return stored == standard || stored == legacy;
}

}  // namespace

int CDiskSystem::CheckPassword(const std::string& driveText, const std::string& password) {
    uint64_t address = 0;
    SectorBytes sector{};
    if (const int r = ReadSettings(driveText, true, address, sector.data()); r != 0) return r;
    // Nothing is written here, so the device that ReadSettings left open is closed before the
    // comparison.
    CloseDevice();
    const PasswordField stored = FieldOf(sector.data());
    // A card without a password accepts whatever was passed in, and no digest is made.
    if (IsPasswordFieldEmpty(stored)) return 0;
    const int holds = HoldsPassword(stored, password);
    return holds < 0 ? -1 : holds ? 0 : -4;
}

int CDiskSystem::SetPassword(const std::string& driveText, const std::string& oldPassword,
                             const std::string& newPassword) {
    uint64_t address = 0;
    SectorBytes before{};
    if (ReadSettings(driveText, false, address, before.data()) != 0) return -1;
    const PasswordField stored = FieldOf(before.data());
    const int holds = HoldsPassword(stored, oldPassword);
    // Stays all zero when the new password is empty, which is how a password is removed.
    PasswordField next{};
    int refusal = 0;
    // The order decides the result: -1 for a failed digest, -2 when the card has a password and no
    // old one was given, -3 when the old one given does not match. The last case does not ask
    // whether the card has a password at all.
    if (holds < 0 || (!newPassword.empty() && !PasswordStandardForm(newPassword, next)))
        refusal = -1;
    else if (oldPassword.empty() && !IsPasswordFieldEmpty(stored) && !holds)
        refusal = -2;
    else if (!oldPassword.empty() && !holds)
        refusal = -3;
    if (refusal != 0) {
        CloseDevice();
        return refusal;
    }
    SectorBytes after = before;
    std::copy(next.begin(), next.end(), after.begin());
    return WriteSettingsIfChanged(driveText[0], address, before.data(), after.data());
}
