/*
 * Installs, once per process however often it is called, a callback that formats FFmpeg's messages
 * into one bounded line for the trace.
 */
#include "media/video/FFmpegLog.h"

#include <cstdio>
#include <mutex>

extern "C" {
#include <libavutil/log.h>
}

#include "platform/base/Trace.h"

namespace {

void TraceFFmpeg(void* avcl, int level, const char* fmt, va_list args) {
    // FFmpeg's levels rise as messages matter less, so this drops info and debug.
    if (level > AV_LOG_WARNING) return;
    char line[512];
    int prefix = 1;
    va_list copy;
    va_copy(copy, args);
    av_log_format_line(avcl, level, fmt, copy, line, sizeof line, &prefix);
    va_end(copy);
    platform::Trace("ffmpeg", "%s", line);
}

}  // namespace

void RouteFFmpegLogToTrace() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_callback(&TraceFFmpeg); });
}
