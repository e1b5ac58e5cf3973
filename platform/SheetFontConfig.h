// A font configuration that knows only the two faces the sheets are drawn in, for a
// program that draws sheets and nothing else (soranowa-render). Building the toolkit's
// font database from the system's whole configuration costs more than the text of a
// preview; with just these two files the drawn pixels are the same, because every
// text is in one of the two faces and names it.
#pragma once

namespace sn {

// Makes the configuration current. Call before the GUI application is created. False
// (and the system's configuration stays) when FONTCONFIG_FILE or FONTCONFIG_PATH names
// one, a face's file is missing or the configuration cannot be built.
bool UseSheetFontsOnly();

} // namespace sn
