// SPDX-License-Identifier: GPL-3.0-or-later
#include "torture/state_probe.h"

#include "pluginterfaces/base/ustring.h"
#include "public.sdk/source/common/memorystream.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace Sorvik::Torture {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Magic, version and tags 0 to 10, then the extension: its magic, its
// version 3, tags 11 to 20 (version 1, of the tempo release, ends after 13,
// version 2, of the motion release, after 16).
constexpr std::size_t baseBlobSize = 96;
constexpr std::size_t processorBlobSize = 184;
constexpr int baseParams = 11;
constexpr int tempoReleaseParams = 14;
constexpr int motionReleaseParams = 17;
constexpr int numParams = 21;
constexpr std::int32_t extensionVersion = 3;

// Where tag `index` is stored.
std::size_t offsetOf(int index)
{
    const auto i = static_cast<std::size_t>(index);
    return index < baseParams ? 8 + 8 * i : baseBlobSize + 8 + 8 * (i - baseParams);
}

void expect(Faults& faults, bool ok, const std::string& what)
{
    if (!ok)
        faults.push_back(what);
}

void put32(Bytes& b, std::int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
}

void put64(Bytes& b, double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i)
        b.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

double valueAt(const Bytes& b, int index)
{
    std::uint64_t bits = 0;
    for (std::size_t i = 8; i-- > 0;)
        bits = bits << 8 | b[offsetOf(index) + i];
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

IPtr<MemoryStream> streamOf(const Bytes& bytes)
{
    IPtr<MemoryStream> s = owned(new MemoryStream());
    int32 written = 0;
    if (!bytes.empty())
        s->write(const_cast<std::uint8_t*>(bytes.data()), static_cast<int32>(bytes.size()), &written);
    s->seek(0, IBStream::kIBSeekSet, nullptr);
    return s;
}

Bytes bytesOf(MemoryStream& s)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(s.getData());
    return Bytes(data, data + s.getSize());
}

constexpr std::int32_t processorMagic = 0x534F5231;   // "SOR1"
constexpr std::int32_t extensionMagic = 0x534F5254;   // "SORT"
constexpr std::int32_t controllerMagic = 0x534F5249;  // "SORI"

double anyStoredValue(Choices& choices)
{
    static constexpr double odd[] = {0.0,
                                     1.0,
                                     -0.0,
                                     0.5,
                                     1.0 / 3.0,
                                     2.0 / 3.0,
                                     0.3,
                                     std::numeric_limits<double>::denorm_min(),
                                     std::numeric_limits<double>::min(),
                                     0.9999999999999999};
    return choices.percent(60) ? choices.unit() : choices.pick(odd);
}

Bytes validBlob(Choices& choices)
{
    Bytes b;
    put32(b, processorMagic);
    put32(b, 1);
    for (int i = 0; i < numParams; ++i) {
        if (i == baseParams) {
            put32(b, extensionMagic);
            put32(b, extensionVersion);
        }
        put64(b, anyStoredValue(choices));
    }
    return b;
}

// What the earlier releases saved, and how this one saves it back: the
// first without the extension, which comes back at its defaults (Sync Free,
// Note 1/1, Phase 0, Smooth 0, Retrigger Off, Mix 100 %, Stereo Sum, Width
// 100 %, Random 0, Seed 1); the tempo release with version 1 of it, which comes back with the
// tags after Phase at theirs, the motion release with version 2, with the
// tags after Mix at theirs.
Bytes withoutExtension(const Bytes& blob) { return Bytes(blob.begin(), blob.begin() + baseBlobSize); }
Bytes asEarlierRelease(const Bytes& blob, std::int32_t version, int end)
{
    Bytes b = withoutExtension(blob);
    put32(b, extensionMagic);
    put32(b, version);
    b.insert(b.end(), blob.begin() + static_cast<std::ptrdiff_t>(offsetOf(baseParams)),
             blob.begin() + static_cast<std::ptrdiff_t>(offsetOf(end)));
    return b;
}
Bytes withDefaults(const Bytes& blob, int from)
{
    static constexpr double defaults[] = {0.0, 3.0 / 17.0, 0.0, 0.0, 0.0, 1.0, 0.0, 1.0, 0.0, 0.0};
    Bytes b = blob;
    for (int i = from; i < numParams; ++i) {
        Bytes v;
        put64(v, defaults[i - baseParams]);
        std::copy(v.begin(), v.end(), b.begin() + static_cast<std::ptrdiff_t>(offsetOf(i)));
    }
    return b;
}

Bytes brokenBlob(Choices& choices)
{
    Bytes b = validBlob(choices);
    constexpr double inf = std::numeric_limits<double>::infinity();
    static constexpr double bad[] = {
        std::numeric_limits<double>::quiet_NaN(), inf, -inf, -1e-300, 1.0000001, -0.5, 2.0};
    switch (choices.range(0, 5)) {
    case 0:  // short of the 96 bytes, or of the extension once its magic has begun
        b.resize(static_cast<std::size_t>(choices.percent(50)
                                              ? choices.range(0, baseBlobSize - 1)
                                              : choices.range(baseBlobSize + 1, processorBlobSize - 1)));
        break;
    case 1:  // the magic's bytes in the other order
        std::swap(b[0], b[3]);
        std::swap(b[1], b[2]);
        break;
    case 2: {
        static constexpr std::int32_t versions[] = {0, 4, -1, 0x01000000};
        Bytes v;
        put32(v, choices.pick(versions));
        std::copy(v.begin(), v.end(), b.begin() + (choices.percent(50) ? 4 : baseBlobSize + 4));
        break;
    }
    default: {
        Bytes v;
        put64(v, choices.pick(bad));
        const auto at = offsetOf(static_cast<int>(choices.range(0, numParams - 1)));
        std::copy(v.begin(), v.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        break;
    }
    }
    return b;
}

// A saved blob must always be one the reader takes back.
std::string whyInvalid(const Bytes& b)
{
    if (b.size() != processorBlobSize)
        return "a saved blob of " + std::to_string(b.size()) + " bytes";
    if (b[0] != 0x31 || b[1] != 0x52 || b[2] != 0x4F || b[3] != 0x53 || b[4] != 1 || b[5] || b[6] || b[7])
        return "a saved blob without magic and version";
    const Bytes extension(b.begin() + baseBlobSize, b.begin() + baseBlobSize + 8);
    if (extension != Bytes{0x54, 0x52, 0x4F, 0x53, 3, 0, 0, 0})
        return "a saved blob without the extension's magic and version";
    for (int i = 0; i < numParams; ++i) {
        const double v = valueAt(b, i);
        if (!(v >= 0.0 && v <= 1.0))
            return "a saved blob holding " + std::to_string(v) + " for tag " + std::to_string(i);
    }
    return {};
}

Bytes save(Instance& in, StateTotals& totals, Faults& faults)
{
    IPtr<MemoryStream> out = owned(new MemoryStream());
    ++totals.saves;
    expect(faults, in.component->getState(out) == kResultOk, "getState did not give kResultOk");
    Bytes b = bytesOf(*out);
    const std::string why = whyInvalid(b);
    expect(faults, why.empty(), why);
    return b;
}

std::string hex(const Bytes& b)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string s;
    for (std::uint8_t x : b) {
        s += digits[x >> 4];
        s += digits[x & 15];
    }
    return s;
}

void processorState(Choices& choices, Instance& in, bool quiet, StateTotals& totals, Faults& faults)
{
    switch (choices.range(0, 5)) {
    case 0:
    case 1: {  // load a good blob (or one of an earlier release), sometimes with bytes after it, and save it back
        const Bytes full = validBlob(choices);
        const bool earlier = choices.percent(25);
        const int release = earlier ? static_cast<int>(choices.range(0, 2)) : 3;  // 0: the first, 1: tempo, 2: motion
        static constexpr int ends[] = {baseParams, tempoReleaseParams, motionReleaseParams, numParams};
        const Bytes blob = earlier ? withDefaults(full, ends[release]) : full;
        Bytes offered = !earlier       ? full
                        : release == 0 ? withoutExtension(full)
                                       : asEarlierRelease(full, release, ends[release]);
        if (choices.percent(20))
            offered.resize(offered.size() + static_cast<std::size_t>(choices.range(1, 40)), 0xEE);
        ++totals.loads;
        expect(faults, in.component->setState(streamOf(offered)) == kResultOk, "a good blob was refused");
        const Bytes saved = save(in, totals, faults);
        if (quiet) {
            expect(faults, saved == blob, "saved " + hex(saved) + " after loading " + hex(blob));
            ++totals.exactRoundTrips;
        }
        break;
    }
    case 2: {  // a broken blob changes nothing
        const Bytes before = quiet ? save(in, totals, faults) : Bytes{};
        ++totals.loads;
        ++totals.refusedLoads;
        const Bytes blob = brokenBlob(choices);
        expect(faults, in.component->setState(streamOf(blob)) == kResultFalse,
               "the broken blob " + hex(blob) + " was not refused");
        if (quiet)
            expect(faults, save(in, totals, faults) == before, "a refused blob changed the state");
        break;
    }
    case 3: {  // what was saved loads back
        const Bytes saved = save(in, totals, faults);
        ++totals.loads;
        expect(faults, in.component->setState(streamOf(saved)) == kResultOk, "a saved blob was refused");
        if (quiet) {
            expect(faults, save(in, totals, faults) == saved, "saving twice gave two blobs");
            ++totals.exactRoundTrips;
        }
        break;
    }
    case 4: {  // the controller follows the processor's state
        const Bytes saved = save(in, totals, faults);
        ++totals.controllerStates;
        expect(faults, in.controller->setComponentState(streamOf(saved)) == kResultOk,
               "the controller refused the processor's state");
        for (int i = 0; i < numParams; ++i)
            expect(faults, in.controller->getParamNormalized(static_cast<ParamID>(i)) == valueAt(saved, i),
                   "the controller's parameter " + std::to_string(i) + " differs from the loaded state");
        break;
    }
    default:
        ++totals.loads;
        expect(faults, in.component->setState(nullptr) == kResultFalse, "setState(null) was not kResultFalse");
        expect(faults, in.component->getState(nullptr) == kInvalidArgument, "getState(null) was not kInvalidArgument");
        expect(faults, in.controller->setComponentState(nullptr) == kResultFalse,
               "setComponentState(null) was not kResultFalse");
        break;
    }
}

void controllerState(Choices& choices, Instance& in, StateTotals& totals, Faults& faults)
{
    ++totals.controllerStates;
    IPtr<MemoryStream> before = owned(new MemoryStream());
    expect(faults, in.controller->getState(before) == kResultOk, "controller getState failed");
    const Bytes old = bytesOf(*before);
    expect(faults, old.size() == 12, "a controller blob of " + std::to_string(old.size()) + " bytes");

    const auto appearance = static_cast<std::int32_t>(choices.range(-2, 4));
    Bytes blob;
    put32(blob, choices.percent(90) ? controllerMagic : processorMagic);
    put32(blob, choices.percent(90) ? 1 : 2);
    put32(blob, appearance);
    const bool empty = choices.percent(10);
    if (empty)
        blob.clear();
    else if (choices.percent(10))
        blob.resize(static_cast<std::size_t>(choices.range(4, 11)));
    const bool good = blob.size() == 12 && blob[0] == 0x49 && blob[4] == 1 && appearance >= 0 && appearance <= 2;

    const tresult r = in.controller->setState(streamOf(blob));
    expect(faults, r == (good || empty ? kResultOk : kResultFalse),
           "controller setState of " + hex(blob) + " gave " + std::to_string(r));
    IPtr<MemoryStream> after = owned(new MemoryStream());
    expect(faults, in.controller->getState(after) == kResultOk, "controller getState failed");
    expect(faults, bytesOf(*after) == (good ? blob : old), "controller state after loading " + hex(blob));
    expect(faults,
           in.controller->getState(nullptr) == kInvalidArgument && in.controller->setState(nullptr) == kInvalidArgument,
           "controller state calls with a null stream");
}

// Printable ASCII and the degree sign (Phase's unit), as UTF-8.
std::string readable(const TChar* text, bool& clean)
{
    clean = false;
    std::string s;
    for (int i = 0; i < 128; ++i) {
        if (text[i] == 0) {
            clean = true;
            return s;
        }
        if (text[i] == 0xB0) {
            s += "\xC2\xB0";
            continue;
        }
        if (text[i] < 0x20 || text[i] > 0x7E)
            return s;
        s += static_cast<char>(text[i]);
    }
    return s;
}

ParamID anyTag(Choices& choices)
{
    static constexpr ParamID odd[] = {100, 14, 99, 101, 12345, 0xFFFFFFFF};
    return choices.percent(85) ? static_cast<ParamID>(choices.range(0, numParams - 1)) : choices.pick(odd);
}

double anyNormalized(Choices& choices)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    static constexpr double odd[] = {std::numeric_limits<double>::quiet_NaN(),
                                     inf,
                                     -inf,
                                     -0.0,
                                     0.0,
                                     1.0,
                                     0.5,
                                     1.0000001,
                                     -0.1,
                                     1e300,
                                     0.49999999999999994,
                                     0.62,
                                     1.0 / 6.0};
    return choices.percent(60) ? choices.unit() : choices.percent(90) ? choices.pick(odd) : choices.anyDouble();
}

double cleaned(double v) { return !std::isfinite(v) || v < 0.0 ? 0.0 : v > 1.0 ? 1.0 : v; }

// "-0.00 dB" and "0.00 dB" are the same reading; a round trip through the
// plain value may also land one display step away.
bool sameReading(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    char* endA = nullptr;
    char* endB = nullptr;
    const double x = std::strtod(a.c_str(), &endA);
    const double y = std::strtod(b.c_str(), &endB);
    return endA != a.c_str() && endB != b.c_str() && std::string(endA) == std::string(endB) &&
           std::fabs(x - y) <= 0.0100001;
}

void texts(Choices& choices, Instance& in, StateTotals& totals, Faults& faults)
{
    IEditController& c = *in.controller;
    const ParamID tag = anyTag(choices);
    const double v = anyNormalized(choices);
    const bool table = tag < numParams;
    const std::string where = "tag " + std::to_string(tag) + " value " + std::to_string(v);

    String128 text{};
    const tresult r = c.getParamStringByValue(tag, v, text);
    ++totals.textCalls;
    expect(faults, r == (table || tag == 100 ? kResultOk : kResultFalse),
           "getParamStringByValue, " + where + ", gave " + std::to_string(r));

    // Normalized to plain and back cleans the value and nothing else; other
    // tags pass through.
    const double plain = c.normalizedParamToPlain(tag, v);
    const double back = c.plainParamToNormalized(tag, plain);
    totals.textCalls += 2;
    if (table) {
        expect(faults, std::isfinite(plain) && std::fabs(back - cleaned(v)) <= 1e-9,
               "plain " + std::to_string(plain) + " and back " + std::to_string(back) + ", " + where);
    } else {
        const bool same = (std::isnan(v) && std::isnan(plain) && std::isnan(back)) || (plain == v && back == v);
        expect(faults, same, "a tag without a row converted its value, " + where);
    }

    if (table && r == kResultOk) {
        bool clean = false;
        const std::string shown = readable(text, clean);
        expect(faults, clean && !shown.empty() && shown.size() <= 63, "the text of " + where + " is no short text");
        ParamValue parsed = -7.0;
        const tresult p = c.getParamValueByString(tag, text, parsed);
        ++totals.textCalls;
        expect(faults, p == kResultOk && parsed >= 0.0 && parsed <= 1.0,
               "its own text '" + shown + "' read back as " + std::to_string(parsed) + ", " + where);
        String128 again{};
        c.getParamStringByValue(tag, parsed, again);
        ++totals.textCalls;
        bool cleanAgain = false;
        const std::string shownAgain = readable(again, cleanAgain);
        expect(faults, sameReading(shown, shownAgain), "'" + shown + "' read back shows '" + shownAgain + "'");
    }

    // Any text at all: a number in 0...1 or a refusal that leaves the output alone.
    static constexpr const char* typed[] = {
        "",          " ",      "abc",
        "nan",       "-inf",   "inf",
        "1e999",     "-1e999", "0x1p-1074",
        "  12.5 dB", "saw up", "SQUARE",
        "On ",       "on",     "Off",
        "x10",       "x1",     "External",
        "Saw down",  "-100",   "100 %",
        "0.0.0",     "+",      "-",
        ".",         "1e",     "2 Hz",
        "0.01",      "7",      "-0",
        "\t3",       "1,5",    "0000000000000000000000000000000000000000000000000001",
        "Tempo",     "Free",   "1/8T",
        "1/4.",      "4/1",    "17",
    };
    TChar input[128] = {};
    if (choices.percent(70)) {
        UString(input, 128).fromAscii(choices.pick(typed));
    } else if (choices.percent(10)) {
        static constexpr const char16_t* degrees[] = {u"90 \u00B0", u"90\u00B0", u"\u00B0", u"-45.5 \u00B0"};
        const char16_t* typedDegrees = choices.pick(degrees);
        for (int i = 0; typedDegrees[i]; ++i)
            input[i] = typedDegrees[i];
    } else {
        const int length = static_cast<int>(choices.range(0, 127));
        for (int i = 0; i < length; ++i)
            input[i] = static_cast<TChar>(choices.percent(80) ? choices.range(0x20, 0x7E) : choices.range(1, 0xFFFF));
    }
    ParamValue out = 12345.0;
    const tresult p = c.getParamValueByString(tag, input, out);
    ++totals.textCalls;
    if (p == kResultOk && table)
        expect(faults, out >= 0.0 && out <= 1.0,
               "a typed text gave " + std::to_string(out) + " for tag " + std::to_string(tag));
    else if (p != kResultOk && table)
        expect(faults, out == 12345.0, "a refused text changed the value, tag " + std::to_string(tag));
    if (tag == 7)
        expect(faults, p == kResultOk && (out == 0.0 || out == 1.0), "Bypass text gave " + std::to_string(out));
    // Nothing is typed into the meter either.
    if (!table)
        expect(faults, p == kResultFalse, "a text for the tag " + std::to_string(tag) + " was taken");
}

}  // namespace

// A start-over asked for while a block may be running; the save after it
// must still come back, and with the state as it was.
void restart(Instance& in, bool quiet, StateTotals& totals, Faults& faults)
{
    const Bytes before = quiet ? save(in, totals, faults) : Bytes{};
    ++totals.restarts;
    expect(faults, in.processor->setProcessing(true) == kResultOk, "setProcessing(true) was not kResultOk");
    const Bytes after = save(in, totals, faults);
    if (quiet)
        expect(faults, after == before, "switching processing on again changed the state");
}

void probeState(Choices& choices, Instance& in, bool quiet, StateTotals& totals, Faults& faults)
{
    const int kind = static_cast<int>(choices.range(0, 10));
    if (kind < 5)
        processorState(choices, in, quiet, totals, faults);
    else if (kind < 6)
        controllerState(choices, in, totals, faults);
    else if (kind < 10)
        texts(choices, in, totals, faults);
    else
        restart(in, quiet, totals, faults);
}

}  // namespace Sorvik::Torture
