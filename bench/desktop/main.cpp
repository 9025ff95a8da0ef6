// tapfall-measure: the desktop game's start-up, frame and memory figures,
// measured from the outside the way a player meets them.
//
//   tapfall-measure first-frame [--runs N] [--empty-cache DIR] -- GAME ARGS...
//       exec of GAME until its window on $DISPLAY shows a painted, non-blank
//       frame (the window is polled through the X server, so the figure
//       includes everything the game does before its first present). With
//       --empty-cache the folder DIR is deleted before every run (a cold start).
//       Each run also says the CPU time the game had used by then (all its
//       threads, until it is stopped right after), which the machine's load
//       moves much less than the time itself.
//       With --save-frame FILE the first painted frame of the last run is
//       written there as a binary PPM, to look at what the player first sees.
//   tapfall-measure cpu [--runs N] [--frames A,B] -- GAME ARGS...
//       CPU time (user + system) of a run of B frames minus a run of A frames,
//       divided by B - A: the cost of one frame with start-up taken out.
//   tapfall-measure rss [--runs N] [--at SECONDS] -- GAME ARGS...
//       VmRSS of GAME that many seconds after exec.
//
// Each prints every run, then the best and the median. libX11 is opened at
// run time (it is there wherever SDL draws on X11), so this needs no X headers.
#include <dlfcn.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// --- the few libX11 calls the poller needs --------------------------------------
using Display = struct _XDisplay;
using Window = unsigned long;
struct XImage;
struct ImageFuncs {
    XImage* (*create_image)(...);
    int (*destroy_image)(XImage*);
    unsigned long (*get_pixel)(XImage*, int, int);
    int (*put_pixel)(XImage*, int, int, unsigned long);
    XImage* (*sub_image)(XImage*, int, int, unsigned int, unsigned int);
    int (*add_pixel)(XImage*, long);
};
struct XImage {
    int width, height, xoffset, format;
    char* data;
    int byte_order, bitmap_unit, bitmap_bit_order, bitmap_pad, depth, bytes_per_line, bits_per_pixel;
    unsigned long red_mask, green_mask, blue_mask;
    char* obdata;
    ImageFuncs f;
};

struct X11 {
    Display* (*OpenDisplay)(const char*) = nullptr;
    Window (*DefaultRootWindow)(Display*) = nullptr;
    int (*QueryTree)(Display*, Window, Window*, Window*, Window**, unsigned int*) = nullptr;
    int (*GetGeometry)(Display*, Window, Window*, int*, int*, unsigned int*, unsigned int*, unsigned int*,
                       unsigned int*) = nullptr;
    XImage* (*GetImage)(Display*, Window, int, int, unsigned int, unsigned int, unsigned long, int) = nullptr;
    int (*Free)(void*) = nullptr;
    int (*Sync)(Display*, int) = nullptr;
    void* (*SetErrorHandler)(int (*)(Display*, void*)) = nullptr;
    int (*CloseDisplay)(Display*) = nullptr;

    bool Load(std::string* error) {
        void* lib = dlopen("libX11.so.6", RTLD_NOW);
        if (!lib) {
            *error = std::string("cannot open libX11.so.6: ") + dlerror();
            return false;
        }
        auto get = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            return fn != nullptr;
        };
        if (!get(OpenDisplay, "XOpenDisplay") || !get(DefaultRootWindow, "XDefaultRootWindow") ||
            !get(QueryTree, "XQueryTree") || !get(GetGeometry, "XGetGeometry") || !get(GetImage, "XGetImage") ||
            !get(Free, "XFree") || !get(Sync, "XSync") || !get(SetErrorHandler, "XSetErrorHandler") ||
            !get(CloseDisplay, "XCloseDisplay")) {
            *error = "libX11.so.6 lacks a function this tool needs";
            return false;
        }
        return true;
    }
};

int IgnoreXError(Display*, void*) { return 0; }  // a window that is not viewable yet

double Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

pid_t Spawn(const std::vector<std::string>& command, bool quiet) {
    pid_t pid = fork();
    if (pid == 0) {
        if (quiet) {
            FILE* null = std::fopen("/dev/null", "w");
            if (null) {
                dup2(fileno(null), 1);
                dup2(fileno(null), 2);
            }
        }
        std::vector<char*> argv;
        for (const auto& a : command) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        std::perror(argv[0]);
        _exit(127);
    }
    return pid;
}

// Ends a child this tool started and collects its resource use.
rusage Finish(pid_t pid, bool kill) {
    if (kill) ::kill(pid, SIGTERM);
    int status = 0;
    rusage use{};
    wait4(pid, &status, 0, &use);
    return use;
}

// Writes the whole of `window` as a binary PPM.
bool SaveWindow(X11& x, Display* d, Window window, unsigned int w, unsigned int h, const std::string& path) {
    XImage* img = x.GetImage(d, window, 0, 0, w, h, ~0UL, 2 /* ZPixmap */);
    if (!img) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fprintf(f, "P6\n%d %d\n255\n", img->width, img->height);
        for (int y = 0; y < img->height; ++y)
            for (int xx = 0; xx < img->width; ++xx) {
                unsigned long p = img->f.get_pixel(img, xx, y);
                unsigned char rgb[3] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8), (unsigned char)p};
                std::fwrite(rgb, 1, 3, f);
            }
        std::fclose(f);
    }
    img->f.destroy_image(img);
    return f != nullptr;
}

// True when a column through the middle of one of the root's windows shows a
// real picture (many distinct pixels), not a blank or a flat fill; the
// window is then saved to `save` when one is named.
bool PaintedWindow(X11& x, Display* d, const std::string& save = "") {
    Window root = x.DefaultRootWindow(d), r = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!x.QueryTree(d, root, &r, &parent, &children, &n)) return false;
    bool painted = false;
    for (unsigned int i = 0; i < n && !painted; ++i) {
        int wx = 0, wy = 0;
        unsigned int w = 0, h = 0, border = 0, depth = 0;
        if (!x.GetGeometry(d, children[i], &r, &wx, &wy, &w, &h, &border, &depth) || w < 100 || h < 100) continue;
        XImage* img = x.GetImage(d, children[i], int(w / 2), 0, 1, h, ~0UL, 2 /* ZPixmap */);
        if (!img) continue;
        std::set<unsigned long> colours;
        for (int y = 0; y < img->height && colours.size() < 16; ++y) colours.insert(img->f.get_pixel(img, 0, y));
        painted = colours.size() >= 16;
        img->f.destroy_image(img);
        if (painted && !save.empty() && !SaveWindow(x, d, children[i], w, h, save))
            std::fprintf(stderr, "tapfall-measure: cannot save the frame to %s\n", save.c_str());
    }
    if (children) x.Free(children);
    return painted;
}

long RssKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

double CpuSeconds(const rusage& u) {
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

void Report(const char* what, const char* unit, std::vector<double> values) {
    if (values.empty()) return;
    std::sort(values.begin(), values.end());
    double median = values.size() % 2 ? values[values.size() / 2]
                                      : (values[values.size() / 2 - 1] + values[values.size() / 2]) / 2;
    std::printf("%s: best %.1f %s, median %.1f %s over %zu runs\n", what, values.front(), unit, median, unit,
                values.size());
}

int Usage() {
    std::fprintf(
        stderr,
        "usage: tapfall-measure first-frame|cpu|rss [--runs N] [--empty-cache DIR] [--save-frame FILE] [--frames A,B] "
        "[--at SECONDS] -- GAME ARGS...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    std::string mode = argv[1];
    int runs = 5, framesA = 60, framesB = 360;
    double at = 1.0;
    std::string emptyCache, saveFrame;
    std::vector<std::string> game;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--") {
            for (++i; i < argc; ++i) game.push_back(argv[i]);
        } else if (a == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--frames" && i + 1 < argc && std::sscanf(argv[i + 1], "%d,%d", &framesA, &framesB) == 2) {
            ++i;
        } else if (a == "--empty-cache" && i + 1 < argc) {
            emptyCache = argv[++i];
        } else if (a == "--save-frame" && i + 1 < argc) {
            saveFrame = argv[++i];
        } else if (a == "--at" && i + 1 < argc) {
            at = std::atof(argv[++i]);
        } else {
            return Usage();
        }
    }
    if (game.empty() || (mode == "cpu" && framesB <= framesA)) return Usage();

    std::vector<double> values, cpus;
    if (mode == "first-frame") {
        X11 x;
        std::string error;
        if (!x.Load(&error)) {
            std::fprintf(stderr, "tapfall-measure: %s\n", error.c_str());
            return 1;
        }
        Display* d = x.OpenDisplay(nullptr);
        if (!d) {
            std::fprintf(stderr, "tapfall-measure: cannot open the display %s\n",
                         std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(unset)");
            return 1;
        }
        x.SetErrorHandler(IgnoreXError);
        for (int run = 0; run < runs; ++run) {
            if (!emptyCache.empty()) {
                std::error_code ec;
                std::filesystem::remove_all(emptyCache, ec);
            }
            double start = Now();
            pid_t pid = Spawn(game, true);
            double painted = -1;
            while (Now() - start < 20) {
                if (PaintedWindow(x, d, run + 1 == runs ? saveFrame : std::string())) {
                    painted = Now() - start;
                    break;
                }
                int status = 0;
                if (waitpid(pid, &status, WNOHANG) == pid) {
                    pid = -1;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
            double cpu = pid > 0 ? CpuSeconds(Finish(pid, true)) : -1;
            if (painted < 0) {
                std::fprintf(stderr, "tapfall-measure: run %d: no painted window appeared\n", run + 1);
                return 1;
            }
            std::printf("run %d: first painted frame after %.1f ms (CPU %.1f ms)\n", run + 1, painted * 1000,
                        cpu * 1000);
            values.push_back(painted * 1000);
            cpus.push_back(cpu * 1000);
            // Let the display forget the window before the next run.
            for (int wait = 0; wait < 200 && PaintedWindow(x, d); ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        x.CloseDisplay(d);
        Report("CPU until then (all threads)", "ms", cpus);
        Report("exec -> first painted frame", "ms", values);
    } else if (mode == "cpu") {
        for (int run = 0; run < runs; ++run) {
            double cpu[2];
            for (int k = 0; k < 2; ++k) {
                std::vector<std::string> command = game;
                command.push_back("--frames");
                command.push_back(std::to_string(k == 0 ? framesA : framesB));
                cpu[k] = CpuSeconds(Finish(Spawn(command, true), false));
            }
            double perFrame = (cpu[1] - cpu[0]) / double(framesB - framesA) * 1000;
            std::printf("run %d: %.2f ms CPU per frame (%d frames %.3f s, %d frames %.3f s)\n", run + 1, perFrame,
                        framesA, cpu[0], framesB, cpu[1]);
            values.push_back(perFrame);
        }
        Report("CPU per frame", "ms", values);
    } else if (mode == "rss") {
        for (int run = 0; run < runs; ++run) {
            pid_t pid = Spawn(game, true);
            std::this_thread::sleep_for(std::chrono::duration<double>(at));
            long kb = RssKb(pid);
            Finish(pid, true);
            if (kb < 0) {
                std::fprintf(stderr, "tapfall-measure: the game had ended before %.1f s\n", at);
                return 1;
            }
            std::printf("run %d: VmRSS %.1f MB at %.1f s\n", run + 1, double(kb) / 1024, at);
            values.push_back(double(kb) / 1024);
        }
        Report("VmRSS", "MB", values);
    } else {
        return Usage();
    }
    return 0;
}
