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
    // argv[0] holds no folder when the program was found on PATH; the kernel's link
    // to the running executable always does.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        exe = g_exe.empty() ? std::filesystem::path() : std::filesystem::absolute(g_exe, ec);
    if (!exe.empty()) {
        const std::filesystem::path exeDir = exe.parent_path();
        // Installed: the program and its data share lib/soranowa; the command-line
        // renderer in bin/ finds them there.
        for (const auto& dir : {exeDir, exeDir / ".." / "lib" / "soranowa", exeDir / ".." / "share" / "soranowa"})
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
