#include "data/DataFiles.h"

#include <optional>
#include <system_error>

namespace sn {

namespace {
std::optional<std::filesystem::path> g_root;
std::filesystem::path g_exe;

bool HoldsData(const std::filesystem::path& dir)
{
    std::error_code ec;
    return std::filesystem::is_directory(dir / "DATA", ec);
}
} // namespace

void SetDataRoot(const std::filesystem::path& root) { g_root = root; }
void SetExecutablePath(const std::filesystem::path& exe) { g_exe = exe; }

std::filesystem::path DataRoot()
{
    if (g_root)
        return *g_root;
    std::error_code ec;
    const std::filesystem::path cwd = std::filesystem::current_path(ec);
    if (!ec && HoldsData(cwd))
        return cwd;
    if (!g_exe.empty()) {
        const std::filesystem::path exeDir = std::filesystem::absolute(g_exe, ec).parent_path();
        for (const auto& dir : {exeDir, exeDir / ".." / "share" / "soranowa"})
            if (HoldsData(dir))
                return dir;
    }
#ifdef SORANOWA_SOURCE_DIR
    // A build run from its build tree finds the data of its own checkout.
    if (HoldsData(SORANOWA_SOURCE_DIR))
        return SORANOWA_SOURCE_DIR;
#endif
    return cwd;
}

std::filesystem::path DataFilePath(const std::string& name) { return DataRoot() / "DATA" / name; }

} // namespace sn
