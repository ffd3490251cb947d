// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a preset file, read as sorvik-render reads one: the checker
// says what is wrong or vouches for it, and a file it vouches for loads into
// the processor and the controller through the SDK's preset reader, the
// processor saves back the file's component state (with the defaults'
// extension when it had none), and the states saved again make a file the
// checker takes.
#include "lasting_objects.h"
#include "preset_file.h"
#include "support/blobs.h"
#include "support/streams.h"

#include "public.sdk/source/vst/vstpresetfile.h"

#include <cstdlib>

using namespace Sorvik;
using namespace Steinberg;
using Sorvik::Testing::BlobStream;

namespace {

Presets::Bytes componentChunk(const Presets::Bytes& file)
{
    Vst::PresetFile preset(owned(new BlobStream(file)));
    const Vst::PresetFile::Entry* entry = preset.readChunkList() ? preset.getEntry(Vst::kComponentState) : nullptr;
    if (!entry)
        std::abort();
    const auto begin = file.begin() + entry->offset;
    return Presets::Bytes(begin, begin + entry->size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Processor* proc = &Fuzzing::lastingProcessor();
    Controller* ctrl = &Fuzzing::lastingController();

    const Presets::Bytes file(data, data + size);
    if (const auto wrong = Presets::checkPresetFile(file)) {
        if (wrong->empty() || wrong->find('\n') != std::string::npos)
            std::abort();
        return 0;
    }
    if (Presets::loadPresetFile(file, proc, ctrl))
        std::abort();
    const Presets::Bytes component = Fuzzing::savedState(*proc);
    if (component != Testing::savedAfterLoading(componentChunk(file)))
        std::abort();
    if (Presets::checkPresetFile(Presets::presetFile(component, Fuzzing::savedState(*ctrl), "again")))
        std::abort();
    return 0;
}
