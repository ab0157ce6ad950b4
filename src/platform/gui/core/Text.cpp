// Fonts and text through Pango: layout and glyphs by Pango, written into
// the layer's images by coverage so clipping and the DC's colours apply.

#include "platform/gui/core/Text.h"

#include <pango/pangocairo.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "platform/gui/core/DeviceContext.h"
#include "platform/gui/core/Raster.h"

namespace platform {

namespace {

// One context per paragraph direction: the direction is the caller's choice,
// never guessed from the text's first strong character.
struct PangoThread {
    // Created on first use and reached through t_pango, so each thread has its own font map and
    // contexts and no locking is needed. Both directions share the one map.
    PangoFontMap* map = nullptr;
    PangoContext* contexts[2] = {nullptr, nullptr};  // left to right, right to left
    PangoContext* Get(bool rightToLeft = false) {
        if (!map) map = pango_cairo_font_map_new();
        // A reference to the slot, so the context created below is stored for the next call.
        PangoContext*& context = contexts[rightToLeft ? 1 : 0];
        if (!context) {
            context = pango_font_map_create_context(map);
            pango_context_set_base_dir(context, rightToLeft ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR);
            pango_cairo_context_set_resolution(context, 96.0);
            cairo_font_options_t* opts = cairo_font_options_create();
            cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
            cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_SLIGHT);
            // Rounds glyph metrics to whole pixels, which suits the integer widths the callers
            // compute for alignment and background boxes.
            cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_ON);
            pango_cairo_context_set_font_options(context, opts);
            cairo_font_options_destroy(opts);
        }
        return context;
    }
    ~PangoThread() {
        for (PangoContext* context : contexts)
            if (context) g_object_unref(context);
        if (map) g_object_unref(map);
    }
};

thread_local PangoThread t_pango;

struct FaceMap {
    const char* face;
    const char* family;
};

// Keys are compared without regard to case and as whole names, so a variant such as "Arial Black"
// does not match "arial" and gets the fallback family of MapFontFace.
const FaceMap kFaces[] = {
    {"arial", "Liberation Sans"},         {"ms sans serif", "Liberation Sans"},
    {"ms shell dlg", "Liberation Sans"},  {"ms shell dlg 2", "Liberation Sans"},
    {"microsoft sans serif", "Liberation Sans"}, {"tahoma", "Liberation Sans"},
    {"segoe ui", "Liberation Sans"},      {"helvetica", "Liberation Sans"},
    {"system", "Liberation Sans"},        {"", "Liberation Sans"},
    {"times new roman", "Liberation Serif"}, {"times", "Liberation Serif"},
    {"courier new", "Liberation Mono"},   {"courier", "Liberation Mono"},
    {"simsun", "WenQuanYi Micro Hei"},    {"microsoft yahei", "WenQuanYi Micro Hei"},
    {"nsimsun", "WenQuanYi Micro Hei"},   {"mingliu", "WenQuanYi Micro Hei"},
};

// Gives the character (em) size in pixels: -11 gives 11, a cell height of 20 gives 17.4, and 0
// falls back to 12.
double PixelSize(const LOGFONT& lf) {
    if (lf.lfHeight < 0) return -lf.lfHeight;
    if (lf.lfHeight > 0) return lf.lfHeight * 0.87;  // cell height to character height
    return 12.0;
}

// The caller owns the result and must release it with pango_font_description_free.
PangoFontDescription* Describe(const LOGFONT& lf) {
    PangoFontDescription* d = pango_font_description_new();
    // Pango tries the families in the order listed, so characters the mapped face lacks are looked
    // up in DejaVu Sans and then in WenQuanYi Micro Hei.
    std::string families = MapFontFace(lf.lfFaceName) + ",DejaVu Sans,WenQuanYi Micro Hei";
    pango_font_description_set_family(d, families.c_str());
    // An absolute size is in device units, so the context's 96 DPI resolution does not scale it a
    // second time. Pango counts in units of 1/PANGO_SCALE pixel.
    pango_font_description_set_absolute_size(d, PixelSize(lf) * PANGO_SCALE);
    // A weight of 0 (FW_DONTCARE) means normal. Without this step the clamp below would turn it
    // into 100, a thin face.
    LONG w = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    pango_font_description_set_weight(d, static_cast<PangoWeight>(std::clamp<LONG>(w, 100, 1000)));
    pango_font_description_set_style(d, lf.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return d;
}

struct Metrics {
    int ascent = 0;
    int descent = 0;
    int avgWidth = 0;
    int height() const { return ascent + descent; }
};

Metrics MeasureFont(const LOGFONT& lf) {
    PangoFontDescription* d = Describe(lf);
    PangoFontMetrics* m = pango_context_get_metrics(t_pango.Get(), d, nullptr);
    Metrics out;
    // Ascent and descent are each rounded up, so that a line box of whole pixels still holds the
    // font's full extent; 10.2 and 2.6 give 11 + 3 = 14.
    out.ascent = static_cast<int>(std::ceil(pango_font_metrics_get_ascent(m) / double(PANGO_SCALE)));
    out.descent = static_cast<int>(std::ceil(pango_font_metrics_get_descent(m) / double(PANGO_SCALE)));
    out.avgWidth = static_cast<int>(std::lround(pango_font_metrics_get_approximate_char_width(m) / double(PANGO_SCALE)));
    pango_font_metrics_unref(m);
    pango_font_description_free(d);
    return out;
}

// Metrics per font, kept for the thread: text is measured far more often than fonts change.
Metrics FontMetrics(const LOGFONT& lf) {
    thread_local std::map<std::string, Metrics> cache;
    // The raw bytes of the struct are the key, so every field takes part. Two fonts that differ
    // only in bytes after the face name's terminator get separate entries, which costs a second
    // measurement but gives no wrong result.
    std::string key(reinterpret_cast<const char*>(&lf), sizeof lf);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    // Bounds the memory: once more than 256 fonts are held, the next miss empties the cache and it
    // fills again from there.
    if (cache.size() > 256) cache.clear();
    return cache[key] = MeasureFont(lf);
}

// One layout of a text in a font, with an optional underlined character.
class Layout {
public:
    Layout(const LOGFONT& lf, const std::string& text, int underlineByte, bool rightToLeft = false) {
        m_layout = pango_layout_new(t_pango.Get(rightToLeft));
        // With automatic direction off, the base direction of the context chosen by Get decides
        // how the paragraph runs.
        pango_layout_set_auto_dir(m_layout, FALSE);
        PangoFontDescription* d = Describe(lf);
        pango_layout_set_font_description(m_layout, d);
        // The layout keeps its own copy of the description, as it does of the text below, so both
        // can be freed at once.
        pango_font_description_free(d);
        // Invalid UTF-8 is shown with replacement characters rather than refused.
        gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
        pango_layout_set_text(m_layout, valid, -1);
        g_free(valid);
        PangoAttrList* attrs = pango_attr_list_new();
        if (lf.lfUnderline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (lf.lfStrikeOut) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
        // Covers -1 for no underline and an index at or past the end, such as one into an empty
        // text.
        if (underlineByte >= 0 && underlineByte < static_cast<int>(text.size())) {
            PangoAttribute* u = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
            u->start_index = static_cast<guint>(underlineByte);
            // Pango attribute ranges are in bytes with the end excluded, so the range must cover
            // the whole UTF-8 sequence: a two-byte character at byte 5 gives 5 to 7.
            u->end_index = static_cast<guint>(g_utf8_next_char(text.data() + underlineByte) - text.data());
            pango_attr_list_insert(attrs, u);
        }
        pango_layout_set_attributes(m_layout, attrs);
        pango_attr_list_unref(attrs);
    }
    ~Layout() { g_object_unref(m_layout); }
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;
    PangoLayout* get() const { return m_layout; }
    void Wrap(int width) {
        // A width of at least 1 keeps an empty or inverted rectangle from reaching Pango as zero
        // or negative, where -1 means no limit at all.
        pango_layout_set_width(m_layout, std::max(width, 1) * PANGO_SCALE);
        // Breaks between words, and inside a word only when it is too long for a line by itself.
        pango_layout_set_wrap(m_layout, PANGO_WRAP_WORD_CHAR);
    }
    void Ellipsize(int width) {
        pango_layout_set_width(m_layout, std::max(width, 1) * PANGO_SCALE);
        pango_layout_set_ellipsize(m_layout, PANGO_ELLIPSIZE_END);
    }
    int LineCount() const { return pango_layout_get_line_count(m_layout); }
    // The line belongs to the layout; do not free it or use it after the layout is gone.
    PangoLayoutLine* Line(int i) const { return pango_layout_get_line_readonly(m_layout, i); }
    // The logical width counts advances, including trailing spaces, and not just the inked pixels.
    // Alignment and measuring both use it, so they agree.
    static int LineWidth(PangoLayoutLine* line) {
        PangoRectangle logical;
        pango_layout_line_get_pixel_extents(line, nullptr, &logical);
        return logical.width;
    }

private:
    PangoLayout* m_layout = nullptr;
};

// Blends one laid-out line with its baseline at (x, baseline) in image
// coordinates, in colour, inside clip.
void RenderLine(Image& img, const Region& clip, PangoLayoutLine* line, int x, int baseline, uint32_t color) {
    PangoRectangle ink;
    PangoRectangle logical;
    pango_layout_line_get_pixel_extents(line, &ink, &logical);
    // Ink can reach outside the logical box, as with slanted letters, so the mask takes the union
    // of both plus one pixel on each side for antialiased edges.
    int left = std::min(ink.x, logical.x) - 1;
    int right = std::max(ink.x + ink.width, logical.x + logical.width) + 1;
    int top = std::min(ink.y, logical.y) - 1;
    int bottom = std::max(ink.y + ink.height, logical.y + logical.height) + 1;
    int w = right - left;
    int h = bottom - top;
    if (w <= 0 || h <= 0) return;
    RECT area{x + left, baseline + top, x + right, baseline + bottom};
    // Leaves before the mask is allocated when nothing would be visible.
    if (!clip.Overlaps(area)) return;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* cr = cairo_create(mask);
    // Extents are relative to the baseline origin, with top usually negative. Moving by -left and
    // -top puts the box's corner at (0, 0) of the mask.
    cairo_move_to(cr, -left, -top);
    pango_cairo_show_layout_line(cr, line);
    cairo_destroy(cr);
    // Cairo requires a flush before the pixels of a surface are read directly.
    cairo_surface_flush(mask);
    const unsigned char* data = cairo_image_surface_get_data(mask);
    int stride = cairo_image_surface_get_stride(mask);
    uint32_t cr8 = (color >> 16) & 0xFF, cg8 = (color >> 8) & 0xFF, cb8 = color & 0xFF;
    for (const RECT& c : clip.Rects()) {
        RECT a;
        if (!IntersectRect(&a, &c, &area)) continue;
        for (int yy = a.top; yy < a.bottom; ++yy) {
            // Cairo may pad its rows, so they are stepped by stride and not by w. Subtracting
            // area.top turns an image row into a mask row: with baseline 50 and top -12, image row
            // 38 is mask row 0.
            const unsigned char* m = data + static_cast<size_t>(yy - area.top) * stride;
            uint32_t* row = img.Row(yy);
            for (int xx = a.left; xx < a.right; ++xx) {
                unsigned alpha = m[xx - area.left];
                if (!alpha) continue;
                uint32_t d = row[xx];
                // Weighted average of the two values, with 127 added to round to nearest. At alpha
                // 128, black over white gives (255 * 127 + 0 + 127) / 255 = 127; at 255 the result
                // is exactly src.
                auto mix = [alpha](uint32_t dst, uint32_t src) { return (dst * (255 - alpha) + src * alpha + 127) / 255; };
                uint32_t v = (mix((d >> 16) & 0xFF, cr8) << 16) | (mix((d >> 8) & 0xFF, cg8) << 8) | mix(d & 0xFF, cb8);
                row[xx] = img.monochrome ? ToMono(v) : v;
            }
        }
    }
    cairo_surface_destroy(mask);
}

// Returns a copy, so later changes to the DC do not affect it. Without a DC or a selected font it
// is the default LOGFONT at 11 pixels.
LOGFONT DcFont(HDC hdc) {
    auto dc = FindDc(hdc);
    if (dc && dc->state.font) return dc->state.font->lf;
    LOGFONT lf;
    lf.lfHeight = -11;
    return lf;
}

// The first count bytes of the text (all for -1), never past its end.
std::string Slice(const char* text, int count) {
    if (!text) return {};
    if (count < 0) return std::string(text);
    // strnlen stops at a terminator or at count, whichever comes first, so the text need not be
    // terminated if it holds at least count bytes.
    return std::string(text, strnlen(text, static_cast<size_t>(count)));
}

// Removes the '&' mnemonic markers; returns the byte index of the underlined character or -1.
int StripPrefix(std::string& s, bool hide) {
    std::string out;
    int underline = -1;
    for (size_t i = 0; i < s.size(); ++i) {
        // An '&' at the very end has nothing to mark and stays in the text.
        if (s[i] == '&' && i + 1 < s.size()) {
            ++i;
            // The second '&' of a pair is copied as a literal character and never underlined.
            // out.size() is the position this character is about to take.
            if (s[i] != '&' && underline < 0 && !hide) underline = static_cast<int>(out.size());
        }
        out += s[i];
    }
    s.swap(out);
    return underline;
}

}  // namespace

}  // namespace platform

// Fontconfig, and on the GTK front end D-Bus, GLib, GTK and GDK, keep
// what they set up for the life of the process; the leak checker of
// sanitizer builds is told so for every program that draws text (weak: a
// program may bring its own list).
extern "C" __attribute__((weak, used, visibility("default"))) const char* __lsan_default_suppressions() {
    // LeakSanitizer expects one pattern per line, matched against the module, function and source
    // names in a leak's stack.
    return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgtk-3.so\nleak:libgdk-3.so\n";
}

namespace platform {

std::string MapFontFace(const char* face) {
    std::string f = face ? face : "";
    for (const FaceMap& m : kFaces)
        if (strcasecmp(f.c_str(), m.face) == 0) return m.family;
    return "DejaVu Sans";
}

// A null description gives a null handle. The other creators build a LOGFONT and end here, so the
// terminator is enforced in one place.
HFONT CreateFontIndirect(const LOGFONT* lf) {
    if (!lf) return nullptr;
    LOGFONT copy = *lf;
    // The caller's array may be filled to its last byte, while MapFontFace reads the name as a C
    // string.
    copy.lfFaceName[LF_FACESIZE - 1] = 0;
    return AddGdiObject(std::make_shared<FontObj>(copy));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, const char* face) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // Copies at most 31 bytes; the array starts out zeroed, so a longer name is cut but still
    // terminated.
    if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

HFONT CreatePointFont(int pointSizeTenths, const char* face, HDC) {
    LOGFONT lf;
    // Points to pixels at 96 DPI, rounded as the classic conversion does.
    lf.lfHeight = -static_cast<LONG>(std::lround(pointSizeTenths * 96.0 / 720.0));
    if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm) {
    if (!tm || !FindDc(hdc)) return FALSE;
    LOGFONT lf = DcFont(hdc);
    Metrics m = FontMetrics(lf);
    *tm = TEXTMETRIC{};
    tm->tmAscent = m.ascent;
    tm->tmDescent = m.descent;
    tm->tmHeight = m.height();
    // The part of the line height beyond the em size: a height of 14 with an 11 pixel font leaves
    // 3. It is held at 0 for fonts whose lines are shorter than the em.
    tm->tmInternalLeading = std::max<LONG>(0, m.height() - static_cast<LONG>(std::lround(PixelSize(lf))));
    tm->tmAveCharWidth = m.avgWidth;
    // An estimate from the average width, not a measured maximum.
    tm->tmMaxCharWidth = m.avgWidth * 2;
    tm->tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    tm->tmItalic = lf.lfItalic;
    tm->tmUnderlined = lf.lfUnderline;
    tm->tmStruckOut = lf.lfStrikeOut;
    tm->tmCharSet = lf.lfCharSet;
    return TRUE;
}

// Reports the family the face is mapped to, not the name the font was created with. Without a
// buffer it returns the size needed including the terminator; with one, the characters copied
// without it. "Liberation Sans" in a buffer of 8 is cut to 7 characters and a zero.
int GetTextFace(HDC hdc, int size, char* out) {
    LOGFONT lf = DcFont(hdc);
    std::string f = MapFontFace(lf.lfFaceName);
    if (!out || size <= 0) return static_cast<int>(f.size()) + 1;
    int n = std::min(static_cast<int>(f.size()), size - 1);
    std::memcpy(out, f.data(), static_cast<size_t>(n));
    out[n] = 0;
    return n;
}

BOOL GetTextExtentPoint32(HDC hdc, const char* text, int count, SIZE* size) {
    if (!size || !FindDc(hdc)) return FALSE;
    LOGFONT lf = DcFont(hdc);
    std::string s = Slice(text, count);
    Layout layout(lf, s, -1);
    int width = 0;
    for (int i = 0; i < layout.LineCount(); ++i) width = std::max(width, Layout::LineWidth(layout.Line(i)));
    // An empty text has width 0 but still the full line height, so callers can size an empty
    // field. The height comes from the font and does not depend on which letters occur.
    size->cx = s.empty() ? 0 : width;
    size->cy = FontMetrics(lf).height();
    return TRUE;
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* r, const char* text, UINT count, const int*) {
    DcSurface s(hdc);
    if (!s.Ok()) return FALSE;
    DcState& st = s.Dc().state;
    LOGFONT lf = st.font ? st.font->lf : LOGFONT{};
    // Done before the check for empty text, so a call with ETO_OPAQUE and no text serves as a
    // plain rectangle fill.
    if (r && (options & ETO_OPAQUE)) {
        RECT ir = s.ToImage(*r);
        // The rectangle may arrive with its edges reversed, so they are put in order before
        // filling.
        if (ir.left > ir.right) std::swap(ir.left, ir.right);
        if (ir.top > ir.bottom) std::swap(ir.top, ir.bottom);
        FillRop2(s.Img(), s.Clip(), ir, R2_COPYPEN, PixelFromColorref(st.bkColor));
        s.Touch(ir);
    }
    // A count of -1 passed as UINT turns back into -1 here and means the whole text.
    std::string str = Slice(text, static_cast<int>(count));
    // Newlines become spaces so that the layout has a single line and Line(0) holds all of the
    // text.
    for (char& c : str)
        if (c == '\n' || c == '\r') c = ' ';
    if (str.empty()) return TRUE;
    Layout layout(lf, str, -1);
    PangoLayoutLine* line = layout.Line(0);
    Metrics m = FontMetrics(lf);
    int width = Layout::LineWidth(line);
    int lx = x;
    int ly = y;
    // TA_CENTER is 6 and contains the bit of TA_RIGHT, 2. All its bits must be compared, and
    // before TA_RIGHT, or centred text would be taken for right-aligned.
    if ((st.textAlign & TA_CENTER) == TA_CENTER) lx -= width / 2;
    else if (st.textAlign & TA_RIGHT) lx -= width;
    // The same holds here: TA_BASELINE is 24 and contains TA_BOTTOM, 8. For the baseline case y is
    // moved up by the ascent, so that adding it again below puts the baseline exactly at y.
    if ((st.textAlign & TA_BASELINE) == TA_BASELINE) ly -= m.ascent;
    else if (st.textAlign & TA_BOTTOM) ly -= m.height();
    POINT p = s.ToImage(lx, ly);
    Region clip = s.Clip();
    // Narrows a copy of the region, so only this call is clipped to the rectangle.
    if (r && (options & ETO_CLIPPED)) clip.Intersect(s.ToImage(*r));
    RECT box{p.x, p.y, p.x + width, p.y + m.height()};
    // The background must be filled before the glyphs, because RenderLine blends them with the
    // pixels already there.
    if (st.bkMode == OPAQUE) FillRop2(s.Img(), clip, box, R2_COPYPEN, PixelFromColorref(st.bkColor));
    RenderLine(s.Img(), clip, line, p.x, p.y + m.ascent, PixelFromColorref(st.textColor));
    s.Touch(box);
    return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, const char* text, int count) {
    // The copy fixes the length once, so a negative count reaches ExtTextOut as an exact size. A
    // null text becomes an empty one.
    std::string s = Slice(text, count);
    return ExtTextOut(hdc, x, y, 0, nullptr, s.data(), static_cast<UINT>(s.size()), nullptr);
}

// Also returns 0 for a null text or an unknown DC, so 0 alone does not prove that anything was
// checked.
int CountMissingGlyphs(HDC hdc, const char* text) {
    if (!text || !FindDc(hdc)) return 0;
    Layout layout(DcFont(hdc), text, -1);
    return pango_layout_get_unknown_glyphs_count(layout.get());
}

// Prepares the text, lays it out once, and then either reports the size or draws line by line.
// Measuring and drawing share the same layout, so a rectangle from DT_CALCRECT fits what a later
// call with the same text, font and formatting flags draws.
int DrawText(HDC hdc, const char* text, int count, RECT* rect, UINT format) {
    if (!rect || !FindDc(hdc)) return 0;
    LOGFONT lf = DcFont(hdc);
    std::string str = Slice(text, count);
    int underline = -1;
    // Must come before the layout, which needs the stripped text together with the underline index
    // counted in it.
    if (!(format & DT_NOPREFIX)) underline = StripPrefix(str, (format & DT_HIDEPREFIX) != 0);
    if (format & DT_EXPANDTABS) {
        std::string out;
        for (char c : str) out += c == '\t' ? std::string(8, ' ') : std::string(1, c);
        str.swap(out);
    }
    bool single = (format & DT_SINGLELINE) != 0;
    if (single)
        for (char& c : str)
            if (c == '\n' || c == '\r') c = ' ';
    // Only '\n' is left to break lines. In single-line mode both characters have already become
    // spaces.
    str.erase(std::remove(str.begin(), str.end(), '\r'), str.end());
    int rectWidth = rect->right - rect->left;
    Layout layout(lf, str, underline, (format & DT_RTLREADING) != 0);
    // DT_SINGLELINE overrides DT_WORDBREAK, and wrapping takes precedence over an ellipsis. With
    // neither, the width is unlimited and long lines are left to the clip.
    if ((format & DT_WORDBREAK) && !single) layout.Wrap(rectWidth);
    else if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) layout.Ellipsize(rectWidth);
    Metrics m = FontMetrics(lf);
    int lineHeight = m.height();
    // An empty text still counts as one line, so measuring it gives a usable height with a width
    // of 0.
    int lines = str.empty() ? 1 : layout.LineCount();
    int widest = 0;
    for (int i = 0; i < layout.LineCount(); ++i) widest = std::max(widest, Layout::LineWidth(layout.Line(i)));
    if (str.empty()) widest = 0;
    int total = lines * lineHeight;
    // Returns before anything is drawn. The left and top edges stay as given, and the height is
    // the line count times the line height.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }
    int top = rect->top;
    // Vertical placement applies to single lines only; other text starts at the top. A 14 pixel
    // line in a rectangle 30 high starts 8 pixels down.
    if (single && (format & DT_VCENTER)) top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (single && (format & DT_BOTTOM)) top = rect->bottom - lineHeight;
    DcSurface s(hdc);
    if (!s.Ok()) return 0;
    DcState& st = s.Dc().state;
    Region clip = s.Clip();
    if (!(format & DT_NOCLIP)) clip.Intersect(s.ToImage(*rect));
    uint32_t color = PixelFromColorref(st.textColor);
    // The check for empty text matters because Pango reports one line even for an empty layout.
    for (int i = 0; i < layout.LineCount() && !str.empty(); ++i) {
        PangoLayoutLine* line = layout.Line(i);
        int w = Layout::LineWidth(line);
        int x = rect->left;
        // Each line is aligned by its own width. If it is wider than the rectangle, x falls left
        // of the rectangle and the clip cuts the overhang unless DT_NOCLIP is set.
        if (format & DT_CENTER) x = rect->left + (rectWidth - w) / 2;
        else if (format & DT_RIGHT) x = rect->right - w;
        int y = top + i * lineHeight;
        POINT p = s.ToImage(x, y);
        RECT box{p.x, p.y, p.x + w, p.y + lineHeight};
        if (st.bkMode == OPAQUE) FillRop2(s.Img(), clip, box, R2_COPYPEN, PixelFromColorref(st.bkColor));
        RenderLine(s.Img(), clip, line, p.x, p.y + m.ascent, color);
        s.Touch(box);
    }
    // For centred or bottom-aligned single lines the result runs from the rectangle's top to the
    // bottom of the text: with a 14 pixel line in a height of 30, centring gives 8 + 14 = 22 and
    // DT_BOTTOM gives 30.
    return (single && (format & (DT_VCENTER | DT_BOTTOM))) ? top - rect->top + lineHeight : total;
}

}  // namespace platform
