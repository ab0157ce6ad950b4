// The main window's GPS panel: the fix icons, the longitude, latitude and
// speed texts it paints itself, the speed unit and the heading arrow.
#include "app/GpsPanelText.h"
#include "app/XHPLAYDlg.h"
#include "card/LangString.h"

namespace {

constexpr int kFixBitmap = 200;
constexpr int kNoFixBitmap = 201;
constexpr int kHeadingStartBitmap = 247;
// Eight bitmaps with consecutive numbers, 248 to 255, are loaded from here into m_headingBitmaps.
constexpr int kHeadingFirstBitmap = 248;
constexpr int kHeadingStartIndex = 4;
constexpr uint32_t kTextSpeed = 339;
constexpr int kPanelShiftX = 30;
constexpr int kTextRow = 20;
constexpr int kUnitButtonY = 19;
constexpr COLORREF kNoFixColour = RGB(64, 64, 64);
constexpr COLORREF kFixColour = RGB(255, 128, 0);
constexpr COLORREF kLabelColour = RGB(255, 255, 255);

constexpr int kFixIconId = 1140;
constexpr int kNoFixIconId = 1141;
constexpr int kSpeedLabelId = 1142;
constexpr int kHeadingArrowId = 1143;

// Makes a static control without WS_VISIBLE, so it stays hidden until shown. The bitmap belongs to
// the caller because the control goes on using its handle after this function returns; a local one
// would take the handle with it. If loading fails, the control exists but is empty.
void CreateBitmapStatic(CStatic& control, CBitmap& bitmap, int bitmapId, const RECT& r, CWnd* parent, int id) {
    control.Create("", WS_CHILD | SS_BITMAP | SS_CENTERIMAGE, r, parent, static_cast<UINT>(id));
    if (bitmap.LoadBitmap(static_cast<UINT>(bitmapId))) control.SetBitmap(static_cast<HBITMAP>(bitmap.GetSafeHandle()));
}

}  // namespace

// Builds the panel once, during start-up. It moves the skin's own rectangle by kPanelShiftX, so a
// second run would shift it by 60 instead of 30. The unit buttons must exist already, because they
// are only moved here.
void CXHPLAYDlg::CreateGpsPanel() {
    m_gpsFont.CreatePointFont(80, "Arial");
    SkinRect& panel = m_skin.gpsPanelRect;
    panel.x += kPanelShiftX;
    const RECT icons = {panel.x, panel.y, panel.x + panel.width, panel.y + panel.height};
    CreateBitmapStatic(m_gpsFixIcon, m_gpsFixBitmap, kFixBitmap, icons, this, kFixIconId);
    CreateBitmapStatic(m_gpsNoFixIcon, m_gpsNoFixBitmap, kNoFixBitmap, icons, this, kNoFixIconId);

    // Everything in the text row is placed from x0. With a shifted panel.x of 100 and a width of
    // 40, x0 is 120: longitude starts at 150, latitude at 250, the speed label at 360, the speed
    // at 420 and the unit buttons at 470.
    const int x0 = panel.x + panel.width - 20;
    const RECT label = {x0 + 240, kTextRow, x0 + 240 + 60, kTextRow + 16};
    m_speedLabel.Create(LoadLangString(kTextSpeed).c_str(), WS_CHILD, label, this, kSpeedLabelId);
    m_speedLabel.SetTextColor(kLabelColour);
    m_speedLabel.SetFont(&m_gpsFont);
    struct Place {
        COverlayText* text;
        int dx;
        int width;
    };
    for (const Place& p : {Place{&m_overlayLongitude, 30, 80}, Place{&m_overlayLatitude, 130, 80},
                           Place{&m_overlaySpeed, 300, 70}}) {
        p.text->SetParent(this);
        p.text->SetRect(x0 + p.dx, kTextRow, p.width, 16);
        p.text->SetColor(kNoFixColour);
    }
    // Both unit buttons get the same spot, since ShowSpeedUnitButtons shows one at most. The
    // position is stored in the skin as well as given to the window, so the two agree.
    for (int i : {kSkinMphPosition, kSkinKmhPosition}) {
        m_skin.layoutButtonPositions[i].x = x0 + 350;
        m_skin.layoutButtonPositions[i].y = kUnitButtonY;
        ::platform::MoveWindow(Item(CObjLayout::ButtonId(i)), x0 + 350, kUnitButtonY, 120, 14, TRUE);
    }
    m_bMph = 0;
    // Clearing this before ShowGpsInfo makes SetGpsFix return early, so the blank entry fills the
    // texts without bringing up a fix icon on a hidden panel.
    m_nGpsPanelShown = 0;
    m_bGpsFix = 0;
    ShowGpsInfo(_GpsValEntry{});
    CreateHeadingArrow();
}

void CXHPLAYDlg::CreateHeadingArrow() {
    SkinRect& arrow = m_skin.arrowRect;
    arrow.y -= 1;
    const RECT r = {arrow.x, arrow.y, arrow.x + arrow.width, arrow.y + arrow.height};
    CreateBitmapStatic(m_headingArrow, m_headingStartBitmap, kHeadingStartBitmap, r, this, kHeadingArrowId);
    for (int i = 0; i < 8; ++i) m_headingBitmaps[i].LoadBitmap(static_cast<UINT>(kHeadingFirstBitmap + i));
    // Start index 4 becomes 180 degrees and takes the same route as a live heading, replacing the
    // start bitmap if the one for that index was loaded.
    ShowHeading(kHeadingStartIndex * 45.0);
}

// The visible button is the unit not in use, so it offers the change: with m_bMph at 0, kMph shows
// and kKmh is hidden. Passing false hides both.
void CXHPLAYDlg::ShowSpeedUnitButtons(bool shown) {
    ::platform::ShowWindow(Item(layout_id::kMph), shown && !m_bMph ? SW_SHOW : SW_HIDE);
    ::platform::ShowWindow(Item(layout_id::kKmh), shown && m_bMph ? SW_SHOW : SW_HIDE);
}

// Shows or hides the whole panel. The first block runs only on a change, but asking again for a
// panel already shown still resets it to no fix. m_nGpsInfoFlag follows along and decides whether
// OnGpsSample updates the texts and what OnPaint passes on.
void CXHPLAYDlg::ShowGpsPanel(int show) {
    if (show != m_nGpsPanelShown) {
        const int sw = show ? SW_SHOW : SW_HIDE;
        if (m_speedLabel.m_hWnd) m_speedLabel.ShowWindow(sw);
        for (COverlayText* text : {&m_overlayLongitude, &m_overlayLatitude, &m_overlaySpeed}) text->SetVisible(show != 0);
        if (m_headingArrow.m_hWnd) m_headingArrow.ShowWindow(sw);
        ShowSpeedUnitButtons(true);
        m_nGpsPanelShown = show;
        m_nGpsInfoFlag = show;
    }
    if (show) {
        // The panel starts without a fix: the no-fix icon, grey texts.
        ApplyGpsFix(false);
    } else {
        if (m_gpsFixIcon.m_hWnd) m_gpsFixIcon.ShowWindow(SW_HIDE);
        if (m_gpsNoFixIcon.m_hWnd) m_gpsNoFixIcon.ShowWindow(SW_HIDE);
        ShowSpeedUnitButtons(false);
    }
}

void CXHPLAYDlg::SetGpsFix(bool fix) {
    if (!m_nGpsPanelShown || !m_gpsFixIcon.m_hWnd || !m_gpsNoFixIcon.m_hWnd) return;
    // Acting only on a change keeps a stream of samples from switching icons and colours each
    // time.
    if (fix != (m_bGpsFix != 0)) ApplyGpsFix(fix);
}

void CXHPLAYDlg::ApplyGpsFix(bool fix) {
    m_bGpsFix = fix ? 1 : 0;
    if (m_gpsFixIcon.m_hWnd) m_gpsFixIcon.ShowWindow(fix ? SW_SHOW : SW_HIDE);
    if (m_gpsNoFixIcon.m_hWnd) m_gpsNoFixIcon.ShowWindow(fix ? SW_HIDE : SW_SHOW);
    for (COverlayText* text : {&m_overlayLongitude, &m_overlayLatitude, &m_overlaySpeed}) {
        text->SetColor(fix ? kFixColour : kNoFixColour);
        text->SetText(text->GetText());
    }
}

// Fills the three texts and settles the fix state. A coordinate of exactly 0 counts as missing.
// The final decision needs just one non-zero value: a speed of 40 with both coordinates at 0 still
// counts as a fix.
void CXHPLAYDlg::ShowGpsInfo(const _GpsValEntry& entry) {
    const auto coordinate = [this](COverlayText& text, double value, std::string formatted) {
        if (value == 0) {
            text.SetColor(kNoFixColour);
        } else {
            SetGpsFix(true);
        }
        text.SetText(formatted);
    };
    coordinate(m_overlayLongitude, entry.longitude, FormatLongitude(entry.longitude));
    coordinate(m_overlayLatitude, entry.latitude, FormatLatitude(entry.latitude));
    const bool fix = entry.speed != 0 || entry.longitude != 0 || entry.latitude != 0;
    SetGpsFix(fix);
    m_overlaySpeed.SetText(FormatSpeed(entry.speed, m_bMph != 0, fix));
}

void CXHPLAYDlg::ShowHeading(double heading) {
    m_nHeadingIndex = HeadingArrowIndex(heading);
    // If the bitmap for this index did not load, the arrow keeps its previous picture, though the
    // index has moved on.
    if (m_headingArrow.m_hWnd && m_headingBitmaps[m_nHeadingIndex].GetSafeHandle())
        m_headingArrow.SetBitmap(static_cast<HBITMAP>(m_headingBitmaps[m_nHeadingIndex].GetSafeHandle()));
}

// The payload belongs to the message queue, which frees it after this
// handler, or unread when the message is dropped.
LRESULT CXHPLAYDlg::OnGpsSample(WPARAM, LPARAM lParam) {
    const auto* entry = reinterpret_cast<const _GpsValEntry*>(lParam);
    if (!entry) return 0;
    // The payload is const and not ours, so an invalid sample is zeroed in a copy. Zeros make
    // ShowGpsInfo show no fix.
    _GpsValEntry copy = *entry;
    if (m_nGpsInfoFlag) {
        if (!copy.valid) copy.latitude = copy.longitude = copy.speed = 0;
        ShowGpsInfo(copy);
        ShowHeading(copy.heading);
    }
    // The map gets the sample even while the panel is hidden.
    ForwardGpsToMap(copy);
    return 0;
}

// Only the flag and the buttons change here. The speed text takes the new unit the next time
// ShowGpsInfo formats it.
void CXHPLAYDlg::SetSpeedUnitMph() {
    if (m_bMph) return;
    m_bMph = 1;
    ShowSpeedUnitButtons(true);
}

void CXHPLAYDlg::SetSpeedUnitKmh() {
    if (!m_bMph) return;
    m_bMph = 0;
    ShowSpeedUnitButtons(true);
}

// Answers for the speed label alone; null tells OnCtlColor to use its own brush. The hollow stock
// brush and transparent mode let the window's background show behind the text, and a stock object
// needs no deleting.
HBRUSH CXHPLAYDlg::GpsPanelCtlColor(CDC* dc, CWnd* wnd) {
    if (!wnd || !m_speedLabel.m_hWnd || wnd->m_hWnd != m_speedLabel.m_hWnd) return nullptr;
    dc->SetTextColor(kLabelColour);
    dc->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

void CXHPLAYDlg::OnPaint() {
    // The paint DC is made even when there is nothing to draw: it validates the window, without
    // which WM_PAINT would keep coming.
    CPaintDC dc(this);
    DrawOverlayTexts(dc.GetSafeHdc(), static_cast<HFONT>(m_gpsFont.GetSafeHandle()), m_nGpsInfoFlag != 0,
                     {&m_overlayLongitude, &m_overlayLatitude, &m_overlaySpeed});
}
