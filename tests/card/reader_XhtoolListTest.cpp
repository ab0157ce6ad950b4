// xhtool list against the simulator's record of the card.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "reader_CardImage.h"

using cardtest::CardImage;

namespace {

std::string Xhtool() { return (testsupport::BinaryRoot() / "tools" / "xhtool" / "xhtool").string(); }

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
    CardImage card({"--sectors", "0x100000", "--files", "5", "--record", "1=dir", "--record", "3=cluster:1",
                    "--lock", "0=0x0A", "--lock", "2=0x04"});
    ASSERT_TRUE(card.ok());
    testsupport::CommandResult r = testsupport::Run({Xhtool(), "list", card.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ostringstream expected;
    expected << "init 0\nindex name ext slot size lock attr cluster status\n";
    for (const testsupport::Json* m : card.Listed()) {
        const testsupport::Json& e = *m;
        int64_t cluster = e["first_cluster"].integer();
        const char* status = cluster < 2 ? "cluster-below-2" : "ok";
        int64_t slot = e["slot_address"].isNull() ? 0 : e["slot_address"].integer();
        if (cluster >= 2 && slot + e["size"].integer() > card.manifest()["card_bytes"].integer()) status = "past-card";
        expected << e["list_index"].integer() << " " << Trim(e["name"].string()) << " " << Trim(e["ext"].string())
                 << " " << slot << " " << e["size"].integer() << " " << Hex2(e["lock_flags"].integer()) << " "
                 << Hex2(e["attribute"].integer()) << " " << cluster << " " << status << "\n";
    }
    EXPECT_EQ(r.output, expected.str());
}

TEST(XhtoolList, PrintsTheInitCodeOfACardItCannotOpen) {
    CardImage card({"--sectors", "0x100000", "--label", "NO NAME"});
    ASSERT_TRUE(card.ok());
    testsupport::CommandResult r = testsupport::Run({Xhtool(), "list", card.path().string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "init -5\n");
}
