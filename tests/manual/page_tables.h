// SPDX-License-Identifier: GPL-3.0-or-later
// Reads what the manual's page shows in its tables: plain string search over
// the markup the manual's assembly writes, so a page of megabytes (pictures
// embedded) reads quickly.
#pragma once

#include <string>
#include <vector>

namespace Sorvik::Manual::Testing {

// The text of each cell of each row of the table with this id, header rows
// included, tags removed and entities decoded. Empty when there is no such
// table.
std::vector<std::vector<std::string>> tableRows(const std::string& page, const std::string& id);

// The element with this id, from its opening tag to the end of its section
// (the next <section or </section>); empty when there is none.
std::string elementWithId(const std::string& page, const std::string& id);

}  // namespace Sorvik::Manual::Testing
