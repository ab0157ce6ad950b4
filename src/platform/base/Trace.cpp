/*
 * Formats printf-style text and writes it as tagged lines to one log file shared by the process.
 * Trace and the macro routines all end in TraceV, which holds the log's mutex while it checks the
 * environment, formats and writes. While no file is open, a trace returns before formatting
 * anything.
 */
#include "platform/base/Trace.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/base/UserFolders.h"

namespace platform {

namespace {

struct TraceLog {
    std::mutex mutex;
    FILE* file = nullptr;
    // Set by the first trace or by EnableTraceLog, so the environment is consulted at most once
    // and cannot replace a log opened explicitly.
    bool checkedEnvironment = false;
};

TraceLog& Log() {
    static TraceLog log;
    return log;
}

// The caller holds the log's mutex. The new file is opened before the old one is closed, so a
// failure leaves the current log in use.
bool OpenLocked(TraceLog& log, const std::string& path, const char* mode) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    FILE* f = std::fopen(path.c_str(), mode);
    if (!f) return false;
    if (log.file) std::fclose(log.file);
    log.file = f;
    return true;
}

}  // namespace

std::string VFormat(const char* fmt, va_list args) {
    va_list copy;
    // The measuring pass uses up its argument list, so it gets a copy and args stays usable for
    // the second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, args);
    return std::string(buf.data(), static_cast<size_t>(n));
}

std::string Format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string s = VFormat(fmt, args);
    va_end(args);
    return s;
}

std::string DefaultTraceLogPath() { return (UserStateFolder() / "debug.txt").string(); }

bool EnableTraceLog(const std::string& path) {
    TraceLog& log = Log();
    std::lock_guard<std::mutex> lock(log.mutex);
    log.checkedEnvironment = true;
    return OpenLocked(log, path.empty() ? DefaultTraceLogPath() : path, "w");
}

void DisableTraceLog() {
    TraceLog& log = Log();
    std::lock_guard<std::mutex> lock(log.mutex);
    if (log.file) std::fclose(log.file);
    log.file = nullptr;
}

void TraceV(const char* tag, const char* fmt, va_list args) {
    TraceLog& log = Log();
    std::lock_guard<std::mutex> lock(log.mutex);
    if (!log.checkedEnvironment) {
        log.checkedEnvironment = true;
        const char* env = std::getenv("XH_TRACE");
        if (env && env[0] == '1') OpenLocked(log, DefaultTraceLogPath(), "a");
    }
    if (!log.file) return;
    std::string text = VFormat(fmt, args);
    std::fprintf(log.file, "[%s] %s", tag, text.c_str());
    if (text.empty() || text.back() != '\n') std::fputc('\n', log.file);
    // Flushed after each trace, so the text already written survives a crash of the process.
    std::fflush(log.file);
}

void Trace(const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    TraceV(tag, fmt, args);
    va_end(args);
}

}  // namespace platform
