// The table decoder against the converter it replaced: Qt's Shift_JIS decoder, reset
// for every text, with all-ASCII text taken as it is.
#include "data/FieldReader.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace sn {
namespace {

std::string Reference(const std::string& bytes)
{
    bool ascii = true;
    for (const char c : bytes)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii)
        return bytes;
    QStringDecoder dec("Shift_JIS");
    const QString s = dec.decode(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return s.toStdString();
}

std::string Hex(const std::string& bytes)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
        out += ' ';
    }
    return out;
}

TEST(ShiftJis, EveryTextOfOneAndTwoBytesDecodesAsQtDecodesIt)
{
    int differ = 0;
    for (int a = 0; a < 256; ++a) {
        const std::string one(1, static_cast<char>(a));
        if (DecodeShiftJis(one) != Reference(one) && ++differ < 10)
            ADD_FAILURE() << Hex(one);
        for (int b = 0; b < 256; ++b) {
            const std::string two = one + static_cast<char>(b);
            if (DecodeShiftJis(two) != Reference(two) && ++differ < 10)
                ADD_FAILURE() << Hex(two);
        }
    }
    EXPECT_EQ(differ, 0);
}

TEST(ShiftJis, LongerTextsMixingWholeCutAndBrokenPairsDecodeAsQtDecodesThem)
{
    // Bytes drawn mostly from those that matter: lead bytes, trail bytes that look like
    // ASCII (0x40-0x7E, the backslash among them), bytes no pair may end in, the
    // control bytes the decoder swaps, half-width katakana and unassigned bytes.
    const unsigned char kBytes[] = {0x81, 0x82, 0x83, 0x88, 0x9F, 0xE0, 0xEF, 0xF0, 0xFA, 0xFC, 0x40, 0x5C,
                                    0x7E, 0x7F, 0x80, 0xA0, 0xA1, 0xDF, 0xFD, 0xFF, 0x1A, 0x1C, 0x2C, 0x20,
                                    0x22, 0x0A, 0x3F, 0x41, 0x9E, 0xA5, 0xB1, 0xC0, 0xE5, 0xFB, 0x60, 0x00};
    std::mt19937 rng(20240611); // fixed seed: the same texts every run
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kBytes - 1), length(1, 16), any(0, 255);
    // Now and then a text longer than a field usually is (decoded off the stack).
    std::uniform_int_distribution<std::size_t> longLength(200, 1200);
    int differ = 0;
    for (int n = 0; n < 20000; ++n) {
        std::string text;
        for (std::size_t i = n % 100 == 0 ? longLength(rng) : length(rng); i > 0; --i)
            text += static_cast<char>(i % 5 == 0 ? any(rng) : kBytes[pick(rng)]);
        if (DecodeShiftJis(text) != Reference(text) && ++differ < 10)
            ADD_FAILURE() << Hex(text);
    }
    EXPECT_EQ(differ, 0);
}

} // namespace
} // namespace sn
