/*
 * Keeps one process-wide frame tally in a relaxed atomic: concurrent counts are not lost, but they
 * order no other memory.
 */
#include "media/playback/PresentedFrames.h"

#include <atomic>

namespace presented_frames {
namespace {
std::atomic<uint64_t> g_whilePlaying{0};
}  // namespace

void CountWhilePlaying() { g_whilePlaying.fetch_add(1, std::memory_order_relaxed); }

uint64_t WhilePlaying() { return g_whilePlaying.load(std::memory_order_relaxed); }

}  // namespace presented_frames
