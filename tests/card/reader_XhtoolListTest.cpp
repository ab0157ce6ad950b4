// xhtool list against the simulator's record of the card.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "reader_CardImage.h"

using cardtest::CardImage;

namespace {

std::string Xhtool() { return (testsupport::BinaryRoot() / "tools" / "xhtool" / "xhtool").string(); }

// Two digits at least, so 4 gives "0x04" and 10 gives "0x0a". The buffer has room for five digits
// and the null.
std::string Hex2(int64_t v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02x", static_cast<unsigned>(v));
    return buf;
}

std::string Trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

TEST(XhtoolList, PrintsTheListedRecordsOfAnImage) {
    // The directory at position 1 is not listed, which leaves five rows. Lock 2 therefore falls on
    // position 3, the record with cluster 1. Position 4 has an empty slot, and position 5 shows
    // that a name of another form is still listed.
    CardImage card({"--sectors", "0x100000", "--files", "6", "--record", "1=dir", "--record", "3=cluster:1",
                    "--lock", "0=0x0A", "--lock", "2=0x04", "--empty-slot", "4", "--record", "5=name:NOTPICT"});
    ASSERT_TRUE(card.ok());
    testsupport::CommandResult r = testsupport::Run({Xhtool(), "list", card.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ostringstream expected;
    expected << "init 0\nindex name ext slot size lock attr cluster status\n";
    for (const testsupport::Json* m : card.Listed()) {
        const testsupport::Json& e = *m;
        int64_t cluster = e["first_cluster"].integer();
        // The order of the tests decides the status: a cluster below 2 has no slot to look at, so
        // it comes first, then a slot running past the card, then an empty one.
        const char* status = cluster < 2 ? "cluster-below-2" : "ok";
        // A record without a slot address is printed with slot 0.
        int64_t slot = e["slot_address"].isNull() ? 0 : e["slot_address"].integer();
        // A slot that ends exactly at the last byte of the card still counts as on the card.
        if (cluster >= 2 && slot + e["size"].integer() > card.manifest()["card_bytes"].integer()) status = "past-card";
        else if (cluster >= 2 && e["slot"].string() != "riff") status = "empty";  // nothing written to the slot
        expected << e["list_index"].integer() << " " << Trim(e["name"].string()) << " " << Trim(e["ext"].string())
                 << " " << slot << " " << e["size"].integer() << " " << Hex2(e["lock_flags"].integer()) << " "
                 << Hex2(e["attribute"].integer()) << " " << cluster << " " << status << "\n";
    }
    // The whole output is compared, so an extra line, a changed blank or another row order fails
    // as well.
    EXPECT_EQ(r.output, expected.str());
}

TEST(XhtoolList, PrintsTheInitCodeAndItsReasonForACardItCannotOpen) {
    struct Case {
        std::vector<std::string> args;
        std::string want;
    };
    // Each case spoils one part of an otherwise normal card. A missing volume 2 and an MBR must
    // end in the same code and text.
    const Case cases[] = {
        {{"--label", "NO NAME"}, "init -5: not the recorder's format (the label does not begin with XHFS)\n"},
        {{"--no-volume2"}, "init -4: no recorder layout (a plain FAT volume?)\n"},
        {{"--mbr"}, "init -4: no recorder layout (a plain FAT volume?)\n"},
        {{"--no-signature"}, "init -3: no boot record in sector 0\n"},
    };
    for (const Case& c : cases) {
        // The common size comes first and the case's own options follow it.
        std::vector<std::string> args{"--sectors", "0x100000"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        CardImage card(args);
        ASSERT_TRUE(card.ok());
        testsupport::CommandResult r = testsupport::Run({Xhtool(), "list", card.path().string()});
        // The first option names the failing case in the message.
        EXPECT_EQ(r.exitCode, 1) << c.args[0];
        EXPECT_EQ(r.output, c.want) << c.args[0];
    }
    // No image is made here: the path itself does not exist, and that must give a code of its own.
    testsupport::CommandResult missing = testsupport::Run({Xhtool(), "list", "/nonexistent/card.img"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.output, "init -1: no such card drive, device or image\n");
}
