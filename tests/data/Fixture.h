// A temporary data folder for reader tests: files are written as Shift-JIS bytes
// into <tmp>/DATA and the readers are pointed at it.
#pragma once

#include "data/DataFiles.h"
#include "data/FieldReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace sn::test {

class DataFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = std::filesystem::temp_directory_path() /
                ("soranowa-data-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "DATA");
        SetDataRoot(root_);
    }
    void TearDown() override
    {
        SetDataRoot(std::filesystem::current_path());
        std::filesystem::remove_all(root_);
    }
    // Writes UTF-8 text as Shift-JIS.
    void Write(const std::string& name, const std::string& utf8) { WriteBytes(name, EncodeShiftJis(utf8)); }
    void WriteBytes(const std::string& name, const std::string& bytes)
    {
        std::ofstream(root_ / "DATA" / name, std::ios::binary) << bytes;
    }

    std::filesystem::path root_;
};

} // namespace sn::test
