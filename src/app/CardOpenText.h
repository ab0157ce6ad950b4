#pragma once
// Why a card did not open, in plain words, from the card reader's Init
// code and the storage error behind it.

#include <string>

#include "platform/storage/StorageError.h"

std::string CardOpenErrorText(int initCode, platform::StorageError error, const std::string& cardPath);

// A text about a refused card open with the disk service's reason on a
// line of its own (the text alone when there is no reason).
std::string WithRefusalReason(const std::string& text, const std::string& refusal);
