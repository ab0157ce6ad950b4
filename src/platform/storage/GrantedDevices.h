#pragma once
// Descriptors of card devices the user may not open, as the desktop's disk
// service grants them (UdisksClient.h). One grant per device path and mode
// serves every later open of that card (the card monitor probes it every
// few seconds, and each card file has a descriptor of its own), so the user
// is asked once; a card swapped behind the path (another device node,
// number or disk sequence) is asked for anew.

#include <string>

namespace platform {

// True for a path that names a block device: only these are ever asked
// for, card image files never.
bool IsBlockDevicePath(const std::string& path);

// A descriptor of its own for the caller, or -1 with the reason in refusal
// (not authorised, prompt cancelled, no udisks2 and how to get access).
int OpenGrantedDevice(const std::string& path, bool readWrite, std::string& refusal);

// Gives up the grants of a device path (before its disk is powered off).
void ForgetGrantedDevice(const std::string& path);

// Why the last refused device open of this process was refused (empty
// before any): the card code only passes on "access denied".
std::string LastDeviceRefusal();
// Records the reason of a refused open for LastDeviceRefusal().
void NoteDeviceRefusal(const std::string& refusal);

}  // namespace platform
