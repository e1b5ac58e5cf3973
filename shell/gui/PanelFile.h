// The panel kept between sessions: one text file of "name=value" lines (StorePanel)
// in the user's configuration folder, written whole or not at all.
#pragma once

#include <QString>

#include <optional>
#include <string>

namespace sn {

// <configuration folder>/soranowa/panel.txt (~/.config/soranowa/panel.txt on Linux).
QString DefaultPanelFile();

// The file's text; nothing when it is missing or unreadable. A file far larger than
// any stored panel is no panel of ours and reads as nothing.
std::optional<std::string> ReadPanelFile(const QString& path);

// Writes through a temporary file renamed over the old one, so a failed write leaves
// the previous panel; creates the folder. False when it cannot be written.
bool WritePanelFile(const QString& path, const std::string& text);

} // namespace sn
