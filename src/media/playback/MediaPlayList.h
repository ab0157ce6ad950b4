#pragma once
// The play list of the media player: the recordings of a card, a folder,
// a file or a list of dropped paths, in play-list order, with the cursor
// the main window walks it with and the list codec through which single
// entries are read (map group tracks, card jobs).
//
// The list operations run on the user-interface thread; OpenListFile and
// ReleaseListFile also on the job thread, each use under ListFileLock,
// which the loads take too, so a load never changes the list under a read.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/avi/XHAVICodec.h"
#include "media/avi/XHCardAVICodec.h"
#include "media/playback/ListFileSource.h"
#include "media/playback/PlayListTarget.h"
#include "media/playback/XHFileInfo.h"
#include "platform/base/CriticalSection.h"

class QDiskSystem;

enum SourceKind : int {
    kSourcePcFiles = 1,   // AVI files on the PC, through XHAVICodec
    kSourceCard = 2,      // slots of the opened card, through XHCardAVICodec
};

class MediaPlayList : public ListFileSource {
public:
    // target: gets the paths of every finished list. disk: the card reader
    // whose entries a card load lists.
    MediaPlayList(PlayListTarget& target, QDiskSystem& disk);
    ~MediaPlayList() override;

    // Empties the recordings; any kind other than 2 selects 1.
    void SetSourceKind(int kind);
    int GetSourceKind() const { return m_kind; }

    // The number of listed recordings.
    int LoadFile(const std::string& path);
    int LoadFileList(const std::string& folder);
    int LoadFileList(const std::vector<std::string>& paths);

    const XHFileInfo* GetFirstFile(int* out);
    const XHFileInfo* GetNextFile(const XHFileInfo* prev);
    const std::vector<XHFileInfo>& Recordings() const { return m_recordings; }

    XHAVICodecInstance* OpenListFile(size_t index) override;
    void ReleaseListFile(XHAVICodecInstance* sideData) override;
    platform::CriticalSection& ListFileLock() override { return m_listFileLock; }

    // The AVI files of a folder: the number found.
    static int ScanFolder(const std::string& folder, std::vector<ListFileInfo>& listing);
    // Puts the list in play-list order (PlayListOrder.h): by start time,
    // then grouped.
    static void GroupFiles(std::vector<XHFileInfo>& list);

private:
    int LoadCardFile(const std::string& name);
    int LoadCardEntries();
    // The PC files of a listing appended to the recordings.
    void AppendPcFiles(const std::vector<ListFileInfo>& listing);
    int FinishList();

    PlayListTarget& m_target;
    QDiskSystem& m_disk;
    int m_kind = kSourcePcFiles;
    std::vector<XHFileInfo> m_recordings;
    size_t m_cursor = 0;
    std::unique_ptr<XHAVICodec> m_fileListCodec;
    std::unique_ptr<XHCardAVICodec> m_cardListCodec;
    platform::CriticalSection m_listFileLock;
};

// True when the path names a folder: its last dot, slash or backslash is
// a slash or backslash.
bool IsFolderPath(const std::string& path);
