#pragma once
// Diagnostic traces. Every source file that traces defines its own routine
// with XH_TRACE_ROUTINE(Name, "tag"); the text goes to the trace log (under
// the user's state folder) when tracing is enabled, never to the user.
//
// Tracing is enabled by XH_TRACE=1 in the environment or by EnableTraceLog.
// The log is $XDG_STATE_HOME/xhplay/debug.txt (~/.local/state/xhplay/...).

#include <cstdarg>
#include <string>

namespace platform {

// Formats like vsnprintf into a string of any length.
std::string VFormat(const char* fmt, va_list args);
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

void TraceV(const char* tag, const char* fmt, va_list args);
void Trace(const char* tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Opens the trace log for writing (an existing log is emptied) and keeps
// appending every trace line to it. An empty path picks the default one.
bool EnableTraceLog(const std::string& path = {});
void DisableTraceLog();
std::string DefaultTraceLogPath();

}  // namespace platform

#define XH_TRACE_ROUTINE(Name, tag)                                        \
    [[maybe_unused]] __attribute__((format(printf, 1, 2))) static void     \
    Name(const char* fmt, ...) {                                           \
        va_list args;                                                      \
        va_start(args, fmt);                                               \
        ::platform::TraceV(tag, fmt, args);                                \
        va_end(args);                                                      \
    }
