// The tool box's firmware upload: the file checks before anything reaches
// the card, and an upload of a valid image.
#include <fstream>

#include "app/FormatFirmware.h"
#include "card/Firmware.h"
#include "support/FirmwareImage.h"
#include "toolbox_Fixture.h"

using toolboxtest::kCardBytes;
using toolboxtest::ScriptedToolBox;
using toolboxtest::ToolBoxTest;
using testsupport::FirmwareImage;

namespace {

const char* const kConfirm = "Are you sure you want to upload the firmware to the SD card?";

// Bytes of 1 make each 16-bit word 0x0101, so the sums below can be worked out by hand.
std::vector<uint8_t> Filled(size_t size, uint8_t value) { return std::vector<uint8_t>(size, value); }

}  // namespace

// Sizes from 0xA0000 to 0x7FFE00 are accepted, and others give 0. 0xA0000 bytes are 0x50000 words,
// and 0x50000 * 0x101 = 0x5050000. The checked sum 0x4FCF800 equals 0x4F800 such words, or 0x9F000
// bytes; it is the same for each accepted size, so that area does not grow with the file.
TEST_F(ToolBoxTest, ChecksumsTheFirmwareFile) {
    const struct {
        size_t size;
        uint32_t whole, checked;
    } cases[] = {
        {0x9FFFF, 0, 0},                  // too small
        {0xA0000, 0x5050000, 0x4FCF800},  // the words of 0x0101
        {0xA0001, 0x5050001, 0x4FCF800},  // the odd byte is a low byte
        {0x7FFE00, 0x403EFF00, 0x4FCF800},
        {0x7FFE01, 0, 0},  // too large
    };
    for (const auto& c : cases) {
        const auto path = dir / "fw.bin";
        testsupport::WriteFile(path, Filled(c.size, 1));
        EXPECT_EQ(CFormatDlg::FwFileChecksum(path.string(), CFormatDlg::kWholeFile), c.whole) << c.size;
        EXPECT_EQ(CFormatDlg::FwFileChecksum(path.string(), CFormatDlg::kCheckedArea), c.checked) << c.size;
    }
    // A missing file gives the same 0 as a wrong size, so callers cannot tell the two apart by the
    // sum.
    EXPECT_EQ(CFormatDlg::FwFileChecksum((dir / "none.bin").string(), CFormatDlg::kWholeFile), 0u);
    // The card code's own sums of the same bytes agree.
    const auto image = FirmwareImage(0xA8200);
    testsupport::WriteFile(dir / "fw.bin", image);
    EXPECT_EQ(CFormatDlg::FwFileChecksum((dir / "fw.bin").string(), CFormatDlg::kCheckedArea),
              FirmwareCheckValue(image.data(), image.size()));
    EXPECT_EQ(CFormatDlg::FwFileChecksum((dir / "fw.bin").string(), CFormatDlg::kWholeFile),
              FirmwareTag(image.data(), image.size()));
}

// The size is rounded up to the next multiple of 512: 0xA0001 becomes 0xA0200, and the 511 added
// bytes must be zero.
TEST_F(ToolBoxTest, ReadsTheFirmwareIntoWholeSectors) {
    const auto image = FirmwareImage(0xA0001);
    testsupport::WriteFile(dir / "fw.bin", image);
    std::vector<uint8_t> read;
    ASSERT_TRUE(ReadFirmwareFile((dir / "fw.bin").string(), &read));
    ASSERT_EQ(read.size(), 0xA0200u);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), read.begin()));
    EXPECT_EQ(std::count(read.begin() + static_cast<long>(image.size()), read.end(), 0),
              static_cast<long>(read.size() - image.size()));
    testsupport::WriteFile(dir / "small.bin", Filled(0x9FFFF, 1));
    EXPECT_FALSE(ReadFirmwareFile((dir / "small.bin").string(), &read));
}

// The confirmation is asked before the file is chosen, so it comes first even when the file is
// refused. The local card is the image path and hides the fixture's member, hence this->card.
TEST_F(ToolBoxTest, UploadRefusesAnInvalidFileBeforeTheCard) {
    const std::string card = MakeCard("card.img", kCardBytes);
    UseDrives({Entry('E', card)});
    // Too small; a checked area that sums to 0.
    for (const auto& file : {Filled(0x9FFFF, 1), Filled(0xA0000, 0)}) {
        testsupport::WriteFile(dir / "fw.bin", file);
        chosenFile = (dir / "fw.bin").string();
        boxes.clear();
        ScriptedToolBox dlg(this->card, settings, target);
        dlg.script = [](ScriptedToolBox& d) { d.Click(CFormatDlg::IDC_TB_FW_UPLOAD); };
        Run(dlg);
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kConfirm, "This is not a valid file !!"})) << file.size();
    }
    EXPECT_EQ(this->card.calls, 0);
    // A cancelled chooser: nothing more.
    chosenFile.clear();
    boxes.clear();
    // With chosenFile empty, the fixture's chooser handler returns false, which stands for a
    // cancelled dialog.
    ScriptedToolBox dlg(this->card, settings, target);
    dlg.script = [](ScriptedToolBox& d) { d.Click(CFormatDlg::IDC_TB_FW_UPLOAD); };
    Run(dlg);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kConfirm}));
    EXPECT_EQ(this->card.calls, 0);
}

TEST_F(ToolBoxTest, UploadsAValidImageAndCloses) {
    const std::string card = MakeCard("card.img", kCardBytes);
    UseDrives({Entry('E', card)});
    // 0xA8200 is a whole number of 512-byte sectors (0x541), so reading the file adds no padding
    // and the slot can be compared with exactly these bytes.
    const auto file = FirmwareImage(0xA8200);
    testsupport::WriteFile(dir / "fw.bin", file);
    chosenFile = (dir / "fw.bin").string();
    ScriptedToolBox dlg(this->card, settings, target);
    dlg.script = [](ScriptedToolBox& d) {
        d.Click(CFormatDlg::IDC_TB_UPLOAD_125);
        d.Probe();  // not reached: the upload closes the window
    };
    Run(dlg);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kConfirm, "Firmware upload finished !!"}));
    // No probe was taken, so the upload itself ended the dialog, not the closing message queued
    // after the script.
    EXPECT_TRUE(dlg.probes.empty());
    EXPECT_EQ(target.rememberedSource, "E:\\");
    // The header of the slot names the image's tag and size.
    EXPECT_TRUE(testsupport::FirmwareSlotHolds(card, file));
}
