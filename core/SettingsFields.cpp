/*
 * Holds the table that ties each setting's name to its panel control, its place in RenderSettings,
 * its limits and its start value, and the code that works from that table. Assignments of the form
 * name=value are looked up, parsed by the row's kind and written mostly to the PanelModel. The
 * same rows produce the help text and the saved form of a panel, and read that form back.
 * Prefecture and municipality are coupled: choosing a prefecture replaces the municipality list,
 * so wherever both are set the prefecture has to come first.
 */
#include "core/SettingsFields.h"

#include "core/ColorGroups.h"
#include "core/Utf8.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace sn {

namespace {

SettingsField Switch(const char* name, const char* control, PanelFrame frame, const char* caption,
                     bool PanelModel::*box, bool RenderSettings::*flag, bool initiallyOn)
{
    // The braces fill the leading members of SettingsField by position, here and in the builders
    // below, so reordering those members would silently put a caption or unit in the wrong place.
    SettingsField f{name, FieldKind::Switch, control, frame, caption};
    f.box = box;
    f.flag = flag;
    f.initiallyOn = initiallyOn;
    return f;
}

std::vector<std::string> Numbers(int first, int last)
{
    std::vector<std::string> out;
    for (int v = first; v <= last; ++v)
        out.push_back(std::to_string(v));
    return out;
}

// Where a list sits and how it is shown: its frame, its label and the unit after it.
struct ListPlace {
    PanelFrame frame;
    const char* caption;
    // Unit and note default to empty strings rather than null because PanelPlaceText reads their
    // first character to decide whether to print them.
    const char* unit = "";
    const char* note = "";
};

// Common builder behind ByText and ByPosition. The reading decides how ListValueAt turns a
// position into a number, and the offset counts only when reading by position.
SettingsField List(const char* name, const char* control, ListPlace place, PanelList PanelModel::*list,
                   int RenderSettings::*number, ListReading reading, int offset, std::vector<std::string> entries,
                   int initial)
{
    SettingsField f{name, FieldKind::List, control, place.frame, place.caption, place.unit, place.note};
    f.list = list;
    f.number = number;
    f.reading = reading;
    f.offset = offset;
    f.entries = std::move(entries);
    f.initial = initial;
    return f;
}

SettingsField ByText(const char* name, const char* control, ListPlace place, PanelList PanelModel::*list,
                     int RenderSettings::*number, std::vector<std::string> entries, int initial)
{
    return List(name, control, place, list, number, ListReading::ByText, 0, std::move(entries), initial);
}

// The value is the position plus the offset, so the offset must equal the value of the first
// entry. For radiusCm the entries start at 5 and the offset is 5, which makes position 3 the value
// 8.
SettingsField ByPosition(const char* name, const char* control, ListPlace place, PanelList PanelModel::*list,
                         int RenderSettings::*number, int offset, std::vector<std::string> entries, int initial)
{
    return List(name, control, place, list, number, ListReading::ByPosition, offset, std::move(entries), initial);
}

// One row stands for the twelve month boxes of a planet. The planet number is the index into
// PanelModel::months, and the ticked months are used directly as indexes, so they must lie in
// 1..12.
SettingsField Months(const char* name, const char* control, const char* caption, int planet,
                     MonthFlags RenderSettings::*months, std::initializer_list<int> ticked)
{
    SettingsField f{name, FieldKind::Months, control, PanelFrame::Planets, caption};
    f.planet = planet;
    f.months = months;
    for (int m : ticked)
        f.initialMonths[static_cast<std::size_t>(m)] = true;
    return f;
}

SettingsField Colour(const char* name, Color RenderSettings::*colour)
{
    // The caption comes from the colour group, so the panel and the help share one wording. The
    // index is used unchecked: the member passed in has to belong to a group.
    const ColorGroup& g = ColorGroups()[static_cast<std::size_t>(ColorGroupIndex(colour))];
    SettingsField f{name, FieldKind::Colour, "", PanelFrame::Colours, g.caption};
    f.colour = colour;
    return f;
}

SettingsField Name(const char* name, const char* control, const char* caption, std::string PanelModel::*text,
                   std::string RenderSettings::*words, std::size_t maxChars)
{
    SettingsField f{name, FieldKind::Text, control, PanelFrame::Place, caption};
    // Setting `words` is what marks a text row as a name; TextProblem, SettingValue and
    // SettingsHelp test it to tell names from degrees.
    f.text = text;
    f.words = words;
    f.maxChars = maxChars;
    return f;
}

// Text row for a coordinate. `words` stays unset, so TextProblem parses the text as a decimal and
// checks it against minimum and maximum, both inclusive. The example travels in the note and so
// appears in the help.
SettingsField Degrees(const char* name, const char* control, const char* caption, const char* example,
                      std::string PanelModel::*text, double RenderSettings::*degrees, double minimum, double maximum)
{
    SettingsField f{name, FieldKind::Text, control, PanelFrame::Place, caption, "度", example};
    f.text = text;
    f.degrees = degrees;
    f.minimum = minimum;
    f.maximum = maximum;
    return f;
}

// Row for a value that cannot be assigned. It has no control and no frame; ApplySetting and
// SettingsHelp show the note as the reason, and nothing is stored for it.
SettingsField Derived(const char* name, const char* note, void (*derive)(const PanelModel&, RenderSettings&))
{
    SettingsField f{name, FieldKind::Derived, "", PanelFrame::None, "", "", note};
    f.derive = derive;
    return f;
}

void DeriveOutlineOnly(const PanelModel& p, RenderSettings& s)
{
    constexpr int kWhiteOption = 0; // OptionR_white
    // The number of the chosen option is compared, not the resulting colour, so picking white
    // through the user option does not by itself turn the outline mode on.
    s.discOutlineOnly = p.colorOption[static_cast<std::size_t>(ColorGroupIndex(&RenderSettings::discColor))] ==
                        kWhiteOption;
}

using PM = PanelModel;
using RS = RenderSettings;

// Prefecture and municipality lists: 25th prefecture, 11th municipality at start-up.
constexpr int kInitialPrefecture = kInitialPrefectureNo;
// Numbers counted from 1, as the offset of 1 in both rows requires; FillPlaceLists subtracts 1 to
// get list positions.
constexpr int kInitialMunicipality = 11;

} // namespace

// The switch has no default, so a compiler can warn when a new frame lacks a title. None leaves
// the switch and yields an empty string, never null, which PanelPlaceText can append as it is.
const char* FrameTitle(PanelFrame frame)
{
    switch (frame) {
    case PanelFrame::None:
        break;
    case PanelFrame::Place:
        return "観測地";
    case PanelFrame::General:
        return "全般";
    case PanelFrame::Constellations:
        return "星座";
    case PanelFrame::Other:
        return "その他";
    case PanelFrame::Stars:
        return "恒星";
    case PanelFrame::Edo:
        return "天文成象";
    case PanelFrame::Planets:
        return "惑星";
    case PanelFrame::Colours:
        return "色の指定";
    }
    return "";
}

// The table is built on the first call and lives until the program ends, so pointers to its rows
// stay valid. Row order matters: it is the order of the help and of the stored lines, and
// prefectureNo must stand before municipalityNo because restoring a prefecture resets the
// municipality.
const std::vector<SettingsField>& SettingsFields()
{
    constexpr PanelFrame Place = PanelFrame::Place, General = PanelFrame::General,
                         Figures = PanelFrame::Constellations, Other = PanelFrame::Other, Stars = PanelFrame::Stars,
                         Edo = PanelFrame::Edo, Planets = PanelFrame::Planets;
    static const std::vector<SettingsField> fields = [] {
        // The extra first entry means "every month". It sits at position 0, and with an offset of
        // 0 the remaining positions 1..12 are the month numbers themselves.
        std::vector<std::string> months = {"毎"};
        const auto oneToTwelve = Numbers(1, 12);
        months.insert(months.end(), oneToTwelve.begin(), oneToTwelve.end());
        return std::vector<SettingsField>{
            Switch("showMilkyWay", "Check1", Other, "天の川", &PM::check1, &RS::showMilkyWay, false),
            Switch("showConstellationLines", "Check2", Figures, "星座線", &PM::check2, &RS::showConstellationLines,
                   true),
            Switch("showConstellationNames", "Check3", Figures, "星座名", &PM::check3, &RS::showConstellationNames,
                   true),
            Switch("showGreatTriangles", "Check12", Figures, "大三角", &PM::check12, &RS::showGreatTriangles, false),
            Switch("showRaLines", "Check4", Other, "赤経", &PM::check4, &RS::showRaLines, false),
            Switch("showDecCircles", "Check10", Other, "赤緯", &PM::check10, &RS::showDecCircles, false),
            Switch("showEquator", "Check6", Other, "赤道", &PM::check6, &RS::showEquator, false),
            Switch("showEcliptic", "Check7", Other, "黄道", &PM::check7, &RS::showEcliptic, false),
            Switch("makeCover", "Check5", General, "星野窓", &PM::check5, &RS::makeCover, false),
            Switch("fillStars", "Check11", Stars, "中塗り", &PM::check11, &RS::fillStars, true),
            Switch("edoEra", "Check13", Edo, "天文成象", &PM::check13, &RS::edoEra, false),
            Switch("kanjiDateTime", "Check14", Edo, "日時漢字", &PM::check14, &RS::kanjiDateTime, false),
            Switch("preciseDates", "CheckSeimitsu", Planets, "精密な日付目盛り", &PM::checkSeimitsu, &RS::preciseDates,
                   false),
            Switch("assemblyGuide", "CheckKumitate", Edo, "組み立て案内", &PM::checkKumitate, &RS::assemblyGuide, true),
            Switch("largeText", "CheckOokiiMoji", Planets, "大きな文字", &PM::checkOokiiMoji, &RS::largeText, false),
            Switch("showVenus", "CheckKinse", Planets, "金星", &PM::checkKinse, &RS::showVenus, true),
            Switch("showMars", "CheckKase", Planets, "火星", &PM::checkKase, &RS::showMars, true),
            Switch("showJupiter", "CheckMokuse", Planets, "木星", &PM::checkMokuse, &RS::showJupiter, true),
            Switch("showSaturn", "CheckDose", Planets, "土星", &PM::checkDose, &RS::showSaturn, true),

            ByPosition("radiusCm", "ComboR", {General, "星野半径", "cm"}, &PM::comboR, &RS::radiusCm, 5,
                       Numbers(5, 50), 8),
            ByText("faintestMagnitude", "Combo1", {Stars, "最低等級"}, &PM::combo1, &RS::faintestMagnitude,
                   {"5", "4", "3", "2", "1", "0"}, 5),
            ByText("constellationLineWidth", "Combo5", {Figures, "線幅"}, &PM::combo5, &RS::constellationLineWidth,
                   Numbers(1, 9), 3),
            ByText("nameFontSize", "Combo2", {Figures, "文字ｻｲｽﾞ"}, &PM::combo2, &RS::nameFontSize, Numbers(3, 30),
                   4),
            ByText("milkyWayDotWidth", "Combo7", {Other, "点幅"}, &PM::combo7, &RS::milkyWayDotWidth, Numbers(1, 6),
                   2),
            ByText("gridLineWidth", "Combo6", {Other, "線幅"}, &PM::combo6, &RS::gridLineWidth, Numbers(1, 9), 2),
            ByPosition("planetFontSize", "ComboPFntSize", {Planets, "文字ｻｲｽﾞ"}, &PM::comboPFntSize,
                       &RS::planetFontSize, 3, Numbers(3, 30), 6),
            ByPosition("planetLineWidth", "ComboPwidth", {Planets, "線幅"}, &PM::comboPwidth, &RS::planetLineWidth,
                       1, Numbers(1, 9), 2),
            ByText("year", "ComboNen", {Planets, "年"}, &PM::comboNen, &RS::year, Numbers(kFirstYear, kLastYear),
                   kCurrentYear),
            ByPosition("month", "ComboGatsu", {Planets, "月", "", "0 = 毎"}, &PM::comboGatsu, &RS::month, 0, months,
                       0),
            ByPosition("day", "ComboNichi", {Planets, "日"}, &PM::comboNichi, &RS::day, 1, Numbers(1, 31), 1),
            ByPosition("prefectureNo", "Combo3", {Place, "都道府県"}, &PM::combo3, &RS::prefectureNo, 1, {},
                       kInitialPrefecture),
            ByPosition("municipalityNo", "Combo4", {Place, "市町村"}, &PM::combo4, &RS::municipalityNo, 1, {},
                       kInitialMunicipality),
            Switch("ownPlace", "CheckIdoKeido", Place, "緯度・経度を指定", &PM::checkIdoKeido, &RS::ownPlace, false),
            Name("ownPlaceName", "TextBasho", "名前", &PM::textBasho, &RS::ownPlaceName, kOwnNameMaxChars),
            Degrees("ownLatitude", "TextIdo", "北緯", "10 進、例 35.0045", &PM::textIdo, &RS::ownLatitude, kOwnLatitudeMin,
                    kOwnLatitudeMax),
            Degrees("ownLongitude", "TextKeido", "東経", "10 進、例 135.8686", &PM::textKeido, &RS::ownLongitude, kOwnLongitudeMin,
                    kOwnLongitudeMax),

            Months("venusMonths", "CheckKin", "金星の月", kVenus, &RS::venusMonths, {1, 3, 5, 7, 9, 12}),
            Months("marsMonths", "CheckKa", "火星の月", kMars, &RS::marsMonths, {1, 4, 8, 12}),
            Months("jupiterMonths", "CheckMoku", "木星の月", kJupiter, &RS::jupiterMonths, {1, 6, 12}),
            Months("saturnMonths", "CheckDo", "土星の月", kSaturn, &RS::saturnMonths, {1, 12}),

            Colour("discColor", &RS::discColor),
            Colour("starColor", &RS::starColor),
            Colour("nameColor", &RS::nameColor),
            Colour("constellationLineColor", &RS::constellationLineColor),
            Colour("equatorColor", &RS::equatorColor),
            Colour("eclipticColor", &RS::eclipticColor),
            Colour("milkyWayColor", &RS::milkyWayColor),
            Colour("gridColor", &RS::gridColor),
            Colour("coverColor", &RS::coverColor),
            Colour("windowTextColor", &RS::windowTextColor),
            Colour("venusColor", &RS::venusColor),
            Colour("marsColor", &RS::marsColor),
            Colour("jupiterColor", &RS::jupiterColor),
            Colour("saturnColor", &RS::saturnColor),

            Derived("discOutlineOnly", "discColor が最初の選択肢 OptionR_white のとき 1", DeriveOutlineOnly),
            Derived("edoFontName", "つねに \"ＤＦ行書体\"", nullptr),
        };
    }();
    return fields;
}

// Switches that exist on the panel but have no counterpart in RenderSettings, hence the null flag.
// They are saved and restored with the panel, yet ApplySetting does not know their names and the
// help omits them. Such a row must not reach SettingValue, which reads through the flag.
const std::vector<SettingsField>& PanelOnlySwitches()
{
    static const std::vector<SettingsField> fields = {
        Switch("allSkyVersion", "Check8", PanelFrame::General, "全天用", &PM::check8, nullptr, true),
        Switch("southernVersion", "Check9", PanelFrame::General, "南天用", &PM::check9, nullptr, false),
    };
    return fields;
}

// The comparison is exact, including case. The result points into the static table, so the caller
// neither frees it nor has to copy it; null means there is no such setting.
const SettingsField* FindSettingsField(const std::string& name)
{
    for (const SettingsField& f : SettingsFields())
        if (name == f.name)
            return &f;
    return nullptr;
}

const SettingsField* FindPanelControl(const std::string& control)
{
    // Unlike FindSettingsField this also covers the panel-only switches. Colour and derived rows
    // have an empty control name and are skipped, otherwise an empty argument would match the
    // first of them.
    for (const auto* rows : {&SettingsFields(), &PanelOnlySwitches()})
        for (const SettingsField& f : *rows)
            if (*f.control && control == f.control)
                return &f;
    return nullptr;
}

int ListValueAt(const SettingsField& row, const PanelList& list, int position)
{
    // Reading by position never looks at the entries and does not check the position. With nothing
    // selected (-1) and an offset of 1 the result is 0.
    if (row.reading == ListReading::ByPosition)
        return position + row.offset;
    // Reading by text needs a real entry. Without one the value is 0, which for faintestMagnitude
    // is also a legitimate choice.
    if (position < 0 || position >= static_cast<int>(list.entries.size()))
        return 0;
    // The leading-number rule, enough for list entries.
    return static_cast<int>(std::strtod(list.entries[static_cast<std::size_t>(position)].c_str(), nullptr));
}

bool SelectListValue(const SettingsField& row, PanelList& list, int value)
{
    // Goes through the existing entries and takes the first whose value matches, so a value beyond
    // the end is refused even when reading by position: municipality 11 is not found in a list of
    // 10. On failure the old selection stays.
    for (int i = 0; i < static_cast<int>(list.entries.size()); ++i) {
        if (ListValueAt(row, list, i) == value) {
            list.selected = i;
            return true;
        }
    }
    return false;
}

namespace {

std::optional<int> ParseInt(const std::string& text)
{
    int v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // The whole text must be consumed, so "12a", " 5" and "+5" are refused, and a number too large
    // for int fails through the error code instead of wrapping.
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return v;
}

// Full-width digits, point and minus as a Japanese input method types them, made ASCII.
std::string HalfWidthNumber(const std::string& text)
{
    std::string out;
    // "３５．５" becomes "35.5". A character that is neither ASCII nor one of the listed forms returns
    // the whole text untouched, and ParseDecimal then stops at it and refuses the input.
    for (const char32_t c : CodePoints(text)) {
        if (c >= U'０' && c <= U'９')
            out += static_cast<char>('0' + (c - U'０'));
        else if (c == U'．')
            out += '.';
        else if (c == U'－' || c == U'−')
            out += '-';
        else if (c < 0x80)
            out += static_cast<char>(c);
        else
            return text; // no number: refused as typed
    }
    return out;
}

// A plain decimal ("35", "35.0045", "-1.5"): no exponent, no hex, no spaces.
std::optional<double> ParseDecimal(const std::string& typed)
{
    const std::string text = HalfWidthNumber(typed);
    double v = 0;
    const char* end = text.data() + text.size();
    // The fixed format makes "1e3" stop at the e, short of the end, which counts as a failure.
    // from_chars ignores the locale, so the decimal separator is always a point.
    const auto [ptr, ec] = std::from_chars(text.data(), end, v, std::chars_format::fixed);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v)) // "nan" and "inf" parse
        return std::nullopt;
    return v;
}

// The shortest text that reads back as `v`.
std::string ShortestDecimal(double v)
{
    // The shortest form of a double, exponent included, takes at most 24 characters, so the buffer
    // suffices.
    char buf[32];
    const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, ptr) : std::string();
}

// Used for the limits in messages and help, where 20 should read as "20.0". Values a user may copy
// back go through ShortestDecimal instead, which loses no digits.
std::string OneDecimal(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

std::string Lower(std::string s)
{
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // the bytes of UTF-8 text become where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Values come in list order, which may be descending as for the magnitudes; RangeText does the
// sorting.
std::vector<int> ListValues(const SettingsField& f, const PanelList& list)
{
    std::vector<int> values;
    for (int i = 0; i < static_cast<int>(list.entries.size()); ++i)
        values.push_back(ListValueAt(f, list, i));
    return values;
}

std::string RangeText(std::vector<int> values)
{
    if (values.empty())
        return "（項目なし）";
    // Sorting and removing duplicates must come before the count below, which detects a range
    // without gaps. The magnitudes 5,4,3,2,1,0 become 0..5, since 5 - 0 + 1 equals their six
    // values; 1,3,4 spans four numbers with three values and is listed one by one.
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    if (values.back() - values.front() + 1 == static_cast<int>(values.size()))
        return std::to_string(values.front()) + ".." + std::to_string(values.back());
    std::string out;
    for (int v : values)
        out += (out.empty() ? "" : ",") + std::to_string(v);
    return out;
}

// #RRGGBB, or &H followed by up to eight hex digits of &H00BBGGRR (a trailing & allowed).
std::optional<Color> ParseColour(const std::string& text)
{
    // At most eight digits keeps the value within 32 bits. The parse accepts either letter case
    // but no sign and no 0x prefix.
    auto hex = [](const std::string& digits) -> std::optional<unsigned long> {
        if (digits.empty() || digits.size() > 8)
            return std::nullopt;
        unsigned long v = 0;
        const char* end = digits.data() + digits.size();
        const auto [ptr, ec] = std::from_chars(digits.data(), end, v, 16);
        if (ec != std::errc() || ptr != end)
            return std::nullopt;
        return v;
    };
    if (text.size() == 7 && text[0] == '#') {
        const auto v = hex(text.substr(1));
        if (!v)
            return std::nullopt;
        // Red, green and blue are passed with the higher bits still in place: for #FF8000 the
        // green argument is 0xFF80. The result relies on Rgb using the low byte of each.
        return Rgb(unsigned(*v >> 16), unsigned(*v >> 8), unsigned(*v));
    }
    if (text.size() > 2 && (text.compare(0, 2, "&H") == 0 || text.compare(0, 2, "&h") == 0)) {
        std::string digits = text.substr(2);
        if (!digits.empty() && digits.back() == '&')
            digits.pop_back();
        // A bare "&H&" has lost its last character by now and fails as empty. A value with the top
        // byte set, such as &H80000005, is no plain colour and is refused. What remains already
        // has the byte order of Color, so it is cast without swapping.
        const auto v = hex(digits);
        if (!v || *v > 0xFFFFFFul)
            return std::nullopt;
        return static_cast<Color>(*v);
    }
    return std::nullopt;
}

// Letter case does not matter, but nothing is trimmed: "1 " is neither on nor off.
std::optional<bool> ParseSwitch(const std::string& v)
{
    const std::string l = Lower(v);
    if (l == "1" || l == "true" || l == "on")
        return true;
    if (l == "0" || l == "false" || l == "off")
        return false;
    return std::nullopt;
}

// "1,3,5", or empty for none; the item that is no month 1..12 in `bad`.
std::optional<MonthFlags> ParseMonths(const std::string& value, std::string* bad = nullptr)
{
    MonthFlags flags{};
    std::stringstream in(value);
    std::string item;
    // An empty value yields no items and so no months. "1,,3" contains an empty item and is
    // refused, while a trailing comma as in "1,3," adds no item and passes. Repeated months just
    // set the same flag again.
    while (std::getline(in, item, ',')) {
        const auto m = ParseInt(item);
        if (!m || *m < 1 || *m > 12) {
            if (bad)
                *bad = item;
            return std::nullopt;
        }
        flags[static_cast<std::size_t>(*m)] = true;
    }
    return flags;
}

// Writes what ParseMonths reads, in ascending order, so "3,1" comes back as "1,3". No months gives
// an empty string.
std::string MonthsText(const MonthFlags& f)
{
    std::string out;
    for (int m = 1; m <= 12; ++m)
        if (f[static_cast<std::size_t>(m)])
            out += (out.empty() ? "" : ",") + std::to_string(m);
    return out;
}

// For colour rows alone: other kinds have no colour member to look up.
const ColorGroup& GroupOf(const SettingsField& f)
{
    return ColorGroups()[static_cast<std::size_t>(ColorGroupIndex(f.colour))];
}

// The same index addresses the group's entry in PanelModel::colorOption and
// PanelModel::userSwatch.
std::size_t GroupIndexOf(const SettingsField& f) { return static_cast<std::size_t>(ColorGroupIndex(f.colour)); }

// The option whose control name is `name` (in any case), or -1.
int OptionNamed(const ColorGroup& g, const std::string& name)
{
    for (std::size_t i = 0; i < g.options.size(); ++i)
        if (Lower(name) == Lower(g.options[i].control))
            return static_cast<int>(i);
    return -1;
}

std::string OptionNames(const ColorGroup& g)
{
    std::string out;
    // The user option is left out because ApplyColour does not accept it by name.
    for (const ColorOption& o : g.options)
        if (!o.isUser)
            out += (out.empty() ? "" : ", ") + std::string(o.control);
    return out;
}

// A list refilled keeps `selected` when it has that many entries, else its first
// entry, so a render never reads a position past the list.
void Refill(PanelList& list, std::vector<std::string> names, int selected)
{
    list.entries = std::move(names);
    const int n = static_cast<int>(list.entries.size());
    // `selected` is a position, not a value. Position 24 stays 24 in a list of 47 names and falls
    // back to 0 in a list of 10; an empty list gets -1.
    list.selected = n == 0 ? -1 : (selected >= 0 && selected < n ? selected : 0);
}

// Selects `value` in the row's list; a new prefecture refills the municipality list
// and selects its first entry.
bool SelectOnPanel(const SettingsField& f, int value, PanelModel& panel, const MunicipalityLister& municipalities)
{
    if (!SelectListValue(f, panel.*f.list, value))
        return false;
    // The row is recognised by the panel list it is bound to. The refill happens even if the same
    // prefecture is chosen again, so a municipality selected earlier is lost. Without a lister the
    // municipality list becomes empty.
    if (f.list == &PanelModel::combo3)
        Refill(panel.combo4, municipalities ? municipalities(value) : std::vector<std::string>{}, 0);
    return true;
}

// Like the other Apply functions it returns nothing on success and a finished message on failure.
std::optional<std::string> ApplyList(const SettingsField& f, const std::string& name, const std::string& value,
                                     PanelModel& panel, const MunicipalityLister& municipalities)
{
    const auto v = ParseInt(value);
    if (!v)
        return name + ": " + ShownText(value) + " は整数ではありません";
    if (SelectOnPanel(f, *v, panel, municipalities))
        return std::nullopt;
    // The value can be quoted as it stands, since ParseInt has let through nothing but digits and
    // a leading minus. The range comes from the entries now in the list, so for municipalities it
    // depends on the prefecture.
    return name + ": " + value + " は範囲（" + RangeText(ListValues(f, panel.*f.list)) + "）の外です";
}

std::optional<std::string> ApplyMonths(const SettingsField& f, const std::string& name, const std::string& value,
                                       PanelModel& panel)
{
    std::string bad;
    // Months are parsed completely before the panel is touched, so one bad item leaves the old set
    // intact. The new set replaces the old one; it is not merged with it.
    const auto flags = ParseMonths(value, &bad);
    if (!flags)
        return name + ": " + ShownText(bad) + " は 1〜12 の月ではありません（月は 1,3,5 のように書くか、空にしてください）";
    panel.months[static_cast<std::size_t>(f.planet)] = *flags;
    return std::nullopt;
}

std::optional<std::string> ApplyColour(const SettingsField& f, const std::string& name, const std::string& value,
                                       PanelModel& panel, RenderSettings& settings)
{
    const ColorGroup& group = GroupOf(f);
    const std::size_t gi = GroupIndexOf(f);
    // Option names are tried before colour notation. A named option changes the selection alone
    // and leaves the user swatch as it was.
    const int option = OptionNamed(group, value);
    if (option >= 0) {
        // Naming the user option says nothing about which colour is meant, so it is turned down
        // with a hint to write the colour itself.
        if (group.Option(option)->isUser)
            return name + ": " + group.Option(option)->control +
                   " は選べません。好きな色は #RRGGBB か &H00BBGGRR で書いてください";
        panel.colorOption[gi] = option;
        return std::nullopt;
    }
    const auto c = ParseColour(value);
    if (!c)
        return name + ": " + ShownText(value) + " は色ではありません（#RRGGBB、&H00BBGGRR、または " + OptionNames(group) +
               " のどれかにしてください）";
    // The group's user option, as if the colour had been picked in the chooser.
    panel.colorOption[gi] = group.UserOption();
    // The colour goes to the swatch, which StorePanel saves, and straight into the settings, as
    // RestoreField does for a selected user option.
    panel.userSwatch[gi] = *c;
    settings.*f.colour = *c;
    return std::nullopt;
}

std::optional<std::string> ApplyText(const SettingsField& f, const std::string& name, const std::string& value,
                                     PanelModel& panel)
{
    if (auto problem = TextProblem(f, value))
        return name + ": " + *problem;
    // The text is kept as typed, full-width digits included; DegreesOf converts it when a number
    // is needed.
    panel.*f.text = value;
    return std::nullopt;
}

} // namespace

// Returns the message without the field's name, because callers prefix either the setting name or
// the caption. It is the one rule for text rows, shared by assignment, the own-place check,
// storing and restoring.
std::optional<std::string> TextProblem(const SettingsField& row, const std::string& value)
{
    if (row.words) {
        // Length is counted in code points, not bytes, so a kanji that takes three bytes in UTF-8
        // counts as one character.
        const std::vector<char32_t> chars = CodePoints(value);
        if (chars.empty())
            return std::string("名前がありません（1〜") + std::to_string(row.maxChars) + " 文字で書いてください）";
        if (chars.size() > row.maxChars)
            return ShownText(value) + " は " + std::to_string(chars.size()) + " 文字です。盤に入るのは " +
                   std::to_string(row.maxChars) + " 文字までです";
        // Refusing control characters also rules out line breaks, which the stored form with one
        // setting per line depends on.
        for (const char32_t c : chars) {
            if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0))
                return ShownText(value) + " に制御文字があります";
            // The marks of a reading over kanji in the kit's texts ({漢字|かんじ}).
            if (c == U'{' || c == U'}' || c == U'|')
                return ShownText(std::string(1, static_cast<char>(c))) + " は名前に使えません（読みがなの印です）";
        }
        return std::nullopt;
    }
    const auto v = ParseDecimal(value);
    if (!v)
        return ShownText(value) + " は度の数ではありません（35.0045 のように 10 進で書いてください）";
    // Both limits are allowed values. Written as a negated "inside" test, the condition would
    // refuse a NaN as well.
    if (!(*v >= row.minimum && *v <= row.maximum))
        return ShownText(value) + " は範囲（" + OneDecimal(row.minimum) + "〜" + OneDecimal(row.maximum) + " 度）の外です";
    return std::nullopt;
}

std::optional<std::string> OwnPlaceProblem(const PanelModel& panel, bool byCaption)
{
    // With the box unticked the texts are not checked, so a half-typed coordinate that is not in
    // use raises no problem. Otherwise the first problem in table order is reported.
    if (!panel.checkIdoKeido)
        return std::nullopt;
    for (const SettingsField& f : SettingsFields())
        if (f.kind == FieldKind::Text)
            if (auto problem = TextProblem(f, panel.*f.text))
                return std::string(byCaption ? f.caption : f.name) + ": " + *problem;
    return std::nullopt;
}

// Text that does not parse gives 0, which cannot be told from a typed 0, and no range is checked.
// Use OwnPlaceProblem first where the difference matters.
double DegreesOf(const std::string& typed) { return ParseDecimal(typed).value_or(0); }

void FillPlaceLists(PanelModel& panel, const std::vector<std::string>& prefectureNames,
                    const MunicipalityLister& municipalities)
{
    // The table gives both place rows no entries, so the lists need filling before a value can be
    // selected in them. Municipalities are requested for the initial prefecture whatever the first
    // list holds; with fewer than 25 prefecture names the first would be selected and the two
    // lists would disagree.
    Refill(panel.combo3, prefectureNames, kInitialPrefecture - 1);
    Refill(panel.combo4, municipalities ? municipalities(kInitialPrefecture) : std::vector<std::string>{},
           kInitialMunicipality - 1);
}

// Applies one assignment. When it is refused, panel and settings are left unchanged, since each
// branch validates before it writes.
std::optional<std::string> ApplySetting(const std::string& assignment, PanelModel& panel, RenderSettings& settings,
                                        const MunicipalityLister& municipalities)
{
    // The first equals sign separates name and value, so a value may contain further ones. Spaces
    // are not trimmed: "year =2000" looks for a setting called "year " and fails.
    const auto eq = assignment.find('=');
    if (eq == std::string::npos)
        return ShownText(assignment) + ": 項目=値 の形で書いてください";
    const std::string name = assignment.substr(0, eq);
    const std::string value = assignment.substr(eq + 1);
    const SettingsField* f = FindSettingsField(name);
    if (!f)
        return "知らない項目です: " + ShownText(name) + "（項目の一覧は --help で見られます）";

    switch (f->kind) {
    case FieldKind::Switch: {
        const auto on = ParseSwitch(value);
        if (!on)
            return name + ": " + ShownText(value) + " は使えません。0 か 1 にしてください";
        panel.*f->box = *on;
        return std::nullopt;
    }
    case FieldKind::List:
        return ApplyList(*f, name, value, panel, municipalities);
    case FieldKind::Months:
        return ApplyMonths(*f, name, value, panel);
    case FieldKind::Colour:
        return ApplyColour(*f, name, value, panel, settings);
    case FieldKind::Text:
        return ApplyText(*f, name, value, panel);
    case FieldKind::Derived:
        break;
    }
    // Derived rows are the ones that arrive here; their note says where the value comes from.
    return name + " は設定できません: " + f->note;
}

// Stops at the first refused assignment and returns its message; those applied before it stay in
// effect, so a caller wanting all or nothing must work on a copy.
std::optional<std::string> ApplySettings(const std::vector<std::string>& assignments, PanelModel& panel,
                                         RenderSettings& settings, const MunicipalityLister& municipalities)
{
    const auto isPrefecture = [](const std::string& a) { return a.rfind("prefectureNo=", 0) == 0; };
    // The first pass takes the prefecture assignments, the second the rest, each in the given
    // order. With municipalityNo=3 written before prefectureNo=13, a single pass would look for 3
    // in the old prefecture's list and then reset it to the first entry. If a setting is repeated,
    // the last one wins.
    for (int pass = 0; pass < 2; ++pass)
        for (const std::string& a : assignments)
            if (isPrefecture(a) == (pass == 0))
                if (auto err = ApplySetting(a, panel, settings, municipalities))
                    return err;
    return std::nullopt;
}

// Reads the RenderSettings, not the panel, so the panel must have been captured into them first.
std::string SettingValue(const SettingsField& row, const RenderSettings& settings)
{
    switch (row.kind) {
    case FieldKind::Switch:
        return settings.*row.flag ? "1" : "0";
    case FieldKind::List:
        return std::to_string(settings.*row.number);
    case FieldKind::Months:
        return MonthsText(settings.*row.months);
    case FieldKind::Colour:
        return ColorToHex(settings.*row.colour);
    case FieldKind::Text:
        if (row.words)
            return settings.*row.words;
        return ShortestDecimal(settings.*row.degrees);
    case FieldKind::Derived:
        break;
    }
    return "";
}

namespace {

// Where --help says the control is: "星座 線幅, Combo5".
std::string PanelPlaceText(const SettingsField& f)
{
    std::string out = std::string(FrameTitle(f.frame)) + " " + f.caption;
    if (*f.unit)
        out += std::string("(") + f.unit + ")";
    if (*f.note)
        out += std::string(" (") + f.note + ")";
    // Month rows hold only the common stem of twelve control names, so CheckKin is shown as
    // CheckKin1..12.
    if (*f.control)
        out += std::string(", ") + f.control + (f.kind == FieldKind::Months ? "1..12" : "");
    return out;
}

} // namespace

std::string SettingsHelp(const PanelModel& initial)
{
    // The start values are taken from a real capture of the initial panel, so the help shows what
    // the settings would hold and not a second list of defaults.
    RenderSettings s;
    s.edoFontName = kEdoFace;
    CaptureSettings(initial, s);

    std::ostringstream out;
    for (const SettingsField& f : SettingsFields()) {
        std::string range;
        std::string start = SettingValue(f, s);
        switch (f.kind) {
        case FieldKind::Switch:
            range = "0|1";
            break;
        case FieldKind::List:
            // The range reflects the entries in the given panel. For municipalities that is the
            // list of its current prefecture, and a list not yet filled shows the text for no
            // entries.
            range = RangeText(ListValues(f, initial.*f.list));
            break;
        case FieldKind::Months:
            range = "1..12 の月、例 1,3,5（空ならなし）";
            if (start.empty())
                start = "（なし）";
            break;
        case FieldKind::Colour: {
            const ColorGroup& g = GroupOf(f);
            range = "#RRGGBB | &H00BBGGRR | " + OptionNames(g);
            // The name shown is that of the group's initial option, while the hex value comes from
            // the panel; the two agree when the panel passed in has its start-up selection.
            start += std::string(" (") + g.options[static_cast<std::size_t>(g.initial)].control + ")";
            break;
        }
        case FieldKind::Text:
            if (f.words) {
                range = "1〜" + std::to_string(f.maxChars) + " 文字の名前（盤に市町村名の代わりに印刷）";
            } else {
                range = OneDecimal(f.minimum) + ".." + OneDecimal(f.maximum);
            }
            // Replaces the captured value with the text in the panel, so an empty field is shown
            // as empty and not as a number.
            start = initial.*f.text;
            if (start.empty())
                start = "（なし）";
            break;
        case FieldKind::Derived:
            out << "  " << f.name << "  （設定できません: " << f.note << "）\n";
            // Derived rows have written their own line and skip the common one below, which would
            // offer an assignment.
            continue;
        }
        out << "  " << f.name << "=" << range << "  初期値 " << start << "  [" << PanelPlaceText(f) << "]\n";
    }
    return out.str();
}

namespace {

constexpr const char* kChooserColorKey = "chooserColor";
// Appended to a colour row's name to form a second key, for example "discColor.user", so the
// option and the user's own colour are stored separately.
constexpr const char* kUserColourSuffix = ".user";

void StoreField(const SettingsField& f, const PanelModel& panel, std::ostringstream& out)
{
    switch (f.kind) {
    case FieldKind::Switch:
        out << f.name << '=' << (panel.*f.box ? 1 : 0) << '\n';
        return;
    case FieldKind::List: {
        const PanelList& list = panel.*f.list;
        // The value is stored, not the position, so the line keeps its meaning if entries are
        // later added in front or reordered.
        out << f.name << '=' << ListValueAt(f, list, list.selected) << '\n';
        return;
    }
    case FieldKind::Months:
        out << f.name << '=' << MonthsText(panel.months[static_cast<std::size_t>(f.planet)]) << '\n';
        return;
    case FieldKind::Colour: {
        const ColorGroup& g = GroupOf(f);
        const std::size_t gi = GroupIndexOf(f);
        // The option is written by control name. If the number matches no option the line is left
        // out, and restoring then falls back to the initial option.
        if (const ColorOption* option = g.Option(panel.colorOption[gi]))
            out << f.name << '=' << option->control << '\n';
        // Written even when a fixed option is selected, so the colour the user once picked is
        // still there after a restart.
        out << f.name << kUserColourSuffix << '=' << ColorToHex(panel.userSwatch[gi]) << '\n';
        return;
    }
    // A text that breaks its rule is not written, which makes a later restore use the initial
    // text.
    case FieldKind::Text:
        // One line: a line break typed or pasted cannot split it.
        if (!TextProblem(f, panel.*f.text))
            out << f.name << '=' << panel.*f.text << '\n';
        return;
    case FieldKind::Derived:
        return;
    }
}

using StoredLines = std::map<std::string, std::string>;

// The stored value of `key`, when there is a line for it.
const std::string* Stored(const StoredLines& lines, const std::string& key)
{
    // A null result means the line is missing, which differs from a line with an empty value:
    // "saturnMonths=" restores a planet with no months, a missing line restores the initial ones.
    // The pointer is good only while the map lives.
    const auto it = lines.find(key);
    return it == lines.end() ? nullptr : &it->second;
}

// Restores one row. A missing or unusable value falls back to the initial one for this row alone,
// so a single damaged line does not spoil the others, and no error is reported.
void RestoreField(const SettingsField& f, const StoredLines& lines, const PanelModel& initial, PanelModel& panel,
                  RenderSettings& settings, const MunicipalityLister& municipalities)
{
    const std::string* value = Stored(lines, f.name);
    switch (f.kind) {
    case FieldKind::Switch: {
        const auto on = value ? ParseSwitch(*value) : std::nullopt;
        panel.*f.box = on.value_or(initial.*f.box);
        return;
    }
    case FieldKind::List: {
        // Selecting through SelectOnPanel matters for the prefecture: it refills the municipality
        // list that the following row is then matched against.
        const auto v = value ? ParseInt(*value) : std::nullopt;
        if (v && SelectOnPanel(f, *v, panel, municipalities))
            return;
        const PanelList& start = initial.*f.list;
        // The fallback looks for the initial value in the list as it now is. Initial municipality
        // 11 does not exist if the restored prefecture has 8 entries, and then the first entry is
        // taken, or -1 if there are none.
        if (!SelectOnPanel(f, ListValueAt(f, start, start.selected), panel, municipalities)) {
            PanelList& list = panel.*f.list;
            list.selected = list.entries.empty() ? -1 : 0;
        }
        return;
    }
    case FieldKind::Months: {
        const auto i = static_cast<std::size_t>(f.planet);
        const auto flags = value ? ParseMonths(*value) : std::nullopt;
        panel.months[i] = flags.value_or(initial.months[i]);
        return;
    }
    case FieldKind::Colour: {
        const ColorGroup& g = GroupOf(f);
        const std::size_t gi = GroupIndexOf(f);
        // Here the user option is accepted by name, unlike in ApplyColour, because its colour
        // comes from the separate swatch line.
        const int option = value ? OptionNamed(g, *value) : -1;
        panel.colorOption[gi] = option >= 0 ? option : initial.colorOption[gi];
        const std::string* user = Stored(lines, f.name + std::string(kUserColourSuffix));
        const auto swatch = user ? ParseColour(*user) : std::nullopt;
        panel.userSwatch[gi] = swatch.value_or(initial.userSwatch[gi]);
        // The settings receive a colour only when the user option is selected; for a fixed option
        // they are left as they are.
        if (const ColorOption* selected = g.Option(panel.colorOption[gi]); selected && selected->isUser)
            settings.*f.colour = panel.userSwatch[gi];
        return;
    }
    case FieldKind::Text:
        // Stored text passes the same check as typed text, so an edited file cannot bring in a
        // name that is too long or a coordinate out of range.
        panel.*f.text = value && !TextProblem(f, *value) ? *value : initial.*f.text;
        return;
    case FieldKind::Derived:
        return;
    }
}

} // namespace

std::string StorePanel(const PanelModel& panel)
{
    std::ostringstream out;
    // Covers both tables, and RestorePanel must cover the same ones, or a saved switch would never
    // be read back.
    for (const auto* rows : {&SettingsFields(), &PanelOnlySwitches()})
        for (const SettingsField& f : *rows)
            StoreField(f, panel, out);
    // The chooser colour belongs to no row of the tables, so it is written and read separately
    // under its own key.
    out << kChooserColorKey << '=' << ColorToHex(panel.chooserColor) << '\n';
    return out.str();
}

// Builds a panel from text written by StorePanel. The settings passed in receive just the user
// colours; their other members are not touched.
PanelModel RestorePanel(const std::string& text, const PanelModel& initial, RenderSettings& settings,
                        const MunicipalityLister& municipalities)
{
    StoredLines lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Text with CRLF line ends leaves a carriage return here; kept, it would turn "1" into a
        // value ParseSwitch does not recognise.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto eq = line.find('=');
        // Lines without an equals sign are ignored, a repeated key keeps its last value, and keys
        // that no row asks for have no effect.
        if (eq != std::string::npos)
            lines[line.substr(0, eq)] = line.substr(eq + 1);
    }

    // Rows in table order: the prefecture is restored before its municipality.
    PanelModel panel = initial;
    // The panel starts as a copy of the initial one, so its lists already have entries to match
    // against and members without a row keep their initial values.
    for (const auto* rows : {&SettingsFields(), &PanelOnlySwitches()})
        for (const SettingsField& f : *rows)
            RestoreField(f, lines, initial, panel, settings, municipalities);
    const std::string* chooser = Stored(lines, kChooserColorKey);
    const auto c = chooser ? ParseColour(*chooser) : std::nullopt;
    panel.chooserColor = c.value_or(initial.chooserColor);
    return panel;
}

} // namespace sn
