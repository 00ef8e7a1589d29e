// The signals that end the program when nothing catches them, listed once for every part that catches or holds them.
#include "fatal_signals.h"

#include <csignal>
#include <iterator>

namespace {

constexpr int requests[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE};

// SIGABRT: abort(), which std::terminate and the runtime's failed checks end
// in. SIGXFSZ: a write past the file size limit. Some systems lack the last
// few, or give SIGPOLL the number of SIGIO.
constexpr int others[] = {
    SIGABRT, SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS,
    SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGUSR1, SIGUSR2,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
#ifdef SIGLOST
    SIGLOST,
#endif
};

}  // namespace

std::span<const int> ending_requests()
{
    return requests;
}

std::vector<int> fatal_signals()
{
    std::vector<int> signals(std::begin(requests), std::end(requests));
    signals.insert(signals.end(), std::begin(others), std::end(others));
#if defined(SIGRTMIN) && defined(SIGRTMAX)
    // Those below SIGRTMIN belong to the C library itself.
    for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number)
        signals.push_back(signal_number);
#endif
    return signals;
}
