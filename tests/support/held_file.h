// Another program's hold on optctl's target: a record lock on the whole file, and a watch that tells when the save has opened it.
#pragma once

#include <string>

// Opens path and locks the whole file as a second optctl in its save holds
// it, or with a shared lock as a program holds it that only reads the file;
// gives the descriptor, whose close lets go. Locks belong to the process, so
// the test itself is the other program.
enum class held_lock { exclusive, shared };
int lock_whole_file(const std::string& path, held_lock kind = held_lock::exclusive);

// Counts the opens of the file path leads to, from the moment it is made.
class open_watch {
public:
    explicit open_watch(const std::string& path);
    ~open_watch();
    open_watch(const open_watch&) = delete;
    open_watch& operator=(const open_watch&) = delete;

    // Waits until the file has been opened count times in all; false when
    // that takes longer than timeout_ms.
    bool wait_for_opens(int count, int timeout_ms);

private:
    int queue_;
    int seen_ = 0;
};
