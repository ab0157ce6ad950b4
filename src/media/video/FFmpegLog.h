#pragma once
// FFmpeg's own messages go to the trace log, never to the terminal.

void RouteFFmpegLogToTrace();
