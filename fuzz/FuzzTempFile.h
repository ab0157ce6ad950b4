#pragma once
// One scratch file per fuzzing process, for readers that take a path.

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace fuzz {

// In memory where the system has it: card images are opened many times a run.
inline std::string TempPath(const char* what) {
    const char* folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(folder) + "/xh-fuzz-" + std::to_string(::getpid()) + "-" + what;
}

inline bool WriteTemp(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

}  // namespace fuzz
