// The one error type for bad or missing data files: it names the file, the line
// (1-based; 0 when the file could not be opened at all) and what was wrong. A render
// that meets one is abandoned and the message is shown; the program keeps running.
#pragma once

#include <stdexcept>
#include <string>

namespace sn {

class DataError : public std::runtime_error {
public:
    DataError(std::string file, int line, std::string problem);

    const std::string& file() const { return file_; }
    int line() const { return line_; }
    const std::string& problem() const { return problem_; }

private:
    std::string file_;
    int line_;
    std::string problem_;
};

} // namespace sn
