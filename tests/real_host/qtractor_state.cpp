// SPDX-License-Identifier: GPL-3.0-or-later
// Sorvik.clap's state stream in the form Qtractor keeps it in a session:
// zlib-compressed behind the uncompressed length as a big-endian uint32 (Qt's
// qCompress), which the session then holds in base64.
//   qtractor_state encode Name=plain...  the stream of the defaults with those
//                                        values, compressed, to stdout
//   qtractor_state decode                the compressed stream from stdin: each
//                                        value as Name=plain on a line
// The stream is made and read by the plug-in's own code (state_stream.h,
// params/state.h); decode fails on anything the plug-in would refuse.
#include "clap_adapter/state_stream.h"
#include "params/params.h"
#include "params/state.h"
#include "support/streams.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

namespace {

using namespace Sorvik;
using Bytes = Clap::Bytes;
using Testing::BlobStream;

std::optional<std::uint32_t> tagNamed(const std::string& name)
{
    for (std::uint32_t tag = 0; tag < kNumParams; ++tag) {
        if (name == Mini::specs[tag].name)
            return tag;
    }
    return std::nullopt;
}

std::optional<Bytes> compress(const Bytes& raw)
{
    uLongf size = compressBound(raw.size());
    Bytes out(4 + size);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(raw.size() >> (24 - 8 * i));
    if (compress2(out.data() + 4, &size, raw.data(), raw.size(), Z_DEFAULT_COMPRESSION) != Z_OK)
        return std::nullopt;
    out.resize(4 + size);
    return out;
}

std::optional<Bytes> uncompress(const Bytes& packed)
{
    if (packed.size() < 4)
        return std::nullopt;
    uLongf size = 0;
    for (int i = 0; i < 4; ++i)
        size = size << 8 | packed[i];
    Bytes out(size);
    if (::uncompress(out.data(), &size, packed.data() + 4, packed.size() - 4) != Z_OK || size != out.size())
        return std::nullopt;
    return out;
}

int encode(int count, char** settings)
{
    ParamValues values = Mini::defaults();
    for (int i = 0; i < count; ++i) {
        const std::string setting = settings[i];
        const auto equals = setting.find('=');
        const auto tag = tagNamed(setting.substr(0, equals));
        if (equals == std::string::npos || !tag) {
            std::fprintf(stderr, "qtractor_state: no parameter in '%s'\n", settings[i]);
            return 2;
        }
        values[*tag] = plainToNormalized(*tag, std::atof(setting.c_str() + equals + 1));
    }
    BlobStream processor;
    BlobStream controller;
    if (!writeState(&processor, values) || !writeAppearance(&controller, 0))
        return 1;
    const auto packed = compress(Clap::packState({processor.bytes(), controller.bytes()}));
    if (!packed)
        return 1;
    std::fwrite(packed->data(), 1, packed->size(), stdout);
    return 0;
}

// A clap_istream over bytes, handing them out in whatever pieces are asked.
struct ByteReader {
    clap_istream_t stream{};
    const Bytes* bytes = nullptr;
    std::size_t at = 0;
};

int decode()
{
    const Bytes packed{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    const auto raw = uncompress(packed);
    if (!raw) {
        std::fprintf(stderr, "qtractor_state: not a compressed stream\n");
        return 1;
    }
    ByteReader reader;
    reader.bytes = &*raw;
    reader.stream.ctx = &reader;
    reader.stream.read = [](const clap_istream_t* s, void* into, std::uint64_t size) -> std::int64_t {
        auto& r = *static_cast<ByteReader*>(s->ctx);
        const std::size_t n = std::min<std::size_t>(size, r.bytes->size() - r.at);
        std::memcpy(into, r.bytes->data() + r.at, n);
        r.at += n;
        return static_cast<std::int64_t>(n);
    };
    auto blobs = Clap::readStateStream(&reader.stream);
    ParamValues values = Mini::defaults();
    BlobStream processor(blobs ? blobs->processor : Bytes{});
    if (!blobs || !readState(&processor, values)) {
        std::fprintf(stderr, "qtractor_state: not a state of Sorvik.clap\n");
        return 1;
    }
    for (std::uint32_t tag = 0; tag < kNumParams; ++tag)
        std::printf("%s=%g\n", Mini::specs[tag].name, normalizedToPlain(tag, values[tag]));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "encode") == 0)
        return encode(argc - 2, argv + 2);
    if (argc == 2 && std::strcmp(argv[1], "decode") == 0)
        return decode();
    std::fprintf(stderr, "usage: qtractor_state encode Name=plain... | decode\n");
    return 2;
}
