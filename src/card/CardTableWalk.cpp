/*
 * Selects the table records that are files, numbers them, and turns their first cluster into a
 * card address. CheckCardRecord tests a record before its slot is used.
 */
#include "card/CardTableWalk.h"

bool IsListedRecord(const DirFileEntry& record) {
    return (record.attribute & kAttrNotAFile) == 0 && (record.attribute & kAttrArchive) != 0;
}

std::vector<ListedRecord> ListTableRecords(const DirFileEntry (&table)[kFileEntryCount]) {
    std::vector<ListedRecord> listed;
    for (size_t i = 0; i < kFileEntryCount; ++i) {
        // The index is the list size before the append: if positions 1 and 3 are the first to
        // qualify, they get 0 and 1.
        if (IsListedRecord(table[i]))
            listed.push_back({static_cast<uint16_t>(i), static_cast<uint16_t>(listed.size())});
    }
    return listed;
}

uint64_t SlotAddress(uint64_t tableAddress, uint32_t firstCluster) {
    // Cluster 2 is the table address itself and cluster 3 lies 0x8000 behind it.
    return tableAddress + (uint64_t{firstCluster} - 2) * kXhClusterBytes;
}

CardRecordProblem CheckCardRecord(const DirFileEntry& record, uint64_t tableAddress, uint64_t cardBytes) {
    uint32_t cluster = record.FirstCluster();
    if (cluster < 2) return CardRecordProblem::ClusterBelow2;
    uint64_t start = SlotAddress(tableAddress, cluster);
    // Subtracting after the first test avoids an overflow that adding start and size could cause.
    if (start > cardBytes || record.size > cardBytes - start) return CardRecordProblem::PastCard;
    return CardRecordProblem::None;
}

const char* CardRecordProblemText(CardRecordProblem problem) {
    switch (problem) {
        case CardRecordProblem::None: return "ok";
        case CardRecordProblem::ClusterBelow2: return "first cluster below 2";
        case CardRecordProblem::PastCard: return "slot past the end of the card";
    }
    return "?";
}

std::string RecordName(const DirFileEntry& record) {
    std::string name;
    for (char c : record.name) {
        if (c == '\0') break;
        name += c;
    }
    return name;
}
