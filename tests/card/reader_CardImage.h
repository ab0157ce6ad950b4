#pragma once
// Card images made by the recorder simulator for the card reader tests,
// offered to the reader as a drive of this process.

#include <filesystem>
#include <string>
#include <vector>

#include "support/Json.h"
#include "support/TestSupport.h"

namespace cardtest {

constexpr char kLetter = 'E';
constexpr int kDriveNumber = 12;  // above 9 on purpose

class CardImage {
public:
    // Runs "recorder-sim card IMAGE --manifest ... ARGS"; fails the test on error.
    explicit CardImage(const std::vector<std::string>& args, const std::string& name = "card.img");
    ~CardImage();
    const std::filesystem::path& path() const { return m_path; }
    const testsupport::Json& manifest() const { return m_manifest; }
    const testsupport::TempDir& dir() const { return m_dir; }
    bool ok() const { return m_ok; }
    std::string output() const { return m_output; }
    // The manifest's records that a reader lists, in list order.
    std::vector<const testsupport::Json*> Listed() const;
    std::vector<uint8_t> Bytes(uint64_t offset, size_t n) const;

private:
    testsupport::TempDir m_dir;
    std::filesystem::path m_path;
    testsupport::Json m_manifest;
    bool m_ok = false;
    std::string m_output;
};

// The image as drive kLetter / kDriveNumber of this process.
void UseAsDrive(const std::filesystem::path& image, char letter = kLetter, int number = kDriveNumber);

std::filesystem::path WritePattern(const std::filesystem::path& path, size_t bytes, uint8_t seed);

}  // namespace cardtest
