/*
 * Builds card images for the tests by running the recorder simulator, and loads the manifest it
 * writes about the layout. An image becomes visible to the reader only after a separate call that
 * makes it the process's drive. Tests can also read its bytes directly, to compare them with what
 * the reader returns.
 */
#include "reader_CardImage.h"

#include <fstream>
#include <gtest/gtest.h>

#include "platform/storage/DriveTable.h"

namespace cardtest {

CardImage::CardImage(const std::vector<std::string>& args, const std::string& name) : m_path(m_dir / name) {
    std::filesystem::path manifest = m_dir / (name + ".json");
    std::vector<std::string> argv = {testsupport::RecorderSim().string(), "card", m_path.string(), "--manifest",
                                     manifest.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    testsupport::CommandResult r = testsupport::Run(argv);
    m_output = r.output;
    m_ok = r.exitCode == 0;
    // A constructor cannot use the ASSERT macros, which return from the function, so callers check
    // ok() themselves.
    EXPECT_TRUE(m_ok) << r.output;
    if (m_ok) m_manifest = testsupport::Json::Load(manifest);
}

// This runs before the temporary folder is destroyed, so the drives no longer name the image by
// then.
CardImage::~CardImage() { platform::UseSystemDrives(); }

std::vector<const testsupport::Json*> CardImage::Listed() const {
    // The pointers lead into m_manifest and are valid only while this CardImage lives.
    std::vector<const testsupport::Json*> listed;
    const testsupport::Json& records = m_manifest["records"];
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i]["listed"].boolean()) listed.push_back(&records[i]);
    return listed;
}

std::vector<uint8_t> CardImage::Bytes(uint64_t offset, size_t n) const {
    std::ifstream in(m_path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    std::vector<uint8_t> bytes(n);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(n));
    // A range past the image's end gives fewer bytes, or none.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

void UseAsDrive(const std::filesystem::path& image, char letter, int number) {
    platform::DriveEntry e;
    e.letter = letter;
    e.number = number;
    e.cardPath = e.volumePath = image.string();
    e.image = true;
    platform::UseDrives({e});
}

std::filesystem::path WritePattern(const std::filesystem::path& path, size_t bytes, uint8_t seed) {
    std::vector<uint8_t> data(bytes);
    uint32_t x = seed * 2654435761u + 1;
    for (auto& b : data) {
        // The low bits of such a generator repeat quickly, so the byte comes from bits 16 to 23.
        // Seed 0 starts with 198.
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 16);
    }
    testsupport::WriteFile(path, data);
    return path;
}

}  // namespace cardtest
