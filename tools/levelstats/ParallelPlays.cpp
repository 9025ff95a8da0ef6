/*
 * Forks workers that draw level numbers from one atomic counter and write their plays into a
 * mapping shared with the parent, which polls, reports progress and copies the plays out at the
 * end. Since a level's slots follow from its number, the order of the results does not depend on
 * which worker played it.
 */
#include "ParallelPlays.h"

#include <sched.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

int UsableCores(int cap) {
    cpu_set_t set;
    int n = 1;
    // Counts the processors in the affinity mask, which may be fewer than the machine has; a
    // failed call leaves 1.
    if (sched_getaffinity(0, sizeof(set), &set) == 0) n = CPU_COUNT(&set);
    return std::max(1, std::min(cap, n));
}

namespace {

struct Shared {
    std::atomic<int> next{0};
    std::atomic<int> done{0};
};

}  // namespace

bool RunParallel(const ParallelRun& run, std::vector<BotPlay>& plays, std::string* error) {
    const size_t total = size_t(run.levels) * size_t(run.playsPerLevel);
    plays.assign(total, BotPlay{});
    if (run.jobs <= 1 || run.levels <= 1) {
        for (int l = 0; l < run.levels; ++l) {
            run.play(l, plays.data() + size_t(l) * size_t(run.playsPerLevel));
            if (run.progress) run.progress(l + 1);
        }
        return true;
    }
    // Workers share no heap with the parent, so a play must hold its data in itself.
    static_assert(std::is_trivially_copyable_v<BotPlay>);
    const int jobs = std::min(run.jobs, run.levels);
    // The results follow the ints without padding: with 3 jobs they begin 12 bytes after Shared. A
    // BotPlay member needing wider alignment than int would call for some.
    const size_t bytes = sizeof(Shared) + sizeof(int) * size_t(jobs) + sizeof(BotPlay) * total;
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        if (error) *error = std::string("no shared memory for the workers: ") + std::strerror(errno);
        return false;
    }
    auto* shared = new (memory) Shared;
    int* current = reinterpret_cast<int*>(static_cast<char*>(memory) + sizeof(Shared));
    auto* results = reinterpret_cast<BotPlay*>(current + jobs);
    for (int j = 0; j < jobs; ++j) current[j] = -1;
    for (size_t i = 0; i < total; ++i) new (results + i) BotPlay{};

    std::vector<pid_t> workers;
    for (int j = 0; j < jobs; ++j) {
        // Text still buffered here would be copied into the worker and could be printed twice.
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            for (;;) {
                const int l = shared->next.fetch_add(1);
                if (l >= run.levels) break;
                // Set before playing, so the parent can name the level if the worker dies.
                current[j] = l;
                run.play(l, results + size_t(l) * size_t(run.playsPerLevel));
                shared->done.fetch_add(1);
            }
            current[j] = -1;
            // _exit skips the exit handlers and static destructors inherited from the parent.
            _exit(0);
        }
        // The workers already started can still get through the levels, thanks to the shared
        // counter.
        if (pid < 0) break;
        workers.push_back(pid);
    }
    bool ok = !workers.empty();
    if (!ok && error) *error = std::string("cannot start a worker: ") + std::strerror(errno);
    size_t running = workers.size();
    int lastDone = -1;
    while (running > 0) {
        int status = 0;
        // Reaps whichever child ended, so the caller must have no children of its own running.
        const pid_t pid = waitpid(-1, &status, WNOHANG);
        if (pid > 0) {
            --running;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                ok = false;
                for (size_t j = 0; j < workers.size(); ++j)
                    if (workers[j] == pid && error)
                        *error = "a worker died (" +
                                 std::string(WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "exit status") +
                                 ") while playing level index " + std::to_string(current[j]);
            }
            continue;
        }
        const int done = shared->done.load();
        if (run.progress && done != lastDone) run.progress(lastDone = done);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (run.progress) run.progress(shared->done.load());
    // Done after a worker's death too: plays not written keep the default BotPlay.
    std::copy(results, results + total, plays.begin());
    munmap(memory, bytes);
    return ok;
}
