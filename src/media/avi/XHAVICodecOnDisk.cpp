// The PC file codec on the PC's own files (kept apart so the codec also
// builds on other file objects alone).
#include "card/DiskFileIO.h"
#include "media/avi/XHAVICodec.h"

XHAVICodec::XHAVICodec() : XHAVICodec(std::make_unique<DiskFileIO>(), std::make_unique<DiskFileIO>()) {}
