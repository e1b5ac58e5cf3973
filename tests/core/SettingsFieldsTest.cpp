// FIELD=VALUE works the panel so that the next capture yields the value.
#include "core/ColorGroups.h"
#include "core/SettingsFields.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>

namespace sn {

namespace {

// Prefecture p has p municipalities named "p-1", "p-2", ...
std::vector<std::string> Towns(int p)
{
    // The prefecture number in each name shows which prefecture filled a list, and the differing
    // counts give each prefecture its own upper limit for municipalityNo.
    std::vector<std::string> names;
    for (int m = 1; m <= p; ++m)
        names.push_back(std::to_string(p) + "-" + std::to_string(m));
    return names;
}

// Keeps a panel together with its settings, because a user colour is held in the settings and
// survives a capture there, while lists, switches and months are read from the panel at each
// capture.
struct Fixture {
    PanelModel panel = InitialPanel(2026);
    RenderSettings settings;
    Fixture()
    {
        std::vector<std::string> prefectures;
        for (int p = 1; p <= 47; ++p)
            prefectures.push_back("P" + std::to_string(p));
        // Start-up selects prefecture 25, which has 25 towns here, and the 11th of them; the tests
        // below rely on both numbers.
        FillPlaceLists(panel, prefectures, Towns);
    }
    // Gives nullopt when the assignment was taken, else the message of the refusal.
    std::optional<std::string> Set(const std::string& a) { return ApplySetting(a, panel, settings, Towns); }
    // Returns a copy, so settings captured earlier can still be compared after a later Set and
    // capture.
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
        int RenderSettings::*field;
        int expected;
    };
    // Most values sit at an end of their list, where a reading that is off by one would fall
    // outside it or give a neighbouring number.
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
        // Each assignment gets a fresh panel, so none can pass on the strength of an earlier one.
        Fixture f;
        ASSERT_EQ(f.Set(c.assignment), std::nullopt) << c.assignment;
        EXPECT_EQ(f.Captured().*c.field, c.expected) << c.assignment;
    }

    Fixture f;
    ASSERT_EQ(f.Set("showMilkyWay=1"), std::nullopt);
    ASSERT_EQ(f.Set("showConstellationLines=0"), std::nullopt);
    ASSERT_EQ(f.Set("venusMonths=2,4,6"), std::nullopt);
    // An empty value is valid and clears the whole row, whereas a month 0 is refused in the test
    // of refusals below.
    ASSERT_EQ(f.Set("saturnMonths="), std::nullopt);
    const RenderSettings s = f.Captured();
    EXPECT_TRUE(s.showMilkyWay);
    EXPECT_FALSE(s.showConstellationLines);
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
    // The town is named before its prefecture, and the pair still ends at the 13th of the 13
    // towns, so callers need not put these two in order.
    ASSERT_EQ(ApplySettings({"municipalityNo=13", "prefectureNo=13"}, f.panel, f.settings, Towns), std::nullopt);
    EXPECT_EQ(f.panel.combo4.entries.front(), "13-1");
    EXPECT_EQ(f.Captured().prefectureNo, 13);
    EXPECT_EQ(f.Captured().municipalityNo, 13);
    // Prefecture 2 has only two towns, so position 13 cannot be kept; the refilled list starts at
    // its first town.
    ASSERT_EQ(f.Set("prefectureNo=2"), std::nullopt);
    EXPECT_EQ(f.Captured().municipalityNo, 1);
    EXPECT_NE(f.Set("municipalityNo=3"), std::nullopt); // prefecture 2 has two
    EXPECT_NE(f.Set("prefectureNo=48"), std::nullopt);
}

TEST(SettingsFields, ColoursGoThroughTheUserOptionOrSelectAnOption)
{
    Fixture f;
    // The # form is written red first and the &H form blue first, so #FFFF00 and &H0000FFFF both
    // mean yellow.
    ASSERT_EQ(f.Set("starColor=#FFFF00"), std::nullopt);
    EXPECT_EQ(f.Captured().starColor, Rgb(255, 255, 0));
    EXPECT_EQ(f.Captured().starColor, Rgb(255, 255, 0)); // the user option keeps it at every capture
    ASSERT_EQ(f.Set("nameColor=&H0000FFFF"), std::nullopt);
    EXPECT_EQ(f.Captured().nameColor, Color(0x0000FFFF));

    // A white user colour fills the disc; only the white option draws the outline.
    ASSERT_EQ(f.Set("discColor=#FFFFFF"), std::nullopt);
    EXPECT_EQ(f.Captured().discColor, kWhite);
    EXPECT_FALSE(f.Captured().discOutlineOnly);
    ASSERT_EQ(f.Set("discColor=OptionR_white"), std::nullopt);
    EXPECT_TRUE(f.Captured().discOutlineOnly);

    // The user colour set above must not remain once a fixed option is selected: the spectral
    // option stores black over the yellow.
    ASSERT_EQ(f.Set("starColor=OptionK_spectl"), std::nullopt);
    EXPECT_EQ(f.Captured().starColor, kBlack);
    ASSERT_EQ(f.Set("nameColor=OptionSn_cyan"), std::nullopt);
    EXPECT_EQ(f.Captured().nameColor, Color(0xFFFF80)); // the stored value, not the swatch
}

TEST(SettingsFields, RefusesUnknownNamesAndValuesOutOfRangeLeavingThePanel)
{
    // Besides values just past a range, the table holds malformed numbers, a colour wider than 24
    // bits, and a user option named without a colour. discOutlineOnly and edoFontName are members
    // of RenderSettings but cannot be set by name, and 26 is one more than the towns of the
    // start-up prefecture 25.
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
        ASSERT_NE(err, std::nullopt) << a;
        EXPECT_FALSE(err->empty());
        const RenderSettings after = f.Captured();
        // One list, one colour and one row of months stand for the panel; a refused value such as
        // "venusMonths=1,13" must not leave month 1 ticked on its own.
        EXPECT_EQ(after.radiusCm, before.radiusCm) << a;
        EXPECT_EQ(after.starColor, before.starColor) << a;
        EXPECT_EQ(after.venusMonths, before.venusMonths) << a;
    }
    Fixture f;
    // The message has to name the field that was refused or, for a bad value, show the range that
    // is allowed.
    EXPECT_NE(f.Set("bogus=1")->find("bogus"), std::string::npos);
    EXPECT_NE(f.Set("radiusCm=51")->find("5..50"), std::string::npos);
}

TEST(SettingsFields, HelpListsEveryFieldWithRangeAndInitialValue)
{
    Fixture f;
    const std::string help = SettingsHelp(f.panel);
    // The two spaces are part of the text searched for, so a name that merely follows a single
    // space elsewhere in the help does not count.
    for (const SettingsField& field : SettingsFields())
        EXPECT_NE(help.find(std::string("  ") + field.name), std::string::npos) << field.name;
    // The initial values and the town range come from the panel passed in: 1..25 is the length of
    // the town list filled for prefecture 25.
    for (const char* line : {"radiusCm=5..50  初期値 8", "faintestMagnitude=0..5  初期値 5",
                             "month=0..12  初期値 0", "year=2000..2050  初期値 2026",
                             "prefectureNo=1..47  初期値 25", "municipalityNo=1..25  初期値 11",
                             "初期値 1,3,5,7,9,12", "starColor=#RRGGBB | &H00BBGGRR | OptionK_black",
                             "初期値 #000000 (OptionK_black)", "showConstellationLines=0|1  初期値 1"})
        EXPECT_NE(help.find(line), std::string::npos) << line;
}

} // namespace sn

namespace sn {

TEST(SettingsFields, ListsReadByPositionGiveTheNumberShown)
{
    const PanelModel panel = InitialPanel(2026);
    for (const SettingsField& f : SettingsFields()) {
        // Reading by position is right only while the entries count up in step with their
        // positions, as month entry 12 shows "12". Lists read by text have no such tie and are
        // passed over.
        if (f.kind != FieldKind::List || f.reading != ListReading::ByPosition)
            continue;
        const PanelList& list = panel.*f.list;
        for (int i = 0; i < static_cast<int>(list.entries.size()); ++i) // "毎" reads as 0
            EXPECT_EQ(ListValueAt(f, list, i), std::atoi(list.entries[static_cast<std::size_t>(i)].c_str()))
                << f.name << " entry " << i;
    }
}

namespace {

// A panel with every kind of control away from its start-up state.
Fixture Changed()
{
    Fixture f;
    // The checks are EXPECT because a fatal ASSERT cannot be used in a function that returns a
    // value.
    for (const char* a : {"showMilkyWay=1", "showConstellationLines=0", "radiusCm=12", "faintestMagnitude=2",
                          "year=2031", "month=7", "day=15", "prefectureNo=13", "municipalityNo=9",
                          "venusMonths=2,4", "saturnMonths=", "starColor=#123456", "nameColor=OptionSn_cyan"})
        EXPECT_EQ(f.Set(a), std::nullopt) << a;
    f.panel.check8 = false;
    f.panel.check9 = true;
    // The swatch is set although the user option of this group is not selected, so storing must
    // keep the swatches apart from the selected options.
    f.panel.userSwatch[static_cast<std::size_t>(ColorGroupIndex(&RenderSettings::milkyWayColor))] = 0xABCDEF;
    f.panel.chooserColor = 0x654321;
    return f;
}

// Maps the text before the first '=' to its whole line. A line without '=' is its own key, and of
// two lines with one key the later stays.
std::map<std::string, std::string> Lines(const std::string& text)
{
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        out[line.substr(0, line.find('='))] = line;
    return out;
}

} // namespace

TEST(StoredPanel, RestoresEveryKindOfControl)
{
    Fixture changed = Changed();
    const std::string text = StorePanel(changed.panel);

    // The same text with CR LF line ends must restore the same panel, without the CR ending up in
    // the values.
    for (const std::string& stored : {text, std::regex_replace(text, std::regex("\n"), "\r\n")}) {
        Fixture start;
        RenderSettings s;
        // Restoring works on a start-up panel with filled place lists, and Towns supplies the list
        // of the restored prefecture.
        const PanelModel p = RestorePanel(stored, start.panel, s, Towns);
        EXPECT_TRUE(p.check1);
        EXPECT_FALSE(p.check2);
        EXPECT_TRUE(p.check3); // not changed, stays
        EXPECT_EQ(p.comboR.SelectedText(), "12");
        EXPECT_EQ(p.combo1.SelectedText(), "2");
        EXPECT_EQ(p.comboNen.SelectedText(), "2031");
        EXPECT_EQ(p.comboGatsu.SelectedText(), "7");
        EXPECT_EQ(p.comboNichi.SelectedText(), "15");
        // Position 12 is prefecture 13, since positions count from 0.
        EXPECT_EQ(p.combo3.selected, 12);
        ASSERT_EQ(p.combo4.entries.size(), 13u); // refilled for prefecture 13
        EXPECT_EQ(p.combo4.SelectedText(), "13-9");
        EXPECT_EQ(p.months[kVenus], changed.panel.months[kVenus]);
        EXPECT_EQ(p.months[kSaturn], MonthFlags{});
        EXPECT_EQ(p.colorOption, changed.panel.colorOption);
        EXPECT_EQ(p.userSwatch, changed.panel.userSwatch);
        EXPECT_FALSE(p.check8);
        EXPECT_TRUE(p.check9);
        EXPECT_EQ(p.chooserColor, 0x654321u);
        // The selected user colour is in the settings before any chooser runs.
        EXPECT_EQ(s.starColor, Rgb(0x12, 0x34, 0x56));
        // Capture comes only after the check above, so that check sees what RestorePanel itself
        // wrote; from here on the colour must also survive a capture.
        CaptureSettings(p, s);
        EXPECT_EQ(s.starColor, Rgb(0x12, 0x34, 0x56));
        EXPECT_EQ(s.nameColor, Color(0xFFFF80));
        // Storing the restored panel gives back the first text exactly, for the CR LF input too,
        // which also covers the controls not checked one by one.
        EXPECT_EQ(StorePanel(p), text);
    }
}

TEST(StoredPanel, AnUnreadableLineFallsBackToThatFieldsInitialValueOnly)
{
    const Fixture initial;
    const auto initialLines = Lines(StorePanel(initial.panel));
    const std::string changedText = StorePanel(Changed().panel);
    const auto changedLines = Lines(changedText);

    struct Case { const char* key; const char* line; };
    // Each case names the stored field to damage and the line that takes its place; the field must
    // be one that Changed moves off its initial value.
    const Case cases[] = {
        {"showMilkyWay", "showMilkyWay=2"},
        {"radiusCm", "radiusCm=51"},
        {"radiusCm", "radiusCm=twelve"},
        {"year", "year=1999"},
        {"month", "month=-1"},
        {"prefectureNo", "prefectureNo=0"},      // the towns of prefecture 25; its 9th is kept
        {"municipalityNo", "municipalityNo=99"}, // the 11th town of prefecture 13
        {"venusMonths", "venusMonths=1,13"},
        {"starColor", "starColor=OptionK_purple"},
        {"starColor.user", "starColor.user=#GGGGGG"},
        {"milkyWayColor.user", "milkyWayColor.user=&H1000000"},
        {"allSkyVersion", "allSkyVersion=yes"},
        {"chooserColor", "chooserColor="},
        {"radiusCm", "radiusCm"},               // no value at all
        {"day", "# day missing"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(changedLines.at(c.key), initialLines.at(c.key)) << c.key; // the fallback shows
        // The '=' after the key keeps starColor from matching starColor.user. The pattern also
        // takes in the newline before the line, and $1 puts it back so that two lines are not
        // joined.
        std::string text = std::regex_replace(changedText, std::regex("(^|\n)" + std::string(c.key) + "=[^\n]*"),
                                              "$1" + std::string(c.line));
        text += "someFutureField=3\n=\n%%%\n"; // lines of another version are passed over

        Fixture start;
        RenderSettings s;
        // Storing the restored panel again lets every field be compared as a line of text,
        // whatever kind of control it belongs to.
        const auto restored = Lines(StorePanel(RestorePanel(text, start.panel, s, Towns)));
        // Only the damaged field may show its initial line. With "radiusCm=51" the radius returns
        // to 8, while the year stays at 2031 and the other fields keep their changed values.
        for (const auto& [key, line] : changedLines)
            EXPECT_EQ(restored.at(key), key == c.key ? initialLines.at(key) : line) << c.line;
    }
}

TEST(StoredPanel, ATextOfNoStoredLinesGivesTheInitialPanel)
{
    const Fixture initial;
    const std::string expected = StorePanel(initial.panel);
    // The explicit length carries the second text past its embedded zero byte, where a plain C
    // string would end. The third has known field names but no '=', so neither line holds a value.
    for (const std::string& text : {std::string(), std::string("\xFF\xFE\0garbage\n=\n==\n", 17),
                                   std::string("radiusCm\nstarColor\n")}) {
        Fixture start;
        RenderSettings s;
        EXPECT_EQ(StorePanel(RestorePanel(text, start.panel, s, Towns)), expected);
    }
}

} // namespace sn
