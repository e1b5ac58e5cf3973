// Where the data files are found: DATA/<name> below the program's data folder, the
// folder that also holds help/. It is looked for once, in this order:
//   1. the install's share folder beside its bin/ (/usr/bin -> /usr/share/soranowa; found
//      from the executable, so an unpacked package works from wherever it lies);
//   2. the executable's own folder (a build tree, where the build copies DATA/ and help/);
//   3. the folder the environment variable SORANOWA_DATA_DIR names (tests).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sn {

inline constexpr const char* kDataDirVariable = "SORANOWA_DATA_DIR";

// The folders looked in, in order, for an executable in exeDir; envDir may be null.
std::vector<std::filesystem::path> DataRootCandidates(const std::filesystem::path& exeDir, const char* envDir);
// The first candidate that holds DATA/.
std::optional<std::filesystem::path> FindDataRoot(const std::vector<std::filesystem::path>& candidates);
// The candidates for the running executable and the present environment.
std::vector<std::filesystem::path> ProgramDataRootCandidates();

// The data folder: the one set, else found (and kept) from the candidates above; empty
// when none holds DATA/ (reads then fail naming the file they looked for).
std::filesystem::path DataRoot();
// main() sets what it found; tests point the program at another data folder.
void SetDataRoot(const std::filesystem::path& root);

std::filesystem::path DataFilePath(const std::string& name);

} // namespace sn
