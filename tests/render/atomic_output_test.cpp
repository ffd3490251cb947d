// SPDX-License-Identifier: GPL-3.0-or-later
#include "atomic_output.h"
#include "render_error.h"
#include "sound_files.h"
#include "utf8_path.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Sorvik::Render {
namespace {

using namespace Testing;

void put(AtomicOutput& out, const std::string& text) { out.write(text.data(), text.size()); }

const Temporary bothKinds[] = {Temporary::UnnamedWherePossible, Temporary::Named};

TEST(AtomicOutput, CommitReplacesTheTargetWhole)
{
    for (const Temporary kind : bothKinds) {
        ScratchDir dir;
        const std::string target = dir.path("out.wav");
        writeText(target, "old");
        {
            AtomicOutput out(target, kind);
            put(out, "new contents");
            // Until the commit, the old file is what a reader sees; a named
            // temporary file is a hidden one beside it.
            EXPECT_EQ(readText(target), "old");
            const auto names = dir.entries();
            if (kind == Temporary::Named) {
                ASSERT_EQ(names.size(), 2u);
                EXPECT_TRUE(names[0].starts_with(".out.wav.")) << names[0];
            }
            out.commit();
        }
        EXPECT_EQ(readText(target), "new contents");
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"out.wav"});
    }
}

TEST(AtomicOutput, WithoutCommitTheTargetIsUntouchedAndNothingIsLeft)
{
    for (const Temporary kind : bothKinds) {
        ScratchDir dir;
        const std::string existing = dir.path("keep.wav");
        writeText(existing, "precious");
        {
            AtomicOutput out(existing, kind);
            put(out, "half a fi");
        }
        {
            AtomicOutput fresh(dir.path("new.wav"), kind);
            put(fresh, "half");
        }
        EXPECT_EQ(readText(existing), "precious");
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"keep.wav"});
    }
}

TEST(AtomicOutput, RefusesTargetsItCannotWrite)
{
    namespace fs = std::filesystem;
    ScratchDir dir;
    fs::create_directory(dir.path("sub"));
    writeText(dir.path("kept.wav"), "read-only");
    fs::permissions(dir.path("kept.wav"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_THROW(AtomicOutput(dir.path("sub")), RenderError);
    EXPECT_THROW(AtomicOutput(dir.path("no/such/folder/out.wav")), RenderError);
    EXPECT_THROW(AtomicOutput(dir.path("kept.wav")), RenderError);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"kept.wav", "sub"}));
    EXPECT_EQ(readText(dir.path("kept.wav")), "read-only");
    fs::permissions(dir.path("kept.wav"), fs::perms::owner_write, fs::perm_options::add);
}

TEST(AtomicOutput, NamesInAnyLanguage)
{
    ScratchDir dir;
    const std::string target = dir.path("Ausgabe \u00fc \u97f3.wav");
    {
        AtomicOutput out(target);
        put(out, "contents");
        out.commit();
    }
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"Ausgabe \u00fc \u97f3.wav"});
    EXPECT_EQ(readText(target), "contents");
}

TEST(AtomicOutput, SameFileKnowsAFileByWhatItIsNotByItsName)
{
    namespace fs = std::filesystem;
#ifdef _WIN32
    constexpr bool lettersAlike = true;  // names are told apart without regard to case
#else
    constexpr bool lettersAlike = false;
#endif
    ScratchDir dir;
    fs::create_directory(utf8Path(dir.path("sub")));
    writeText(dir.path("in.wav"), "recording");
    writeText(dir.path("other.wav"), "recording");
    fs::create_hard_link(utf8Path(dir.path("in.wav")), utf8Path(dir.path("hard.wav")));
    InFolder here(dir.path(""));
    struct Case {
        const char* a;
        const char* b;  // both in the scratch folder, "@" for its full name
        bool same;
    } cases[] = {
        {"in.wav", "in.wav", true},
        {"./in.wav", "@in.wav", true},
        {"sub/../in.wav", "in.wav", true},
        {"hard.wav", "in.wav", true},
        {"IN.WAV", "in.wav", lettersAlike},
        {"other.wav", "in.wav", false},
        // Not there yet: the same only as the same name in the same folder.
        {"new.wav", "@new.wav", true},
        {"NEW.WAV", "new.wav", lettersAlike},
        {"new.wav", "sub/new.wav", false},
        {"new.wav", "in.wav", false},
        {"sub", "sub", false},
    };
    const auto named = [&](const char* name) { return name[0] == '@' ? dir.path(name + 1) : std::string(name); };
    for (const Case& c : cases) {
        EXPECT_EQ(sameFile(named(c.a), named(c.b)), c.same) << c.a << " and " << c.b;
        EXPECT_EQ(sameFile(named(c.b), named(c.a)), c.same) << c.b << " and " << c.a;
    }
}

}  // namespace
}  // namespace Sorvik::Render
