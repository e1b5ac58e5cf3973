// The panel kept between sessions: one text file of "name=value" lines (StorePanel)
// in the user's configuration folder, written whole or not at all.
#pragma once

#include <QString>

#include <optional>
#include <string>

namespace sn {

// <configuration folder>/soranowa/panel.txt (~/.config/soranowa/panel.txt on Linux).
QString DefaultPanelFile();

// The file's text; nothing when it is missing, unreadable or no regular file (a FIFO
// is never waited on). A file far larger than any stored panel is no panel of ours
// and reads as nothing.
std::optional<std::string> ReadPanelFile(const QString& path);

// Writes through the program's output file (OutputFile), so a failed write, a full
// disk included, leaves the previous panel; creates the folder. False when it cannot
// be written, `error` then saying why.
bool WritePanelFile(const QString& path, const std::string& text, QString* error = nullptr);

} // namespace sn
