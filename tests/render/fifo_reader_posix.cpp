// SPDX-License-Identifier: GPL-3.0-or-later
#include "fifo_reader.h"

#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace Sorvik::Render::Testing {

std::future<std::string> readFifo(const std::string& fifo, std::size_t limit)
{
    std::promise<std::string> promise;
    auto got = promise.get_future();
    std::thread([fifo, limit, promise = std::move(promise)]() mutable {
        const int fd = ::open(fifo.c_str(), O_RDONLY);
        std::string data;
        char buffer[4096];
        for (ssize_t n; fd >= 0 && data.size() < limit && (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            data.append(buffer, static_cast<std::size_t>(n));
        if (fd >= 0)
            ::close(fd);
        promise.set_value(data);
    }).detach();
    return got;
}

}  // namespace Sorvik::Render::Testing
