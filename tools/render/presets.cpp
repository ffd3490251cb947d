#include "presets.h"

#include <algorithm>
#include <cctype>

namespace Sorvik::Render {
namespace {

// The faceplate's preset rows. Stands in for the skin's table until that is
// part of the build; only this function knows where they come from.
std::vector<PresetRow> presetTable()
{
    const ParamValues classic = Mini::defaults();
    ParamValues centre = classic;
    centre[Mode] = 0.0;
    ParamValues chop = classic;
    chop[Rate] = 0.75;
    chop[Depth] = 1.0;
    chop[Waveform] = 1.0;
    ParamValues distant = classic;
    distant[Depth] = 1.0;
    distant[Contour] = 1.0;
    ParamValues close = classic;
    close[Rate] = 0.3;
    close[Contour] = 0.0;
    return {{"01  CLASSIC", classic},
            {"02  CENTRE", centre},
            {"03  CHOP", chop},
            {"04  DISTANT", distant},
            {"05  CLOSE", close}};
}

std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// "03  CHOP" splits into "03" and "CHOP".
std::pair<std::string, std::string> splitLegend(const std::string& legend)
{
    const auto space = legend.find(' ');
    if (space == std::string::npos)
        return {"", legend};
    const auto name = legend.find_first_not_of(' ', space);
    return {legend.substr(0, space), name == std::string::npos ? "" : legend.substr(name)};
}

bool sameNumber(const std::string& a, const std::string& b)
{
    const auto digits = [](const std::string& s) {
        return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
    };
    if (!digits(a) || !digits(b) || a.size() > 6 || b.size() > 6)
        return false;
    return std::stoi(a) == std::stoi(b);
}

}  // namespace

std::optional<PresetRow> findPreset(const std::string& text)
{
    const std::string wanted = upper(text);
    for (const PresetRow& row : presetTable()) {
        const auto [number, name] = splitLegend(row.legend);
        if (wanted == upper(row.legend) || wanted == upper(name) || sameNumber(text, number))
            return row;
    }
    return std::nullopt;
}

std::vector<std::string> presetLegends()
{
    std::vector<std::string> legends;
    for (const PresetRow& row : presetTable())
        legends.push_back(row.legend);
    return legends;
}

}  // namespace Sorvik::Render
