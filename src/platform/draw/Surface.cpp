/*
 * Fills and copies pixel rectangles on lockable surfaces of 16 or 32 bits, and provides surfaces
 * held in plain memory. Fill and Blt both lock, clip to WritableRect, write rows through the
 * pitch, report the area to Drawn and unlock, in that order, because Drawn has to run while the
 * lock is held. Blt first works out which source column and row each destination pixel shows, so
 * scaling, rotation and clipping become table lookups in the row loop.
 */
#include "platform/draw/Surface.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

constexpr int kMaxSide = 8192;

int BytesPerPixel(int bitsPerPixel) { return bitsPerPixel / 8; }

// Pixels go through memcpy because a row address need not be aligned for the integer type. At 2
// bytes the upper half of the value is dropped, so it must already be in 16-bit form.
void StorePixel(uint8_t* at, uint32_t pixel, int bytes) {
    if (bytes == 4)
        std::memcpy(at, &pixel, 4);
    else {
        uint16_t p16 = static_cast<uint16_t>(pixel);
        std::memcpy(at, &p16, 2);
    }
}

uint32_t LoadPixel(const uint8_t* at, int bytes) {
    if (bytes == 4) {
        uint32_t p;
        std::memcpy(&p, at, 4);
        return p;
    }
    uint16_t p16;
    std::memcpy(&p16, at, 2);
    return p16;
}

// For each destination column (or row) of the whole destination rectangle,
// the source column it shows, or -1 outside the source surface.
std::vector<int> SourceMap(int dstSize, int srcStart, int srcSize, bool mirror, int srcLimit) {
    std::vector<int> map(static_cast<size_t>(dstSize));
    for (int i = 0; i < dstSize; ++i) {
        // The 64-bit product cannot overflow for int sizes. Enlarging 2 source columns to 4 gives
        // offsets 0, 0, 1, 1; shrinking 4 to 2 gives 0, 2.
        int64_t offset = static_cast<int64_t>(i) * srcSize / dstSize;
        // Mirroring counts back from the last source column: with srcStart 10 and srcSize 4,
        // offset 0 shows column 13 and offset 3 shows column 10.
        int s = mirror ? srcStart + srcSize - 1 - static_cast<int>(offset) : srcStart + static_cast<int>(offset);
        map[static_cast<size_t>(i)] = (s >= 0 && s < srcLimit) ? s : -1;
    }
    return map;
}

// The source column of the first of count destination columns when they
// show consecutive source columns (a copy without scaling), else -1.
int Contiguous(const int* columns, int count) {
    // Testing the first column is enough to rule out -1 later on, since each following entry must
    // equal the first plus its distance.
    if (count <= 0 || columns[0] < 0) return -1;
    for (int i = 1; i < count; ++i)
        if (columns[i] != columns[0] + i) return -1;
    return columns[0];
}

// Depth and keying are template parameters, so the choice is made once per row rather than for
// each pixel.
template <int Bytes, bool Keyed>
void MappedRow(uint8_t* dst, const uint8_t* src, const int* columns, int count, uint32_t key) {
    for (int x = 0; x < count; ++x) {
        const int sx = columns[x];
        if (sx < 0) continue;
        const uint32_t pixel = LoadPixel(src + sx * Bytes, Bytes);
        // The top byte of a 32-bit pixel is not part of the colour and must not spoil the match. A
        // 16-bit pixel has nothing there, so the mask leaves it unchanged.
        if (Keyed && (pixel & 0x00FFFFFF) == key) continue;
        StorePixel(dst + x * Bytes, pixel, Bytes);
    }
}

// One destination row of a blit from its source row: a plain copy when the
// columns map one to one, else through the column map, with the colour-key
// test only when a key applies.
struct RowCopy {
    int bytes = 4;
    bool keyed = false;
    uint32_t key = 0;
    const int* columns = nullptr;  // per destination column of the row part written
    int count = 0;
    int firstColumn = -1;  // see Contiguous

    void Row(uint8_t* dst, const uint8_t* srcRow) const {
        if (firstColumn >= 0 && !keyed) {
            std::memcpy(dst, srcRow + firstColumn * bytes, static_cast<size_t>(count) * bytes);
        } else if (bytes == 4) {
            keyed ? MappedRow<4, true>(dst, srcRow, columns, count, key)
                  : MappedRow<4, false>(dst, srcRow, columns, count, key);
        } else {
            keyed ? MappedRow<2, true>(dst, srcRow, columns, count, key)
                  : MappedRow<2, false>(dst, srcRow, columns, count, key);
        }
    }
};

}  // namespace

DrawRect Intersect(const DrawRect& a, const DrawRect& b) {
    DrawRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
    // Rectangles that do not meet give crossed edges; returning the zero rectangle gives callers
    // one form of empty to work with.
    if (r.Empty()) return {};
    return r;
}

uint32_t PixelForDepth(uint32_t rgb, int bitsPerPixel) {
    if (bitsPerPixel != 16) return rgb & 0x00FFFFFF;
    uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    // Packs 5 bits of red, 6 of green and 5 of blue. For 0xFF8040 the parts are 31, 32 and 8,
    // which gives 0xFC08.
    return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
}

DrawRect Surface::WritableRect(const SurfaceLock& lock) const { return {0, 0, lock.width, lock.height}; }

bool Surface::Fill(uint32_t rgb, const DrawRect* rect) {
    SurfaceLock lock;
    if (!Lock(&lock)) return false;
    DrawRect area = WritableRect(lock);
    if (rect) area = Intersect(area, *rect);
    int bytes = BytesPerPixel(lock.bitsPerPixel);
    uint32_t pixel = PixelForDepth(rgb, lock.bitsPerPixel);
    for (int y = area.top; y < area.bottom; ++y) {
        uint8_t* row = lock.bits + static_cast<ptrdiff_t>(y) * lock.pitch;
        for (int x = area.left; x < area.right; ++x) StorePixel(row + x * bytes, pixel, bytes);
    }
    Drawn(area);
    Unlock();
    return true;
}

bool Surface::Blt(const DrawRect& dstRect, Surface& src, const DrawRect& srcRect, const BltOptions& options) {
    // A surface cannot be its own source, because the second lock would fail: locks do not nest.
    if (&src == this || dstRect.Empty() || srcRect.Empty()) return false;
    SurfaceLock d, s;
    if (!src.Lock(&s)) return false;
    if (!Lock(&d)) {
        src.Unlock();
        return false;
    }
    bool ok = d.bitsPerPixel == s.bitsPerPixel;
    if (ok) {
        RowCopy copy;
        copy.bytes = BytesPerPixel(d.bitsPerPixel);
        copy.keyed = options.sourceColorKey && src.HasColorKey();
        // The key is stored as 0x00RRGGBB and has to be brought to the surface's depth before it
        // can be compared with loaded pixels.
        copy.key = PixelForDepth(src.ColorKey(), s.bitsPerPixel);
        std::vector<int> columns = SourceMap(dstRect.Width(), srcRect.left, srcRect.Width(),
                                             options.rotate180, s.width);
        std::vector<int> rows = SourceMap(dstRect.Height(), srcRect.top, srcRect.Height(),
                                          options.rotate180, s.height);
        DrawRect area = Intersect(WritableRect(d), dstRect);
        // Intersect returns the zero rectangle when nothing is visible, which would make the
        // column offset below wrong. An empty area at the destination corner keeps that offset at
        // 0 and the count at 0.
        if (area.Empty()) area = {dstRect.left, dstRect.top, dstRect.left, dstRect.top};
        // The map covers the unclipped destination, so clipping moves its start: with dstRect.left
        // at -10 and area.left at 0, the first ten entries are skipped.
        copy.columns = columns.data() + (area.left - dstRect.left);
        copy.count = area.Width();
        copy.firstColumn = Contiguous(copy.columns, copy.count);
        const uint8_t* lastDone = nullptr;  // the last row written whole, and from which source row
        int lastSource = -1;
        for (int y = area.top; y < area.bottom; ++y) {
            int sy = rows[static_cast<size_t>(y - dstRect.top)];
            if (sy < 0) continue;
            uint8_t* dstRow = d.bits + static_cast<ptrdiff_t>(y) * d.pitch + area.left * copy.bytes;
            if (lastDone && sy == lastSource) {
                // Enlarging repeats source rows: copy the row just made.
                std::memcpy(dstRow, lastDone, static_cast<size_t>(copy.count) * copy.bytes);
            } else {
                copy.Row(dstRow, s.bits + static_cast<ptrdiff_t>(sy) * s.pitch);
            }
            // A keyed row leaves the old pixels under the key: never a model for the next.
            lastDone = copy.keyed ? nullptr : dstRow;
            lastSource = sy;
        }
        Drawn(area);
    }
    Unlock();
    src.Unlock();
    return ok;
}

MemorySurface::MemorySurface(SurfaceKind kind, int width, int height, int bitsPerPixel)
    : Surface(kind), m_width(width), m_height(height), m_bitsPerPixel(bitsPerPixel),
      m_pitch(width * BytesPerPixel(bitsPerPixel)) {
    m_bits.assign(static_cast<size_t>(m_pitch) * height, 0);
}

bool MemorySurface::Lock(SurfaceLock* out) {
    // An empty buffer has no memory to lend, so the lock fails just as a second one does.
    if (m_locked || m_bits.empty()) return false;
    m_locked = true;
    *out = SurfaceLock{m_bits.data(), m_pitch, m_width, m_height, m_bitsPerPixel};
    return true;
}

std::unique_ptr<MemorySurface> CreateMemorySurface(SurfaceKind kind, int width, int height, int bitsPerPixel) {
    // The side limit also keeps the constructor's int pitch in range: 8192 pixels of 4 bytes make
    // 32768 bytes a row.
    if ((bitsPerPixel != 16 && bitsPerPixel != 32) || width < 1 || height < 1 || width > kMaxSide ||
        height > kMaxSide)
        return nullptr;
    return std::make_unique<MemorySurface>(kind, width, height, bitsPerPixel);
}

}  // namespace platform
