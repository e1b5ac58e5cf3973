// FIELD=VALUE works the panel so that the next capture yields the value.
#include "core/ColorGroups.h"
#include "core/SettingsFields.h"

#include <gtest/gtest.h>

namespace sn {

namespace {

// Prefecture p has p municipalities named "p-1", "p-2", ...
std::vector<std::string> Towns(int p)
{
    std::vector<std::string> names;
    // The count depends on the prefecture and the name carries it: prefecture 2 gives "2-1" and
    // "2-2", so a list left from another prefecture is noticed.
    for (int m = 1; m <= p; ++m)
        names.push_back(std::to_string(p) + "-" + std::to_string(m));
    return names;
}

// A panel as at the start, with 47 prefectures and their towns filled in. The tests rely on its
// initial values: the year 2026, prefecture 25 and municipality 11.
struct Fixture {
    PanelModel panel = InitialPanel(2026);
    RenderSettings settings;
    Fixture()
    {
        std::vector<std::string> prefectures;
        for (int p = 1; p <= 47; ++p)
            prefectures.push_back("P" + std::to_string(p));
        FillPlaceLists(panel, prefectures, Towns);
    }
    // Nothing when the assignment was applied, else the message. It takes the same `Towns` that
    // filled the lists, so a new prefecture refills from the same source.
    std::optional<std::string> Set(const std::string& a) { return ApplySetting(a, panel, settings, Towns); }
    // Every capture writes into the same `settings`, as repeated captures in one session do, and
    // returns a copy that later captures leave alone.
    RenderSettings Captured()
    {
        CaptureSettings(panel, settings);
        return settings;
    }
};

} // namespace

TEST(SettingsFields, ListsSwitchesAndMonthsCaptureTheValueSet)
{
    struct Case {
        const char* assignment;
        // A member pointer lets one loop check different int fields.
        int RenderSettings::*field;
        int expected;
    };
    const Case lists[] = {
        {"radiusCm=8", &RenderSettings::radiusCm, 8},
        {"radiusCm=50", &RenderSettings::radiusCm, 50},
        {"faintestMagnitude=0", &RenderSettings::faintestMagnitude, 0},
        {"month=0", &RenderSettings::month, 0},
        {"month=12", &RenderSettings::month, 12},
        {"day=31", &RenderSettings::day, 31},
        {"year=2050", &RenderSettings::year, 2050},
        {"planetFontSize=30", &RenderSettings::planetFontSize, 30},
        {"planetLineWidth=9", &RenderSettings::planetLineWidth, 9},
        {"nameFontSize=3", &RenderSettings::nameFontSize, 3},
        {"milkyWayDotWidth=6", &RenderSettings::milkyWayDotWidth, 6},
    };
    for (const Case& c : lists) {
        // A new panel for each row, so that no value rides on the one set before it.
        Fixture f;
        ASSERT_EQ(f.Set(c.assignment), std::nullopt) << c.assignment;
        EXPECT_EQ(f.Captured().*c.field, c.expected) << c.assignment;
    }

    Fixture f;
    ASSERT_EQ(f.Set("showMilkyWay=1"), std::nullopt);
    ASSERT_EQ(f.Set("showConstellationLines=0"), std::nullopt);
    ASSERT_EQ(f.Set("venusMonths=2,4,6"), std::nullopt);
    // An empty list is valid and clears the whole row.
    ASSERT_EQ(f.Set("saturnMonths="), std::nullopt);
    const RenderSettings s = f.Captured();
    EXPECT_TRUE(s.showMilkyWay);
    EXPECT_FALSE(s.showConstellationLines);
    // The flags are indexed by the month's own number: "2,4,6" sets entries 2, 4 and 6.
    MonthFlags even{};
    even[2] = even[4] = even[6] = true;
    EXPECT_EQ(s.venusMonths, even);
    EXPECT_EQ(s.saturnMonths, MonthFlags{});
    EXPECT_TRUE(s.marsMonths[4]); // untouched rows keep their ticks
}

TEST(SettingsFields, PrefectureRefillsTheTownsAndTownsAreCheckedAgainstIt)
{
    Fixture f;
    EXPECT_EQ(f.Captured().prefectureNo, 25);
    EXPECT_EQ(f.Captured().municipalityNo, 11);
    // The town comes first on purpose. A change of prefecture puts the town back to 1, as shown
    // below, so 13 survives only if the prefecture is applied before it, whatever the order given.
    ASSERT_EQ(ApplySettings({"municipalityNo=13", "prefectureNo=13"}, f.panel, f.settings, Towns), std::nullopt);
    EXPECT_EQ(f.panel.combo4.entries.front(), "13-1");
    EXPECT_EQ(f.Captured().prefectureNo, 13);
    EXPECT_EQ(f.Captured().municipalityNo, 13);
    // Set alone, the prefecture selects the first of its towns; the earlier 13 does not exist
    // among two.
    ASSERT_EQ(f.Set("prefectureNo=2"), std::nullopt);
    EXPECT_EQ(f.Captured().municipalityNo, 1);
    EXPECT_NE(f.Set("municipalityNo=3"), std::nullopt); // prefecture 2 has two
    EXPECT_NE(f.Set("prefectureNo=48"), std::nullopt);
}

TEST(SettingsFields, ColoursGoThroughTheUserOptionOrSelectAnOption)
{
    Fixture f;
    ASSERT_EQ(f.Set("starColor=#FFFF00"), std::nullopt);
    EXPECT_EQ(f.Captured().starColor, Rgb(255, 255, 0));
    EXPECT_EQ(f.Captured().starColor, Rgb(255, 255, 0)); // the user option keeps it at every capture
    // The &H form is written blue, green, red: 0000FFFF has no blue and full green and red, the
    // same yellow as #FFFF00.
    ASSERT_EQ(f.Set("nameColor=&H0000FFFF"), std::nullopt);
    EXPECT_EQ(f.Captured().nameColor, Color(0x0000FFFF));

    // A white user colour fills the disc; only the white option draws the outline.
    ASSERT_EQ(f.Set("discColor=#FFFFFF"), std::nullopt);
    EXPECT_EQ(f.Captured().discColor, kWhite);
    EXPECT_FALSE(f.Captured().discOutlineOnly);
    ASSERT_EQ(f.Set("discColor=OptionR_white"), std::nullopt);
    EXPECT_TRUE(f.Captured().discOutlineOnly);

    // A named option takes over from the yellow user colour set earlier; this one is captured as
    // black.
    ASSERT_EQ(f.Set("starColor=OptionK_spectl"), std::nullopt);
    EXPECT_EQ(f.Captured().starColor, kBlack);
    ASSERT_EQ(f.Set("nameColor=OptionSn_cyan"), std::nullopt);
    EXPECT_EQ(f.Captured().nameColor, Color(0xFFFF80)); // the stored value, not the swatch
}

TEST(SettingsFields, RefusesUnknownNamesAndValuesOutOfRangeLeavingThePanel)
{
    // Values just past both ends (4 and 51 for 5..50), trailing text, a missing "=", a colour of
    // more than 24 bits, and options or fields that cannot be set this way. Month 0 is valid for
    // `month` but not in a list of months, and town 26 fails because the initial prefecture 25 has
    // 25 towns.
    const char* refused[] = {
        "bogus=1",           "radiusCm=4",         "radiusCm=51",        "radiusCm=8cm",
        "month=13",          "day=0",              "year=1999",          "faintestMagnitude=6",
        "showMilkyWay=2",    "venusMonths=0",      "venusMonths=1,13",   "starColor=#GGGGGG",
        "starColor=FFFF00",  "starColor=&H1000000", "starColor=OptionK_usr", "discOutlineOnly=1",
        "edoFontName=x",     "radiusCm",           "municipalityNo=26",
    };
    for (const char* a : refused) {
        Fixture f;
        const RenderSettings before = f.Captured();
        const auto err = f.Set(a);
        // Asserted rather than expected, since the next line reads the message through `err`.
        ASSERT_NE(err, std::nullopt) << a;
        EXPECT_FALSE(err->empty());
        const RenderSettings after = f.Captured();
        // A number, a colour and a row of months stand for the panel. "venusMonths=1,13" must not
        // leave month 1 applied when 13 is refused.
        EXPECT_EQ(after.radiusCm, before.radiusCm) << a;
        EXPECT_EQ(after.starColor, before.starColor) << a;
        EXPECT_EQ(after.venusMonths, before.venusMonths) << a;
    }
    Fixture f;
    // The message has to help the user: it names the unknown field, or gives the range allowed.
    EXPECT_NE(f.Set("bogus=1")->find("bogus"), std::string::npos);
    EXPECT_NE(f.Set("radiusCm=51")->find("5..50"), std::string::npos);
}

TEST(SettingsFields, HelpListsEveryFieldWithRangeAndInitialValue)
{
    Fixture f;
    const std::string help = SettingsHelp(f.panel);
    // Runs over the table of fields itself, so a field added there is checked for its help line
    // without a change here.
    for (const SettingsField& field : SettingsFields())
        EXPECT_NE(help.find(std::string("  ") + field.name), std::string::npos) << field.name;
    // Ranges and initial values follow the panel passed in: 2026 comes from the fixture, and towns
    // end at 25 because prefecture 25 is selected.
    for (const char* line : {"radiusCm=5..50  initial 8", "faintestMagnitude=0..5  initial 5",
                             "month=0..12  initial 0", "year=2000..2050  initial 2026",
                             "prefectureNo=1..47  initial 25", "municipalityNo=1..25  initial 11",
                             "initial 1,3,5,7,9,12", "starColor=#RRGGBB | &H00BBGGRR | OptionK_black",
                             "initial #000000 (OptionK_black)", "showConstellationLines=0|1  initial 1"})
        EXPECT_NE(help.find(line), std::string::npos) << line;
}

} // namespace sn
