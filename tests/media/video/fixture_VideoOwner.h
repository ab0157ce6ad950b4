/*
 * Stands in for the controller behind a video output. The settings the output asks for are plain
 * public fields a test sets beforehand, and what the output reports is appended to vectors or
 * stored in counters and sizes that the test reads afterwards. The overlay step ties both sides
 * together: it keeps the frame it was given, lets a test draw, serves a pending snapshot and then
 * runs a hook.
 */
#pragma once
// A video output's owner that records what the output tells it and takes
// a pending snapshot in its overlay step, as the controller does.

#include <functional>
#include <string>
#include <vector>

#include "media/video/CVideoOwner.h"
#include "media/video/Snapshot.h"

namespace videotest {

class FakeOwner : public CVideoOwner {
public:
    void NotifyPosition(uint32_t frame) override { positions.push_back(frame); }
    void NotifyGpsSample(const _GpsValEntry& point) override { gps.push_back(point); }
    void NotifyGpsClear() override { ++clears; }
    int DisplayMode() const override { return mode; }
    uint8_t RotateFlag() const override { return rotate; }
    uint8_t StretchFlag() const override { return stretch; }
    int SpeedLabelIndex() const override { return 1; }
    // The channel indexes a two-element array, so 0 and 1 are the valid values.
    bool SnapshotPending(int channel) const override { return snapshot[channel]; }
    int SnapshotRedrawCountdown() const override { return countdown; }
    void SetSnapshotRedrawCountdown(int count) override { countdown = count; }
    void SetSurfaceSize(uint32_t w, uint32_t h) override {
        surfaceWidth = w;
        surfaceHeight = h;
    }
    void SetPictureSize(uint32_t w, uint32_t h) override {
        pictureWidth = w;
        pictureHeight = h;
    }
    void DrawOverlay(int channel, CDDS7Ctx& surface, const _frame_t& frame, int, int, int) override {
        overlayFrames.push_back(frame);
        if (drawOn) drawOn(surface);
        if (snapshot[channel]) {
            // Cleared before the picture is taken, so one request gives one snapshot and later
            // frames or repaints take none.
            snapshot[channel] = false;
            TakeSnapshot(frame, mode, snapshotPath);
        }
        // Runs on the thread showing the frame, before the overlay step returns, so a test can act
        // while the output is still busy.
        if (duringOverlay) duringOverlay();
    }

    int mode = 0;
    uint8_t rotate = 0, stretch = 1;
    bool snapshot[2] = {false, false};
    std::string snapshotPath;
    int countdown = 0;
    uint32_t surfaceWidth = 0, surfaceHeight = 0, pictureWidth = 0, pictureHeight = 0;
    std::vector<uint32_t> positions;
    std::vector<_GpsValEntry> gps;
    int clears = 0;
    std::vector<_frame_t> overlayFrames;
    std::function<void()> duringOverlay;
    std::function<void(CDDS7Ctx&)> drawOn;  // draws on the surface handed to the overlay
};

}  // namespace videotest
