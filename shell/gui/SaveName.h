// Checking the name typed into the save window before anything is written.
#pragma once

#include <QString>

#include <optional>

namespace sn {

// The message to show for a name that cannot become "<name>.bmp" in the program
// folder, or nothing when the name is fine: empty or blank names, path separators,
// control characters (NUL included), "." and "..", a leading "-" (it reads as an
// option to every shell tool) and names longer than a file name may be.
std::optional<QString> SaveNameProblem(const QString& name);

} // namespace sn
