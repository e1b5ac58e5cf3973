#include "core/DataError.h"
#include "data/FieldReader.h"

#include <gtest/gtest.h>

namespace sn {
namespace {

std::vector<std::string> AllFields(FieldReader& r)
{
    std::vector<std::string> out;
    while (!r.AtEnd())
        out.push_back(r.ReadField());
    return out;
}

TEST(LeadingNumber, TakesTheLongestNumericPrefix)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12", 12},       {"  -1.46", -1.46}, {"+5", 5},     {"3.5.1", 3.5}, {"05.5", 5.5}, {"12ab", 12},
        {"abc", 0},       {"", 0},            {"-", 0},      {".", 0},       {".5", 0.5},   {"- 3", 0},
        {"1e5", 1},       {"\t7", 7},         {"-0030", -30}, {"+1", 1},     {" 1", 1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(FieldReader, SplitsOnCommasAndEveryKindOfLineEnd)
{
    auto r = FieldReader::FromBytes("a,b\r\nc\nd,,e\r", "T");
    EXPECT_EQ(AllFields(r), (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
}

TEST(FieldReader, QuotedFieldsKeepCommasAndBlanksUnquotedLoseTheirBlanks)
{
    auto r = FieldReader::FromBytes("   lead,\"a, b \",  \"x\"junk,tail   \r\n", "T");
    EXPECT_EQ(AllFields(r), (std::vector<std::string>{"lead", "a, b ", "x", "tail"}));
}

TEST(FieldReader, CountsLinesAndIgnoresTrailingEmptyLines)
{
    auto r = FieldReader::FromBytes("1,2\r\n\r\n3\r\n\r\n  \r\n\x1a", "T");
    EXPECT_EQ(r.ReadField(), "1");
    EXPECT_EQ(r.Line(), 1);
    r.ReadField();
    EXPECT_EQ(r.ReadField(), ""); // the empty line inside the file is one empty field
    EXPECT_EQ(r.Line(), 2);
    EXPECT_EQ(r.ReadField(), "3");
    EXPECT_EQ(r.Line(), 3);
    EXPECT_TRUE(r.AtEnd());
}

TEST(FieldReader, DecodesShiftJisWhoseSecondBytesLookLikeAscii)
{
    // ソ (83 5C) and 表 (95 5C) end in the backslash byte; ～ is the CP932 form (81 60).
    const std::string bytes = "\x83\x5c\x95\x5c,\"\x82\xa0,\x81\x60\"\r\n";
    auto r = FieldReader::FromBytes(bytes, "T");
    EXPECT_EQ(AllFields(r), (std::vector<std::string>{"ソ表", "あ,～"}));
    EXPECT_EQ(EncodeShiftJis("ソ表"), "\x83\x5c\x95\x5c");
    // ASCII reads the same with or without a multibyte character in the field.
    EXPECT_EQ(DecodeShiftJis("\x82\xa0\\~|"), "あ\\~|");
    EXPECT_EQ(DecodeShiftJis("\\~|"), "\\~|");
}

TEST(FieldReader, MultibyteCharactersAtTheEdgesOfFieldsAndLines)
{
    // Fields are cut on bytes before they are decoded: a character whose second byte
    // is 0x5C stays whole before a separator, a lead byte cut off by a separator or a
    // line end stands for nothing and takes no separator with it, and the blanks an
    // unquoted field loses are those of its bytes.
    const struct {
        const char* bytes;
        std::vector<std::string> fields;
        std::vector<int> lines;
    } cases[] = {
        {"\x83\x5c,\x95\x5c\r\n\x83\x5c", {"ソ", "表", "ソ"}, {1, 1, 2}}, // last line without line end
        {"\x82\xa0\x81,x\n", {"あ", "x"}, {1, 1}},
        {"\x82\xa0\x81\r\nx", {"あ", "x"}, {1, 2}},
        {"\x81 ,x", {"", "x"}, {1, 1}},
        {"\"\x82\xa0 \x81\" ,x", {"あ ", "x"}, {1, 1}},
        {"\x82\xa0\n\x82\xa2\r\x82\xa4\r\n", {"あ", "い", "う"}, {1, 2, 3}},
        {"\xb1,\xdf", {"ｱ", "ﾟ"}, {1, 1}}, // half-width katakana: one byte each
    };
    for (const auto& c : cases) {
        auto r = FieldReader::FromBytes(c.bytes, "T");
        std::vector<std::string> fields;
        std::vector<int> lines;
        while (!r.AtEnd()) {
            fields.push_back(r.ReadField());
            lines.push_back(r.Line());
        }
        EXPECT_EQ(fields, c.fields) << c.bytes;
        EXPECT_EQ(lines, c.lines) << c.bytes;
    }
}

TEST(FieldReader, RoundedNumbersGoHalfToEvenAndOverflowNamesFileAndLine)
{
    auto r = FieldReader::FromBytes("x\r\ny\r\n", "DATA/T.DAT");
    r.ReadField();
    r.ReadField();
    const struct {
        const char* text;
        int value;
    } cases[] = {{"2.5", 2}, {"3.5", 4}, {"-1.5", -2}, {"4.5", 4}, {"5.5", 6}, {"-1.46", -1}, {"32767.4", 32767}};
    for (const auto& c : cases)
        EXPECT_EQ(r.Rounded(c.text), c.value) << c.text;
    try {
        r.Rounded("32768");
        FAIL() << "no overflow";
    } catch (const DataError& e) {
        EXPECT_EQ(e.file(), "DATA/T.DAT");
        EXPECT_EQ(e.line(), 2);
    }
}

} // namespace
} // namespace sn
