/*
 * Gives each test its own D-Bus daemon and Python disk service, both run as child processes, and a
 * block device node that root alone may open. The base SetUp only prepares the folder and the
 * node; a test then needs StartBus before StartService, because the service is handed the bus
 * address. AsUser forks and drops root for the part that plays the user, and its result comes back
 * only as an exit status. The service writes its calls to a file in the shared temporary folder,
 * which RecordedCalls reads in the parent.
 */
#include "DiskServiceFixture.h"

#include <grp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace diskservice {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kUnprivileged = 65534;  // nobody / nogroup

// Gives an empty string when the file is absent or unreadable, which FixedDiskNumber uses to tell
// missing attributes.
std::string FirstWord(const fs::path& path) {
    std::ifstream in(path);
    std::string word;
    in >> word;
    return word;
}

// The number of a fixed disk of this machine (a loop device where there is
// one), so the kernel knows its size as it knows a card reader's; the test
// never opens it as root, and the user may not. A made-up number when
// there is none.
dev_t FixedDiskNumber() {
    std::vector<std::pair<unsigned, unsigned>> found;
    std::error_code ec;
    // With the error code given, a folder that can't be opened yields an empty loop and so the
    // made-up number.
    for (const auto& entry : fs::directory_iterator("/sys/dev/block", ec)) {
        unsigned major = 0, minor = 0;
        if (std::sscanf(entry.path().filename().c_str(), "%u:%u", &major, &minor) != 2) continue;
        // Partitions have no "removable" file of their own, so they drop out here and only whole
        // disks are kept.
        if (FirstWord(entry.path() / "removable") == "0" && !FirstWord(entry.path() / "size").empty())
            found.emplace_back(major == 7 ? 0 : major, minor);  // loop devices first
    }
    if (found.empty()) return makedev(7, 250);
    std::sort(found.begin(), found.end());
    // Undoes the 0 that stood for major 7 while sorting: 8:0 and 7:3 are held as (8,0) and (0,3),
    // the latter sorts first, and 7:3 is returned.
    return makedev(found[0].first == 0 ? 7 : found[0].first, found[0].second);
}

fs::path ServiceFolder() { return testsupport::SourceRoot() / "tests/platform/storage/udisks"; }

// The first argument must be a full path, as posix_spawn does not search PATH. Gives -1 when the
// process could not be started.
pid_t Spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
    return pid;
}

// Does not block: waitpid gives 0 while the child still runs, and its pid once it has ended and
// been reaped.
bool Exited(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

// Waits for the process to be gone, so a restarted service never overlaps the old one; the -1 left
// behind makes a second call do nothing.
void Stop(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
}

// Waits until the file exists; false when the process ended first or ten
// seconds passed.
bool WaitForFile(const fs::path& path, pid_t process) {
    for (int i = 0; i < 1000; ++i) {
        // Looked at before the process, so a file that is already there counts even if its writer
        // has ended.
        if (fs::exists(path)) return true;
        if (Exited(process)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Escapes quotes and backslashes only, so the text must hold no control characters, which JSON
// does not allow raw.
std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string BlockJson(const Block& b) {
    std::ostringstream j;
    j << "{\"object\":" << Quote(b.object) << ",\"device\":" << Quote(b.device) << ",\"number\":" << b.number
      << ",\"image\":" << Quote(b.image.string()) << ",\"filesystem\":" << (b.filesystem ? "true" : "false");
    if (!b.drive.empty()) j << ",\"drive\":" << Quote(b.drive);
    return j.str() + "}";
}

}  // namespace

void DiskServiceTest::SetUp() {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make a device node and to change to an unprivileged user";
    if (!testsupport::HaveProgram("dbus-daemon")) GTEST_SKIP() << "dbus-daemon missing";
    if (testsupport::Run({"/usr/bin/python3", "-c", "import gi"}).exitCode != 0) GTEST_SKIP() << "python3-gi missing";
    // The unprivileged child has to pass through this folder to reach the bus socket and the node.
    fs::permissions(m_dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
    m_node = m_dir / "sdz";
    m_image = m_dir / "card.img";
    m_number = MakeNode(m_node, FixedDiskNumber());
}

// Also runs after a skipped SetUp, when both pids are still -1 and Stop returns at once.
void DiskServiceTest::TearDown() {
    StopService();
    Stop(m_bus);
}

// Counts up from the given minor: with 7:251 and 7:252 present, 251 gives 7:253. A node made with
// the number does not reserve it, so the same call gives it again.
dev_t DiskServiceTest::UnusedNumber(unsigned minor) {
    while (fs::exists("/sys/dev/block/7:" + std::to_string(minor))) ++minor;
    return makedev(7, minor);
}

uint64_t DiskServiceTest::MakeNode(const fs::path& path, dev_t number) {
    if (mknod(path.c_str(), S_IFBLK | 0600, number) != 0) ADD_FAILURE() << "mknod " << path;
    return number;
}

void DiskServiceTest::StartBus() {
    const fs::path socket = m_dir / "bus";
    std::ifstream in(ServiceFolder() / "bus.conf.in");
    std::stringstream text;
    text << in.rdbuf();
    std::string conf = text.str();
    // The template must contain the 8-character placeholder: replace throws when find comes back
    // empty-handed.
    conf.replace(conf.find("@SOCKET@"), 8, socket.string());
    const fs::path confPath = m_dir / "bus.conf";
    // The temporary stream closes at the end of the statement, so the daemon finds the whole file.
    std::ofstream(confPath) << conf;
    // Without --nofork the daemon could go on under another pid than the one Stop and Exited
    // watch.
    m_bus = Spawn({"/usr/bin/dbus-daemon", "--config-file=" + confPath.string(), "--nofork"});
    ASSERT_GT(m_bus, 0);
    ASSERT_TRUE(WaitForFile(socket, m_bus)) << "the private bus did not start";
    m_address = "unix:path=" + socket.string();
}

void DiskServiceTest::StopService() { Stop(m_service); }

void DiskServiceTest::StartService(const ServiceSetup& setup) {
    StopService();
    // A "ready" file left by the previous service would end the wait below before the new one is
    // up.
    fs::remove(m_dir / "ready");
    fs::remove(m_dir / "calls.txt");
    std::ostringstream j;
    j << "{\"answer\":" << Quote(setup.answer) << ",\"delay_ms\":" << setup.delayMs
      << ",\"log\":" << Quote((m_dir / "calls.txt").string()) << ",\"ready\":" << Quote((m_dir / "ready").string());
    if (!setup.answerRw.empty()) j << ",\"answer_rw\":" << Quote(setup.answerRw);
    j << ",\"blocks\":[";
    for (size_t i = 0; i < setup.blocks.size(); ++i) j << (i ? "," : "") << BlockJson(setup.blocks[i]);
    j << "]}";
    const fs::path config = m_dir / "service.json";
    std::ofstream(config) << j.str();
    m_service = Spawn({"/usr/bin/python3", (ServiceFolder() / "disk-service.py").string(), m_address, config.string()});
    ASSERT_GT(m_service, 0);
    ASSERT_TRUE(WaitForFile(m_dir / "ready", m_service)) << "the disk service did not start";
}

Block DiskServiceTest::CardBlock() const {
    Block b;
    b.object = kBlockObject;
    b.device = m_node.string();
    b.number = m_number;
    b.image = m_image;
    b.drive = kDriveObject;
    return b;
}

void DiskServiceTest::AsUser(const std::function<void()>& body) {
    // Output still buffered at the fork would be printed by both processes.
    std::fflush(stdout);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!m_address.empty()) setenv("DBUS_SYSTEM_BUS_ADDRESS", m_address.c_str(), 1);
        // Groups go first: once the user id is changed, the process may no longer change them.
        if (setgroups(0, nullptr) != 0 || setresgid(kUnprivileged, kUnprivileged, kUnprivileged) != 0 ||
            setresuid(kUnprivileged, kUnprivileged, kUnprivileged) != 0)
            _exit(3);
        body();
        std::fflush(stdout);
        // Leaves without running destructors or TearDown, so the child can't remove the temporary
        // folder or stop the processes its parent still uses.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the user's part ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the user's part failed (its checks are above)";
}

// One entry per line in call order; empty when the service has written no log.
std::vector<std::string> DiskServiceTest::RecordedCalls() const {
    std::vector<std::string> lines;
    std::ifstream in(m_dir / "calls.txt");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace diskservice
