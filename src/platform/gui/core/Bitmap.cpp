// BMP files and compiled-in resources.

#include "platform/gui/core/Bitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>

#include "platform/gui/core/Gdi.h"
#include "platform/gui/core/GdiObjects.h"
#include "platform/gui/core/Window.h"

namespace platform {

namespace {

// The readers build little-endian values byte by byte, so the data needs no alignment.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// The top byte is widened to unsigned before the shift; as an int, a value of 128 or more would
// run into the sign bit.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
int32_t S32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }

// Lets a caller report and return false in one statement; error may be null when no text is
// wanted.
bool Fail(std::string* error, const char* what) {
    if (error) *error = what;
    return false;
}

// Position and width of a channel mask, scaled to 8 bits when read.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    // Finds the lowest set bit and the length of the run of ones above it: 0x7C00 gives shift 10
    // and bits 5. A zero mask must leave early, as the search for a set bit would not end
    // properly.
    explicit Channel(uint32_t m) : mask(m) {
        if (!m) return;
        while (!((m >> shift) & 1)) ++shift;
        while (bits < 32 && ((m >> (shift + bits)) & 1)) ++bits;
    }
    uint32_t Read(uint32_t v) const {
        if (!mask || !bits) return 0;
        uint32_t c = (v & mask) >> shift;
        uint32_t max = bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1);
        // Adding half of max rounds to nearest: a 5-bit value of 16 gives (16 * 255 + 15) / 31 =
        // 132, and 31 gives the full 255.
        return max ? (c * 255 + max / 2) / max : 0;
    }
};

// Decodes a DIB (info header onwards); pixelOffset counts from dib.
bool DecodeDib(const uint8_t* dib, size_t size, size_t pixelOffset, bool offsetKnown, Image* out, std::string* error) {
    // Twelve bytes is the shortest header accepted, and enough for the fields read in that branch.
    if (size < 12) return Fail(error, "truncated bitmap header");
    uint32_t headerSize = U32(dib);
    int64_t width;
    int64_t height;
    uint16_t bpp;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
    int paletteEntry = 4;
    // The short header has 16-bit dimensions and three-byte palette entries. The longer ones must
    // fit in the data whole, which covers the fields read below up to offset 36.
    if (headerSize == 12) {
        width = U16(dib + 4);
        height = static_cast<int16_t>(U16(dib + 6));
        bpp = U16(dib + 10);
        paletteEntry = 3;
    } else if (headerSize >= 40 && headerSize <= size) {
        width = S32(dib + 4);
        height = S32(dib + 8);
        bpp = U16(dib + 14);
        compression = U32(dib + 16);
        colorsUsed = U32(dib + 32);
    } else {
        return Fail(error, "unknown bitmap header");
    }
    // A negative height marks rows stored top first. The 64-bit type lets even the lowest 32-bit
    // value be negated without overflow.
    bool topDown = height < 0;
    if (topDown) height = -height;
    // These limits come before any allocation and keep the later size arithmetic small. At most
    // 2^26 pixels pass, so 8192 x 8192 is just accepted.
    if (width <= 0 || height <= 0 || width > 32768 || height > 32768 || width * height > (1 << 26))
        return Fail(error, "bitmap size out of range");
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return Fail(error, "unsupported bit depth");
    // Compression 3 means plain pixels with explicit channel masks, which makes sense only at 16
    // and 32 bits.
    if (compression != 0 && !(compression == 3 && (bpp == 16 || bpp == 32)))
        return Fail(error, "compressed bitmaps are not supported");
    // Defaults for when the header brings no masks: 8 bits per channel, or 5-5-5 at 16 bits.
    uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    if (bpp == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }
    size_t after = headerSize;
    if (compression == 3) {
        // Behind a 40-byte header the masks are 12 extra bytes, so what follows starts that much
        // later.
        if (headerSize == 40) {
            if (size < 52) return Fail(error, "truncated bit masks");
            after += 12;
        }
        masks[0] = U32(dib + 40);
        masks[1] = U32(dib + 44);
        masks[2] = U32(dib + 48);
    }
    std::vector<uint32_t> palette;
    if (bpp <= 8) {
        // A zero colour count stands for the full table, such as 16 entries at 4 bits.
        uint32_t n = colorsUsed ? colorsUsed : (1u << bpp);
        if (n > 256) return Fail(error, "palette too large");
        if (after + static_cast<size_t>(n) * paletteEntry > size) return Fail(error, "truncated palette");
        for (uint32_t i = 0; i < n; ++i) {
            const uint8_t* e = dib + after + static_cast<size_t>(i) * paletteEntry;
            // Entries are stored blue, green, red; they are turned into 0x00RRGGBB here, and a
            // fourth byte is ignored.
            palette.push_back((static_cast<uint32_t>(e[2]) << 16) | (e[1] << 8) | e[0]);
        }
        after += static_cast<size_t>(n) * paletteEntry;
    }
    // Without a file header nothing states where the pixels start, so they are taken to follow the
    // header, masks and palette directly.
    if (!offsetKnown) pixelOffset = after;
    // Rows are padded to four bytes: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3 words, so
    // 12 bytes.
    size_t stride = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
    // The offset is tested first, so the subtraction can't wrap around.
    if (pixelOffset > size || stride * static_cast<size_t>(height) > size - pixelOffset)
        return Fail(error, "truncated pixel data");
    Channel red(masks[0]), green(masks[1]), blue(masks[2]);
    Image img(static_cast<int>(width), static_cast<int>(height));
    for (int64_t row = 0; row < height; ++row) {
        const uint8_t* src = dib + pixelOffset + stride * static_cast<size_t>(row);
        // Rows normally come bottom first, so stored row 0 goes to the last image row unless the
        // height was negative.
        int y = static_cast<int>(topDown ? row : height - 1 - row);
        uint32_t* dst = img.Row(y);
        for (int64_t x = 0; x < width; ++x) {
            uint32_t v = 0;
            switch (bpp) {
            case 1:
            case 4:
            case 8: {
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 1 gives bit 4 and
                // shift 8 - 4 - 4 = 0, the low half of the first byte. An index past a short
                // palette reads as black.
                size_t bit = static_cast<size_t>(x) * bpp;
                unsigned idx = (src[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                v = idx < palette.size() ? palette[idx] : 0;
                break;
            }
            case 16: {
                uint32_t p = U16(src + x * 2);
                v = (red.Read(p) << 16) | (green.Read(p) << 8) | blue.Read(p);
                break;
            }
            case 24: v = (static_cast<uint32_t>(src[x * 3 + 2]) << 16) | (src[x * 3 + 1] << 8) | src[x * 3]; break;
            case 32: {
                uint32_t p = U32(src + x * 4);
                v = (red.Read(p) << 16) | (green.Read(p) << 8) | blue.Read(p);
                break;
            }
            }
            dst[x] = v;
        }
    }
    // The result is handed over only after everything succeeded, so a failed decode leaves the
    // caller's image as it was.
    out->width = img.width;
    out->height = img.height;
    out->monochrome = false;
    out->pixels.swap(img.pixels);
    return true;
}

struct ResourceKey {
    uintptr_t type;
    uintptr_t id;
    // Orders by type, then id, which keeps equal ids of different types apart in the map.
    bool operator<(const ResourceKey& o) const { return type != o.type ? type < o.type : id < o.id; }
};

std::mutex g_resMutex;
// The table is built on the first call, so registration during static initialisation can't come
// before it exists. Callers hold g_resMutex while they use it.
std::map<ResourceKey, std::pair<const uint8_t*, size_t>>& Resources() {
    static std::map<ResourceKey, std::pair<const uint8_t*, size_t>> table;
    return table;
}

bool DecodeAny(const uint8_t* data, size_t size, Image* out, std::string* error) {
    if (size >= 14 && data[0] == 'B' && data[1] == 'M') {
        // The file header counts the pixel offset from the start of the file, while DecodeDib
        // counts from the info header: 54 becomes 40. Smaller values than 14 would wrap below
        // zero.
        size_t offset = U32(data + 10);
        if (offset < 14) return Fail(error, "bad pixel offset");
        return DecodeDib(data + 14, size - 14, offset - 14, true, out, error);
    }
    return DecodeDib(data, size, 0, false, out, error);
}

}  // namespace

void RegisterResource(uintptr_t type, uintptr_t id, const void* data, size_t size) {
    std::lock_guard lock(g_resMutex);
    // Registering the same type and id again replaces the earlier entry.
    Resources()[ResourceKey{type, id}] = {static_cast<const uint8_t*>(data), size};
}

// The lock covers just the lookup; the pointer handed out refers to the registered bytes, not to
// the table. Either output may be null.
bool FindResourceBytes(uintptr_t type, uintptr_t id, const uint8_t** data, size_t* size) {
    std::lock_guard lock(g_resMutex);
    auto it = Resources().find(ResourceKey{type, id});
    if (it == Resources().end()) return false;
    if (data) *data = it->second.first;
    if (size) *size = it->second.second;
    return true;
}

bool DecodeBmp(const uint8_t* data, size_t size, Image* out, std::string* error) {
    if (!data || !out) return Fail(error, "no data");
    // Stricter than DecodeAny, which also takes data without the file header.
    if (size < 14 || data[0] != 'B' || data[1] != 'M') return Fail(error, "not a BMP file");
    return DecodeAny(data, size, out, error);
}

bool LoadBmpFile(const std::string& path, Image* out, std::string* error) {
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    std::ifstream in(p, std::ios::binary);
    if (!in) return Fail(error, "cannot open file");
    in.seekg(0, std::ios::end);
    std::streamoff len = in.tellg();
    // A failed tellg gives -1 and ends here as well; the upper limit is 256 MiB.
    if (len < 0 || len > (256 << 20)) return Fail(error, "file too large");
    in.seekg(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(len));
    // An empty file skips the read and is then turned down by DecodeBmp.
    if (len && !in.read(reinterpret_cast<char*>(bytes.data()), len)) return Fail(error, "read failed");
    return DecodeBmp(bytes.data(), bytes.size(), out, error);
}

HBITMAP CreateBitmapFromImage(const Image& image) {
    // The pixels are copied into an image of its own, so the caller's image may change or go away
    // afterwards.
    auto copy = std::make_shared<Image>();
    copy->width = image.width;
    copy->height = image.height;
    copy->monochrome = image.monochrome;
    copy->pixels = image.pixels;
    return AddGdiObject(std::make_shared<BitmapObj>(copy));
}

HBITMAP LoadBitmapFromFile(const std::string& path) {
    Image img;
    if (!LoadBmpFile(path, &img, nullptr)) return nullptr;
    return CreateBitmapFromImage(img);
}

// The requested size is ignored and the bitmap keeps its own. The flag and the form of the name
// must agree: a file needs a real string, a resource needs an id. Since null is refused first, id
// 0 can't be loaded.
HGDIOBJ LoadImage(HINSTANCE, const char* name, UINT type, int, int, UINT flags) {
    if (!name || type != IMAGE_BITMAP) return nullptr;
    if (flags & LR_LOADFROMFILE) {
        if (IS_INTRESOURCE(name)) return nullptr;
        return LoadBitmapFromFile(name);
    }
    if (!IS_INTRESOURCE(name)) return nullptr;
    const uint8_t* data = nullptr;
    size_t size = 0;
    if (!FindResourceBytes(RT_BITMAP, reinterpret_cast<uintptr_t>(name), &data, &size)) return nullptr;
    Image img;
    if (!DecodeAny(data, size, &img, nullptr)) return nullptr;
    return CreateBitmapFromImage(img);
}

HBITMAP LoadBitmap(HINSTANCE instance, const char* name) { return LoadImage(instance, name, IMAGE_BITMAP, 0, 0, 0); }

HICON LoadIcon(HINSTANCE, const char* name) {
    // The handle is just the name pointer, with no lookup here; a missing icon shows up only when
    // LoadIconImage fails.
    return reinterpret_cast<HICON>(const_cast<char*>(name));
}

bool LoadIconImage(HICON icon, int size, Image* image, std::vector<uint8_t>* alpha) {
    const char* name = reinterpret_cast<const char*>(icon);
    const uint8_t* d = nullptr;
    size_t n = 0;
    if (!icon || !IS_INTRESOURCE(name) || !FindResourceBytes(RT_ICON, reinterpret_cast<uintptr_t>(name), &d, &n))
        return false;
    // An icon file starts with 0, the type 1 and the number of images, followed by 16 bytes for
    // each image.
    if (n < 6 || U16(d) != 0 || U16(d + 2) != 1) return false;
    const size_t count = U16(d + 4);
    if (6 + 16 * count > n) return false;
    // The entry nearest in size; of two as near, the larger.
    size_t best = count;
    int bestSide = 0;
    for (size_t i = 0; i < count; ++i) {
        // The side is one byte, with 0 standing for 256. For size 32, entries of 16 and 48 are
        // equally near, so 48 is chosen.
        const int side = d[6 + 16 * i] ? d[6 + 16 * i] : 256;
        if (best == count || std::abs(side - size) < std::abs(bestSide - size) ||
            (std::abs(side - size) == std::abs(bestSide - size) && side > bestSide)) {
            best = i;
            bestSide = side;
        }
    }
    if (best == count) return false;
    const uint8_t* e = d + 6 + 16 * best;
    const size_t length = U32(e + 8), offset = U32(e + 12);
    // Comparing length with n - offset avoids a sum that could overflow; 40 bytes are needed for
    // the header fields below.
    if (offset > n || length > n - offset || length < 40) return false;
    const uint8_t* dib = d + offset;
    // The stored height counts the colour rows and the mask rows together, so a 32-pixel icon says
    // 64.
    const int64_t w = S32(dib + 4), h = S32(dib + 8) / 2;
    // Requiring the directory's side also bounds both dimensions to 256 and rules out negative
    // heights.
    if (U32(dib) < 40 || U16(dib + 14) != 32 || U32(dib + 16) != 0 || w != bestSide || h != bestSide) return false;
    const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
    if (U32(dib) + pixels * 4 > length) return false;
    // The outputs are first touched here, after all checks.
    image->Resize(static_cast<int>(w), static_cast<int>(h));
    alpha->assign(pixels, 0);
    for (int64_t y = 0; y < h; ++y) {
        // Rows are stored bottom first, and 32-bit rows need no padding.
        const uint8_t* row = dib + U32(dib) + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4;
        for (int64_t x = 0; x < w; ++x) {
            image->Row(static_cast<int>(y))[x] = (uint32_t{row[x * 4 + 2]} << 16) | (row[x * 4 + 1] << 8) | row[x * 4];
            (*alpha)[static_cast<size_t>(y * w + x)] = row[x * 4 + 3];
        }
    }
    return true;
}

BOOL DrawIconSized(HDC hdc, int x, int y, HICON icon, int size) {
    Image image;
    std::vector<uint8_t> alpha;
    if (!LoadIconImage(icon, size, &image, &alpha)) return FALSE;
    for (int row = 0; row < image.height; ++row)
        for (int col = 0; col < image.width; ++col) {
            const unsigned a = alpha[static_cast<size_t>(row) * image.width + col];
            // Clear pixels are skipped and opaque ones are written without reading the target, so
            // only partial coverage pays for GetPixel.
            if (a == 0) continue;
            const COLORREF src = ColorrefFromPixel(image.At(col, row));
            COLORREF out = src;
            if (a < 255) {
                const COLORREF under = GetPixel(hdc, x + col, y + row);
                if (under == CLR_INVALID) continue;
                // Weighted average with rounding: source 200 over 100 at coverage 128 gives (25600
                // + 12700 + 127) / 255 = 150.
                auto mix = [a](unsigned s, unsigned u) { return (s * a + u * (255 - a) + 127) / 255; };
                out = RGB(mix(GetRValue(src), GetRValue(under)), mix(GetGValue(src), GetGValue(under)),
                          mix(GetBValue(src), GetBValue(under)));
            }
            SetPixel(hdc, x + col, y + row, out);
        }
    return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) { return DrawIconSized(hdc, x, y, icon, 32); }

// The pointer is borrowed from the bitmap object, so it must not be used after that object
// releases the image.
const Image* BitmapImage(HBITMAP bitmap) {
    auto b = FindGdi<BitmapObj>(bitmap, OBJ_BITMAP);
    return b ? b->image.get() : nullptr;
}

}  // namespace platform
