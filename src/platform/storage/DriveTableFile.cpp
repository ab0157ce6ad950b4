/*
 * Turns the text of the drive table into DriveEntry records and writes one entry back in the same
 * syntax. ReadDriveTableFile loads the whole file and hands it to ParseDriveTable, which cuts each
 * line into fields and keeps the line only when every check passes. A bad line costs only itself:
 * it is traced, added to the caller's list if there is one, and parsing goes on with the next
 * line.
 */
#include "platform/storage/DriveTableFile.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/stat.h>

#include "platform/base/Trace.h"
#include "platform/base/UserFolders.h"

XH_TRACE_ROUTINE(DriveTableTrace, "storage")

namespace platform {
namespace {

// Splits a line into blank-separated fields; "..." keeps blanks. False on
// an unclosed quote.
bool SplitFields(const std::string& line, std::vector<std::string>& fields) {
    // A quote opens a quoted field only where a field starts: a"b c" gives the two fields a"b and
    // c", quotes kept. Text right after a closing quote starts a new field, and "" gives an empty
    // one.
    size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        std::string field;
        if (line[i] == '"') {
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos) return false;
            field = line.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) field += line[i++];
        }
        fields.push_back(field);
    }
    return true;
}

bool ParseNumber(const std::string& text, int& number) {
    // Nine digits at most keep atoi within int: 999999999 fits, while ten digits could overflow.
    // Signs fail the digit test, so the result is never negative.
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    number = std::atoi(text.c_str());
    return true;
}

bool IsBlockDevice(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISBLK(st.st_mode);
}

std::string Quoted(const std::string& path) {
    return path.find_first_of(" \t") == std::string::npos ? path : "\"" + path + "\"";
}

}  // namespace

std::filesystem::path DriveTableFilePath() {
    const char* env = std::getenv("XH_DRIVE_TABLE");
    // A variable that is set but empty counts as unset.
    if (env && env[0]) return env;
    return UserConfigFolder() / "drives.txt";
}

std::vector<DriveEntry> ParseDriveTable(const std::string& text, std::vector<std::string>* problems) {
    std::vector<DriveEntry> entries;
    // Both sets hold only what accepted lines use. After "E 3 a.img", the line "e 4 b.img" fails
    // on the letter, and number 4 stays free for a later line.
    std::set<char> letters;
    std::set<int> numbers;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    auto problem = [&](const std::string& what) {
        std::string message = "line " + std::to_string(lineNumber) + ": " + what;
        DriveTableTrace("drive table %s\n", message.c_str());
        if (problems) problems->push_back(message);
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields;
        if (!SplitFields(line, fields)) {
            problem("unclosed quote");
            continue;
        }
        if (fields.empty() || fields[0][0] == '#') continue;
        if (fields.size() < 3 || fields.size() > 4) {
            problem("expected LETTER NUMBER CARD_PATH [VOLUME_PATH]");
            continue;
        }
        DriveEntry entry;
        if (fields[0].size() != 1 || !std::isalpha(static_cast<unsigned char>(fields[0][0]))) {
            problem("drive letter must be one of A to Z");
            continue;
        }
        entry.letter = static_cast<char>(std::toupper(static_cast<unsigned char>(fields[0][0])));
        if (!ParseNumber(fields[1], entry.number)) {
            problem("drive number must be a number of 0 or more");
            continue;
        }
        if (letters.count(entry.letter) || numbers.count(entry.number)) {
            problem("drive letter or number used twice");
            continue;
        }
        entry.cardPath = fields[2];
        entry.volumePath = fields.size() == 4 ? fields[3] : fields[2];
        // Whatever is not a block device at this moment counts as an image, a path that does not
        // exist included.
        entry.image = !IsBlockDevice(entry.cardPath);
        letters.insert(entry.letter);
        numbers.insert(entry.number);
        entries.push_back(entry);
    }
    return entries;
}

std::vector<DriveEntry> ReadDriveTableFile(const std::filesystem::path& path, std::vector<std::string>* problems) {
    std::ifstream in(path);
    // A file that cannot be opened adds nothing to problems.
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    return ParseDriveTable(text.str(), problems);
}

std::string FormatDriveTableLine(const DriveEntry& entry) {
    std::string line = std::string(1, entry.letter) + " " + std::to_string(entry.number) + " " + Quoted(entry.cardPath);
    // The volume path is left out when it equals the card path, since parsing fills in that
    // default again.
    if (!entry.volumePath.empty() && entry.volumePath != entry.cardPath) line += " " + Quoted(entry.volumePath);
    return line;
}

}  // namespace platform
