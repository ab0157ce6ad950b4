/*
 * Maps each storage error code to a fixed English phrase; the results are string literals, so a
 * caller may keep the pointer and must not free it.
 */
#include "platform/storage/StorageError.h"

namespace platform {

const char* StorageErrorText(StorageError error) {
    switch (error) {
        case StorageError::None: return "no error";
        case StorageError::NotFound: return "no such drive or device";
        case StorageError::AccessDenied: return "access denied (no permission, or the card is read-only)";
        case StorageError::NotADevice: return "not a block device or image file";
        case StorageError::BadSectorSize: return "sector size is not 512 bytes";
        case StorageError::NotOpen: return "device not open for this transfer";
        case StorageError::PastEnd: return "transfer past the end of the device";
        case StorageError::ShortTransfer: return "short transfer";
        case StorageError::IoError: return "input/output error";
        case StorageError::InjectedFault: return "injected fault";
    }
    // Reached when the value is none of the enumerators, such as an integer cast to the type.
    return "unknown error";
}

}  // namespace platform
