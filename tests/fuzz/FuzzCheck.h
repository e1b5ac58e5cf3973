// Shared by the fuzz targets: a broken invariant is a crash libFuzzer reports.
#pragma once

#include <cstdlib>

#define FUZZ_CHECK(cond)                                                                           \
    do {                                                                                           \
        if (!(cond))                                                                               \
            std::abort();                                                                          \
    } while (0)
