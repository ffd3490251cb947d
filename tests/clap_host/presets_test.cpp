// SPDX-License-Identifier: GPL-3.0-or-later
// The presets in a CLAP host's browser: the preset-discovery factory under
// both ids, its provider's file type and locations, the five factory
// presets and the user's files (written by sorvik-presets into the folder
// the provider names), and each of them loaded through preset-load giving
// the output of the VST 3 plug-in that loaded the same file, bit for bit.
#include "clap_host/clap_instance.h"
#include "clap_host/modules.h"
#include "clap_host/run_tool.h"
#include "clap_host/twin_run.h"
#include "clap_host/vst3_reference.h"
#include "params/presets.h"

#include "clap_adapter/clap_1_2.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/vstpresetfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace Sorvik::ClapHost {
namespace {

namespace fs = std::filesystem;

// The tests play the host: Indexer and Receiver give the provider tables of C callbacks and keep
// what comes back, to be compared with Mini::presets. The fixture first moves HOME to a folder of
// its own, where there is one to move, then creates and initialises the provider. The user
// location the indexer records is where sorvik-presets writes its files. Those files are read back
// as metadata, loaded through preset-load, and split into chunks for a VST 3 reference whose
// output must match.
struct Location {
    std::uint32_t flags;
    std::string name;
    std::uint32_t kind;
    std::optional<std::string> location;
};

// What a host's indexer is told in the provider's init.
struct Indexer {
    std::vector<std::string> extensions;
    std::vector<Location> locations;
    // The table carries this as its indexer_data, and the callbacks, being plain function
    // pointers, find the object only through it. An Indexer must therefore stay where it was
    // built: the table of a copy would still write into the old object.
    clap_preset_discovery_indexer_t table{
        CLAP_VERSION_INIT,
        "Sorvik's test host",
        nullptr,
        nullptr,
        nullptr,
        this,
        [](const clap_preset_discovery_indexer_t* i, const clap_preset_discovery_filetype_t* t) {
            // The text is copied during the call, so the test needs no promise about how long the
            // plug-in keeps its strings.
            static_cast<Indexer*>(i->indexer_data)->extensions.emplace_back(t->file_extension);
            return true;
        },
        [](const clap_preset_discovery_indexer_t* i, const clap_preset_discovery_location_t* l) {
            // The plug-in's own presets are declared with a null location. It is kept as nullopt,
            // since a std::string cannot be built from a null pointer and an empty string would
            // hide the difference.
            static_cast<Indexer*>(i->indexer_data)
                ->locations.push_back(
                    {l->flags, l->name, l->kind, l->location ? std::optional<std::string>(l->location) : std::nullopt});
            return true;
        },
        [](const clap_preset_discovery_indexer_t*, const clap_preset_discovery_soundpack_t*) { return true; },
        [](const clap_preset_discovery_indexer_t*, const char*) -> const void* { return nullptr; },
    };
};

// What a host's browser learns of a file or of the plug-in's own presets:
// "NAME|KEY" (KEY "-" for none), the plug-in ids, errors.
struct Receiver {
    std::vector<std::string> presets, pluginIds, errors;
    // The union of the set_flags calls: a flag given for one preset shows for the whole list, and
    // one that is never given stays clear.
    std::uint32_t flags = 0;
    // As with the Indexer, the table points back at its own object through receiver_data, so a
    // Receiver is used in place and not copied.
    clap_preset_discovery_metadata_receiver_t table{
        this,
        [](const clap_preset_discovery_metadata_receiver_t* r, std::int32_t, const char* message) {
            // An error without a message is still stored, as an empty string, so that the number
            // of errors stays right.
            self(r).errors.emplace_back(message ? message : "");
        },
        [](const clap_preset_discovery_metadata_receiver_t* r, const char* name, const char* key) {
            // Nulls become visible marks: a null name reads "?" and a null key "-", so a preset
            // "A" without a key is kept as "A|-". Returning true asks the provider to go on with
            // its next preset.
            self(r).presets.push_back(std::string(name ? name : "?") + "|" + (key ? key : "-"));
            return true;
        },
        [](const clap_preset_discovery_metadata_receiver_t* r, const clap_universal_plugin_id_t* id) {
            // The ABI and the id are joined by a colon, as in "clap:dsp.sorvik.sorvik", so one
            // comparison checks both.
            self(r).pluginIds.push_back(std::string(id->abi) + ":" + id->id);
        },
        [](const clap_preset_discovery_metadata_receiver_t*, const char*) {},
        [](const clap_preset_discovery_metadata_receiver_t* r, std::uint32_t given) { self(r).flags |= given; },
        [](const clap_preset_discovery_metadata_receiver_t*, const char*) {},
        [](const clap_preset_discovery_metadata_receiver_t*, const char*) {},
        [](const clap_preset_discovery_metadata_receiver_t*, clap_timestamp_t, clap_timestamp_t) {},
        [](const clap_preset_discovery_metadata_receiver_t*, const char*) {},
        [](const clap_preset_discovery_metadata_receiver_t*, const char*, const char*) {},
    };
    // Valid only for a table built by a Receiver, whose receiver_data is the object itself.
    static Receiver& self(const clap_preset_discovery_metadata_receiver_t* r)
    {
        return *static_cast<Receiver*>(r->receiver_data);
    }
};

// A path built from a plain char string is read in the platform's narrow encoding, which on
// Windows need not be UTF-8. The char8_t string says that it is, as CLAP's paths are.
fs::path pathOf(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

// The way back from pathOf: the same bytes as plain char, which the C interfaces take.
std::string utf8Of(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Binary mode keeps Windows from translating line ends inside the chunks. A file that does not
// open gives no bytes, which chunksOf then finds to be no preset.
Bytes readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A VST 3 host's reading of a preset file: its two chunks.
std::optional<std::pair<Bytes, Bytes>> chunksOf(const Bytes& file)
{
    using namespace Steinberg;
    // owned takes over the reference that new created without adding another, so the stream is
    // released when the last IPtr to it goes.
    const IPtr<MemoryStream> stream = owned(new MemoryStream());
    // The SDK's write takes a pointer to non-const data although it only reads from it, hence the
    // cast.
    stream->write(const_cast<std::uint8_t*>(file.data()), static_cast<int32>(file.size()), nullptr);
    Vst::PresetFile preset(stream);
    if (!preset.readChunkList())
        return std::nullopt;
    // A chunk that is not in the list gives empty Bytes and not a failure; nullopt is kept for a
    // file whose chunk list cannot be read at all.
    const auto chunk = [&](Vst::ChunkType type) -> Bytes {
        const Vst::PresetFile::Entry* e = preset.getEntry(type);
        if (!e)
            return {};
        // An entry's offset counts from the start of the file, so it can be applied to the file's
        // bytes directly.
        const auto begin = file.begin() + static_cast<std::ptrdiff_t>(e->offset);
        return Bytes(begin, begin + static_cast<std::ptrdiff_t>(e->size));
    };
    return std::pair{chunk(Vst::kComponentState), chunk(Vst::kControllerState)};
}

// The user's preset folder in a home of the test's own, so that nothing of
// the real user's is read or written.
struct ClapPresetsTest : ::testing::Test {
    // HOME is changed before the provider is created and initialised, since the user folder it
    // declares lies under HOME. A failed assertion here ends SetUp and skips the test's body, but
    // TearDown still runs.
    void SetUp() override
    {
        factory = static_cast<const clap_preset_discovery_factory_t*>(
            clapModule().entry()->get_factory("clap.preset-discovery-factory/2"));
        ASSERT_TRUE(factory);
#ifndef _WIN32
        // The value is copied before setenv, which may invalidate the pointer that getenv
        // returned.
        if (const char* was = std::getenv("HOME"))
            savedHome = was;
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        home = fs::temp_directory_path() / ("sorvik-clap-presets-" + std::to_string(::getpid()));
        fs::create_directories(home);
        ::setenv("HOME", home.c_str(), 1);
#endif
        provider = factory->create(factory, &indexer.table, "dsp.sorvik.sorvik.presets");
        ASSERT_TRUE(provider);
        ASSERT_TRUE(provider->init(provider));
    }
    // The provider may be null when SetUp stopped early. It is destroyed while the indexer it was
    // given still exists, for the fixture's members outlive TearDown.
    void TearDown() override
    {
        if (provider)
            provider->destroy(provider);
#ifndef _WIN32
        ::setenv("HOME", savedHome.c_str(), 1);
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        fs::remove_all(home, ec);
#endif
    }

    // The user folder the provider declared, with the factory presets
    // written into it by sorvik-presets as a user's own files.
    fs::path userFolderWithFiles()
    {
        // An empty path stands for every way this can fail: no file location was declared, the
        // tool was not named on the command line, or it ended with a status other than 0. The
        // callers assert that the path is not empty before they build file names on it.
        const auto user = std::find_if(indexer.locations.begin(), indexer.locations.end(),
                                       [](const Location& l) { return l.kind == CLAP_PRESET_DISCOVERY_LOCATION_FILE; });
        if (user == indexer.locations.end() || !user->location || presetsTool().empty())
            return {};
        if (runTool(presetsTool(), {*user->location}) != 0)
            return {};
        return pathOf(*user->location);
    }

    const clap_preset_discovery_factory_t* factory = nullptr;
    const clap_preset_discovery_provider_t* provider = nullptr;
    // The provider is given a pointer to this member's table, so the indexer belongs to the
    // fixture and not to SetUp.
    Indexer indexer;
    fs::path home;
    std::string savedHome;
};

TEST_F(ClapPresetsTest, OneProviderUnderBothIdsDeclaresTheFileTypeAndItsPlaces)
{
    // The addresses are compared: a host that asks by the draft id must get the very same factory,
    // not a second one like it.
    EXPECT_EQ(clapModule().entry()->get_factory("clap.preset-discovery-factory/draft-2"), factory);
    ASSERT_EQ(factory->count(factory), 1u);
    const clap_preset_discovery_provider_descriptor_t* d = factory->get_descriptor(factory, 0);
    ASSERT_TRUE(d);
    EXPECT_STREQ(d->id, "dsp.sorvik.sorvik.presets");
    EXPECT_STREQ(d->vendor, "Sorvik DSP");
    // With a count of 1 the only valid index is 0, and the first one past it must give null, as
    // must an unknown provider id.
    EXPECT_EQ(factory->get_descriptor(factory, 1), nullptr);
    EXPECT_EQ(factory->create(factory, &indexer.table, "dsp.sorvik.other"), nullptr);

    EXPECT_EQ(indexer.extensions, std::vector<std::string>{"vstpreset"});
    // The order is part of the check: the plug-in's own presets come first, the user's folder
    // second. The size is asserted, not just expected, because the lines below index into the
    // vector.
    ASSERT_EQ(indexer.locations.size(), 2u);
    EXPECT_EQ(indexer.locations[0].kind, static_cast<std::uint32_t>(CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN));
    EXPECT_EQ(indexer.locations[0].flags, static_cast<std::uint32_t>(CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT));
    EXPECT_FALSE(indexer.locations[0].location);
    EXPECT_EQ(indexer.locations[1].kind, static_cast<std::uint32_t>(CLAP_PRESET_DISCOVERY_LOCATION_FILE));
    EXPECT_EQ(indexer.locations[1].flags, static_cast<std::uint32_t>(CLAP_PRESET_DISCOVERY_IS_USER_CONTENT));
    ASSERT_TRUE(indexer.locations[1].location);
    const std::string user = *indexer.locations[1].location;
    EXPECT_NE(user.find("Sorvik DSP"), std::string::npos) << user;
#ifndef _WIN32
    // The whole path can be foretold only where the fixture has set HOME; elsewhere the vendor's
    // folder name is all that is checked.
    EXPECT_EQ(user, home.string() + "/.vst3/presets/Sorvik DSP/Sorvik");
#endif
}

TEST_F(ClapPresetsTest, ListsTheFactoryPresetsAndTheUsersFiles)
{
    Receiver factoryList;
    ASSERT_TRUE(provider->get_metadata(provider, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, &factoryList.table));
    std::vector<std::string> expected;
    // For a factory preset the load key is the name itself, so each entry reads "NAME|NAME", in
    // the order of Mini::presets.
    for (const Preset& p : Mini::presets)
        expected.push_back(std::string(p.name()) + "|" + std::string(p.name()));
    EXPECT_EQ(factoryList.presets, expected);
    // The plug-in id is expected once for each preset, not once for the list: five presets give
    // five equal entries.
    EXPECT_EQ(factoryList.pluginIds, std::vector<std::string>(Mini::presets.size(), "clap:dsp.sorvik.sorvik"));
    EXPECT_EQ(factoryList.flags, static_cast<std::uint32_t>(CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT));

    const fs::path folder = userFolderWithFiles();
    ASSERT_FALSE(folder.empty()) << "sorvik-presets wrote nothing";
    for (const Preset& p : Mini::presets) {
        // A new Receiver for each file, since the lists only grow and the last file's preset would
        // otherwise be counted again.
        Receiver file;
        const fs::path path = folder / (std::string(p.name()) + ".vstpreset");
        EXPECT_TRUE(
            provider->get_metadata(provider, CLAP_PRESET_DISCOVERY_LOCATION_FILE, utf8Of(path).c_str(), &file.table));
        // A file holds one preset and its path is enough to find it, so the key is "-".
        EXPECT_EQ(file.presets, std::vector<std::string>{std::string(p.name()) + "|-"});
        EXPECT_EQ(file.pluginIds, std::vector<std::string>{"clap:dsp.sorvik.sorvik"});
        EXPECT_TRUE(file.errors.empty());
    }

    // A file that is no preset of Sorvik's, and one that is not there.
    const fs::path broken = folder / "Broken.vstpreset";
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the provider opens the file. They begin like a preset file but have no chunk list behind
    // them.
    std::ofstream(broken, std::ios::binary) << "VST3 not really";
    for (const fs::path& path : {broken, folder / "Gone.vstpreset"}) {
        Receiver file;
        EXPECT_FALSE(
            provider->get_metadata(provider, CLAP_PRESET_DISCOVERY_LOCATION_FILE, utf8Of(path).c_str(), &file.table));
        EXPECT_TRUE(file.presets.empty());
        // A refusal is told in two ways, by the false result and by exactly one error, with no
        // preset announced before it.
        EXPECT_EQ(file.errors.size(), 1u);
    }
}

// Eight blocks of 512 frames, 4096 in all, run through both plug-ins. It stops at the first block
// that differs and names it in where, which is left alone when all agree.
template <typename Sample>
bool sameOutput(ClapInstance& clap, Vst3Reference& vst, std::string& where)
{
    std::int64_t first = 0;
    for (int block = 0; block < 8; ++block) {
        constexpr std::uint32_t frames = 512;
        BlockAudio<Sample> a, b;
        for (std::uint32_t i = 0; i < frames; ++i) {
            a.inL.push_back(static_cast<Sample>(inputAt(first + i, 0)));
            a.inR.push_back(static_cast<Sample>(inputAt(first + i, 1)));
            a.side.push_back(static_cast<Sample>(inputAt(first + i, 2)));
        }
        // -9 marks samples not yet written. If one plug-in leaves part of its output untouched,
        // the mark stays there and differs from what the other wrote.
        a.outL.assign(frames, Sample(-9));
        a.outR.assign(frames, Sample(-9));
        // The copy is taken after the buffers are filled, so both sides get the same input and
        // start from the same marks.
        b = a;
        clap.process(a, nullptr);
        vst.process(b, {}, {}, nullptr);
        // The bytes are compared, not the values: 0.0 and -0.0 would be equal as numbers but count
        // as a difference here.
        if (std::memcmp(a.outL.data(), b.outL.data(), frames * sizeof(Sample)) != 0 ||
            std::memcmp(a.outR.data(), b.outR.data(), frames * sizeof(Sample)) != 0) {
            where = "block " + std::to_string(block);
            return false;
        }
        // The input goes on from block to block, so block 3 starts at frame 1536 and not at 0
        // again.
        first += frames;
    }
    return true;
}

// Each preset, factory and user's, loaded before the host activates the
// plug-in: the host's values are the preset's, and the sound is the VST 3
// plug-in's that opened the same file as a project.
TEST_F(ClapPresetsTest, EachLoadsAsTheVst3PluginLoadsTheSameFile)
{
    ASSERT_TRUE(vst3Factory());
    const fs::path folder = userFolderWithFiles();
    ASSERT_FALSE(folder.empty()) << "sorvik-presets wrote nothing";
    for (const Preset& p : Mini::presets) {
        const std::string name(p.name());
        const std::string path = utf8Of(folder / (name + ".vstpreset"));
        const auto chunks = chunksOf(readAll(pathOf(path)));
        ASSERT_TRUE(chunks) << name;
        // The two forms of from_location: a factory preset has a key and no path, a file has a
        // path and no key. The pointers refer to name and path, which live as long as this round
        // of the loop.
        struct Way {
            std::uint32_t kind;
            const char* location;
            const char* key;
        } ways[] = {{CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, name.c_str()},
                    {CLAP_PRESET_DISCOVERY_LOCATION_FILE, path.c_str(), nullptr}};
        for (const Way& way : ways) {
            SCOPED_TRACE(name + (way.location ? " from its file" : " from the plug-in"));
            // A fresh instance for each way, so that values left by an earlier load cannot make a
            // failed one look right.
            ClapInstance clap(clapModule());
            ASSERT_TRUE(clap.plugin());
            const auto* load = clap.extension<clap_plugin_preset_load_t>("clap.preset-load/2");
            ASSERT_TRUE(load);
            EXPECT_EQ(clap.extension<clap_plugin_preset_load_t>("clap.preset-load.draft/2"), load);
            ASSERT_TRUE(load->from_location(clap.plugin(), way.kind, way.location, way.key));
            // The tag is both the parameter id and the index into the preset's normalized values;
            // clapValueOf turns those into the values the CLAP host sees.
            for (std::uint32_t tag = 0; tag < static_cast<std::uint32_t>(kNumParams); ++tag)
                EXPECT_EQ(clap.value(tag), clapValueOf(tag, p.values[tag])) << "tag " << tag;
            ASSERT_TRUE(clap.activate(48000.0, 512) && clap.start());
            // The reference gets the file's component and controller chunks as its saved state,
            // and the same rate and sample size as the CLAP instance.
            Vst3Reference vst(*vst3Factory(), 48000.0, Steinberg::Vst::kSample32, &chunks->first, &chunks->second);
            ASSERT_TRUE(vst.fault().empty()) << vst.fault();
            std::string where;
            EXPECT_TRUE(sameOutput<float>(clap, vst, where)) << "differs from " << where;
        }
    }
}

TEST_F(ClapPresetsTest, APresetThatIsNotThereChangesNothing)
{
    ClapInstance clap(clapModule());
    ASSERT_TRUE(clap.plugin());
    const auto* load = clap.extension<clap_plugin_preset_load_t>("clap.preset-load/2");
    ASSERT_TRUE(load);
    // The whole saved state is the measure, so a refused load that changed a single parameter
    // would show.
    const auto before = clap.save();
    // Only a name is made here; no file is created under it.
    const std::string gone = utf8Of(fs::temp_directory_path() / "no-such-sorvik-preset.vstpreset");
    // Four ways to name nothing: a key that no preset has, no key, a path without a file, and no
    // path.
    EXPECT_FALSE(load->from_location(clap.plugin(), CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, "NO SUCH"));
    EXPECT_FALSE(load->from_location(clap.plugin(), CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr, nullptr));
    EXPECT_FALSE(load->from_location(clap.plugin(), CLAP_PRESET_DISCOVERY_LOCATION_FILE, gone.c_str(), nullptr));
    EXPECT_FALSE(load->from_location(clap.plugin(), CLAP_PRESET_DISCOVERY_LOCATION_FILE, nullptr, nullptr));
    EXPECT_EQ(clap.save(), before);
}

}  // namespace
}  // namespace Sorvik::ClapHost
