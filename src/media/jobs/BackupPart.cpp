/*
 * Joins several recordings into one AVI file. After Open, AddRecording is called before a
 * recording's own frames are written, because it shifts the side data by the frames counted so
 * far. Video and sound go to the codec at once, while GPS, G-sensor and IQ records gather in
 * memory until Finish writes them behind the stream data and closes the file. The write calls need
 * a successful Open, as they use the codec without checking it.
 */
#include "media/jobs/BackupPart.h"

#include <cstring>

#include "media/avi/AviFormat.h"

namespace {

constexpr uint32_t kGpsRecordBytes = sizeof(CardGpsRecord);
constexpr uint32_t kGSensorRecordBytes = sizeof(GSensorSample);
constexpr uint32_t kIqRecordBytes = 16;

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void AddLe16(uint8_t* p, uint32_t n) {
    // The sum wraps at 65536: 65000 plus 1000 is stored as 464.
    const uint16_t v = static_cast<uint16_t>(Le16(p) + n);
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
// The top byte is widened to unsigned first, so that shifting it by 24 cannot run into the sign
// bit of an int.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24); }

// The first u16 of a record is its frame number within the recording;
// in a part it counts on from the frames already written.
void Renumber(std::vector<uint8_t>& records, uint32_t recordBytes, uint32_t frames, size_t count) {
    // Stops at the last whole record even if count is larger. Callers rely on this when they pass
    // the size in bytes as the count.
    for (size_t i = 0; i < count && (i + 1) * recordBytes <= records.size(); ++i)
        AddLe16(&records[i * recordBytes], frames);
}

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& from) { to.insert(to.end(), from.begin(), from.end()); }

}  // namespace

BackupPart::BackupPart() = default;

BackupPart::~BackupPart() { Abandon(); }

bool BackupPart::Open(const std::string& path, const uint8_t* header, const FileEntry& first) {
    m_codec = std::make_unique<XHAVICodec>();
    VideoFormatDesc video;
    video.id = kVideoMjpeg;
    video.width = static_cast<int32_t>(Le32(header + slot::kWidth));
    video.height = static_cast<int32_t>(Le32(header + slot::kHeight));
    VideoCodecInfo codec;
    codec.fccHandler = fourcc::kMjpg;
    codec.compression = fourcc::kMjpg;
    codec.bytesPerPixel = 3;
    AudioFormatDesc audio;
    audio.id = kAudioS16Mono;
    audio.rate = 16160;
    if (m_codec->AVIEnc::Open(path, &video, &codec, first.framesPerSecond, &audio) != 0) {
        // Without a codec, a later Finish returns false and Abandon has nothing to close.
        m_codec.reset();
        return false;
    }
    m_recordings = 0;
    m_frames = 0;
    m_gps.clear();
    m_gsensor.clear();
    m_iq.clear();
    std::memcpy(m_xhh1.tag, "0400", 4);
    // The first recording's entry is copied byte for byte right behind the four-byte tag. The list
    // index is set afterwards so that the copy cannot overwrite it.
    std::memcpy(reinterpret_cast<uint8_t*>(&m_xhh1) + 4, &first, sizeof first);
    m_xhh1.listIndex = 0;
    return true;
}

// The side data is taken by value, so renumbering changes this copy and not the caller's.
void BackupPart::AddRecording(SlotSideData side, const uint8_t* header) {
    if (m_frames != 0) {
        Renumber(side.gps, kGpsRecordBytes, m_frames, side.gps.size());
        Renumber(side.gsensor, kGSensorRecordBytes, m_frames, side.gsensor.size());
        // IQ records up to the first one numbered 0, that one included.
        size_t iqCount = 0;
        while ((iqCount + 1) * kIqRecordBytes <= side.iq.size()) {
            // The index moves on before the test, which is how the record numbered 0 gets counted.
            // Records numbered 1, 2, 0, 7 give a count of 3; after 100 frames they become 101,
            // 102, 100 and 7.
            if (Le16(&side.iq[iqCount++ * kIqRecordBytes]) == 0) break;
        }
        Renumber(side.iq, kIqRecordBytes, m_frames, iqCount);
    } else {
        // With no frames written yet, this recording supplies the G-sensor gain and the IQ header
        // for the whole part.
        std::memcpy(m_gsensorInfo.gain, header + slot::AVI_GSENSOR_XYZ_ADDR, sizeof m_gsensorInfo.gain);
        std::memcpy(m_iqHeader, side.iqHeader, sizeof m_iqHeader);
    }
    Append(m_gps, side.gps);
    Append(m_gsensor, side.gsensor);
    Append(m_iq, side.iq);
    ++m_recordings;
}

bool BackupPart::WriteVideo(const uint8_t* data, uint32_t size) {
    VideoFrame frame;
    frame.format.id = kVideoMjpeg;
    frame.data = const_cast<uint8_t*>(data);
    frame.size = frame.capacity = size;
    if (m_codec->AVIEnc::WriteVideo(&frame) != 0) return false;
    // Counted only after a successful write, since the count goes into the file header and shifts
    // the next recording's records. Repeated frames count as well.
    ++m_frames;
    return true;
}

bool BackupPart::RepeatVideo() {
    if (m_codec->RepeatVideoFrame() != 0) return false;
    ++m_frames;
    return true;
}

// The caller must supply a full kSoundBytesPerSecond bytes; there is no way to pass a shorter
// block.
bool BackupPart::WriteSound(const uint8_t* pcm) {
    AudioBuffer buffer;
    buffer.format.id = kAudioS16Mono;
    buffer.format.rate = 16160;
    buffer.data = const_cast<uint8_t*>(pcm);
    buffer.size = buffer.capacity = kSoundBytesPerSecond;
    return m_codec->AVIEnc::WriteAudio(&buffer) == 0;
}

// The first failing step skips the writes after it, but the file is closed in every case. True
// means that each write and the close itself succeeded. Empty side data is left out and is no
// failure.
bool BackupPart::Finish() {
    if (!m_codec) return false;
    XHAVICodec& c = *m_codec;
    m_gsensorInfo.byteCount = static_cast<uint32_t>(m_gsensor.size());
    m_xhh1.frameCount = m_frames;
    bool ok = c.AVIEnc::Finish() == 0;
    if (ok && !m_gps.empty()) ok = c.WriteGpsData(m_gps.data(), uint32_t(m_gps.size())) == 0;
    if (ok && !m_gsensor.empty()) ok = c.WriteGSensorData(&m_gsensorInfo, m_gsensor.data(), uint32_t(m_gsensor.size())) == 0;
    if (ok && !m_iq.empty()) ok = c.WriteIqData(m_iqHeader, m_iq.data(), uint32_t(m_iq.size())) == 0;
    if (ok) ok = c.WriteHeader(m_xhh1) == 0;
    const bool closed = Abandon();
    return ok && closed;
}

// May be called again: without a codec it reports success, so the destructor does nothing after
// Finish.
bool BackupPart::Abandon() {
    if (!m_codec) return true;
    const bool closed = m_codec->AVIEnc::CloseChecked();
    m_codec.reset();
    return closed;
}
