// Side data as the media player loads it at every file open: GPS points,
// G-sensor samples and the recording header, from a card slot (byte 0
// even) or from the chunks appended to a PC file (byte 0 odd).
#include "SlotInput.h"
#include "media/avi/XHAVICodec.h"
#include "media/avi/XHCardAVICodec.h"
#include "media/playback/MediaSideData.h"
#include "media/playback/PlayerNotifyTarget.h"
#include "support/MemoryFile.h"

namespace {

class Discard : public PlayerNotifyTarget {
public:
    void PostNotify(uint32_t, intptr_t) override {}
    void PostNotifyOwned(uint32_t, std::shared_ptr<void>) override {}
};

template <class Codec>
void Load(Codec& codec) {
    Discard owner;
    MediaSideData side(&owner);
    side.LoadGPS(&codec);
    side.LoadGSensor(&codec);
    side.ReadRecordTime(&codec);
    side.FileClosed();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::vector<uint8_t> rest(data + 1, data + size);
    if (data[0] % 2 == 0) {
        XHCardAVICodec codec(fuzz::MakeSlot(rest), std::make_unique<MemoryFile>());
        if (codec.Open("PICT0001", false) == 0) Load(codec);
    } else {
        XHAVICodec codec(std::make_unique<MemoryFile>(std::move(rest)), std::make_unique<MemoryFile>());
        if (codec.Open("pc.avi", false) == 0) Load(codec);
    }
    return 0;
}
