#pragma once
// Opens a card drive with the card reader as the player does and prints,
// in plain words, what is on it: one line per recording with its start,
// length, size and whether it is locked or damaged; or why the card did
// not open. Nothing is written to the card.

#include "platform/storage/DriveEntry.h"

// 0 when the card opened, 1 when it did not.
int ListCardRecordings(const platform::DriveEntry& drive);
