#include "core/SettingsFields.h"

#include "core/ColorGroups.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>
#include <sstream>

namespace sn {

namespace {

enum class ListReading { ByText, ByPosition };

// How a field is held on the panel and read back by the capture.
struct FieldBinding {
    SettingsField field;
    bool PanelModel::*box = nullptr;
    bool RenderSettings::*flag = nullptr;
    PanelList PanelModel::*list = nullptr;
    int RenderSettings::*number = nullptr;
    ListReading reading = ListReading::ByText;
    int offset = 0; // capture value = position + offset for lists read by position
    int planet = -1;
    MonthFlags RenderSettings::*months = nullptr;
    Color RenderSettings::*colour = nullptr;
};

FieldBinding Switch(const char* name, const char* control, const char* caption, bool PanelModel::*box,
                    bool RenderSettings::*flag)
{
    FieldBinding b{{name, FieldKind::Switch, control, caption}};
    b.box = box;
    b.flag = flag;
    return b;
}

FieldBinding List(const char* name, const char* control, const char* caption, PanelList PanelModel::*list,
                  int RenderSettings::*number, ListReading reading, int offset = 0)
{
    FieldBinding b{{name, FieldKind::List, control, caption}};
    b.list = list;
    b.number = number;
    b.reading = reading;
    b.offset = offset;
    return b;
}

FieldBinding Months(const char* name, const char* control, const char* caption, int planet,
                    MonthFlags RenderSettings::*months)
{
    FieldBinding b{{name, FieldKind::Months, control, caption}};
    b.planet = planet;
    b.months = months;
    return b;
}

FieldBinding Colour(const char* name, const char* caption, Color RenderSettings::*colour)
{
    FieldBinding b{{name, FieldKind::Colour, "", caption}};
    b.colour = colour;
    return b;
}

FieldBinding Derived(const char* name, const char* caption)
{
    return FieldBinding{{name, FieldKind::Derived, "", caption}};
}

using PM = PanelModel;
using RS = RenderSettings;
constexpr auto kText = ListReading::ByText;
constexpr auto kPos = ListReading::ByPosition;

const std::vector<FieldBinding>& Bindings()
{
    static const std::vector<FieldBinding> bindings = {
        Switch("showMilkyWay", "Check1", "天の川", &PM::check1, &RS::showMilkyWay),
        Switch("showConstellationLines", "Check2", "星座線", &PM::check2, &RS::showConstellationLines),
        Switch("showConstellationNames", "Check3", "星座名", &PM::check3, &RS::showConstellationNames),
        Switch("showGreatTriangles", "Check12", "大三角", &PM::check12, &RS::showGreatTriangles),
        Switch("showRaLines", "Check4", "赤経", &PM::check4, &RS::showRaLines),
        Switch("showDecCircles", "Check10", "赤緯", &PM::check10, &RS::showDecCircles),
        Switch("showEquator", "Check6", "赤道", &PM::check6, &RS::showEquator),
        Switch("showEcliptic", "Check7", "黄道", &PM::check7, &RS::showEcliptic),
        Switch("makeCover", "Check5", "星野窓", &PM::check5, &RS::makeCover),
        Switch("fillStars", "Check11", "中塗り", &PM::check11, &RS::fillStars),
        Switch("edoEra", "Check13", "天文成象", &PM::check13, &RS::edoEra),
        Switch("kanjiDateTime", "Check14", "日時漢字", &PM::check14, &RS::kanjiDateTime),
        Switch("showVenus", "CheckKinse", "金星", &PM::checkKinse, &RS::showVenus),
        Switch("showMars", "CheckKase", "火星", &PM::checkKase, &RS::showMars),
        Switch("showJupiter", "CheckMokuse", "木星", &PM::checkMokuse, &RS::showJupiter),
        Switch("showSaturn", "CheckDose", "土星", &PM::checkDose, &RS::showSaturn),

        List("radiusCm", "ComboR", "星野半径(cm)", &PM::comboR, &RS::radiusCm, kPos, 5),
        List("faintestMagnitude", "Combo1", "最低等級", &PM::combo1, &RS::faintestMagnitude, kText),
        List("constellationLineWidth", "Combo5", "星座 線幅", &PM::combo5, &RS::constellationLineWidth, kText),
        List("nameFontSize", "Combo2", "星座 文字ｻｲｽﾞ", &PM::combo2, &RS::nameFontSize, kText),
        List("milkyWayDotWidth", "Combo7", "点幅", &PM::combo7, &RS::milkyWayDotWidth, kText),
        List("gridLineWidth", "Combo6", "その他 線幅", &PM::combo6, &RS::gridLineWidth, kText),
        List("planetFontSize", "ComboPFntSize", "惑星 文字ｻｲｽﾞ", &PM::comboPFntSize, &RS::planetFontSize, kPos, 3),
        List("planetLineWidth", "ComboPwidth", "惑星 線幅", &PM::comboPwidth, &RS::planetLineWidth, kPos, 1),
        List("year", "ComboNen", "年", &PM::comboNen, &RS::year, kText),
        List("month", "ComboGatsu", "月 (0 = 毎)", &PM::comboGatsu, &RS::month, kPos, 0),
        List("day", "ComboNichi", "日", &PM::comboNichi, &RS::day, kPos, 1),
        List("prefectureNo", "Combo3", "観測地 都道府県", &PM::combo3, &RS::prefectureNo, kPos, 1),
        List("municipalityNo", "Combo4", "観測地 市町村", &PM::combo4, &RS::municipalityNo, kPos, 1),

        Months("venusMonths", "CheckKin1..12", "金星の月", kVenus, &RS::venusMonths),
        Months("marsMonths", "CheckKa1..12", "火星の月", kMars, &RS::marsMonths),
        Months("jupiterMonths", "CheckMoku1..12", "木星の月", kJupiter, &RS::jupiterMonths),
        Months("saturnMonths", "CheckDo1..12", "土星の月", kSaturn, &RS::saturnMonths),

        Colour("discColor", "星図", &RS::discColor),
        Colour("starColor", "恒星", &RS::starColor),
        Colour("nameColor", "星座名", &RS::nameColor),
        Colour("constellationLineColor", "星座線", &RS::constellationLineColor),
        Colour("equatorColor", "赤道", &RS::equatorColor),
        Colour("eclipticColor", "黄道", &RS::eclipticColor),
        Colour("milkyWayColor", "天の川", &RS::milkyWayColor),
        Colour("gridColor", "赤経緯", &RS::gridColor),
        Colour("coverColor", "星野窓", &RS::coverColor),
        Colour("windowTextColor", "窓文字", &RS::windowTextColor),
        Colour("venusColor", "金星", &RS::venusColor),
        Colour("marsColor", "火星", &RS::marsColor),
        Colour("jupiterColor", "木星", &RS::jupiterColor),
        Colour("saturnColor", "土星", &RS::saturnColor),

        Derived("discOutlineOnly", "true while discColor is its first option OptionR_white"),
        Derived("edoFontName", "always \"ＤＦ行書体\""),
    };
    return bindings;
}

const FieldBinding* FindBinding(const std::string& name)
{
    for (const FieldBinding& b : Bindings())
        if (name == b.field.name)
            return &b;
    return nullptr;
}

std::optional<int> ParseInt(const std::string& text)
{
    int v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return v;
}

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The value the capture reads from entry `i` of a list.
std::optional<int> EntryValue(const FieldBinding& b, const PanelList& list, int i)
{
    if (b.reading == ListReading::ByPosition)
        return i + b.offset;
    return ParseInt(list.entries[static_cast<std::size_t>(i)]);
}

std::vector<int> ListValues(const FieldBinding& b, const PanelList& list)
{
    std::vector<int> values;
    for (int i = 0; i < static_cast<int>(list.entries.size()); ++i)
        if (const auto v = EntryValue(b, list, i))
            values.push_back(*v);
    return values;
}

std::string RangeText(std::vector<int> values)
{
    if (values.empty())
        return "(no entries)";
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
        return Rgb(unsigned(*v >> 16), unsigned(*v >> 8), unsigned(*v));
    }
    if (text.size() > 2 && (text.compare(0, 2, "&H") == 0 || text.compare(0, 2, "&h") == 0)) {
        std::string digits = text.substr(2);
        if (!digits.empty() && digits.back() == '&')
            digits.pop_back();
        const auto v = hex(digits);
        if (!v || *v > 0xFFFFFFul)
            return std::nullopt;
        return static_cast<Color>(*v);
    }
    return std::nullopt;
}

std::string OptionNames(const ColorGroup& g)
{
    std::string out;
    for (const ColorOption& o : g.options)
        if (!o.isUser)
            out += (out.empty() ? "" : ", ") + std::string(o.control);
    return out;
}

std::string MonthsText(const MonthFlags& f)
{
    std::string out;
    for (int m = 1; m <= 12; ++m)
        if (f[static_cast<std::size_t>(m)])
            out += (out.empty() ? "" : ",") + std::to_string(m);
    return out.empty() ? "(none)" : out;
}

// A list refilled keeps `selected` when it has that many entries, else its first
// entry, so a render never reads a position past the list.
void Refill(PanelList& list, std::vector<std::string> names, int selected)
{
    list.entries = std::move(names);
    const int n = static_cast<int>(list.entries.size());
    list.selected = n == 0 ? -1 : (selected >= 0 && selected < n ? selected : 0);
}

std::optional<std::string> ApplyList(const FieldBinding& b, const std::string& name, const std::string& value,
                                     PanelModel& panel, const MunicipalityLister& municipalities)
{
    PanelList& list = panel.*b.list;
    const auto v = ParseInt(value);
    if (!v)
        return name + ": '" + value + "' is not a whole number";
    for (int i = 0; i < static_cast<int>(list.entries.size()); ++i) {
        if (EntryValue(b, list, i) != v)
            continue;
        list.selected = i;
        if (b.list == &PanelModel::combo3)
            Refill(panel.combo4, municipalities ? municipalities(*v) : std::vector<std::string>{}, 0);
        return std::nullopt;
    }
    return name + ": " + value + " is out of range (" + RangeText(ListValues(b, list)) + ")";
}

std::optional<std::string> ApplyMonths(const FieldBinding& b, const std::string& name, const std::string& value,
                                       PanelModel& panel)
{
    MonthFlags flags{};
    std::stringstream in(value);
    std::string item;
    while (std::getline(in, item, ',')) {
        const auto m = ParseInt(item);
        if (!m || *m < 1 || *m > 12)
            return name + ": '" + item + "' is not a month 1..12 (give months as 1,3,5 or nothing)";
        flags[static_cast<std::size_t>(*m)] = true;
    }
    panel.months[static_cast<std::size_t>(b.planet)] = flags;
    return std::nullopt;
}

std::optional<std::string> ApplyColour(const FieldBinding& b, const std::string& name, const std::string& value,
                                       PanelModel& panel, RenderSettings& settings)
{
    const int g = ColorGroupIndex(b.colour);
    const ColorGroup& group = ColorGroups()[static_cast<std::size_t>(g)];
    const auto gi = static_cast<std::size_t>(g);
    for (std::size_t i = 0; i < group.options.size(); ++i) {
        const ColorOption& o = group.options[i];
        if (Lower(value) != Lower(o.control))
            continue;
        if (o.isUser)
            return name + ": the user option takes a colour (#RRGGBB or &H00BBGGRR)";
        panel.colorOption[gi] = static_cast<int>(i);
        return std::nullopt;
    }
    const auto c = ParseColour(value);
    if (!c)
        return name + ": '" + value + "' is no colour (#RRGGBB, &H00BBGGRR or one of " + OptionNames(group) + ")";
    // The group's user option, as if the colour had been picked in the chooser.
    panel.colorOption[gi] = static_cast<int>(group.options.size()) - 1;
    panel.userSwatch[gi] = *c;
    settings.*b.colour = *c;
    return std::nullopt;
}

std::optional<bool> ParseSwitch(const std::string& v)
{
    const std::string l = Lower(v);
    if (l == "1" || l == "true" || l == "on")
        return true;
    if (l == "0" || l == "false" || l == "off")
        return false;
    return std::nullopt;
}

} // namespace

const std::vector<SettingsField>& SettingsFields()
{
    static const std::vector<SettingsField> fields = [] {
        std::vector<SettingsField> out;
        for (const FieldBinding& b : Bindings())
            out.push_back(b.field);
        return out;
    }();
    return fields;
}

const SettingsField* FindSettingsField(const std::string& name)
{
    const FieldBinding* b = FindBinding(name);
    return b ? &b->field : nullptr;
}

void FillPlaceLists(PanelModel& panel, const std::vector<std::string>& prefectureNames,
                    const MunicipalityLister& municipalities)
{
    constexpr int kInitialPrefecture = 25;
    constexpr int kInitialMunicipality = 11;
    Refill(panel.combo3, prefectureNames, kInitialPrefecture - 1);
    Refill(panel.combo4, municipalities ? municipalities(kInitialPrefecture) : std::vector<std::string>{},
           kInitialMunicipality - 1);
}

std::optional<std::string> ApplySetting(const std::string& assignment, PanelModel& panel, RenderSettings& settings,
                                        const MunicipalityLister& municipalities)
{
    const auto eq = assignment.find('=');
    if (eq == std::string::npos)
        return "'" + assignment + "': expected FIELD=VALUE";
    const std::string name = assignment.substr(0, eq);
    const std::string value = assignment.substr(eq + 1);
    const FieldBinding* b = FindBinding(name);
    if (!b)
        return "unknown field '" + name + "' (see --help for the list)";

    switch (b->field.kind) {
    case FieldKind::Switch: {
        const auto on = ParseSwitch(value);
        if (!on)
            return name + ": '" + value + "' is not 0 or 1";
        panel.*b->box = *on;
        return std::nullopt;
    }
    case FieldKind::List:
        return ApplyList(*b, name, value, panel, municipalities);
    case FieldKind::Months:
        return ApplyMonths(*b, name, value, panel);
    case FieldKind::Colour:
        return ApplyColour(*b, name, value, panel, settings);
    case FieldKind::Derived:
        break;
    }
    return name + " cannot be set: " + b->field.caption;
}

std::optional<std::string> ApplySettings(const std::vector<std::string>& assignments, PanelModel& panel,
                                         RenderSettings& settings, const MunicipalityLister& municipalities)
{
    const auto isPrefecture = [](const std::string& a) { return a.rfind("prefectureNo=", 0) == 0; };
    for (int pass = 0; pass < 2; ++pass)
        for (const std::string& a : assignments)
            if (isPrefecture(a) == (pass == 0))
                if (auto err = ApplySetting(a, panel, settings, municipalities))
                    return err;
    return std::nullopt;
}

std::string SettingsHelp(const PanelModel& initial)
{
    RenderSettings s;
    s.edoFontName = kEdoFace;
    CaptureSettings(initial, s);

    std::ostringstream out;
    for (const FieldBinding& b : Bindings()) {
        std::string range, start;
        switch (b.field.kind) {
        case FieldKind::Switch:
            range = "0|1";
            start = s.*b.flag ? "1" : "0";
            break;
        case FieldKind::List:
            range = RangeText(ListValues(b, initial.*b.list));
            start = std::to_string(s.*b.number);
            break;
        case FieldKind::Months:
            range = "months 1..12, e.g. 1,3,5 (empty: none)";
            start = MonthsText(s.*b.months);
            break;
        case FieldKind::Colour: {
            const ColorGroup& g = ColorGroups()[static_cast<std::size_t>(ColorGroupIndex(b.colour))];
            range = "#RRGGBB | &H00BBGGRR | " + OptionNames(g);
            start = ColorToHex(s.*b.colour) + " (" + g.options[static_cast<std::size_t>(g.initial)].control + ")";
            break;
        }
        case FieldKind::Derived:
            out << "  " << b.field.name << "  (not settable: " << b.field.caption << ")\n";
            continue;
        }
        out << "  " << b.field.name << "=" << range << "  initial " << start << "  [" << b.field.caption;
        if (*b.field.control)
            out << ", " << b.field.control;
        out << "]\n";
    }
    return out.str();
}

} // namespace sn
