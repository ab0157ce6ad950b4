#pragma once
// IMA ADPCM (WAVE format tag 0x0011) to linear PCM, the recorder's sound.

#include <cstdint>

// The one conversion the system uses: mono IMA ADPCM blocks to PCM.
constexpr int kAdpcmDecodeImaMono = 2;

// Samples one block of blockSize bytes decodes to (header sample plus two
// per code byte); 0 for a block too small to hold its header.
uint32_t AdpcmSamplesPerBlock(uint32_t blockSize);

// Decodes the whole blocks of byteCount bytes of source into destination,
// block after block, as signed 16-bit little-endian samples (output16) or
// their high bytes as signed 8-bit samples. Only whole blocks that fit into
// capacity bytes are written. Returns the number of bytes written; 0 for an
// unknown conversion type or a block size below 4.
int ConvertAdpcm(const void* source, void* destination, uint32_t capacity, int conversionType,
                 uint32_t byteCount, uint32_t blockSize, bool output16);
