// Writes the table DecodeShiftJis reads (ShiftJis.cpp), taken from Qt's own
// Shift_JIS decoder at build time, so that the table decodes every byte sequence
// exactly as that decoder did field by field, quirks included (it swaps the control
// bytes 0x1A, 0x1C and 0x7F, and drops a lead byte cut off at the end of its text).
//
// The table rests on the shape of the code: a lead byte (0x81-0x9F, 0xE0-0xFC) and a
// trail byte (0x40-0x7E, 0x80-0xFC) make one character; a lead byte before any other
// byte stands for one substitute character and the other byte is read on its own;
// every other byte is one character. The shape is checked here against the decoder
// for every byte and every pair; the build stops when the decoder disagrees.
//   MakeShiftJisTable OUTPUT
#include "data/ShiftJisShape.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

QString Decode(std::initializer_list<unsigned char> bytes)
{
    // Fresh state per text, as the field reader reset it per field.
    QStringDecoder dec("Shift_JIS");
    if (!dec.isValid()) {
        std::fprintf(stderr, "MakeShiftJisTable: Qt has no Shift_JIS decoder\n");
        std::exit(1);
    }
    QByteArray b;
    for (unsigned char c : bytes)
        b.append(static_cast<char>(c));
    return dec.decode(b);
}

[[noreturn]] void Disagree(const char* what, const char* bytes)
{
    std::fprintf(stderr, "MakeShiftJisTable: the Shift_JIS decoder does not read %s as %s\n", bytes, what);
    std::exit(1);
}

std::string Hex(int b1, int b2 = -1)
{
    char buf[16];
    if (b2 < 0)
        std::snprintf(buf, sizeof buf, "%02X", b1);
    else
        std::snprintf(buf, sizeof buf, "%02X %02X", b1, b2);
    return buf;
}

bool OneUnit(const QString& s) { return s.size() == 1 && !s[0].isSurrogate(); }

// One character's UTF-8 bytes (at most 3 for a single UTF-16 unit) as the decoder
// keeps them (sjis::PackedChar): "{b0, b1, b2, count}".
std::string Packed(char16_t unit)
{
    const QByteArray utf8 = QString(QChar(unit)).toUtf8();
    unsigned b[sn::sjis::kMaxUtf8Bytes] = {};
    for (qsizetype k = 0; k < utf8.size(); ++k)
        b[k] = static_cast<unsigned char>(utf8[k]);
    char buf[40];
    std::snprintf(buf, sizeof buf, "{0x%02X, 0x%02X, 0x%02X, %d}", b[0], b[1], b[2], static_cast<int>(utf8.size()));
    return buf;
}

void WriteCharacters(std::ofstream& out, const char16_t* units, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        out << Packed(units[i]) << ((i + 1) % 4 ? ", " : ",\n");
    out << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    using namespace sn::sjis;
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeShiftJisTable OUTPUT\n");
        return 2;
    }
    static char16_t single[256] = {};
    static char16_t pairs[kLeadCount * kTrailCount] = {};
    for (int b = 0; b < 256; ++b) {
        const QString s = Decode({static_cast<unsigned char>(b)});
        if (IsLead(static_cast<unsigned char>(b))) {
            if (!s.isEmpty())
                Disagree("a lead byte cut off (nothing)", Hex(b).c_str());
        } else {
            if (!OneUnit(s))
                Disagree("one character", Hex(b).c_str());
            single[b] = s[0].unicode();
        }
    }
    char16_t badTrail = 0;
    for (int lead = 0; lead < 256; ++lead) {
        const auto l = static_cast<unsigned char>(lead);
        if (!IsLead(l))
            continue;
        for (int trail = 0; trail < 256; ++trail) {
            const auto t = static_cast<unsigned char>(trail);
            const QString s = Decode({l, t});
            if (IsTrail(t)) {
                if (!OneUnit(s))
                    Disagree("one character", Hex(lead, trail).c_str());
                pairs[PairIndex(l, t)] = s[0].unicode();
                continue;
            }
            // A lead byte before a byte that cannot follow it: one substitute, then
            // that byte on its own (never itself a lead byte).
            if (IsLead(t) || s.size() != 2 || s[1].unicode() != single[trail])
                Disagree("a substitute and the second byte alone", Hex(lead, trail).c_str());
            if (badTrail == 0)
                badTrail = s[0].unicode();
            if (s[0].unicode() != badTrail || QChar(badTrail).isSurrogate())
                Disagree("the same substitute as for other broken pairs", Hex(lead, trail).c_str());
        }
    }

    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << "// Made by data/gen/MakeShiftJisTable from Qt's Shift_JIS decoder; do not edit.\n";
    out << "// Each entry: UTF-8 bytes, then their count (sjis::PackedChar).\n";
    out << "constexpr sjis::PackedChar kSingleChars[256] = {\n";
    WriteCharacters(out, single, 256);
    out << "};\n";
    out << "constexpr sjis::PackedChar kPairChars[" << kLeadCount * kTrailCount << "] = {\n";
    WriteCharacters(out, pairs, kLeadCount * kTrailCount);
    out << "};\n";
    out << "constexpr sjis::PackedChar kBrokenPairChar = " << Packed(badTrail) << ";\n";
    out.close();
    if (!out) {
        std::fprintf(stderr, "MakeShiftJisTable: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
