// The interface texts of every language drawn by the program's own text
// layer into an image, in the dialogs' font: no character is left to the
// missing-glyph box, Arabic letters are joined and run right to left.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "app/ToolBoxLanguages.h"
#include "card/LangString.h"
#include "platform/gui/core/Afx.h"
#include "platform/gui/headless/Headless.h"

namespace {

constexpr uint16_t kArabic = 14337;
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A white image with a dialog font selected (the tool box's "MS Shell Dlg" 8).
class Canvas {
public:
    Canvas(int w, int h) : m_width(w), m_height(h) {
        m_dc = ::platform::CreateCompatibleDC(nullptr);
        m_bitmap = ::platform::CreateBitmap(w, h, 1, 32, nullptr);
        ::platform::SelectObject(m_dc, m_bitmap);
        ::platform::LOGFONT lf;
        lf.lfHeight = -11;
        std::strcpy(lf.lfFaceName, "MS Shell Dlg");
        m_font = ::platform::CreateFontIndirect(&lf);
        ::platform::SelectObject(m_dc, m_font);
        ::platform::SetBkMode(m_dc, ::platform::TRANSPARENT);
        ::platform::SetTextColor(m_dc, RGB(0, 0, 0));
    }
    ~Canvas() {
        ::platform::DeleteDC(m_dc);
        ::platform::DeleteObject(m_bitmap);
        ::platform::DeleteObject(m_font);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return m_dc; }
    // Draws the text on a cleared image, left-aligned on one line.
    void Draw(const std::string& text) {
        RECT all{0, 0, m_width, m_height};
        ::platform::FillRect(m_dc, &all, static_cast<HBRUSH>(::platform::GetStockObject(::platform::WHITE_BRUSH)));
        RECT r{2, 2, m_width - 2, m_height - 2};
        ::platform::DrawText(m_dc, text.c_str(), -1, &r, ::platform::DT_SINGLELINE | ::platform::DT_NOPREFIX);
    }
    int Width(const std::string& text) const {
        RECT r{0, 0, 0, 0};
        ::platform::DrawText(m_dc, text.c_str(), -1, &r, ::platform::DT_SINGLELINE | ::platform::DT_NOPREFIX | ::platform::DT_CALCRECT);
        return r.right;
    }
    bool Inked(int x, int y) const { return ::platform::GetPixel(m_dc, x, y) != kWhite; }
    // Leftmost and rightmost inked columns (-1 when nothing was drawn).
    std::pair<int, int> InkColumns() const {
        int left = -1, right = -1;
        for (int x = 0; x < m_width; ++x)
            for (int y = 0; y < m_height; ++y)
                if (Inked(x, y)) {
                    if (left < 0) left = x;
                    right = x;
                    break;
                }
        return {left, right};
    }
    // Inked pixels in columns [from, to).
    int InkIn(int from, int to) const {
        int n = 0;
        for (int x = std::max(from, 0); x < std::min(to, m_width); ++x)
            for (int y = 0; y < m_height; ++y) n += Inked(x, y);
        return n;
    }

private:
    int m_width, m_height;
    HDC m_dc;
    HBITMAP m_bitmap;
    HFONT m_font;
};

// The code points of a UTF-8 text, each as its own UTF-8 text.
std::vector<std::string> Letters(const std::string& word) {
    std::vector<std::string> out;
    for (size_t i = 0; i < word.size();) {
        size_t n = 1;
        while (i + n < word.size() && (static_cast<unsigned char>(word[i + n]) & 0xC0) == 0x80) ++n;
        out.push_back(word.substr(i, n));
        i += n;
    }
    return out;
}

class LanguageRendering : public ::testing::Test {
protected:
    ::platform::headless::Session session;
    Canvas canvas{600, 30};
};

}  // namespace

TEST_F(LanguageRendering, EveryLanguageDrawsItsTextsWithRealGlyphs) {
    // A tool box title, a button, a label, a message and a menu entry of each language.
    const uint16_t ids[] = {431, 433, 445, 306, 32794};
    // The check itself: a code point that no font has is counted.
    EXPECT_GT(::platform::CountMissingGlyphs(canvas.dc(), "\xCD\xB8"), 0);  // U+0378, unassigned
    for (const LanguageEntry& row : ToolBoxLanguageTable) {
        EXPECT_EQ(::platform::CountMissingGlyphs(canvas.dc(), row.name), 0) << row.name;
        for (uint16_t id : ids) {
            const std::string text = LoadLangString(id, row.language);
            ASSERT_FALSE(text.empty()) << row.language << " " << id;
            EXPECT_EQ(::platform::CountMissingGlyphs(canvas.dc(), text.c_str()), 0) << row.name << " " << id << ": " << text;
            canvas.Draw(text);
            const auto [left, right] = canvas.InkColumns();
            EXPECT_GT(right - left, canvas.Width(text) / 2) << row.name << " " << id << ": " << text;
        }
    }
}

TEST_F(LanguageRendering, ArabicLettersAreJoined) {
    // Joined letters take their narrower initial and medial forms: a shaped
    // word is narrower than its letters drawn one by one.
    int checked = 0;
    for (uint16_t id : {431u, 433u, 147u}) {
        std::istringstream words(LoadLangString(id, kArabic));
        for (std::string word; words >> word;) {
            const std::vector<std::string> letters = Letters(word);
            if (letters.size() < 4) continue;
            int isolated = 0;
            for (const std::string& letter : letters) isolated += canvas.Width(letter);
            EXPECT_LT(canvas.Width(word) * 10, isolated * 9) << id << ": " << word;
            ++checked;
        }
    }
    EXPECT_GE(checked, 4);
}

TEST_F(LanguageRendering, ArabicRunsRightToLeft) {
    // Alef and then a long joining stroke: right to left, the tall alef
    // stands at the right end of the drawing and the flat stroke at the left.
    const std::string text = "\xD8\xA7\xD9\x80\xD9\x80\xD9\x80\xD9\x80\xD9\x80\xD9\x80\xD9\x80\xD9\x80";
    EXPECT_EQ(::platform::CountMissingGlyphs(canvas.dc(), text.c_str()), 0);
    canvas.Draw(text);
    const auto [left, right] = canvas.InkColumns();
    ASSERT_GT(right - left, 20);
    EXPECT_GT(canvas.InkIn(right - 2, right + 1), 2 * canvas.InkIn(left, left + 3));
}
