// The card codec on card files (kept apart so the codec also builds on
// other file objects alone).
#include "card/QDiskFileIO.h"
#include "media/avi/XHCardAVICodec.h"

XHCardAVICodec::XHCardAVICodec()
    : XHCardAVICodec(std::make_unique<QDiskFileIO>(), std::make_unique<QDiskFileIO>()) {}
