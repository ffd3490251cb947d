// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/presets.h"

#include <gtest/gtest.h>

#include <iterator>

namespace Sorvik {
namespace {

// Checks the factory presets from two sides: against the parameter table for what a preset leaves
// unnamed, and against numbers written out here for every value. If a default in the table
// changes, the first test may still pass, but the second then fails for the presets that take it
// over.
TEST(PresetTable, WhatAPresetDoesNotNameIsTheTablesDefault)
{
    for (const Preset& preset : Mini::presets)
        for (std::size_t tag = 0; tag < kNumParams; ++tag)
            if (!preset.named[tag]) {
                EXPECT_EQ(preset.values[tag], Mini::specs[tag].defaultNormalized)
                    << preset.legend << ", " << Mini::specs[tag].name;
            }
}

TEST(PresetTable, RowsAsTheFactoryPresetsHaveThem)
{
    // Every value written out, as the preset files and hosts' sessions have
    // them; a parameter added to the table is its default in each.
    struct Row {
        const char* legend;
        double values[kNumParams];
    };
    // Each row lists nineteen values; the language fills the remaining two with 0, which is their
    // default. A later parameter with another default has to be written into every row.
    constexpr Row rows[] = {
        {"01  CLASSIC",
         {0.62, 0.5, 0.9, 1.0 / 6.0, 2.0 / 3.0, 0.8, 0.1, 0, 0, 0.5, 0, 0, 3.0 / 17.0, 0, 0, 0, 1, 0, 1}},
        {"02  CENTRE", {0.62, 0.5, 0.9, 1.0 / 6.0, 2.0 / 3.0, 0.8, 0.1, 0, 0, 0, 0, 0, 3.0 / 17.0, 0, 0, 0, 1, 0, 1}},
        {"03  CHOP", {0.75, 0.5, 1, 1.0 / 6.0, 2.0 / 3.0, 0.8, 0.1, 0, 1, 0.5, 0, 0, 3.0 / 17.0, 0, 0, 0, 1, 0, 1}},
        {"04  DISTANT", {0.62, 0.5, 1, 1, 2.0 / 3.0, 0.8, 0.1, 0, 0, 0.5, 0, 0, 3.0 / 17.0, 0, 0, 0, 1, 0, 1}},
        {"05  CLOSE", {0.3, 0.5, 0.9, 0, 2.0 / 3.0, 0.8, 0.1, 0, 0, 0.5, 0, 0, 3.0 / 17.0, 0, 0, 0, 1, 0, 1}},
    };
    // Rows are matched to presets by position, so both need the same count and order.
    static_assert(std::size(rows) == Mini::presets.size());
    for (std::size_t row = 0; row < std::size(rows); ++row) {
        const Preset& preset = Mini::presets[row];
        EXPECT_STREQ(preset.legend, rows[row].legend);
        for (std::size_t tag = 0; tag < kNumParams; ++tag)
            EXPECT_EQ(preset.values[tag], rows[row].values[tag]) << preset.legend << ", " << Mini::specs[tag].name;
    }
    // name() is the legend without its leading number and spaces.
    EXPECT_EQ(Mini::presets[4].name(), "CLOSE");
}

}  // namespace
}  // namespace Sorvik
