#pragma once
// A fixture on a copy of the formatted 8 GiB card offered as the card drive,
// with a copy of the card as it was, to see what a test changed.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "MaintCard.h"
#include "platform/storage/StorageFaults.h"
#include "support/FsckCheck.h"
#include "support/TestSupport.h"

namespace maint {

class FormattedCardTest : public ::testing::Test {
protected:
    void SetUp() override {
        CopyFormattedCard(m_image);
        ASSERT_TRUE(std::filesystem::exists(m_image));
        testsupport::CopyRegionSparse(m_image, 0, kCard8G, m_before);
        m_drive = std::make_unique<CardDrive>(m_image);
    }
    void TearDown() override { platform::ClearStorageFaults(); }

    testsupport::TempDir m_dir;
    std::filesystem::path m_image = m_dir / "card.img";
    std::filesystem::path m_before = m_dir / "before.img";
    std::unique_ptr<CardDrive> m_drive;
    TestDiskSystem m_disk;
};

}  // namespace maint
