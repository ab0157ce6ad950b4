/*
 * Separates the tool box from the player: callers work through an abstract set of card operations,
 * and one class carries them out on a controller. The implementation holds only a reference to the
 * controller list and picks the list's first entry whenever an operation starts. The two steps of
 * a call are therefore the lookup and the player function, with no state left between calls.
 */
#pragma once
// The card operations the tool box needs, and their one implementation on
// the player's flat interface over the first controller of the main
// window's list. Results are those of CDiskSystem.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "card/CDiskSystem.h"

class ToolBoxCardAccess {
public:
    // Virtual so that deleting an implementation through this interface runs its own destructor.
    virtual ~ToolBoxCardAccess() = default;

    virtual int FormatCard(const std::string& driveText, const uint8_t* image, size_t length,
                           FormatProgressFn progress, void* user, int* errorCode) = 0;
    virtual int RestoreFat32(const std::string& driveText, FormatProgressFn progress, void* user) = 0;
    virtual int SetCardPassword(const std::string& driveText, const std::string& oldPassword,
                                const std::string& newPassword) = 0;
    virtual int CheckCardPassword(const std::string& driveText, const std::string& password) = 0;
    virtual int UploadFirmware(const std::string& driveText, const uint8_t* image, size_t size, uint32_t tag,
                               uint32_t checkValue, uint32_t slot) = 0;
    virtual int SpeedTest(const std::string& driveText, FormatProgressFn progress, void* user,
                          SpeedTestResult* result) = 0;
    virtual int SetTimeZone(const std::string& driveText, int hours) = 0;
};

class XHCtrl;

// Without a controller every operation gives its failure result.
class PlayerToolBoxCardAccess : public ToolBoxCardAccess {
public:
    // Binds the caller's vector without copying it, so the vector must outlive this object; a
    // temporary would leave the reference dangling.
    explicit PlayerToolBoxCardAccess(const std::vector<XHCtrl*>& controllers) : m_controllers(controllers) {}

    int FormatCard(const std::string& driveText, const uint8_t* image, size_t length, FormatProgressFn progress,
                   void* user, int* errorCode) override;
    int RestoreFat32(const std::string& driveText, FormatProgressFn progress, void* user) override;
    int SetCardPassword(const std::string& driveText, const std::string& oldPassword,
                        const std::string& newPassword) override;
    int CheckCardPassword(const std::string& driveText, const std::string& password) override;
    int UploadFirmware(const std::string& driveText, const uint8_t* image, size_t size, uint32_t tag,
                       uint32_t checkValue, uint32_t slot) override;
    int SpeedTest(const std::string& driveText, FormatProgressFn progress, void* user,
                  SpeedTestResult* result) override;
    int SetTimeZone(const std::string& driveText, int hours) override;

private:
    // Used by every operation below the interface, so all of them act on the same slot.
    XHCtrl* First() const;

    // A reference, so controllers created or replaced after construction are still seen.
    const std::vector<XHCtrl*>& m_controllers;
};
