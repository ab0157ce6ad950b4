#pragma once
// The window messages through which the engine threads (and the map and
// G-sensor windows) reach the main window. Plain numbers, not offsets from
// WM_USER or WM_APP. WPARAM names the sending controller (or window id).

#include <cstdint>

constexpr uint32_t WM_PLAY_END = 8024;
constexpr uint32_t WM_JOB_FINISHED = 8025;
constexpr uint32_t WM_JOB_PROGRESS = 8026;
constexpr uint32_t WM_PLAY_NEXT = 8027;        // LPARAM: new list index
constexpr uint32_t WM_PLAY_TOGGLE = 8028;
constexpr uint32_t WM_UI_READY = 8029;
constexpr uint32_t WM_UI_BUSY = 8030;
constexpr uint32_t WM_GPS_SAMPLE = 8031;       // LPARAM: _GpsValEntry owned by the message
constexpr uint32_t WM_JOB_ERROR = 8032;        // LPARAM: -9
constexpr uint32_t WM_REPAIR_DONE = 8033;
constexpr uint32_t WM_GPS_CLEAR = 8034;
constexpr uint32_t WM_GSENSOR_SAMPLES = 8035;  // LPARAM: samples owned by the player
constexpr uint32_t WM_GSENSOR_INFO = 8036;     // LPARAM: GSensorBlockInfo owned by the player
constexpr uint32_t WM_PLAY_POSITION = 8037;    // LPARAM: frame index
constexpr uint32_t WM_PLAY_LENGTH = 8038;      // LPARAM: frame count
constexpr uint32_t WM_PLAY_RESET = 8039;
constexpr uint32_t WM_GSENSOR_CLOSED = 8040;
constexpr uint32_t WM_MAP_CLOSED = 8041;
constexpr uint32_t WM_DOCK_TOGGLE = 8042;      // WPARAM: 165, the map window's dialog id
constexpr uint32_t WM_SOURCE_LOST = 8043;
constexpr uint32_t WM_BACKUP_START = 8044;

constexpr int kMapWindowDialogId = 165;
constexpr long kJobErrorCode = -9;
