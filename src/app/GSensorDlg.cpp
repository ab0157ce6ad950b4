/*
 * Converts raw G-sensor samples and follows the playing position for the graph. SetSampleInfo
 * fixes the sample count, SetSamples converts that many values into m_samples, and Rescale copies
 * them into m_drawn and computes the horizontal scale, so they are called in that order.
 * SetPlayPosition reads only m_drawn: it updates the header strip and the current segment, from
 * which the painting code lays out dense curves.
 */
#include "app/GSensorDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "media/engine/EngineMessages.h"

namespace {

constexpr double kRawPerG = 64.0;
constexpr double kMaxG = 16.0;

}  // namespace

// A raw -96 gives -1.5 g; raw values beyond 1024 either way are held at 16 g.
double GSensorAxisToG(int16_t raw) { return std::clamp(raw / kRawPerG, -kMaxG, kMaxG); }

GSensorAxisText FormatGSensorAxis(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f%s", std::fabs(value), "G");
    // The sign is separate so that it can be drawn at its own position: -1.5 gives "-" and
    // "1.500G". Zero counts as "+".
    return {value < 0 ? "-" : "+", text};
}

BEGIN_MESSAGE_MAP(CGSensor, CDialog)
    ON_WM_PAINT()
    ON_WM_CLOSE()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CGSensor::CGSensor(CWnd* parent)
    : CDialog(IDD, parent),
      m_penX(PS_SOLID, 1, RGB(255, 0, 0)),
      m_penY(PS_SOLID, 1, RGB(0, 255, 0)),
      m_penZ(PS_SOLID, 1, RGB(128, 128, 255)),
      m_crBackground(GetSysColor(COLOR_BTNFACE)),
      m_crCursor(RGB(255, 255, 0)) {
    m_brBackground.CreateSolidBrush(m_crBackground);
    if (m_bmpTile.LoadBitmap(IDB_GSENSOR_TILE)) {
        BITMAP bm;
        if (m_bmpTile.GetBitmap(&bm)) {
            m_nTileWidth = bm.bmWidth;
            m_nTileHeight = bm.bmHeight;
        }
    }
}

CGSensor::~CGSensor() {
    // GDI does not delete a bitmap that is still selected, so the old one goes back before the
    // members are destroyed. The pointer is null if OnInitDialog never ran.
    if (m_pOldGraphBitmap) m_dcGraph.SelectObject(m_pOldGraphBitmap);
}

BOOL CGSensor::OnInitDialog() {
    CDialog::OnInitDialog();
    m_font.CreatePointFont(80, "Arial");
    CRect client;
    GetClientRect(&client);
    CClientDC dc(this);
    // Made from the window's DC, because a new memory DC holds a monochrome bitmap and would yield
    // another one.
    m_bmpGraph.CreateCompatibleBitmap(&dc, kGraphWidth, client.Height());
    m_dcGraph.CreateCompatibleDC(&dc);
    m_pOldGraphBitmap = m_dcGraph.SelectObject(&m_bmpGraph);
    m_dcGraph.SetBkMode(TRANSPARENT);
    m_dcGraph.SelectObject(&m_font);
    OSVERSIONINFO version;
    if (GetVersionEx(&version) && version.dwMajorVersion == 6) {
        m_bWindows60 = version.dwMinorVersion == 0;
        m_bWindows61 = version.dwMinorVersion == 1;
    }
    return TRUE;
}

void CGSensor::SetSampleInfo(const GSensorBlockInfo& info) {
    m_info = info;
    // A card block holds at most 4096 samples; anything beyond the arrays is dropped.
    m_nSampleCount = static_cast<int>(std::min<uint32_t>(info.byteCount / sizeof(GSensorSample), kMaxSamples));
    // The old segment may lie beyond the end of the new block.
    m_nCurrentSegment = 0;
    // No samples follow an empty block, so the graph is cleared here; otherwise the old curves
    // stay until Rescale.
    if (info.byteCount == 0) {
        Rescale();
        Invalidate();
    }
}

void CGSensor::SetSamples(const GSensorSample* samples) {
    if (!samples) return;
    for (int i = 0; i < m_nSampleCount; ++i) {
        GSensorValue& value = m_samples[static_cast<size_t>(i)];
        value.index = samples[i].index;
        value.x = GSensorAxisToG(samples[i].x);
        value.y = GSensorAxisToG(samples[i].y);
        value.z = GSensorAxisToG(samples[i].z);
    }
    Invalidate();
}

void CGSensor::Rescale() {
    m_nDrawnCount = m_nSampleCount;
    if (m_nDrawnCount == 0) {
        m_drawn.fill(GSensorValue{});
        return;
    }
    CRect client;
    GetClientRect(&client);
    // Pixels per sample: 640 pixels and 160 samples give 4.0. The return above keeps zero out of
    // the division.
    m_dScale = static_cast<double>(client.Width()) / m_nDrawnCount;
    std::copy_n(m_samples.begin(), m_nDrawnCount, m_drawn.begin());
}

void CGSensor::SetPlayPosition(double cursorX, int frame) {
    m_nCursorX = static_cast<int>(cursorX);
    // A segment needs two samples; with fewer, only the cursor position is stored.
    if (m_nDrawnCount < 2) return;
    const auto at = [this](int i) { return static_cast<int>(m_drawn[static_cast<size_t>(i)].index); };
    const int lastSegment = m_nDrawnCount - 2;
    int& c = m_nCurrentSegment;
    const auto showSegment = [this, &c] {
        const GSensorValue& s = m_drawn[static_cast<size_t>(c)];
        DrawHeader(s.x * 0.125, s.y * 0.125, s.z * 0.125);
    };
    if (frame < at(0)) {
        c = 0;
    } else if (frame < at(c) || frame > at(c + 1)) {
        // A frame past the last index leaves segment and header as they are.
        if (frame <= at(m_nDrawnCount - 1)) {
            // The frame lies between the first and the last index, so a segment holds it.
            c = 0;
            while (c < lastSegment && !(at(c) <= frame && frame <= at(c + 1))) ++c;
            // Positions that skip a sample's frame (seeks, drags, skipped frames
            // at high speeds) land here: the header follows the segment found.
            showSegment();
        }
    } else if (frame == at(c) || frame == at(c + 1)) {
        showSegment();
        // With indices 0, 10, 20 and c = 0, frame 10 shows sample 0 and then moves to c = 1, so a
        // second call with frame 10 shows sample 1.
        if (c < lastSegment && frame == at(c + 1)) ++c;
    }
    Invalidate(FALSE);
}

void CGSensor::SetBkColor(COLORREF colour) {
    m_crBackground = colour == static_cast<COLORREF>(-1) ? GetSysColor(COLOR_BTNFACE) : colour;
    m_brBackground.DeleteObject();
    m_brBackground.CreateSolidBrush(m_crBackground);
    // Ordinary paints leave the header strip alone; the flag makes the next one refill it in the
    // new colour.
    m_bHeaderDirty = true;
    Invalidate();
}

void CGSensor::OnClose() {
    // Posted: the main window destroys this window in its answer. A floating
    // window has no parent window; its owner is still the main window.
    HWND parent = ::GetParent(m_hWnd);
    if (!parent && m_pParentWnd) parent = m_pParentWnd->GetSafeHwnd();
    if (parent) ::PostMessage(parent, WM_GSENSOR_CLOSED, 0, 0);
}

void CGSensor::OnCancel() { OnClose(); }

void CGSensor::OnOK() {}

HBRUSH CGSensor::OnCtlColor(CDC* dc, CWnd*, UINT) {
    // Text is drawn with the DC's own background colour, which has to match the brush returned
    // below.
    dc->SetBkColor(m_crBackground);
    return static_cast<HBRUSH>(m_brBackground.GetSafeHandle());
}
