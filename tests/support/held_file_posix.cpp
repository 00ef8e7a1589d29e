// Another program's hold on optctl's target: a record lock on the whole file, and a watch that tells when the save has opened it.
#include "held_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

int lock_whole_file(const std::string& path, held_lock kind)
{
    const int file = open(path.c_str(), kind == held_lock::shared ? O_RDONLY | O_CLOEXEC : O_RDWR | O_CLOEXEC);
    struct flock whole{};
    whole.l_type = kind == held_lock::shared ? F_RDLCK : F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (file < 0 || fcntl(file, F_SETLK, &whole) != 0)
        ADD_FAILURE() << "could not lock " << path;
    return file;
}

open_watch::open_watch(const std::string& path) : queue_(inotify_init1(IN_CLOEXEC | IN_NONBLOCK))
{
    // Closes are watched too: two opens in a row with nothing between them
    // would be queued as one event.
    if (queue_ < 0 || inotify_add_watch(queue_, path.c_str(), IN_OPEN | IN_CLOSE) < 0)
        ADD_FAILURE() << "could not watch " << path;
}

open_watch::~open_watch()
{
    if (queue_ >= 0)
        close(queue_);
}

bool open_watch::wait_for_opens(int count, int timeout_ms)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (seen_ < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd ready{queue_, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            continue;
        alignas(inotify_event) char events[4096];
        const ssize_t got = read(queue_, events, sizeof events);
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            if (event->mask & IN_OPEN)
                ++seen_;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return true;
}
