/*
 * Gives the main window's buttons their bitmaps, decides which of them show, and places the
 * toolbar groups relative to the body and view rectangles. ComputeButtons runs the whole sequence:
 * skin, show or hide, then PlaceToolbar. Skinning has to come first because it sets a button's
 * size and PlaceToolbar measures the windows as it finds them. The body, view and button-row
 * rectangles must already be computed. The repeat state lives in a member so that a new layout
 * keeps it.
 */
#include "app/Layout.h"

namespace {

struct ButtonSkin {
    int id;
    int bitmap;
};

constexpr ButtonSkin kMainButtons[] = {
    {layout_id::kOpen, 162}, {layout_id::kStop, 149}, {layout_id::kPlay, 152},    {layout_id::kSlow, 160},
    {layout_id::kFast, 159}, {layout_id::kSnapshot, 1005}, {layout_id::kSave, 154}, {layout_id::kToolbox, 161},
};

// By layout button index 0 to 14 (command ids 1112 to 1126).
constexpr int kLayoutButtonBitmaps[] = {189, 198, 196, 195, 177, 178, 179, 202, 203, 204, 224, 224, 246, 256, 257};
constexpr int kLayoutButtonCount = 15;
constexpr int kRepeatOnBitmap = 258;

constexpr int kAlwaysShown[] = {layout_id::kDelete, layout_id::kUnlock, layout_id::kLarge, layout_id::kMedium,
                                layout_id::kSmall,  layout_id::kRepair, layout_id::kRotate, layout_id::kRepeat};
constexpr int kViewSizeButtons[] = {layout_id::kLarge, layout_id::kMedium, layout_id::kSmall};

constexpr int kToolbarRow = 720;
// One x for each button of toolbar groups 2 and 3: m_groupCount[2] must not go above 4 and
// m_groupCount[3] not above 5, or PlaceToolbar reads past these arrays.
constexpr int kPlaybackX[] = {298, 343, 388, 433};
constexpr int kFileX[] = {16, 61, 106, 151, 196};
constexpr int kToolStep = 24;
constexpr int kViewSizeStep = 25;

void ShowButton(HWND button, bool show) {
    // SW_SHOWNA shows the button without activating it, so a relayout does not take the focus.
    if (button) ShowWindow(button, show ? SW_SHOWNA : SW_HIDE);
}

}  // namespace

void CObjLayout::SetRepeatButton(int state) {
    // Stored even when the button does not exist, since ComputeButtons reads it later. Only state
    // 1 selects the "on" bitmap; other values take the last table entry, 257.
    m_repeatState = state;
    if (HWND repeat = Button(layout_id::kRepeat)) {
        m_owner.SkinButton(repeat, state == 1 ? kRepeatOnBitmap : kLayoutButtonBitmaps[kLayoutButtonCount - 1]);
        InvalidateRect(repeat, nullptr, TRUE);
    }
}

void CObjLayout::ComputeButtons() {
    for (const ButtonSkin& b : kMainButtons)
        if (HWND button = Button(b.id)) m_owner.SkinButton(button, b.bitmap);

    for (int i = 0; i < kLayoutButtonCount; ++i) {
        HWND button = Button(ButtonId(i));
        if (!button) continue;
        if (i == kSkinMphPosition || i == kSkinKmhPosition) {
            // Both speed-unit buttons share one place; only the first moves here.
            const SkinPoint& p = m_skin->layoutButtonPositions[i];
            if (p.x + p.y != m_lastButtonPositionSum) {
                SetWindowPos(button, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                m_lastButtonPositionSum = p.x + p.y;
            }
        }
        int bitmap = kLayoutButtonBitmaps[i];
        // The table holds only the "off" bitmap, so without this line a relayout would reset a
        // button that is switched on.
        if (ButtonId(i) == layout_id::kRepeat && m_repeatState == 1) bitmap = kRepeatOnBitmap;
        m_owner.SkinButton(button, bitmap);
    }
    for (int id : kAlwaysShown) ShowButton(Button(id), true);
    // The flags only ever show these buttons; a cleared flag leaves them as they were.
    if (m_skin->settingsFlag) {
        ShowButton(Button(layout_id::kMapButton), true);
        ShowButton(Button(layout_id::kKml), true);
    }
    if (m_skin->gsensorButtonFlag) ShowButton(Button(layout_id::kGSensorButton), true);
    // Must follow the kAlwaysShown loop, which has just shown the same three buttons. A 1024 x 768
    // screen hides them by its width, 1280 x 720 by its height; 1025 x 768 keeps them.
    if (m_screenWidth < 1025 || m_screenHeight < 768)
        for (int id : kViewSizeButtons) ShowButton(Button(id), false);

    PlaceToolbar();
    m_owner.UpdatePlayButton();
}

void CObjLayout::PlaceToolbar() {
    // Each rectangle starts at the origin with its window's present size, because the moves below
    // change only the position.
    for (CObjLayoutBase& item : m_toolbar) {
        if (!item.Window()) continue;
        RECT r;
        GetWindowRect(item.Window(), &r);
        item.m_rect.SetRect(0, 0, r.right - r.left, r.bottom - r.top);
    }
    // Slots are stored group after group, ten to a group: group 4, button 2 is m_toolbar[42].
    auto group = [this](int g, int k) -> CRect& { return m_toolbar[g * kToolbarGroupSize + k].m_rect; };
    const int w = m_body.m_rect.Width();
    const int row = m_buttons.m_rect.top + kToolbarRow;
    const CRect& v = m_view.m_rect;

    group(0, 0).MoveToXY(w - 50, 1);
    group(0, 1).MoveToXY(w - 75, 1);
    // Group 1 runs leftwards from here. With the view's right edge at 800 in mode 0, its buttons
    // get x 547, 522 and 497.
    const int x0 = v.right - (Mode() == 0 ? 253 : 33);
    for (int k = 0; k < m_groupCount[1]; ++k) group(1, k).MoveToXY(x0 - kViewSizeStep * k, v.top - 16);
    for (int k = 0; k < m_groupCount[2]; ++k) group(2, k).MoveToXY(kPlaybackX[k], row);
    for (int k = 0; k < m_groupCount[3]; ++k) group(3, k).MoveToXY(kFileX[k], row);
    // Aligns group 4 to the right: a body 1000 wide with three buttons gives x 912, 936 and 960,
    // and the last step ends 16 short of the edge.
    const int toolX = w - 16 - kToolStep * m_groupCount[4];
    for (int k = 0; k < m_groupCount[4]; ++k) group(4, k).MoveToXY(toolX + kToolStep * k, row);

    for (const CObjLayoutBase& item : m_toolbar) item.MoveWindowToRect();
}
