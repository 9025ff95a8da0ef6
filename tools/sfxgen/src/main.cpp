// tapfall-sfxgen: synthesizes every sound effect and both pieces of music of
// the game as 16-bit WAV files. The output depends on nothing but this
// program, so every build gets the same bytes.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "Catalog.h"
#include "Dsp.h"
#include "Wav.h"

namespace {

constexpr const char* kTool = "tapfall-sfxgen";

void PrintUsage(std::FILE* to) {
    std::fprintf(to,
                 "Usage: %s --out DIR [options]\n"
                 "Synthesizes the game's sounds as WAV files (44.1 kHz, 16-bit; effects mono, music stereo).\n"
                 "\n"
                 "  --out DIR         folder for the WAV files (created when missing)\n"
                 "  --only A,B,...    make only these clips\n"
                 "  --expect A,B,...  fail unless the clips made are exactly these\n"
                 "  --stamp FILE      write FILE listing the clips once all were written\n"
                 "  --jobs N          clips rendered at once (default: one per core, at most 8)\n"
                 "  --list            print every clip and what it sounds like, then stop\n"
                 "  --verbose         print length, peak and loudness of each clip\n"
                 "  -h, --help        this text\n",
                 kTool);
}

// Cuts at commas and semicolons alike and drops empty items, so "a,,b;" gives a and b, and an
// empty string gives an empty list. Spaces are not trimmed: in "a, b" the second name keeps its
// leading space and will match no clip spelled without it.
std::vector<std::string> SplitList(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    // The end of the string counts as a separator, so the last item needs no comma after it. For
    // "a,b" of size 3, start goes 0, 2, 4 and the loop ends; start equal to the size is still
    // allowed and yields an empty item, which is dropped.
    while (start <= s.size()) {
        size_t comma = s.find_first_of(",;", start);
        if (comma == std::string::npos) comma = s.size();
        std::string item = s.substr(start, comma - start);
        if (!item.empty()) out.push_back(item);
        start = comma + 1;
    }
    return out;
}

// An empty `only` means the whole catalog. `haveExpect` tells an empty --expect list, which is
// still checked, from no --expect at all. `jobs` stays 0 until given, and since ParseArgs refuses
// anything below 1, 0 can stand for the default.
struct Options {
    std::string out;
    std::string stamp;
    std::vector<std::string> only;
    std::vector<std::string> expect;
    bool haveExpect = false;
    bool list = false;
    bool verbose = false;
    int jobs = 0;
};

// Returns 0 to go on, otherwise the exit code.
int ParseArgs(int argc, char** argv, Options& o) {
    // Exit code 2 marks a wrong command line. Help returns -1, which main turns into 0, because 0
    // here means the run goes on.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s: option '%s' needs a value\n", kTool, a.c_str());
                return false;
            }
            // Moves `i` past the value, so the loop does not read it again as an option. The next
            // argument is taken as it stands, even one that starts with dashes.
            into = argv[++i];
            return true;
        };
        std::string v;
        if (a == "-h" || a == "--help") {
            PrintUsage(stdout);
            return -1;
        } else if (a == "--out") {
            if (!value(o.out)) return 2;
        } else if (a == "--stamp") {
            if (!value(o.stamp)) return 2;
        } else if (a == "--only") {
            if (!value(v)) return 2;
            // Repeated --only options add up instead of replacing each other; the same holds for
            // --expect.
            for (auto& n : SplitList(v)) o.only.push_back(n);
        } else if (a == "--expect") {
            if (!value(v)) return 2;
            o.haveExpect = true;
            for (auto& n : SplitList(v)) o.expect.push_back(n);
        } else if (a == "--jobs") {
            if (!value(v)) return 2;
            try {
                size_t used = 0;
                o.jobs = std::stoi(v, &used);
                // std::stoi stops at the first character that is no digit, so "4x" converts to 4
                // with used 1; comparing with the length 2 refuses it. The throw shares the
                // handler with stoi's own exceptions for text without a number and for numbers too
                // big for an int.
                if (used != v.size() || o.jobs < 1) throw std::invalid_argument(v);
            } catch (const std::exception&) {
                std::fprintf(stderr, "%s: --jobs wants a whole number of at least 1, not '%s'\n", kTool, v.c_str());
                return 2;
            }
        } else if (a == "--list") {
            o.list = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else {
            std::fprintf(stderr, "%s: unknown option '%s' (try --help)\n", kTool, a.c_str());
            return 2;
        }
    }
    // Checked after the loop, so the order of the options does not matter, and --list works
    // without a folder.
    if (!o.list && o.out.empty()) {
        std::fprintf(stderr, "%s: no output folder given (--out DIR)\n", kTool);
        return 2;
    }
    return 0;
}

// The clips the build lists and the clips this program makes must agree, or
// the game would look for files that never get written.
bool CheckExpected(const std::vector<std::string>& expect) {
    // As sets, order and duplicates make no difference. Both directions are compared to the end,
    // so one run reports every disagreement, not just the first.
    std::set<std::string> want(expect.begin(), expect.end());
    std::set<std::string> have;
    for (const auto& c : sfx::Catalog()) have.insert(c.name);
    bool ok = true;
    for (const auto& n : want)
        if (!have.count(n)) {
            std::fprintf(stderr, "%s: the build expects a clip '%s' that this generator does not make\n", kTool,
                         n.c_str());
            ok = false;
        }
    for (const auto& n : have)
        if (!want.count(n)) {
            std::fprintf(stderr, "%s: this generator makes '%s' but the build does not list it\n", kTool, n.c_str());
            ok = false;
        }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    int rc = ParseArgs(argc, argv, opt);
    if (rc == -1) return 0;
    if (rc != 0) return rc;

    if (opt.list) {
        for (const auto& c : sfx::Catalog())
            std::printf("%-18s %s  %s\n", (std::string(c.name) + ".wav").c_str(),
                        c.kind == sfx::ClipKind::Effect ? "mono  " : "stereo", c.description);
        return 0;
    }
    // Compares with the whole catalog, whatever --only selects, and before anything is rendered or
    // created.
    if (opt.haveExpect && !CheckExpected(opt.expect)) return 1;

    std::vector<const sfx::ClipRecipe*> todo;
    if (opt.only.empty()) {
        for (const auto& c : sfx::Catalog()) todo.push_back(&c);
    } else {
        for (const auto& n : opt.only) {
            const sfx::ClipRecipe* c = sfx::FindClip(n);
            if (!c) {
                std::fprintf(stderr, "%s: unknown clip '%s' (--list shows them all)\n", kTool, n.c_str());
                return 2;
            }
            // A clip named twice is made once, at its first place: "a,b,a" gives a and b.
            // Otherwise two results would be written to the same path.
            if (std::find(todo.begin(), todo.end(), c) == todo.end()) todo.push_back(c);
        }
    }

    std::error_code ec;
    std::filesystem::create_directories(opt.out, ec);
    if (ec || !std::filesystem::is_directory(opt.out)) {
        std::fprintf(stderr, "%s: cannot create output folder '%s': %s\n", kTool, opt.out.c_str(),
                     ec ? ec.message().c_str() : "a file of that name is in the way");
        return 1;
    }

    // Render in parallel; every clip is independent and deterministic.
    std::vector<sfx::RenderedClip> results(todo.size());
    // hardware_concurrency may return 0 when the count is unknown, which the clamp raises to 1.
    // The upper limit of 8 holds for the default only, not for --jobs.
    int jobs = opt.jobs > 0 ? opt.jobs : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    jobs = std::min<int>(jobs, static_cast<int>(todo.size()));
    std::vector<std::string> renderErrors(todo.size());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        // fetch_add hands each index to exactly one worker. With 3 clips and 2 workers the indexes
        // 0, 1 and 2 are rendered, then each worker draws 3 or more and stops.
        for (size_t i; (i = next.fetch_add(1)) < todo.size();) {
            try {
                results[i] = sfx::Render(*todo[i]);
            } catch (const std::exception& e) {
                renderErrors[i] = e.what();
            }
        }
    };
    std::vector<std::thread> threads;
    // Counts from 1 because the main thread is a worker too: --jobs 1 starts no extra thread.
    for (int t = 1; t < jobs; ++t) threads.emplace_back(worker);
    worker();
    for (auto& t : threads) t.join();

    int failures = 0;
    for (size_t i = 0; i < todo.size(); ++i) {
        if (!renderErrors[i].empty()) {
            std::fprintf(stderr, "%s: clip '%s' could not be made: %s\n", kTool, todo[i]->name,
                         renderErrors[i].c_str());
            ++failures;
        }
    }
    // If any clip could not be rendered, none is written, so the folder keeps what it had.
    if (failures > 0) return 1;
    for (const auto& r : results) {
        std::string path = (std::filesystem::path(opt.out) / (r.name + ".wav")).string();
        std::string err = sfx::WriteFileAtomically(path, sfx::EncodeWav(r.samples, r.channels, sfx::kSampleRate));
        if (!err.empty()) {
            std::fprintf(stderr, "%s: %s\n", kTool, err.c_str());
            ++failures;
            // A failed write does not stop the remaining ones; the exit code still becomes 1 below
            // and no stamp is written.
            continue;
        }
        if (opt.verbose)
            std::printf("%-18s %s %6.3f s  peak %6.2f dB  loudness %6.2f dB\n", (r.name + ".wav").c_str(),
                        r.channels == 1 ? "mono  " : "stereo", r.seconds, sfx::GainToDb(r.peak), r.loudnessDb);
    }
    if (failures > 0) {
        std::fprintf(stderr, "%s: %d of %zu clips could not be written to '%s'\n", kTool, failures, results.size(),
                     opt.out.c_str());
        return 1;
    }

    // Reached only when every chosen clip is on disk, so a new stamp vouches for all the files it
    // lists. With --only it lists just those clips.
    if (!opt.stamp.empty()) {
        std::string text;
        for (const auto& r : results) text += r.name + ".wav\n";
        std::string err = sfx::WriteFileAtomically(opt.stamp, std::vector<uint8_t>(text.begin(), text.end()));
        if (!err.empty()) {
            std::fprintf(stderr, "%s: %s\n", kTool, err.c_str());
            return 1;
        }
    }
    std::printf("%s: wrote %zu clips to %s\n", kTool, results.size(), opt.out.c_str());
    return 0;
}
