// SPDX-License-Identifier: GPL-3.0-or-later
// A JACK client that plays a host: it feeds a sine into two of the host's
// input ports, rolls the JACK transport (which a host that follows it takes
// as Play), and measures what comes back on two of its output ports.
//   jack_probe FEED_LEFT FEED_RIGHT RETURN_LEFT RETURN_RIGHT
// Prints one line, the RMS level of each returned channel relative to the
// sine's, in dB (-200 for silence):
//   left_db=-0.00 right_db=-200.00 frames=48000
// The JACK server is the one JACK_DEFAULT_SERVER names. Fails when a port
// cannot be connected or the transport does not roll, each within seconds.
#include <jack/jack.h>
#include <jack/transport.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

namespace {

constexpr double sineHz = 997.0;  // no whole number of cycles in a block
constexpr double sineAmplitude = 0.5;
constexpr double settleSeconds = 0.5;  // after the transport rolls, before measuring
constexpr double measureSeconds = 1.0;
constexpr auto connectTimeout = std::chrono::seconds(20);
constexpr auto rollTimeout = std::chrono::seconds(10);

struct Probe {
    jack_client_t* client = nullptr;
    jack_port_t* feed[2] = {};
    jack_port_t* back[2] = {};
    double phase = 0.0;
    double step = 0.0;
    // The measurement, written by the process thread only while `measuring`
    // and read once it is over.
    std::atomic<bool> measuring{false};
    std::atomic<jack_nframes_t> measured{0};
    jack_nframes_t wanted = 0;
    double squares[2] = {};
};

int process(jack_nframes_t frames, void* arg)
{
    auto& probe = *static_cast<Probe*>(arg);
    auto* left = static_cast<float*>(jack_port_get_buffer(probe.feed[0], frames));
    auto* right = static_cast<float*>(jack_port_get_buffer(probe.feed[1], frames));
    for (jack_nframes_t i = 0; i < frames; ++i) {
        left[i] = right[i] = static_cast<float>(sineAmplitude * std::sin(probe.phase));
        probe.phase = std::fmod(probe.phase + probe.step, 2.0 * M_PI);
    }
    if (!probe.measuring.load(std::memory_order_acquire))
        return 0;
    const jack_nframes_t done = probe.measured.load(std::memory_order_relaxed);
    const jack_nframes_t take = std::min(frames, probe.wanted - done);
    for (int c = 0; c < 2; ++c) {
        const auto* in = static_cast<const float*>(jack_port_get_buffer(probe.back[c], frames));
        for (jack_nframes_t i = 0; i < take; ++i)
            probe.squares[c] += double(in[i]) * double(in[i]);
    }
    probe.measured.store(done + take, std::memory_order_release);
    if (done + take >= probe.wanted)
        probe.measuring.store(false, std::memory_order_release);
    return 0;
}

// Retries while the host is still making its ports.
bool connectWithin(jack_client_t* client, const char* from, const char* to)
{
    const auto deadline = std::chrono::steady_clock::now() + connectTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        const int rc = jack_connect(client, from, to);
        if (rc == 0 || rc == EEXIST)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::fprintf(stderr, "jack_probe: could not connect %s to %s\n", from, to);
    return false;
}

bool rollsWithin(jack_client_t* client)
{
    const auto deadline = std::chrono::steady_clock::now() + rollTimeout;
    jack_transport_start(client);
    while (std::chrono::steady_clock::now() < deadline) {
        if (jack_transport_query(client, nullptr) == JackTransportRolling)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::fprintf(stderr, "jack_probe: the transport did not roll\n");
    return false;
}

double levelDb(double squares, jack_nframes_t frames)
{
    const double reference = sineAmplitude * sineAmplitude / 2.0;  // the sine's mean square
    const double meanSquare = squares / double(frames);
    return meanSquare > 0.0 ? std::max(-200.0, 10.0 * std::log10(meanSquare / reference)) : -200.0;
}

bool run(Probe& probe, char** ports)
{
    for (int c = 0; c < 2; ++c) {
        if (!connectWithin(probe.client, jack_port_name(probe.feed[c]), ports[c]) ||
            !connectWithin(probe.client, ports[2 + c], jack_port_name(probe.back[c])))
            return false;
    }
    if (!rollsWithin(probe.client))
        return false;
    std::this_thread::sleep_for(std::chrono::duration<double>(settleSeconds));
    probe.measuring.store(true, std::memory_order_release);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(measureSeconds * 4 + 2);
    while (probe.measuring.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    jack_transport_stop(probe.client);
    if (probe.measuring.load(std::memory_order_acquire)) {
        std::fprintf(stderr, "jack_probe: the server stopped calling back\n");
        return false;
    }
    const jack_nframes_t frames = probe.measured.load(std::memory_order_acquire);
    std::printf("left_db=%.2f right_db=%.2f frames=%u\n", levelDb(probe.squares[0], frames),
                levelDb(probe.squares[1], frames), frames);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: jack_probe FEED_LEFT FEED_RIGHT RETURN_LEFT RETURN_RIGHT\n");
        return 2;
    }
    Probe probe;
    probe.client = jack_client_open("sorvik_probe", JackNoStartServer, nullptr);
    if (!probe.client) {
        std::fprintf(stderr, "jack_probe: no JACK server\n");
        return 1;
    }
    const jack_nframes_t rate = jack_get_sample_rate(probe.client);
    probe.step = 2.0 * M_PI * sineHz / rate;
    probe.wanted = static_cast<jack_nframes_t>(measureSeconds * rate);
    const char* feedNames[2] = {"feed_1", "feed_2"};
    const char* backNames[2] = {"return_1", "return_2"};
    for (int c = 0; c < 2; ++c) {
        probe.feed[c] = jack_port_register(probe.client, feedNames[c], JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        probe.back[c] = jack_port_register(probe.client, backNames[c], JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    }
    bool ok = probe.feed[0] && probe.feed[1] && probe.back[0] && probe.back[1];
    ok = ok && jack_set_process_callback(probe.client, process, &probe) == 0 && jack_activate(probe.client) == 0;
    ok = ok && run(probe, argv + 1);
    jack_client_close(probe.client);
    return ok ? 0 : 1;
}
