/*
 * Maps the card reader's Init code to a sentence for the user. The storage error refines the text
 * for codes -1 and -2; code -8 instead adds the device layer's last refusal, and the remaining
 * codes have fixed texts or show their number.
 */
#include "app/CardOpenText.h"

#include "platform/storage/GrantedDevices.h"

namespace {

std::string AccessDeniedText(const std::string& path) {
    return "access denied (run as a user who may read " + path + ")";
}

// Init -1: the drive's device or image could not even be looked at.
std::string QueryFailureText(platform::StorageError error, const std::string& path) {
    using platform::StorageError;
    switch (error) {
        case StorageError::NotFound: return "there is no such card device or image file: " + path;
        case StorageError::AccessDenied: return AccessDeniedText(path);
        case StorageError::NotADevice: return path + " is neither a block device nor a card image file";
        case StorageError::BadSectorSize: return "the sectors of " + path + " are not 512 bytes long";
        // Errors without a sentence of their own still name the path and the storage layer's text.
        default: return std::string("the card drive could not be asked about ") + path + " (" +
                        platform::StorageErrorText(error) + ")";
    }
}

}  // namespace

std::string CardOpenErrorText(int initCode, platform::StorageError error, const std::string& path) {
    switch (initCode) {
        case -1: return QueryFailureText(error, path);
        case -2: return std::string("the card did not open (") + platform::StorageErrorText(error) + ")";
        // The refusal is read at this point, so the text should be built before another device
        // open can replace it.
        case -8: return WithRefusalReason(AccessDeniedText(path), platform::LastDeviceRefusal());
        case -3: return "sector 0 is unreadable or holds no boot record: this is not a recorder card";
        case -4: return "its boot sectors (at the start and at 128 MiB) are missing or unreadable: "
                        "this is not a recorder card";
        case -5: return "it is not in the recorder's format (its volume label does not begin with XHFS)";
        case -6: return "its table of recordings could not be read";
        default: return "error " + std::to_string(initCode);
    }
}

// With an empty reason no line break is added, so the text does not end in a blank line.
std::string WithRefusalReason(const std::string& text, const std::string& refusal) {
    return refusal.empty() ? text : text + "\n" + refusal;
}
