// The tool box in each interface language: after the language is chosen
// every visible text is that language's and fits its control.
#include "card/LangString.h"
#include "fit_LabelFit.h"
#include "toolbox_Fixture.h"

using toolboxtest::ScriptedToolBox;
using toolboxtest::ToolBoxTest;

// Each pass starts again from English with a new dialog, so a language found after Run can come
// only from the Select and Click in the script. The table row doubles as the index into the combo,
// so the combo has to list the languages in table order.
TEST_F(ToolBoxTest, EveryLanguageFitsItsControls) {
    for (size_t row = 0; row < kToolBoxLanguageCount; ++row) {
        const uint16_t language = ToolBoxLanguageTable[row].language;
        SetUiLanguage(kEnglishLanguage);
        std::vector<fittest::Misfit> misfits;
        std::string caption, formatButton;
        ScriptedToolBox dlg(card, settings, target);
        dlg.script = [&](ScriptedToolBox& d) {
            d.Select(CFormatDlg::IDC_TB_LANGUAGE, static_cast<int>(row));
            d.Click(CFormatDlg::IDC_TB_LANGUAGE_APPLY);
            // The probe reads the texts while the window is still up; once Run has returned, only
            // these locals are left to check.
            d.Probe([&](ScriptedToolBox& shown) {
                misfits = fittest::TextsThatDoNotFit(shown.m_hWnd);
                caption = GetWindowTextString(shown.m_hWnd);
                formatButton = GetDlgItemTextString(shown.m_hWnd, CFormatDlg::IDC_TB_FORMAT);
            });
        };
        Run(dlg);
        EXPECT_EQ(GetUiLanguage(), language);
        EXPECT_EQ(caption, LoadLangString(431, language)) << language;
        EXPECT_EQ(formatButton, LoadLangString(433, language)) << language;
        // If a table were missing, both sides of the equality above would give the English text
        // and agree; this inequality catches that, and English itself has to be left out of it.
        if (language != kEnglishLanguage) {
            EXPECT_NE(formatButton, LoadLangString(433, kEnglishLanguage)) << language;
        }
        EXPECT_TRUE(misfits.empty()) << ToolBoxLanguageTable[row].name << " (" << language << "):\n"
                                     << fittest::Describe(misfits);
    }
}

// No script is set here, so the change from 1040 to English is the dialog's own work.
TEST_F(ToolBoxTest, ALanguageWithoutTextsShowsEnglishUntilTheToolBoxResetsIt) {
    SetUiLanguage(1040);
    EXPECT_EQ(LoadLangString(431), "ToolBox");
    EXPECT_EQ(LoadLangString(433), "Format Card");
    ScriptedToolBox dlg(card, settings, target);
    Run(dlg);
    EXPECT_EQ(dlg.initial.caption, "ToolBox");
    EXPECT_EQ(dlg.initial.language, 4);
    EXPECT_EQ(GetUiLanguage(), kEnglishLanguage);
}
