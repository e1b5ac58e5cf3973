// Capture of the panel into the render settings, without widgets.
#include "core/PanelModel.h"

#include <gtest/gtest.h>

namespace sn {

namespace {

// Answers every request with the one scripted colour, or hands the preset back when built with
// nullopt. It keeps each preset, so a test can check at which colour the chooser was opened.
class ScriptedChooser : public ColorChooser {
public:
    explicit ScriptedChooser(std::optional<Color> pick) : pick_(pick) {}
    Color Choose(Color preset) override
    {
        presets.push_back(preset);
        return pick_.value_or(preset); // nullopt = the user cancels
    }
    std::optional<Color> pick_;
    std::vector<Color> presets;
};

int Group(Color RenderSettings::*field) { return ColorGroupIndex(field); }

// Finds an option by its control name, so the tests do not depend on the order of the options. The
// name must be one the group has: callers use the result as an index without testing for -1.
int OptionIndex(int group, const std::string& control)
{
    const auto& opts = ColorGroups()[static_cast<std::size_t>(group)].options;
    for (std::size_t i = 0; i < opts.size(); ++i)
        if (control == opts[i].control)
            return static_cast<int>(i);
    return -1;
}

} // namespace

TEST(Capture, InitialPanelGivesTheInitialSettings)
{
    PanelModel panel = InitialPanel(2026);
    // FillPlaceLists is not called here, so the start-up positions are set by hand. Capture stores
    // the position plus one: 24 gives prefecture 25 and 10 gives municipality 11.
    panel.combo3.selected = 24;
    panel.combo4.selected = 10;
    RenderSettings s;
    CaptureSettings(panel, s);

    EXPECT_FALSE(s.showMilkyWay);
    EXPECT_TRUE(s.showConstellationLines);
    EXPECT_TRUE(s.showConstellationNames);
    EXPECT_FALSE(s.showGreatTriangles);
    EXPECT_FALSE(s.makeCover);
    EXPECT_TRUE(s.fillStars);
    EXPECT_TRUE(s.showVenus && s.showMars && s.showJupiter && s.showSaturn);
    EXPECT_EQ(s.radiusCm, 8);
    EXPECT_EQ(s.faintestMagnitude, 5);
    EXPECT_EQ(s.constellationLineWidth, 3);
    EXPECT_EQ(s.nameFontSize, 4);
    EXPECT_EQ(s.milkyWayDotWidth, 2);
    EXPECT_EQ(s.gridLineWidth, 2);
    EXPECT_EQ(s.planetFontSize, 6);
    EXPECT_EQ(s.planetLineWidth, 2);
    EXPECT_EQ(s.year, 2026);
    EXPECT_EQ(s.month, 0);
    EXPECT_EQ(s.day, 1);
    EXPECT_EQ(s.prefectureNo, 25);
    EXPECT_EQ(s.municipalityNo, 11);
    EXPECT_TRUE(s.discOutlineOnly);
    EXPECT_EQ(s.discColor, 0xFFFFFFu);
    EXPECT_EQ(s.coverColor, 0xFFFFFFu);
    EXPECT_EQ(s.starColor, 0u);

    // The flags are indexed by the month number itself, 1 to 12, so index 0 stays false.
    MonthFlags venus{};
    for (int m : {1, 3, 5, 7, 9, 12})
        venus[static_cast<std::size_t>(m)] = true;
    EXPECT_EQ(s.venusMonths, venus);
    EXPECT_TRUE(s.saturnMonths[1] && s.saturnMonths[12] && !s.saturnMonths[6]);
}

TEST(Capture, ListsReadByTextAndByPosition)
{
    PanelModel panel = InitialPanel(2026);
    // The magnitude is read from the entry's text: position 5 shows "0", and a reading by position
    // would give 5. The radius list starts at 5, so its position 45 shows "50".
    panel.combo1.selected = 5; // "0"
    panel.comboGatsu.selected = 12;
    panel.comboR.selected = 45; // "50"
    RenderSettings s;
    CaptureSettings(panel, s);
    EXPECT_EQ(s.faintestMagnitude, 0);
    EXPECT_EQ(s.month, 12);
    EXPECT_EQ(s.radiusCm, 50);

    panel.comboGatsu.selected = 0; // "毎"
    CaptureSettings(panel, s);
    EXPECT_EQ(s.month, 0);
}

TEST(Capture, YearListIsClampedToThePlanetSeries)
{
    // Years outside 2000 to 2050 go to the nearer end, and a date that does not begin with its
    // year gives 2000.
    struct Case { std::string date; int year; };
    for (const Case& c : {Case{"2005/01/27", 2005}, {"2026/12/20", 2026}, {"2060/01/01", 2050},
                          {"1999/12/31", 2000}, {"1/27/2005", 2000}}) {
        EXPECT_EQ(ClampedYear(c.date), c.year) << c.date;
    }
    // The start-up year is clamped in the same way, so 2070 selects the last entry of the list.
    const PanelModel p = InitialPanel(2070);
    EXPECT_EQ(p.comboNen.entries.front(), "2000");
    EXPECT_EQ(p.comboNen.entries.back(), "2050");
    EXPECT_EQ(p.comboNen.SelectedText(), "2050");
}

TEST(Capture, SpectralOptionStoresBlack)
{
    PanelModel panel = InitialPanel(2026);
    RenderSettings s;
    const int k = Group(&RenderSettings::starColor);
    // Yellow is captured first, so the black that follows must come from the spectral option and
    // not from the initial settings. Colours hold red in the lowest byte, which makes yellow
    // 0x00FFFF.
    panel.colorOption[k] = OptionIndex(k, "OptionK_yellow");
    CaptureSettings(panel, s);
    EXPECT_EQ(s.starColor, 0x00FFFFu);
    panel.colorOption[k] = OptionIndex(k, "OptionK_spectl");
    CaptureSettings(panel, s);
    EXPECT_EQ(s.starColor, 0u);
}

TEST(Capture, SwatchAndStoredValueDifferForCyan)
{
    // The two values differ only in the red byte, 0x00 in the swatch and 0x80 in the stored
    // colour, so a capture that took the swatch would be noticed.
    const int sn = Group(&RenderSettings::nameColor);
    const ColorOption& cyan = ColorGroups()[sn].options[OptionIndex(sn, "OptionSn_cyan")];
    EXPECT_EQ(cyan.swatch, 0xFFFF00u);
    EXPECT_EQ(cyan.stored, 0xFFFF80u);
}

TEST(Capture, UserColourSurvivesCaptureWhileSelected)
{
    PanelModel panel = InitialPanel(2026);
    RenderSettings s;
    const int k = Group(&RenderSettings::starColor);
    ScriptedChooser chooser(0x123456u);
    panel.colorOption[k] = OptionIndex(k, "OptionK_usr");
    ChooseUserColor(k, panel, s, chooser);
    EXPECT_EQ(s.starColor, 0x123456u);
    EXPECT_EQ(panel.userSwatch[k], 0x123456u);
    // While the user option is selected, capture has to leave the colour that ChooseUserColor
    // stored. The second call shows that repeating it changes nothing either.
    CaptureSettings(panel, s);
    CaptureSettings(panel, s);
    EXPECT_EQ(s.starColor, 0x123456u);

    panel.colorOption[k] = OptionIndex(k, "OptionK_white");
    CaptureSettings(panel, s);
    EXPECT_EQ(s.starColor, 0xFFFFFFu);

    // Another group's chooser opens at the colour last returned in any group.
    const int m = Group(&RenderSettings::milkyWayColor);
    ScriptedChooser cancel(std::nullopt);
    ChooseUserColor(m, panel, s, cancel);
    ASSERT_EQ(cancel.presets.size(), 1u);
    // White was captured in between, yet the preset is still 0x123456: only a chooser's answer
    // moves it, not a capture.
    EXPECT_EQ(cancel.presets[0], 0x123456u);
    EXPECT_EQ(s.milkyWayColor, 0x123456u); // a cancelled choice still stores a colour
}

TEST(Capture, CancelledFirstChooserGivesWhite)
{
    PanelModel panel = InitialPanel(2026);
    RenderSettings s;
    // No colour has been chosen on this panel yet, so the preset that the cancelled chooser
    // returns is the initial one, white.
    ScriptedChooser cancel(std::nullopt);
    const int r = Group(&RenderSettings::discColor);
    panel.colorOption[r] = OptionIndex(r, "OptionR_usr");
    ChooseUserColor(r, panel, s, cancel);
    EXPECT_EQ(s.discColor, 0xFFFFFFu);
    CaptureSettings(panel, s);
    // A user colour that happens to be white still fills the disc.
    EXPECT_FALSE(s.discOutlineOnly);
    EXPECT_EQ(s.discColor, 0xFFFFFFu);
}

TEST(Capture, TextFaceNeedsBothEdoSwitches)
{
    // The face name alone and the name with edoEra both still give the gothic face; only adding
    // kanjiDateTime brings in the Edo face.
    RenderSettings s;
    s.edoFontName = kEdoFace;
    EXPECT_EQ(s.TextFace(), kGothicFace);
    s.edoEra = true;
    EXPECT_EQ(s.TextFace(), kGothicFace);
    s.kanjiDateTime = true;
    EXPECT_EQ(s.TextFace(), kEdoFace);
}

} // namespace sn

#include "core/SettingsFields.h"

namespace sn {

TEST(Capture, StartUpPlaceListsNeverSelectPastTheList)
{
    const std::vector<std::string> prefectures(47, "県");
    struct Case { int municipalities; int selected; int captured; };
    // The wanted start is position 10. With 11 towns it is the last entry; with 3 the selection
    // goes to the first entry, not the last; with none it is -1, which capture turns into
    // municipality 0.
    for (const Case c : {Case{20, 10, 11}, {11, 10, 11}, {3, 0, 1}, {0, -1, 0}}) {
        PanelModel panel = InitialPanel(2026);
        FillPlaceLists(panel, prefectures, [&](int) { return std::vector<std::string>(c.municipalities, "町"); });
        EXPECT_EQ(panel.combo3.selected, 24);
        EXPECT_EQ(panel.combo4.selected, c.selected) << c.municipalities;
        RenderSettings s;
        CaptureSettings(panel, s);
        EXPECT_EQ(s.municipalityNo, c.captured) << c.municipalities;
    }
}

} // namespace sn
