/*
 * Holds the tip of each main window button and passes the texts, translated through the owner, to
 * the tooltip control. SetToolTips(true) registers the buttons; SetToolTips(false) only replaces
 * texts, so it has an effect only on buttons registered before. ReloadToolTips takes the second
 * path.
 */
#include "app/LayoutToolTips.h"

#include "app/Layout.h"

// The row count must equal kLayoutToolTipCount: a missing row would be filled with zeros and a
// null text.
const LayoutToolTip kLayoutToolTips[kLayoutToolTipCount] = {
    {layout_id::kPlay, 107, "Pause"},
    {layout_id::kStop, 109, "Stop"},
    {layout_id::kOpen, 106, "Open"},
    {layout_id::kSnapshot, 110, "Snapshot"},
    {layout_id::kSave, 111, "Save"},
    {layout_id::kFast, 112, "Fast Forward"},
    {layout_id::kSlow, 113, "Slow Motion"},
    {layout_id::kToolbox, 114, "Setting"},
    {layout_id::kDelete, 349, "Delete"},
    {layout_id::kUnlock, 32791, "UnLock"},
    {layout_id::kMapButton, 32793, "Map"},
    {layout_id::kGSensorButton, 32792, "G-Sensor"},
    {layout_id::kKml, 0, "KML"},
    {layout_id::kRotate, 148, "Rotation"},
    {layout_id::kRepeat, 150, "On repeat"},
    {layout_id::kLarge, 32796, "large size display"},
    {layout_id::kMedium, 32795, "medium size display"},
    {layout_id::kSmall, 32794, "small size display"},
    {layout_id::kRepair, 450, "Repair Video"},
};

std::string LayoutRotateTipText(const std::string& word) { return word + " 180\u00b0"; }

void CObjLayout::SetToolTips(bool add) {
    CToolTipCtrl* tips = m_controls.toolTip;
    // Tests the control's window too, as the object can exist before its window does.
    if (tips == nullptr || tips->m_hWnd == nullptr) return;
    if (add) tips->Activate(TRUE);
    for (const LayoutToolTip& tip : kLayoutToolTips) {
        HWND button = Button(tip.controlId);
        if (!button) continue;
        // String id 0, as in the KML row, skips the language lookup.
        std::string text = tip.stringId ? m_owner.LanguageText(tip.stringId, tip.english) : tip.english;
        if (tip.controlId == layout_id::kRotate) text = LayoutRotateTipText(text);
        if (add) tips->AddTool(CWnd::FromHandle(button), text.c_str());
        else tips->UpdateTipText(text.c_str(), CWnd::FromHandle(button));
    }
}

void CObjLayout::ReloadToolTips() { SetToolTips(false); }
