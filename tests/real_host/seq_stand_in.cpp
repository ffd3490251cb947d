// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the ALSA sequencer, preloaded into a host on a machine
// without sound devices (no /dev/snd/seq), so that a host which will not
// start its audio engine without a sequencer starts it all the same. It
// replaces every snd_seq_* call that takes the sequencer handle: a client of
// its own with ports and a queue that accept whatever is asked of them, no
// other client to connect to, and input that never arrives (its poll
// descriptor is a pipe nobody writes to). The info-record accessors stay
// the library's own, since they only read and write the caller's memory.
#include <alsa/asoundlib.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <unistd.h>

// The handle's type is opaque to callers; this is all of it here.
struct _snd_seq {
    int wake[2] = {-1, -1};  // [0] is polled and never readable
    int nextPort = 0;
};

namespace {

constexpr int standInClient = 128;  // the first number the kernel gives a user client

}  // namespace

extern "C" {

int snd_seq_open(snd_seq_t** handle, const char* /*name*/, int /*streams*/, int /*mode*/)
{
    if (!handle)
        return -EINVAL;
    auto* seq = new (std::nothrow) snd_seq_t;
    if (!seq)
        return -ENOMEM;
    if (pipe(seq->wake) != 0) {
        delete seq;
        return -errno;
    }
    *handle = seq;
    return 0;
}

int snd_seq_close(snd_seq_t* seq)
{
    if (!seq)
        return -EINVAL;
    close(seq->wake[0]);
    close(seq->wake[1]);
    delete seq;
    return 0;
}

int snd_seq_client_id(snd_seq_t* /*seq*/) { return standInClient; }
int snd_seq_set_client_name(snd_seq_t* /*seq*/, const char* /*name*/) { return 0; }

int snd_seq_poll_descriptors_count(snd_seq_t* /*seq*/, short /*events*/) { return 1; }

int snd_seq_poll_descriptors(snd_seq_t* seq, struct pollfd* pfds, unsigned int space, short /*events*/)
{
    if (!seq || !pfds || space < 1)
        return 0;
    pfds[0].fd = seq->wake[0];
    pfds[0].events = POLLIN;
    pfds[0].revents = 0;
    return 1;
}

// Ports: numbered as the kernel would, one after another.
int snd_seq_create_simple_port(snd_seq_t* seq, const char* /*name*/, unsigned int /*caps*/, unsigned int /*type*/)
{
    return seq ? seq->nextPort++ : -EINVAL;
}

int snd_seq_delete_simple_port(snd_seq_t* /*seq*/, int /*port*/) { return 0; }
int snd_seq_get_port_info(snd_seq_t* /*seq*/, int /*port*/, snd_seq_port_info_t* /*info*/) { return 0; }
int snd_seq_set_port_info(snd_seq_t* /*seq*/, int /*port*/, snd_seq_port_info_t* /*info*/) { return 0; }

// Nobody else is there: every look for another client or port ends at once.
int snd_seq_get_any_client_info(snd_seq_t* /*seq*/, int /*client*/, snd_seq_client_info_t* /*info*/) { return -ENOENT; }
int snd_seq_get_any_port_info(snd_seq_t* /*seq*/, int /*client*/, int /*port*/, snd_seq_port_info_t* /*info*/)
{
    return -ENOENT;
}
int snd_seq_query_next_client(snd_seq_t* /*seq*/, snd_seq_client_info_t* /*info*/) { return -ENOENT; }
int snd_seq_query_next_port(snd_seq_t* /*seq*/, snd_seq_port_info_t* /*info*/) { return -ENOENT; }
int snd_seq_query_port_subscribers(snd_seq_t* /*seq*/, snd_seq_query_subscribe_t* /*subs*/) { return -ENOENT; }
int snd_seq_subscribe_port(snd_seq_t* /*seq*/, snd_seq_port_subscribe_t* /*sub*/) { return -ENXIO; }
int snd_seq_unsubscribe_port(snd_seq_t* /*seq*/, snd_seq_port_subscribe_t* /*sub*/) { return -ENXIO; }

// The one queue, which keeps no time of its own: its status reads as the
// caller cleared it.
int snd_seq_alloc_queue(snd_seq_t* /*seq*/) { return 0; }
int snd_seq_free_queue(snd_seq_t* /*seq*/, int /*q*/) { return 0; }
int snd_seq_control_queue(snd_seq_t* /*seq*/, int /*q*/, int /*type*/, int /*value*/, snd_seq_event_t* /*ev*/)
{
    return 0;
}
int snd_seq_get_queue_status(snd_seq_t* /*seq*/, int /*q*/, snd_seq_queue_status_t* /*status*/) { return 0; }
int snd_seq_get_queue_tempo(snd_seq_t* /*seq*/, int /*q*/, snd_seq_queue_tempo_t* /*tempo*/) { return 0; }
int snd_seq_set_queue_tempo(snd_seq_t* /*seq*/, int /*q*/, snd_seq_queue_tempo_t* /*tempo*/) { return 0; }
int snd_seq_set_queue_timer(snd_seq_t* /*seq*/, int /*q*/, snd_seq_queue_timer_t* /*timer*/) { return 0; }
int snd_seq_remove_events(snd_seq_t* /*seq*/, snd_seq_remove_events_t* /*rmp*/) { return 0; }

// Output goes nowhere, taken whole; input never comes.
int snd_seq_event_output(snd_seq_t* /*seq*/, snd_seq_event_t* /*ev*/) { return 0; }
int snd_seq_event_output_direct(snd_seq_t* /*seq*/, snd_seq_event_t* ev)
{
    return ev ? static_cast<int>(sizeof *ev) : -EINVAL;
}
int snd_seq_drain_output(snd_seq_t* /*seq*/) { return 0; }
int snd_seq_drop_output(snd_seq_t* /*seq*/) { return 0; }
int snd_seq_drop_input(snd_seq_t* /*seq*/) { return 0; }
int snd_seq_event_input_pending(snd_seq_t* /*seq*/, int /*fetch_sequencer*/) { return 0; }

int snd_seq_event_input(snd_seq_t* /*seq*/, snd_seq_event_t** ev)
{
    if (ev)
        *ev = nullptr;
    return -EAGAIN;
}

}  // extern "C"
