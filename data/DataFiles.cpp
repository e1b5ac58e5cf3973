#include "data/DataFiles.h"

#include <cstdlib>
#include <system_error>

namespace sn {

namespace {
std::optional<std::filesystem::path> g_root;

bool HoldsData(const std::filesystem::path& dir)
{
    std::error_code ec;
    return std::filesystem::is_directory(dir / "DATA", ec);
}
} // namespace

std::vector<std::filesystem::path> DataRootCandidates(const std::filesystem::path& exeDir, const char* envDir)
{
    std::vector<std::filesystem::path> dirs;
    if (!exeDir.empty()) {
        // SORANOWA_SHARE_FROM_BIN: the install's share folder relative to its bin folder,
        // from the build's install directories.
        dirs.push_back((exeDir / SORANOWA_SHARE_FROM_BIN).lexically_normal());
        dirs.push_back(exeDir);
    }
    if (envDir && *envDir)
        dirs.emplace_back(envDir);
    return dirs;
}

std::optional<std::filesystem::path> FindDataRoot(const std::vector<std::filesystem::path>& candidates)
{
    for (const auto& dir : candidates)
        if (HoldsData(dir))
            return dir;
    return std::nullopt;
}

std::vector<std::filesystem::path> ProgramDataRootCandidates()
{
    // argv[0] holds no folder when the program was found on PATH; the kernel's link to
    // the running executable always does.
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return DataRootCandidates(ec ? std::filesystem::path() : exe.parent_path(), std::getenv(kDataDirVariable));
}

void SetDataRoot(const std::filesystem::path& root) { g_root = root; }

std::filesystem::path DataRoot()
{
    if (!g_root)
        g_root = FindDataRoot(ProgramDataRootCandidates()).value_or(std::filesystem::path());
    return *g_root;
}

std::filesystem::path DataFilePath(const std::string& name) { return DataRoot() / "DATA" / name; }

} // namespace sn
