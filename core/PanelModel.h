// The settings panel as plain state: tick boxes, list entries with their selected
// position, the selected option of each colour group, the user-colour swatches and
// the colour chooser's current colour. The main window binds its widgets to this
// object; CaptureSettings reads only this object, so capture is testable without
// widgets.
#pragma once

#include "core/Color.h"
#include "core/ColorGroups.h"
#include "core/RenderSettings.h"

#include <array>
#include <string>
#include <vector>

namespace sn {

struct PanelList {
    std::vector<std::string> entries;
    int selected = -1; // position of the selected entry, -1 for none

    const std::string& SelectedText() const;
};

// First and last year of the year list: the validity of the shipped planet series.
inline constexpr int kFirstYear = 2000;
inline constexpr int kLastYear = 2050;

enum Planet : int { kVenus = 0, kMars = 1, kJupiter = 2, kSaturn = 3 };

// Boxes start unticked and lists empty; InitialPanel gives the start-up state.
struct PanelModel {
    // Tick boxes, named after their controls.
    bool check1 = false;   // 天の川
    bool check2 = false;   // 星座線
    bool check3 = false;   // 星座名
    bool check12 = false;  // 大三角
    bool check4 = false;   // 赤経
    bool check10 = false;  // 赤緯
    bool check6 = false;   // 赤道
    bool check7 = false;   // 黄道
    bool check5 = false;   // 星野窓
    bool check11 = false;  // 中塗り
    bool check13 = false;  // 天文成象
    bool check14 = false;  // 日時漢字
    bool checkSeimitsu = false; // 精密な日付目盛り
    bool checkKumitate = false; // 組み立て案内
    bool checkOokiiMoji = false; // 大きな文字
    bool checkKinse = false, checkKase = false, checkMokuse = false, checkDose = false;
    bool checkIdoKeido = false; // 緯度・経度を指定: the own place below, not the lists
    bool check8 = false;   // 全天用 (not captured: chooses the versions)
    bool check9 = false;   // 南天用

    // Month boxes CheckKin1..CheckDo12, by planet and month 1..12.
    std::array<MonthFlags, 4> months{};

    // Drop-down lists.
    PanelList comboR;        // 星野半径
    PanelList combo1;        // 最低等級
    PanelList combo5;        // 星座 線幅
    PanelList combo2;        // 星座 文字ｻｲｽﾞ
    PanelList combo7;        // 天の川 点幅
    PanelList combo6;        // その他 線幅
    PanelList comboPFntSize; // 惑星 文字ｻｲｽﾞ
    PanelList comboPwidth;   // 惑星 線幅
    PanelList comboNen;      // 年
    PanelList comboGatsu;    // 月
    PanelList comboNichi;    // 日
    PanelList combo3;        // 都道府県
    PanelList combo4;        // 市町村

    // Text boxes of the own place, as typed.
    std::string textBasho; // 名前
    std::string textIdo;   // 北緯, decimal degrees
    std::string textKeido; // 東経, decimal degrees

    // Colour groups: selected option per group, and the user option's swatch.
    std::array<int, kColorGroupCount> colorOption{};
    std::array<Color, kColorGroupCount> userSwatch{};
    // The shared chooser's current colour, white before its first use.
    Color chooserColor = kWhite;
};

// The panel as the main window's load leaves it, before the place lists are filled:
// every fixed list filled and selected, tick boxes and colour options initial, the
// year list 2000..2050 with `currentYear` clamped into it.
PanelModel InitialPanel(int currentYear);

// The number at the start of a short-date text ("2026/12/20" -> 2026), clamped into
// the year list.
int ClampedYear(const std::string& shortDate);

// Reads the whole panel into the settings. A colour group whose user option is
// selected keeps the field's present value.
void CaptureSettings(const PanelModel& panel, RenderSettings& settings);

// The platform's colour dialog, preset to `preset`; returns the colour picked, or
// `preset` when the user cancels.
class ColorChooser {
public:
    virtual ~ColorChooser() = default;
    virtual Color Choose(Color preset) = 0;
};

// The handler of a group's user-colour option: opens the chooser at the shared
// current colour, keeps what it returns as the new current colour, stores it in the
// group's field at once and shows it on the option's swatch.
void ChooseUserColor(int group, PanelModel& panel, RenderSettings& settings, ColorChooser& chooser);

} // namespace sn
