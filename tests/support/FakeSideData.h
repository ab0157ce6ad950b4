/*
 * Stands in for a recording's side data and for the window that receives player messages, so tests
 * can feed bytes in and inspect what comes out. Tests fill the optional byte strings, the reads
 * hand out heap copies of them, and FreeData takes the copies back while a counter tracks the
 * balance. The notify half appends messages to a list in posting order and keeps owned payloads
 * alive. Two helpers build card GPS records and flatten them into bytes that can serve as the GPS
 * string.
 */
#pragma once
// A side-data interface over fixed byte strings, and a notify target that
// records what was posted.

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "media/avi/SideDataRecords.h"
#include "media/avi/XHAVICodecInstance.h"
#include "media/playback/PlayerNotifyTarget.h"

namespace testsupport {

class FakeSideData : public XHAVICodecInstance {
public:
    // Unset and empty differ: an unset string reads as a null buffer, an empty one as a non-null
    // buffer with size 0.
    std::optional<std::vector<uint8_t>> gps, gsensor, header;
    GSensorBlockInfo info = {};
    int outstanding = 0;  // buffers handed out and not yet freed

    uint8_t* ReadGpsData(uint32_t* size) override { return Give(gps, size); }
    uint8_t* ReadGSensorData(uint32_t* size, GSensorBlockInfo* out) override {
        // The block info is filled in even when gsensor is unset and the read itself returns null.
        if (out) *out = info;
        return Give(gsensor, size);
    }
    uint8_t* ReadIqData(uint32_t* size, uint8_t*) override { return Give(std::nullopt, size); }
    uint8_t* ReadHeader(uint32_t* size) override { return Give(header, size); }
    void FreeData(uint8_t* buffer) override {
        // Null is not counted, matching Give, which counts nothing when it returns null.
        if (buffer) --outstanding;
        delete[] buffer;
    }

private:
    uint8_t* Give(const std::optional<std::vector<uint8_t>>& bytes, uint32_t* size) {
        // The caller's size is left untouched on this path, so it has to test the pointer first.
        if (!bytes) return nullptr;
        *size = uint32_t(bytes->size());
        // The spare byte is uninitialised and not included in the reported size.
        auto* copy = new uint8_t[bytes->size() + 1];
        std::memcpy(copy, bytes->data(), bytes->size());
        ++outstanding;
        return copy;
    }
};

class RecordingNotify : public PlayerNotifyTarget {
public:
    std::vector<std::pair<uint32_t, intptr_t>> posted;
    // What went with the messages, kept as a window would read it.
    std::vector<std::shared_ptr<void>> payloads;
    void PostNotify(uint32_t message, intptr_t value) override { posted.emplace_back(message, value); }
    void PostNotifyOwned(uint32_t message, std::shared_ptr<void> payload) override {
        // The pointer value is taken before the payload is moved from. It stays valid while
        // payloads holds its owner, but the two lists need not share indexes, since PostNotify
        // adds no payload.
        posted.emplace_back(message, reinterpret_cast<intptr_t>(payload.get()));
        payloads.push_back(std::move(payload));
    }
};

inline CardGpsRecord GpsRecord(uint16_t frame, char status, uint16_t latI, uint16_t latF, uint8_t latD, char latH,
                               uint16_t lonI, uint16_t lonF, uint8_t lonD, char lonH, uint16_t spI = 0,
                               uint8_t spF = 0, uint8_t spD = 0, uint16_t heading = 0) {
    CardGpsRecord r = {};
    r.frameIndex = frame;
    r.status = status;
    r.latInt = latI;
    r.latFrac = latF;
    r.latDigits = latD;
    r.latHemisphere = latH;
    r.lonInt = lonI;
    r.lonFrac = lonF;
    r.lonDigits = lonD;
    r.lonHemisphere = lonH;
    r.speedInt = spI;
    r.speedFrac = spF;
    r.speedDigits = spD;
    r.heading = heading;
    return r;
}

inline std::vector<uint8_t> Bytes(const std::vector<CardGpsRecord>& records) {
    std::vector<uint8_t> bytes(records.size() * sizeof(CardGpsRecord));
    // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
    if (!records.empty()) std::memcpy(bytes.data(), records.data(), bytes.size());
    return bytes;
}

}  // namespace testsupport
