// The place table: prefectures and municipalities with the coordinates of their
// offices, read once at start-up from IDOKEIDO.DAT.
#pragma once

#include "core/RenderSettings.h"

#include <string>
#include <vector>

namespace sn {

inline constexpr int kPrefectureSlots = 49; // prefecture numbers 0..48
inline constexpr int kRowSlots = 401;       // row 0 = prefecture row, 1..400 municipalities
inline constexpr int kMaxMunicipalities = 400;
inline constexpr int kPrefectureCount = 47;

struct PlaceTextEntry {
    std::string name;
    std::string extraText;
    std::string coordText; // fixed-position longitude and latitude text, as read
    // The reading as read; on a prefecture row extraText becomes the count, so the
    // reading is kept here for finding the prefecture by it.
    std::string reading;
};

struct PlaceEntry {
    std::string name;
    std::string extraText;
    double latitude = 0;  // decimal degrees north
    double longitude = 0; // decimal degrees east
};

// Both grids have 49 prefecture slots, indexed [prefecture][row]: row 0, then the rows
// of the municipalities the file holds (at most 400). The look-ups below never read
// past a slot's rows.
using PlaceTextGrid = std::vector<std::vector<PlaceTextEntry>>;
using PlaceTable = std::vector<std::vector<PlaceEntry>>;

// The raw grid and the table, owned by the main window for the program's life.
struct Places {
    PlaceTextGrid raw;
    PlaceTable table;
    // Per prefecture, whether its municipalities were read; empty: all were.
    std::vector<bool> municipalitiesRead;
};

// Reads DATA/IDOKEIDO.DAT into the raw grid. Throws DataError. With `wanted` (one
// flag per prefecture slot) only the municipalities of the wanted prefectures are
// decoded; every prefecture's own row and count are read all the same.
PlaceTextGrid ReadPlaceFile(const std::vector<bool>& wanted = {});
PlaceTable BuildPlaceTable(const PlaceTextGrid& raw);
// ReadPlaceFile then BuildPlaceTable: the whole table (the windows' lists and search).
Places LoadPlaces();
// The table for a command that draws one place: every prefecture, and the
// municipalities of `prefectures` only (a line elsewhere is passed over unread, so
// its faults are not found here). Throws DataError.
Places LoadPlacesOf(const std::vector<int>& prefectures);
// Whether the municipalities of `prefectureNo` are in `places`.
bool HoldsMunicipalities(const Places& places, int prefectureNo);

// Look-ups with the panel's 1-based numbers. Out-of-range numbers give an empty name,
// a count of 0 and the zero coordinates of an empty cell; they never read outside the grid.
std::string PrefectureName(const PlaceTable& t, int p);
int MunicipalityCount(const PlaceTable& t, int p);
std::string MunicipalityName(const PlaceTable& t, int p, int m);
const PlaceEntry& PlaceAt(const PlaceTable& t, int p, int m);
const std::string& CoordText(const PlaceTextGrid& raw, int p, int m);

// The place a render draws for: the municipality of the panel's lists, or the place
// of the user's own, which has no prefecture and no reading.
struct DrawnPlace {
    std::string prefecture;
    std::string name;
    std::string reading;
    std::string coordText; // as the place file writes it: E135°52′06.2″N35°00′15.1″
    double latitude = 0;
    double longitude = 0;
};
DrawnPlace PlaceOf(const Places& places, const RenderSettings& s);

// Decimal degrees in the place file's way, to a tenth of an arcsecond.
std::string CoordinateText(double latitude, double longitude);

} // namespace sn
