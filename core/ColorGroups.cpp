/*
 * Holds the table that ties each colour group of the panel to the RenderSettings field it stands
 * for, and finds a group by that field. Three small helpers build nearly all the options,
 * differing in how the swatch relates to the stored value. ColorGroups hands out one shared table,
 * which ColorGroupIndex scans from the start. The index it returns is the row's position, so
 * reordering the rows changes it.
 */
#include "core/ColorGroups.h"

namespace sn {

namespace {
// The swatch shows exactly what is stored. Blue is the high byte, so 0xFF0000 is blue and 0x0000FF
// is red.
ColorOption Fixed(const char* control, Color stored) { return {control, "■", stored, stored, false}; }
// For an option that stores another shade than it shows: OptionM_cyan shows 0xFFFF00, with no red,
// but stores 0xFFFF80, with red at 128.
ColorOption Swatch(const char* control, Color swatch, Color stored) { return {control, "■", swatch, stored, false}; }
// The stored 0 equals black, so isUser is what tells this option from a black one. It must stay
// last in its group, because UserOption returns the last index.
ColorOption User(const char* control) { return {control, "■", kButtonShadow, 0, true}; }
} // namespace

const std::array<ColorGroup, kColorGroupCount>& ColorGroups()
{
    // Built once, on the first call, and constant afterwards, so references to it stay valid
    // between calls. The closing 0 of each row selects its first option. OptionK_spectl is written
    // out because its mark differs from the one the helpers set; it stores the same 0 as
    // OptionK_black, so the value alone does not separate them.
    static const std::array<ColorGroup, kColorGroupCount> groups = {{
        {"R", "星図", &RenderSettings::discColor,
         {Fixed("OptionR_white", 0xFFFFFF), Fixed("OptionR_black", 0x000000), Fixed("OptionR_blue", 0xFF0000),
          Fixed("OptionR_drkblue", 0x800000), Fixed("OptionR_red", 0x0000FF), User("OptionR_usr")}, 0},
        {"K", "恒星", &RenderSettings::starColor,
         {Fixed("OptionK_black", 0x000000), Fixed("OptionK_white", 0xFFFFFF), Fixed("OptionK_yellow", 0x00FFFF),
          Fixed("OptionK_orange", 0x0080FF), {"OptionK_spectl", "型", 0x000000, 0x000000, false},
          User("OptionK_usr")}, 0},
        {"Sn", "星座名", &RenderSettings::nameColor,
         {Fixed("OptionSn_black", 0x000000), Fixed("OptionSn_white", 0xFFFFFF), Fixed("OptionSn_yellow", 0x00FFFF),
          Swatch("OptionSn_cyan", 0xFFFF00, 0xFFFF80), Swatch("OptionSn_blue", 0xC00000, 0xFF0000),
          User("OptionSn_usr")}, 0},
        {"Ss", "星座線", &RenderSettings::constellationLineColor,
         {Fixed("OptionSs_black", 0x000000), Fixed("OptionSs_white", 0xFFFFFF), Fixed("OptionSs_yellow", 0x00FFFF),
          Swatch("OptionSs_cyan", 0xFFFF00, 0xFFFF80), Swatch("OptionSs_blue", 0xC00000, 0xFF0000),
          User("OptionSs_usr")}, 0},
        {"Sd", "赤道", &RenderSettings::equatorColor,
         {Fixed("OptionSd_black", 0x000000), Fixed("OptionSd_white", 0xFFFFFF), Fixed("OptionSd_red", 0x0000FF),
          User("OptionSd_usr")}, 0},
        {"Kd", "黄道", &RenderSettings::eclipticColor,
         {Fixed("OptionKd_black", 0x000000), Fixed("OptionKd_white", 0xFFFFFF), Fixed("OptionKd_yellow", 0x00FFFF),
          User("OptionKd_usr")}, 0},
        {"M", "天の川", &RenderSettings::milkyWayColor,
         {Fixed("OptionM_black", 0x000000), Fixed("OptionM_white", 0xFFFFFF),
          Swatch("OptionM_cyan", 0xFFFF00, 0xFFFF80), User("OptionM_usr")}, 0},
        {"SkSi", "赤経緯", &RenderSettings::gridColor,
         {Fixed("OptionSksi_black", 0x000000), Fixed("OptionSksi_white", 0xFFFFFF), Fixed("OptionSksi_blue", 0xFF0000),
          User("OptionSkSi_usr")}, 0},
        {"J", "星野窓", &RenderSettings::coverColor,
         {Fixed("OptionJ_white", 0xFFFFFF), Swatch("OptionJ_cyan", 0xFFFF00, 0xFFFF80), Fixed("OptionJ_blue", 0xFF0000),
          Fixed("OptionJ_green", 0x00FF00), Fixed("OptionJ_yellow", 0x00FFFF), User("OptionJ_usr")}, 0},
        {"Jf", "窓文字", &RenderSettings::windowTextColor,
         {Fixed("OptionJf_black", 0x000000), Fixed("OptionJf_white", 0xFFFFFF),
          Swatch("OptionJf_cyan", 0xFFFF00, 0xFFFF80), Fixed("OptionJf_blue", 0xFF0000),
          Fixed("OptionJf_green", 0x00FF00), User("OptionJf_usr")}, 0},
        {"Kin", "金星", &RenderSettings::venusColor,
         {Fixed("OptionKin_black", 0x000000), Fixed("OptionKin_white", 0xFFFFFF),
          Swatch("OptionKin_blue", 0xFFFF00, 0xFFFF80), User("OptionKin_usr")}, 0},
        {"Ka", "火星", &RenderSettings::marsColor,
         {Fixed("OptionKa_black", 0x000000), Fixed("OptionKa_white", 0xFFFFFF), Fixed("OptionKa_red", 0x0000FF),
          User("OptionKa_usr")}, 0},
        {"Moku", "木星", &RenderSettings::jupiterColor,
         {Fixed("OptionMoku_black", 0x000000), Fixed("OptionMoku_white", 0xFFFFFF),
          Fixed("OptionMoku_orange", 0x0080FF), User("OptionMoku_usr")}, 0},
        {"Do", "土星", &RenderSettings::saturnColor,
         {Fixed("OptionDo_black", 0x000000), Fixed("OptionDo_white", 0xFFFFFF), Fixed("OptionDo_green", 0x00FF00),
          User("OptionDo_usr")}, 0},
    }};
    return groups;
}

// Compares member pointers, not colours, so two fields holding the same colour are still told
// apart.
int ColorGroupIndex(Color RenderSettings::*field)
{
    const auto& groups = ColorGroups();
    for (int i = 0; i < kColorGroupCount; ++i)
        if (groups[i].field == field)
            return i;
    // Not a valid index: a caller must test for it before using the result on the table.
    return -1;
}

} // namespace sn
