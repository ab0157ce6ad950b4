#pragma once
// A text item that its parent window paints itself (the GPS values over
// the main window), and the drawing that the parent's paint and the video
// output's overlay call.

#include <string>
#include <vector>

#include "platform/gui/core/Afx.h"

class COverlayText {
public:
    void SetParent(CWnd* parent) { m_pParent = parent; }
    void SetColor(COLORREF color) { m_crText = color; }
    void SetRect(int x, int y, int width, int height);
    int GetLeft() const { return m_rect.left; }
    int GetTop() const { return m_rect.top; }
    const RECT& GetRect() const { return m_rect; }
    // The parent repaints the rectangle, erasing it.
    void SetVisible(bool visible);
    bool IsVisible() const { return m_bVisible != 0; }
    // The parent repaints the rectangle without erasing it.
    void SetText(const std::string& text);
    const std::string& GetText() const { return m_strText; }
    COLORREF GetColor() const { return m_crText; }

    // Draws the text in its colour at its rectangle's top-left corner, with
    // the context's font and background; nothing when it is hidden.
    void Draw(HDC dc) const;

private:
    void Repaint(BOOL erase) const;

    COLORREF m_crText = 0;
    std::string m_strText;
    RECT m_rect{};
    BYTE m_bVisible = 0;
    CWnd* m_pParent = nullptr;
};

// The overlay texts of the main window: drawn only while the GPS
// information is shown, with the GPS panel's font on black.
void DrawOverlayTexts(HDC dc, HFONT font, bool gpsInfoShown, const std::vector<const COverlayText*>& texts);
