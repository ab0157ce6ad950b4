/*
 * Sets up the player: it selects the codec pair that feeds the playback base and claims staging
 * memory for the frame sinks. A change of source kind closes playback first, then updates the list
 * and hands over the new decoders. Without an owner, notifications are dropped.
 */
#include "media/playback/MediaPlayCtrl.h"


MediaPlayCtrl::MediaPlayCtrl(MediaPlayCtrlOwner* owner, QDiskSystem& disk, MediaPlayCtrlRenderer* renderer,
                             platform::Clock& clock)
    : PlayCtrl(clock),
      m_owner(owner),
      m_clock(clock),
      m_render(renderer ? *renderer : GlobalPlayerRenderer()),
      m_fileCodecs{std::make_unique<XHAVICodec>(), std::make_unique<XHAVICodec>()},
      m_cardCodecs{std::make_unique<XHCardAVICodec>(), std::make_unique<XHCardAVICodec>()},
      m_side(owner),
      m_list(m_listTarget, disk) {
    SetSourceKind(kSourcePcFiles);
    // Without a sound device the player still shows pictures.
    m_render.Create();
}

// Must happen here, because the codecs and the list are destroyed before the base class destructor
// runs.
MediaPlayCtrl::~MediaPlayCtrl() { CloseAll(); }

int MediaPlayCtrl::SetSourceKind(int kind) {
    CloseAll();
    m_list.SetSourceKind(kind);
    // The kind the list reports decides, not the argument.
    if (m_list.GetSourceKind() == kSourceCard) {
        // Codec 0 is the starting choice; OnOpened switches to the one actually opened.
        m_sideData = m_cardCodecs[0].get();
        return SetDecoders(&m_cardCodecs[0]->Decoder(), &m_cardCodecs[1]->Decoder());
    }
    m_sideData = m_fileCodecs[0].get();
    return SetDecoders(&m_fileCodecs[0]->Decoder(), &m_fileCodecs[1]->Decoder());
}

void MediaPlayCtrl::Post(uint32_t message, intptr_t value) {
    if (m_owner) m_owner->PostNotify(message, value);
}

// Channel 0's queues hand out their data areas as the staging memory, once.
void MediaPlayCtrl::TakeStaging() {
    // Needs a non-null owner, which OnOpened checks. Later files return here, so the write
    // positions carry on.
    if (m_videoQueue || m_audioQueue) return;
    m_videoQueue = m_owner->VideoQueue(0);
    m_audioQueue = m_owner->AudioQueue(0);
    if (m_videoQueue && m_videoQueue->Start(&m_videoFrame)) {
        m_videoArea = m_videoStaging = m_videoFrame.data;
        m_videoAreaSize = m_videoQueue->GetDataSize();
    }
    if (m_audioQueue && m_audioQueue->Start(&m_audioFrame)) {
        m_audioArea = m_audioStaging = m_audioFrame.data;
        m_audioAreaSize = m_audioQueue->GetDataSize();
    }
}
