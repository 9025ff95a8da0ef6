#pragma once
// Plays spread over worker processes. The game keeps one engine per process,
// so the plays of a level run in forked workers, each taking the next level
// from a shared counter and writing its plays into shared memory; the caller
// hears how many levels are done while it waits.
#include <functional>
#include <string>
#include <vector>

#include "LevelStats.h"

struct ParallelRun {
    int jobs = 1;    // worker processes; 1 plays in this process
    int levels = 0;  // work units
    int playsPerLevel = 0;
    // Makes the plays of one level: fills `out` (playsPerLevel of them).
    std::function<void(int level, BotPlay* out)> play;
    // Told now and then how many levels are done (and once at the end).
    std::function<void(int done)> progress;
};

// All plays, level by level. False with *error when a worker died (the
// message names the level it was playing).
bool RunParallel(const ParallelRun& run, std::vector<BotPlay>& plays, std::string* error);

// The number of processors this process may use, at most `cap`.
int UsableCores(int cap);
