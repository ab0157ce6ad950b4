#pragma once
// Recordings made in the test, a host lending them like the player does,
// and a recording list in a headless session.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GroupGrid.h"
#include "app/RecordingList.h"
#include "media/playback/MediaPlayList.h"
#include "platform/gui/controls/Controls.h"
#include "platform/gui/headless/Headless.h"

namespace reclisttest {

struct Rec {
    int hour, minute, second;
    uint32_t frames;              // at 10 frames per second
    uint8_t lock = 0;
    uint8_t empty = 0;
    uint16_t key = 1;
    uint8_t resolution = 1;
    uint16_t size = 10;
};

// A recording of 2012-03-07 at the time given.
XHFileInfo FileInfo(const Rec& r);

class FakeHost : public RecordListHost {
public:
    std::vector<XHFileInfo> files;
    char kind = 'C';
    int jobFlagClears = 0;
    int listed = 0;
    std::vector<std::string> statusTexts;
    std::vector<std::string> warnings;   // "caption: text"

    char SourceKind() const override { return kind; }
    const XHFileInfo* PlayerFirstFile() override;
    const XHFileInfo* PlayerNextFile(const XHFileInfo* prev) override;
    void ClearJobRunning() override { ++jobFlagClears; }
    void SetStatusText(const std::string& text) override { statusTexts.push_back(text); }
    void ShowWarning(const std::string& text, const std::string& caption) override {
        warnings.push_back(caption + ": " + text);
    }
    void RecordsListed() override { ++listed; }
};

// Lends a grid its arrangement, its width and the default skin.
class FakeGridHost : public GroupGridHost {
public:
    int orientation = kGridVertical;
    int layoutWidth = 300;
    int memoryReports = 0;
    int listFocusRow = -7;

    int GridOrientation() const override { return orientation; }
    int GridLayoutWidth() const override { return layoutWidth; }
    const SkinGeometry& Skin() const override { return DefaultSkinGeometry(); }
    void ReportOutOfMemory() override { ++memoryReports; }
    void SetListFocusRow(int row) override { listFocusRow = row; }
};

// A play list that opens nothing for playing, and a host that lends its
// recordings as the player lends a card's.
class NoTarget : public PlayListTarget {
public:
    void SetFileList(const std::vector<ListFileInfo>&) override {}
    void ClearFileList() override {}
    void OpenSingleFile(const std::string&) override {}
};

class PlayListHost : public FakeHost {
public:
    explicit PlayListHost(MediaPlayList& list) : m_list(list) {}
    const XHFileInfo* PlayerFirstFile() override {
        int count = 0;
        return m_list.GetFirstFile(&count);
    }
    const XHFileInfo* PlayerNextFile(const XHFileInfo* prev) override { return m_list.GetNextFile(prev); }

private:
    MediaPlayList& m_list;
};

class RecordListTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    int Fill(const std::vector<Rec>& recs);
    std::string Text(int row, int column) const { return m_list.GetItemText(row, column); }
    int Image(int row) const;

    platform::headless::Session m_session;
    CWnd m_parent;
    CListCtrl m_list;
    FakeHost m_host;
    RecordingList m_records;
};

}  // namespace reclisttest
