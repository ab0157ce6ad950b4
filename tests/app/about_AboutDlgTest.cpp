// The About box: its template, its texts and the system command opening it.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/AboutDlg.h"
#include "app/ToolBoxLanguages.h"
#include "card/LangString.h"
#include "fit_LabelFit.h"
#include "platform/gui/controls/Button.h"
#include "platform/gui/dialogs/DialogResources.h"
#include "platform/gui/headless/Headless.h"

namespace {

// Looks at the box once its texts are set, then presses OK.
class InspectedAbout : public CAboutDlg {
public:
    // The base class runs first because it fills in the texts read here. The click on OK is
    // posted, not sent, so the modal loop handles it after initialisation has finished and DoModal
    // can return without a user.
    BOOL OnInitDialog() override {
        const BOOL result = CAboutDlg::OnInitDialog();
        initResult = result;
        caption = GetWindowTextString(m_hWnd);
        version = GetDlgItemTextString(m_hWnd, IDC_ABOUT_VERSION);
        maker = GetDlgItemTextString(m_hWnd, IDC_ABOUT_MAKER);
        ok = GetDlgItemTextString(m_hWnd, IDOK);
        iconShown = HasVisibleStyle(IDC_ABOUT_ICON);
        hidden1Shown = HasVisibleStyle(IDC_ABOUT_HIDDEN_1);
        hidden2Shown = HasVisibleStyle(IDC_ABOUT_HIDDEN_2);
        // Kept apart from visibility: a missing control must not pass for a hidden one.
        hidden1Exists = ::GetDlgItem(m_hWnd, IDC_ABOUT_HIDDEN_1) != nullptr;
        misfits = fittest::TextsThatDoNotFit(m_hWnd);
        ::platform::PostMessage(::GetDlgItem(m_hWnd, IDOK), ::platform::BM_CLICK, 0, 0);
        return result;
    }
    // The box itself is shown only after its initialisation.
    BOOL HasVisibleStyle(int id) const {
        return (::platform::GetWindowLong(::GetDlgItem(m_hWnd, id), GWL_STYLE) & WS_VISIBLE) != 0;
    }
    BOOL initResult = FALSE;
    std::string caption, version, maker, ok;
    // The defaults are the opposite of what the test expects, so it fails if OnInitDialog never
    // runs.
    BOOL iconShown = FALSE, hidden1Shown = TRUE, hidden2Shown = TRUE;
    bool hidden1Exists = false;
    std::vector<fittest::Misfit> misfits;
};

}  // namespace

TEST(AboutDlg, ShowsVersionAndMakerAndHidesTheSpareControls) {
    platform::headless::Session session;
    platform::RegisterCompiledTemplates();
    SetUiLanguage(kEnglishLanguage);
    InspectedAbout about;
    EXPECT_EQ(about.DoModal(), IDOK);
    EXPECT_TRUE(about.initResult);
    EXPECT_EQ(about.caption, "&About KTPlayer");
    EXPECT_EQ(about.version, "VE Rerezi Version 5.80 Release");
    EXPECT_FALSE(about.maker.empty());
    EXPECT_EQ(about.ok, "Ok");
    EXPECT_TRUE(about.iconShown);
    EXPECT_TRUE(about.hidden1Exists);
    EXPECT_FALSE(about.hidden1Shown);
    EXPECT_FALSE(about.hidden2Shown);
}

// "OVOVLL" becomes "OVKTL": the match starts at the third character, and the OV before it and the
// L after it stay. "OVLOVL" checks two matches without a gap.
TEST(AboutDlg, CaptionReplacesEveryOvl) {
    const std::pair<const char*, const char*> cases[] = {
        {"&About OVLPlayer", "&About KTPlayer"}, {"OVLOVL", "KTKT"}, {"OVOVLL", "OVKTL"}, {"", ""}, {"About", "About"}};
    for (const auto& [text, caption] : cases) EXPECT_EQ(AboutCaption(text), caption) << text;
}

// Windows uses the low four bits of a system command itself, so 0x001F has to count as 0x0010,
// while 0x0020 differs above them.
TEST(AboutDlg, SystemCommandIgnoresTheLowFourBits) {
    EXPECT_TRUE(IsAboutBoxCommand(0x0010));
    EXPECT_TRUE(IsAboutBoxCommand(0x001F));
    EXPECT_FALSE(IsAboutBoxCommand(0x0020));
    EXPECT_FALSE(IsAboutBoxCommand(0xF060));   // SC_CLOSE
    EXPECT_FALSE(IsAboutBoxCommand(0x0000));
}

// Each language gets a new dialog, since the texts are read during initialisation. The OK text is
// compared with language string 128 rather than a literal, as it changes with the language.
TEST(AboutDlg, EveryLanguageFitsAndKeepsTheProductName) {
    platform::headless::Session session;
    platform::RegisterCompiledTemplates();
    for (const LanguageEntry& row : ToolBoxLanguageTable) {
        SetUiLanguage(row.language);
        InspectedAbout about;
        about.DoModal();
        EXPECT_NE(about.caption.find("KTPlayer"), std::string::npos) << row.language << ": " << about.caption;
        EXPECT_EQ(about.ok, LoadLangString(128)) << row.language;
        EXPECT_TRUE(about.misfits.empty()) << row.name << ":\n" << fittest::Describe(about.misfits);
    }
    // The loop leaves the last language of the table selected, so English is put back for the
    // tests that follow.
    SetUiLanguage(kEnglishLanguage);
}
