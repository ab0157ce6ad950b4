#pragma once
// List entries that open as the side-data interfaces given; a null entry
// (or one past the end) does not open.

#include <vector>

#include "media/playback/ListFileSource.h"

namespace testsupport {

class FakeListFileSource : public ListFileSource {
public:
    std::vector<XHAVICodecInstance*> entries;
    std::vector<size_t> opened;
    int released = 0;

    XHAVICodecInstance* OpenListFile(size_t index) override {
        opened.push_back(index);
        return index < entries.size() ? entries[index] : nullptr;
    }
    void ReleaseListFile(XHAVICodecInstance*) override { ++released; }
    platform::CriticalSection& ListFileLock() override { return m_lock; }

private:
    platform::CriticalSection m_lock;
};

}  // namespace testsupport
