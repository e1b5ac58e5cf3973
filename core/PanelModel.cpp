#include "core/PanelModel.h"

#include <algorithm>
#include <cstdlib>

namespace sn {

namespace {

PanelList Range(int first, int last, int selectedValue)
{
    PanelList list;
    for (int v = first; v <= last; ++v)
        list.entries.push_back(std::to_string(v));
    list.selected = selectedValue - first;
    return list;
}

// The number of a text by the leading-number rule, enough for list entries.
double ListNumber(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

int Position(const PanelList& list) { return list.selected; }

} // namespace

const std::string& PanelList::SelectedText() const
{
    static const std::string empty;
    if (selected < 0 || selected >= static_cast<int>(entries.size()))
        return empty;
    return entries[static_cast<std::size_t>(selected)];
}

PanelModel InitialPanel(int currentYear)
{
    PanelModel p;
    p.combo1.entries = {"5", "4", "3", "2", "1", "0"};
    p.combo1.selected = 0;
    p.combo2 = Range(3, 30, 4);
    p.combo5 = Range(1, 9, 3);
    p.combo6 = Range(1, 9, 2);
    p.combo7 = Range(1, 6, 2);
    p.comboNen = Range(kFirstYear, kLastYear, std::clamp(currentYear, kFirstYear, kLastYear));
    p.comboGatsu.entries = {"毎"};
    for (int m = 1; m <= 12; ++m)
        p.comboGatsu.entries.push_back(std::to_string(m));
    p.comboGatsu.selected = 0;
    p.comboNichi = Range(1, 31, 1);
    p.comboR = Range(5, 50, 8);
    p.comboPFntSize = Range(3, 30, 6);
    p.comboPwidth = Range(1, 9, 2);

    const auto tick = [](MonthFlags& f, std::initializer_list<int> months) {
        for (int m : months)
            f[static_cast<std::size_t>(m)] = true;
    };
    tick(p.months[kVenus], {1, 3, 5, 7, 9, 12});
    tick(p.months[kMars], {1, 4, 8, 12});
    tick(p.months[kJupiter], {1, 6, 12});
    tick(p.months[kSaturn], {1, 12});

    const auto& groups = ColorGroups();
    for (int g = 0; g < kColorGroupCount; ++g) {
        p.colorOption[static_cast<std::size_t>(g)] = groups[static_cast<std::size_t>(g)].initial;
        p.userSwatch[static_cast<std::size_t>(g)] = kButtonShadow;
    }
    return p;
}

int ClampedYear(const std::string& shortDate)
{
    const int year = static_cast<int>(ListNumber(shortDate.substr(0, 4)));
    return std::clamp(year, kFirstYear, kLastYear);
}

void CaptureSettings(const PanelModel& p, RenderSettings& s)
{
    s.showMilkyWay = p.check1;
    s.showConstellationLines = p.check2;
    s.showConstellationNames = p.check3;
    s.showGreatTriangles = p.check12;
    s.showRaLines = p.check4;
    s.showDecCircles = p.check10;
    s.showEquator = p.check6;
    s.showEcliptic = p.check7;
    s.makeCover = p.check5;
    s.fillStars = p.check11;
    s.edoEra = p.check13;
    s.kanjiDateTime = p.check14;
    s.showVenus = p.checkKinse;
    s.showMars = p.checkKase;
    s.showJupiter = p.checkMokuse;
    s.showSaturn = p.checkDose;

    const auto& groups = ColorGroups();
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const ColorGroup& group = groups[g];
        const int sel = p.colorOption[g];
        if (sel < 0 || sel >= static_cast<int>(group.options.size()))
            continue;
        const ColorOption& opt = group.options[static_cast<std::size_t>(sel)];
        if (!opt.isUser)
            s.*group.field = opt.stored;
    }
    s.discOutlineOnly = p.colorOption[0] == 0; // OptionR_white

    // Lists read by the text of the selected entry.
    s.faintestMagnitude = static_cast<int>(ListNumber(p.combo1.SelectedText()));
    s.nameFontSize = static_cast<int>(ListNumber(p.combo2.SelectedText()));
    s.constellationLineWidth = static_cast<int>(ListNumber(p.combo5.SelectedText()));
    s.gridLineWidth = static_cast<int>(ListNumber(p.combo6.SelectedText()));
    s.milkyWayDotWidth = static_cast<int>(ListNumber(p.combo7.SelectedText()));
    s.year = static_cast<int>(ListNumber(p.comboNen.SelectedText()));

    // Lists read by the position of the selected entry.
    s.prefectureNo = Position(p.combo3) + 1;
    s.municipalityNo = Position(p.combo4) + 1;
    s.month = Position(p.comboGatsu);
    s.day = Position(p.comboNichi) + 1;
    s.radiusCm = Position(p.comboR) + 5;
    s.planetFontSize = Position(p.comboPFntSize) + 3;
    s.planetLineWidth = Position(p.comboPwidth) + 1;

    s.venusMonths = p.months[kVenus];
    s.marsMonths = p.months[kMars];
    s.jupiterMonths = p.months[kJupiter];
    s.saturnMonths = p.months[kSaturn];
}

void ChooseUserColor(int group, PanelModel& panel, RenderSettings& settings, ColorChooser& chooser)
{
    const auto& groups = ColorGroups();
    if (group < 0 || group >= kColorGroupCount)
        return;
    const Color c = chooser.Choose(panel.chooserColor) & 0xFFFFFFu;
    panel.chooserColor = c;
    settings.*groups[static_cast<std::size_t>(group)].field = c;
    panel.userSwatch[static_cast<std::size_t>(group)] = c;
}

} // namespace sn
