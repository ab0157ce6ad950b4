#pragma once
// Which records of the file-entry table are the card's files, and which
// lock-map entry belongs to each. The card reader's list, the card jobs and
// the tools all walk the table through this one rule, so a lock-map index
// always names the same recording.
//
// Rule: all 256 records in table order; a record is listed when its
// attribute has the archive bit 0x20 and neither 0x10 (directory) nor 0x80.
// The i-th listed record owns lock-map entry i.

#include <cstdint>
#include <string>
#include <vector>

#include "card/CardLayout.h"

struct ListedRecord {
    uint16_t tablePosition;  // 0 to 255
    uint16_t lockMapIndex;   // its position in the list, 0 to 255
};

bool IsListedRecord(const DirFileEntry& record);
std::vector<ListedRecord> ListTableRecords(const DirFileEntry (&table)[kFileEntryCount]);

// A listed record that cannot be addressed: its slot would lie outside
// volume 2's data area or the card.
enum class CardRecordProblem { None, ClusterBelow2, PastCard };
CardRecordProblem CheckCardRecord(const DirFileEntry& record, uint64_t tableAddress, uint64_t cardBytes);
const char* CardRecordProblemText(CardRecordProblem problem);

// T + (cluster - 2) x 32 KiB, in 64 bits; cluster must be 2 or more.
uint64_t SlotAddress(uint64_t tableAddress, uint32_t firstCluster);

// The 8 name bytes as they stand (blanks kept, stopping at a zero byte).
std::string RecordName(const DirFileEntry& record);
