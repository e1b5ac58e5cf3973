/*
 * Turns a panel into a marked text file and back. Writing goes through an output file that is
 * committed last; reading checks the first line before the rest is restored over the initial
 * panel.
 */
#include "shell/output/DesignFile.h"

#include "core/DataError.h"
#include "data/WholeFile.h"
#include "platform/OutputFile.h"

namespace sn {

std::string DesignText(const PanelModel& panel) { return std::string(kDesignMark) + "\n" + StorePanel(panel); }

std::optional<QString> WriteDesign(const QString& path, const PanelModel& panel)
{
    const std::string text = DesignText(panel);
    OutputFile out(path);
    // The first step that fails skips the others, so a short write is never committed.
    if (!out.Open() || !out.Write(text.data(), text.size()) || !out.Commit())
        return out.Error();
    return std::nullopt;
}

DesignRead ReadDesign(const QString& path, const PanelModel& initial, RenderSettings& settings,
                      const MunicipalityLister& municipalities)
{
    std::string text;
    try {
        text = ReadWholeFile(path.toStdString());
    } catch (const DataError& e) {
        return {std::nullopt, QString::fromStdString(e.what())};
    }
    const std::size_t end = text.find('\n');
    // Without a line end the whole text counts as the first line. A "\r" before the line end is
    // dropped, so a file saved with Windows line ends still matches the mark.
    std::string first = text.substr(0, end);
    if (!first.empty() && first.back() == '\r')
        first.pop_back();
    if (first != kDesignMark)
        return {std::nullopt, path + QStringLiteral(" の 1 行目が ") + QString::fromUtf8(kDesignMark) +
                                  QStringLiteral(" ではありません：ソラノワ舎の設計ファイルではないようです")};
    return {RestorePanel(text, initial, settings, municipalities), {}};
}

} // namespace sn
