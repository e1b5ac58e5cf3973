// Records read as lines, numbers beyond any range, fields as messages show them, and
// reading time that grows with the file, not with its square.
#include "core/DataError.h"
#include "data/FieldReader.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace sn {
namespace {

// The fields of every record of `count` fields, or the line and problem of the error.
struct Records {
    std::vector<std::vector<std::string>> records;
    int errorLine = 0;
    std::string problem;
};
Records ReadAll(const std::string& bytes, int count)
{
    Records out;
    auto in = FieldReader::FromBytes(bytes, "T");
    try {
        while (!in.AtEnd())
            out.records.push_back(in.ReadRecord(count));
    } catch (const DataError& e) {
        out.errorLine = e.line();
        out.problem = e.problem();
    }
    return out;
}

TEST(FieldRecord, AShortOrLongRecordFailsAtItsOwnLine)
{
    using V = std::vector<std::vector<std::string>>;
    const struct {
        const char* bytes;
        V records; // read before the error, if any
        int errorLine;
        const char* problem;
    } cases[] = {
        {"a,b,c\r\nd,e,f", V{{"a", "b", "c"}, {"d", "e", "f"}}, 0, ""},
        // Blank lines between records are passed over; the line count still runs.
        {"a,b,c\r\n\r\n  \r\nd,\"e,1\",f\r\n\r\n", V{{"a", "b", "c"}, {"d", "e,1", "f"}}, 0, ""},
        // A field lost: the record ends at its own line (not one line later).
        {"a,b,c\r\nd,e\r\nf,g,h\r\n", V{{"a", "b", "c"}}, 2, "欄が 3 個ありません (2 個で行が終わっています)"},
        // A comma too many: reported where it is, not where the shift would show.
        {"a,b,c\r\nd,e,f,\r\ng,h,i\r\n", V{{"a", "b", "c"}}, 2, "1 行の欄が 3 個より多くあります"},
        {"a,b,c\r\n\r\nd\r\n", V{{"a", "b", "c"}}, 3, "欄が 3 個ありません (1 個で行が終わっています)"},
        // A file cut inside its last record.
        {"a,b,c\r\nd,e", V{{"a", "b", "c"}}, 2, "欄が 3 個ありません (2 個で行が終わっています)"},
    };
    for (const auto& c : cases) {
        const Records r = ReadAll(c.bytes, 3);
        EXPECT_EQ(r.records, c.records) << c.bytes;
        EXPECT_EQ(r.errorLine, c.errorLine) << c.bytes;
        EXPECT_EQ(r.problem, c.problem) << c.bytes;
    }
}

TEST(FieldRecord, SkipLinePassesOverATitleWhateverItHolds)
{
    auto in = FieldReader::FromBytes("title, with \"commas\",,\r\n1,2\r\n", "T");
    in.SkipLine();
    EXPECT_EQ(in.ReadRecord(2), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(in.Line(), 2);
    EXPECT_TRUE(in.AtEnd());
}

TEST(LeadingNumberRange, ANumberBeyondADoubleIsInfiniteNeverZero)
{
    const std::string nines(400, '9');
    EXPECT_EQ(LeadingNumber(nines), HUGE_VAL);
    EXPECT_EQ(LeadingNumber("-" + nines + ".5x"), -HUGE_VAL);
    // The largest magnitudes a double holds still read as themselves...
    EXPECT_DOUBLE_EQ(LeadingNumber("1" + std::string(308, '0')), 1e308);
    // ...and a fraction too small for one is zero, not infinity.
    EXPECT_EQ(LeadingNumber("0." + std::string(400, '0') + "1"), 0.0);
    EXPECT_EQ(LeadingNumber(std::string(400, '0') + "7"), 7.0);

    auto in = FieldReader::FromBytes(nines + "\r\n", "DATA/T.DAT");
    const std::string field = in.ReadField();
    try {
        in.Rounded(field);
        FAIL() << "a 400-digit number was taken";
    } catch (const DataError& e) {
        EXPECT_EQ(e.line(), 1);
        EXPECT_NE(e.problem().find("範囲"), std::string::npos) << e.problem();
    }
}

TEST(LeadingNumberRange, EveryLengthAndPointPlaceReadsAsFromCharsReadsIt)
{
    // Short numbers are read by a quicker path than from_chars; both must give the
    // same double to the last bit, on either side of the length where they part.
    std::mt19937 rng(1916); // fixed seed: the same numbers every run
    std::uniform_int_distribution<int> digit(0, 9);
    for (std::size_t length = 1; length <= 20; ++length) {
        for (std::size_t point = 0; point <= length + 1; ++point) { // length + 1: no point
            for (int n = 0; n < 20; ++n) {
                std::string number;
                for (std::size_t i = 0; i < length; ++i) {
                    if (i == point)
                        number += '.';
                    number += static_cast<char>('0' + digit(rng));
                }
                if (point == length)
                    number += '.';
                double expected = 0;
                std::from_chars(number.data(), number.data() + number.size(), expected, std::chars_format::fixed);
                const std::string text = (n % 2 ? "-" : " ") + number + "x";
                const double got = LeadingNumber(text);
                EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(n % 2 ? -expected : expected))
                    << text;
            }
        }
    }
}

TEST(ShownField, CutsLongFieldsAndEscapesControlCharacters)
{
    const struct {
        std::string field;
        std::string shown;
    } cases[] = {
        {"12ab", "「12ab」"},
        {"\x1b[2J\x07", "「\\x1B[2J\\x07」"},
        {"a\r\nb\x7f", "「a\\x0D\\x0Ab\\x7F」"},
        {"\xc2\x9b" "31m", "「\\xC2\\x9B31m」"}, // U+009B, the one-byte CSI
        {std::string(41, 'x'), "「" + std::string(40, 'x') + "…」"},
        {std::string(40, 'x'), "「" + std::string(40, 'x') + "」"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownField(c.field), c.shown);
    // Characters are counted, not bytes: a kanji is never cut in half.
    std::string kanji;
    for (int i = 0; i < 50; ++i)
        kanji += "星";
    EXPECT_EQ(ShownField(kanji), "「" + kanji.substr(0, 40 * 3) + "…」");
    // A 5 MB field makes a message of a line.
    auto in = FieldReader::FromBytes(std::string(5'000'000, '9') + "x", "T");
    try {
        in.Rounded(in.ReadField());
        FAIL();
    } catch (const DataError& e) {
        EXPECT_LT(std::string(e.what()).size(), 200u);
    }
}

TEST(FieldReaderTime, BlankLinesAreScannedOnce)
{
    // 4 MB of empty lines before one field: scanned again per line, that is about
    // 10^13 byte checks (hours); scanned once, milliseconds.
    constexpr std::size_t kBlankLines = 4'000'000;
    auto in = FieldReader::FromBytes(std::string(kBlankLines, '\n') + "last\n", "T");
    const auto start = std::chrono::steady_clock::now();
    std::size_t fields = 0;
    std::string last;
    while (!in.AtEnd()) {
        last = in.ReadField();
        ++fields;
    }
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(fields, kBlankLines + 1);
    EXPECT_EQ(last, "last");
    EXPECT_EQ(in.Line(), static_cast<int>(kBlankLines) + 1);
    EXPECT_LT(seconds, 10.0);

    // ReadRecord passes over the same run of blank lines.
    auto records = FieldReader::FromBytes(std::string(kBlankLines, '\n') + "a,b\n", "T");
    EXPECT_FALSE(records.AtEnd());
    EXPECT_EQ(records.ReadRecord(2), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(records.Line(), static_cast<int>(kBlankLines) + 1);
}

} // namespace
} // namespace sn
