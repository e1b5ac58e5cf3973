// Where the data files are found: DATA/<name> below the program's data folder. That
// folder is the working directory when it holds DATA/, else the folder installed
// beside the executable (so the program also works when started from anywhere).
#pragma once

#include <filesystem>
#include <string>

namespace sn {

std::filesystem::path DataRoot();
// Tests and tools point the program at another data folder (the one holding DATA/).
void SetDataRoot(const std::filesystem::path& root);
// Called once by main() with argv[0], so the installed folder can be found.
void SetExecutablePath(const std::filesystem::path& exe);

std::filesystem::path DataFilePath(const std::string& name);

} // namespace sn
