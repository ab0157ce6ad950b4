/*
 * Turns short descriptions of recordings into file records, lends them out one by one, and builds
 * the windows a recording list is filled into. SetUp has to succeed before Fill, which needs the
 * list control. Fill replaces the host's records, so pointers lent earlier are no longer valid.
 */
#include "reclist_Fixture.h"

namespace reclisttest {

XHFileInfo FileInfo(const Rec& r) {
    XHFileInfo f;
    // The year is stored without its century: 12 is 2012.
    const uint8_t when[6] = {12, 3, 7, uint8_t(r.hour), uint8_t(r.minute), uint8_t(r.second)};
    std::copy(when, when + 6, f.startTime);
    f.framesPerSecond = 10;
    f.frameCount = r.frames;
    f.lockByte = r.lock;
    f.emptyFlag = r.empty;
    f.groupKey = r.key;
    f.resolution = r.resolution;
    f.sizeMiB = r.size;
    return f;
}

const XHFileInfo* FakeHost::PlayerFirstFile() { return files.empty() ? nullptr : &files[0]; }

const XHFileInfo* FakeHost::PlayerNextFile(const XHFileInfo* prev) {
    // prev has to point into files, as its position comes from pointer subtraction: after files[1]
    // of three comes index 2, then null.
    const size_t next = size_t(prev - files.data()) + 1;
    return next < files.size() ? &files[next] : nullptr;
}

void RecordListTest::SetUp() {
    InitCommonControls();
    ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP | WS_VISIBLE, 0, 0, 640, 400, nullptr,
                                  nullptr));
    ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 600, 300), &m_parent, 1034));
    const char* headings[] = {"ID", "Resolution", "StartTime", "Length", "Estimate Size"};
    for (int i = 0; i < 5; ++i) m_list.InsertColumn(i, headings[i], LVCFMT_LEFT, 100);
}

void RecordListTest::TearDown() {
    // Destroying the parent takes the child list with it.
    m_parent.DestroyWindow();
    platform::headless::Pump();
}

int RecordListTest::Fill(const std::vector<Rec>& recs) {
    m_host.files.clear();
    for (const Rec& r : recs) m_host.files.push_back(FileInfo(r));
    m_list.DeleteAllItems();
    m_records.Reset();
    return m_records.FillRecordList(m_host, m_list);
}

int RecordListTest::Image(int row) const {
    LVITEM item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    // -100 marks a failed query, so it matches no expected picture.
    return m_list.GetItem(&item) ? item.iImage : -100;
}

}  // namespace reclisttest
