#pragma once
// Why a card did not open, in plain words, from the card reader's Init
// code and the storage error behind it.

#include <string>

#include "platform/storage/StorageError.h"

std::string CardOpenErrorText(int initCode, platform::StorageError error, const std::string& cardPath);
