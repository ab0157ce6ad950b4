#pragma once
// The G-sensor window (dialog template 183), popped out or docked in the
// main window: the three acceleration axes of the current recording as
// curves over a tiled background, a cursor line at the playing position and
// the axis values at the cursor in a header strip. The main window feeds it
// what the playback engine posts and tells it the playing position.

#include <array>
#include <cstdint>
#include <string>

#include "media/avi/SideDataRecords.h"
#include "platform/gui/core/Afx.h"
#include "platform/gui/dialogs/AfxDialog.h"

// One sample as drawn: the axis values in g and the frame index it belongs to.
struct GSensorValue {
    double x = 0;
    double y = 0;
    double z = 0;
    uint16_t index = 0;
};

// The header strip's texts for one axis value: the sign ("-" or "+") and
// the absolute value with its unit ("%.3f" and "G").
struct GSensorAxisText {
    std::string sign;
    std::string value;
};
GSensorAxisText FormatGSensorAxis(double value);

// A raw scaled axis value in g: value / 64, limited to -16 ... +16.
double GSensorAxisToG(int16_t raw);

class CGSensor : public CDialog {
public:
    static constexpr UINT IDD = 183;
    static constexpr UINT IDB_GSENSOR_TILE = 223;
    static constexpr int kMaxSamples = 8500;
    static constexpr int kGraphWidth = 1280;
    static constexpr int kHeaderHeight = 15;

    explicit CGSensor(CWnd* parent = nullptr);
    ~CGSensor() override;
    CGSensor(const CGSensor&) = delete;
    CGSensor& operator=(const CGSensor&) = delete;

    BOOL OnInitDialog() override;
    // Escape and Enter do not end the window: closing goes through the owner.
    void OnCancel() override;
    void OnOK() override;

    // The block information of the current file; a byte count of 0 clears the graph.
    void SetSampleInfo(const GSensorBlockInfo& info);
    // As many samples as the last block information announced (at most
    // kMaxSamples are kept); null is ignored.
    void SetSamples(const GSensorSample* samples);
    // Takes the received samples as the ones drawn and fits them to the width.
    void Rescale();
    void SetPlayPosition(double cursorX, int frame);
    // colour (COLORREF)-1: the system's button-face colour.
    void SetBkColor(COLORREF colour);
    void SetViewSize(int mode) { m_nViewSizeMode = mode; }

    int GetSampleCount() const { return m_nSampleCount; }
    int GetDrawnCount() const { return m_nDrawnCount; }
    int GetCurrentSegment() const { return m_nCurrentSegment; }
    int GetCursorX() const { return m_nCursorX; }
    double GetScale() const { return m_dScale; }
    COLORREF GetBackgroundColour() const { return m_crBackground; }
    const GSensorValue& GetSample(int i) const { return m_samples[static_cast<size_t>(i)]; }

protected:
    void OnPaint();
    void OnClose();
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    DECLARE_MESSAGE_MAP()

private:
    int ZeroLine(int height) const;
    void FillBackground(int top, int bottom);
    void DrawTile();
    void DrawHeader(double x, double y, double z);
    void DrawCursor();
    void DrawCurves(int width, int zeroLine);
    void DrawDenseCurves(int width, int zeroLine);
    void DrawSpreadCurves(int zeroLine);
    void DrawSegment(const GSensorValue& from, int fromX, const GSensorValue& to, int toX, int zeroLine);

    CFont m_font;
    CPen m_penX;
    CPen m_penY;
    CPen m_penZ;
    CBitmap m_bmpGraph;
    CDC m_dcGraph;
    CBitmap* m_pOldGraphBitmap = nullptr;
    CBrush m_brBackground;
    COLORREF m_crBackground;
    CBitmap m_bmpTile;
    int m_nTileWidth = 0;
    int m_nTileHeight = 0;
    std::array<GSensorValue, kMaxSamples> m_samples{};
    std::array<GSensorValue, kMaxSamples> m_drawn{};
    int m_nSampleCount = 0;
    int m_nDrawnCount = 0;
    int m_nCurrentSegment = 0;
    GSensorBlockInfo m_info{};
    double m_dScale = 65535.0;
    int m_nCursorX = 0;
    COLORREF m_crCursor;
    bool m_bHeaderDirty = true;
    int m_nViewSizeMode = 0;
    bool m_bWindows60 = false;
    bool m_bWindows61 = false;
    // Dense drawing keeps its start while the current segment stays the same.
    int m_nPaintedSegment = -1;
    int m_nPaintedStart = 0;
};
