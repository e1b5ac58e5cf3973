/*
 * Checks a typed file name and returns the message for the first problem found, leaving the name
 * itself unchanged.
 */
#include "shell/gui/SaveName.h"

namespace sn {

namespace {
// Linux file names are at most 255 bytes; ".bmp" takes four of them.
constexpr int kMaxNameBytes = 255 - 4;
} // namespace

std::optional<QString> SaveNameProblem(const QString& name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("ファイル名を入力してください");
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return QStringLiteral("ファイル名に「/」や「\\」は使えません");
        if (c.category() == QChar::Other_Control || c == QChar(0))
            return QStringLiteral("ファイル名に制御文字は使えません");
    }
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("そのファイル名は使えません");
    if (name.startsWith(QLatin1Char('-')))
        return QStringLiteral("ファイル名を「-」で始めることはできません");
    // The limit counts UTF-8 bytes, not characters: at three bytes each, 83 kana take 249 and
    // pass, while 84 take 252 and exceed 251.
    if (name.toUtf8().size() > kMaxNameBytes)
        return QStringLiteral("ファイル名が長すぎます");
    return std::nullopt;
}

} // namespace sn
