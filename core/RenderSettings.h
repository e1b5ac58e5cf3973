// Every choice of the settings panel, captured at the start of each render.
// Before the first capture every field is zero or false.
#pragma once

#include "core/Color.h"

#include <array>
#include <string>

namespace sn {

// Month flags indexed 1..12; element 0 is unused.
using MonthFlags = std::array<bool, 13>;

inline constexpr const char* kGothicFace = "ＭＳ ゴシック";
inline constexpr const char* kEdoFace = "ＤＦ行書体";

// The least size of the disc's names and planet dates with largeText on (the date
// ring's labels are 8 and 10 points already):
// 8 points is a cell of 2.8 mm (160 twips), 2.7 mm even at 300 dpi where the twips per
// pixel round up from 4.8 to 5; 7 points would come out 2.4 mm there. Children read
// labels of about 2.5 mm.
inline constexpr int kLargeTextPoints = 8;

struct RenderSettings {
    // Switches.
    bool showMilkyWay = false;
    bool showConstellationLines = false;
    bool showConstellationNames = false;
    bool showGreatTriangles = false;
    bool showRaLines = false;
    bool showDecCircles = false;
    bool showEquator = false;
    bool showEcliptic = false;
    bool makeCover = false;
    bool fillStars = false;
    bool edoEra = false;
    bool kanjiDateTime = false;
    bool preciseDates = false; // date ring by the year's true sidereal time
    bool assemblyGuide = false; // names, cut lines, check bar and a guide page on paper
    bool showVenus = false;
    bool showMars = false;
    bool showJupiter = false;
    bool showSaturn = false;
    bool largeText = false; // the class preset: names and planet dates at least kLargeTextPoints

    // Numbers.
    int radiusCm = 0;
    int faintestMagnitude = 0;
    int constellationLineWidth = 0;
    int nameFontSize = 0;
    int milkyWayDotWidth = 0;
    int gridLineWidth = 0;
    int planetFontSize = 0;
    int planetLineWidth = 0;
    int year = 0;
    int month = 0; // 0 = every month
    int day = 0;
    int prefectureNo = 0;
    int municipalityNo = 0;

    // A place of the user's own in place of the municipality: its name as the sheets
    // print it and its coordinates, decimal degrees north and east.
    bool ownPlace = false;
    std::string ownPlaceName;
    double ownLatitude = 0;
    double ownLongitude = 0;

    MonthFlags venusMonths{};
    MonthFlags marsMonths{};
    MonthFlags jupiterMonths{};
    MonthFlags saturnMonths{};

    // Colours, &H00BBGGRR.
    Color discColor = 0;
    Color starColor = 0;
    Color nameColor = 0;
    Color constellationLineColor = 0;
    Color equatorColor = 0;
    Color eclipticColor = 0;
    Color milkyWayColor = 0;
    Color gridColor = 0;
    Color coverColor = 0;
    Color windowTextColor = 0;
    Color venusColor = 0;
    Color marsColor = 0;
    Color jupiterColor = 0;
    Color saturnColor = 0;

    bool discOutlineOnly = false;
    std::string edoFontName;

    // Text sizes as drawn: the panel's, raised to kLargeTextPoints by the class preset.
    int NameTextSize() const { return largeText && nameFontSize < kLargeTextPoints ? kLargeTextPoints : nameFontSize; }
    int PlanetTextSize() const
    {
        return largeText && planetFontSize < kLargeTextPoints ? kLargeTextPoints : planetFontSize;
    }

    // The face of the date ring, hour ring, windows, cover layouts and names:
    // the brush face only when both the Edo-era and the kanji switch are on.
    std::string TextFace() const
    {
        return edoEra && kanjiDateTime ? edoFontName : std::string(kGothicFace);
    }
};

} // namespace sn
