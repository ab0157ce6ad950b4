#pragma once
// Adds one file to the root directory of a freshly written FAT16 volume,
// working on the volume's system area in memory (boot sector, FATs, root
// directory), so no mount is needed. The file's clusters form one run; the
// caller writes the data there first and then the system area, so a failed
// data write never leaves an entry that points at garbage.

#include <cstdint>
#include <string>
#include <vector>

struct FatDateTime {
    uint16_t date = 0x21;  // 1980-01-01
    uint16_t time = 0;
};

FatDateTime ToFatDateTime(int year, int month, int day, int hour, int minute, int second);

struct Fat16Placement {
    uint64_t dataOffset = 0;  // byte address of the first cluster from the volume start
    uint32_t firstCluster = 0;
    uint32_t clusterCount = 0;
};

// systemArea: the volume's sectors from 0 to the end of the root directory.
// roomEnd: no cluster of the file may reach past this byte address.
// The name is stored as a long name with a generated 8.3 alias when it is
// not a plain upper-case 8.3 name. False (area unchanged) when the name is
// empty or unusable, the root directory is full, or there is no room.
bool AddFat16RootFile(std::vector<uint8_t>& systemArea, const std::string& name,
                      uint64_t size, uint64_t roomEnd, FatDateTime stamp,
                      Fat16Placement& placement);
