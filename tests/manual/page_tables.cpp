// SPDX-License-Identifier: GPL-3.0-or-later
#include "page_tables.h"

#include <utility>

namespace Sorvik::Manual::Testing {
namespace {

std::string decoded(const std::string& text)
{
    static const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [entity, character] : entities) {
            if (text.compare(i, std::char_traits<char>::length(entity), entity) == 0) {
                out += character;
                i += std::char_traits<char>::length(entity);
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += text[i++];
    }
    return out;
}

std::string withoutTags(const std::string& markup)
{
    std::string text;
    bool inTag = false;
    for (const char c : markup) {
        if (c == '<')
            inTag = true;
        else if (c == '>')
            inTag = false;
        else if (!inTag)
            text += c;
    }
    return decoded(text);
}

// The cells of one row: the text between each <td or <th and its end tag.
std::vector<std::string> cells(const std::string& row)
{
    std::vector<std::string> out;
    for (std::size_t at = 0;;) {
        const std::size_t td = row.find("<td", at), th = row.find("<th", at);
        const std::size_t open = std::min(td, th);
        if (open == std::string::npos)
            return out;
        const std::size_t start = row.find('>', open) + 1;
        const std::size_t end = row.find(open == td ? "</td>" : "</th>", start);
        out.push_back(withoutTags(row.substr(start, end - start)));
        at = end;
    }
}

}  // namespace

std::vector<std::vector<std::string>> tableRows(const std::string& page, const std::string& id)
{
    std::vector<std::vector<std::string>> rows;
    const std::size_t table = page.find("<table id=\"" + id + "\"");
    if (table == std::string::npos)
        return rows;
    const std::size_t end = page.find("</table>", table);
    for (std::size_t at = page.find("<tr", table); at < end; at = page.find("<tr", at + 1)) {
        const std::size_t close = page.find("</tr>", at);
        rows.push_back(cells(page.substr(at, close - at)));
    }
    return rows;
}

std::string elementWithId(const std::string& page, const std::string& id)
{
    const std::size_t attribute = page.find("id=\"" + id + "\"");
    if (attribute == std::string::npos)
        return {};
    const std::size_t start = page.rfind('<', attribute);
    const std::size_t end = std::min(page.find("<section", attribute), page.find("</section>", attribute));
    return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace Sorvik::Manual::Testing
