#pragma once
// The recording a media subcommand reads: a PC AVI file (FILE) or a card
// recording by list index (DEVICE_OR_IMAGE INDEX), opened through its codec.

#include <memory>
#include <string>

#include "Command.h"
#include "media/avi/MediaDecoderInstance.h"
#include "media/avi/XHAVICodecInstance.h"

namespace xhtool {

class RecordingSource {
public:
    ~RecordingSource();
    // Takes args[first] (and args[first + 1] for a card); false with a
    // message on stderr. `used` says how many arguments were taken.
    bool Open(const Args& args, size_t first, bool fullParse, size_t& used);
    MediaDecoderInstance& Decoder() { return *m_decoder; }
    XHAVICodecInstance& SideData() { return *m_sideData; }
    bool IsCard() const { return m_card; }

private:
    std::shared_ptr<void> m_codec;
    MediaDecoderInstance* m_decoder = nullptr;
    XHAVICodecInstance* m_sideData = nullptr;
    bool m_card = false;
};

}  // namespace xhtool
