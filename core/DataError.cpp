/*
 * Composes the message shown for a data error from its parts.
 */
#include "core/DataError.h"

namespace sn {

static std::string Compose(const std::string& file, int line, const std::string& problem)
{
    if (line > 0)
        return file + " の " + std::to_string(line) + " 行目: " + problem;
    return file + ": " + problem;
}

// The base is built first, so Compose reads both strings before they are moved.
DataError::DataError(std::string file, int line, std::string problem)
    : std::runtime_error(Compose(file, line, problem)), file_(std::move(file)), line_(line),
      problem_(std::move(problem))
{
}

} // namespace sn
