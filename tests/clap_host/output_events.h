// SPDX-License-Identifier: GPL-3.0-or-later
// A host's output event queue: what the plug-in pushes in a block or a
// flush, kept as "begin ID", "value ID V" and "end ID" lines.
#pragma once

#include "clap/events.h"

#include <string>
#include <vector>

namespace Sorvik::ClapHost {

class OutputEvents {
public:
    struct Value {
        clap_id id;
        double value;
    };

    const clap_output_events_t* queue() { return &table; }
    void clear()
    {
        lines.clear();
        values.clear();
    }

    std::vector<std::string> lines;
    std::vector<Value> values;  // the PARAM_VALUE events alone

private:
    bool take(const clap_event_header_t& e)
    {
        if (e.space_id != CLAP_CORE_EVENT_SPACE_ID)
            return false;
        switch (e.type) {
        case CLAP_EVENT_PARAM_GESTURE_BEGIN:
        case CLAP_EVENT_PARAM_GESTURE_END: {
            const auto& g = reinterpret_cast<const clap_event_param_gesture_t&>(e);
            const char* what = e.type == CLAP_EVENT_PARAM_GESTURE_BEGIN ? "begin " : "end ";
            lines.push_back(what + std::to_string(g.param_id));
            return true;
        }
        case CLAP_EVENT_PARAM_VALUE: {
            const auto& v = reinterpret_cast<const clap_event_param_value_t&>(e);
            lines.push_back("value " + std::to_string(v.param_id));
            values.push_back({v.param_id, v.value});
            return true;
        }
        default:
            lines.push_back("other " + std::to_string(e.type));
            return true;
        }
    }

    clap_output_events_t table{this, [](const clap_output_events_t* q, const clap_event_header_t* e) {
                                   return e && static_cast<OutputEvents*>(q->ctx)->take(*e);
                               }};
};

}  // namespace Sorvik::ClapHost
