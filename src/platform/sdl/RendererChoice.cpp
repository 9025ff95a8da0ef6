/*
 * Decides between software and accelerated rendering and words the reason for it.
 * DetectRendererHints reads the environment and device files, ChooseRenderer turns a mode and
 * those hints into a decision, and ChooseAfterProbe settles it again once the OpenGL renderer
 * string is known. An explicit mode wins at both stages; only Auto looks at the evidence.
 */
#include "platform/sdl/RendererChoice.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// Unset, empty, "0", "false" and "no" in any letter case are false; any other value is true.
bool EnvTrue(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return false;
    std::string s = Lower(v);
    return s != "0" && s != "false" && s != "no";
}
}  // namespace

std::optional<RendererMode> ParseRendererMode(std::string_view text) {
    std::string s = Lower(text);
    if (s == "auto") return RendererMode::Auto;
    if (s == "software") return RendererMode::Software;
    if (s == "accelerated") return RendererMode::Accelerated;
    return std::nullopt;
}

const char* RendererModeName(RendererMode mode) {
    switch (mode) {
        case RendererMode::Software: return "software";
        case RendererMode::Accelerated: return "accelerated";
        case RendererMode::Auto: break;
    }
    return "auto";
}

bool IsSoftwareGl(std::string_view glRenderer) {
    std::string s = Lower(glRenderer);
    // Entries must be lower case, since they are searched for in lowered text. A substring is
    // enough, so "llvmpipe (LLVM, 256 bits)" matches.
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"})
        if (s.find(name) != std::string::npos) return true;
    return false;
}

RendererDecision ChooseRenderer(RendererMode mode, const RendererHints& hints) {
    switch (mode) {
        case RendererMode::Software: return {true, false, "asked for with --renderer software"};
        case RendererMode::Accelerated: return {false, false, "asked for with --renderer accelerated"};
        case RendererMode::Auto: break;
    }
    // Tested before the device, because a forced software OpenGL stays slow even with a GPU
    // present.
    if (hints.softwareGlForced) return {true, false, hints.forcedBy + " makes OpenGL a software rasterizer"};
    if (!hints.gpuDevice) return {true, false, "no GPU device, so OpenGL could only be a software rasterizer"};
    // The only decision with the second flag set: a device file alone does not prove which driver
    // OpenGL will use.
    return {false, true, "a GPU device is present"};
}

RendererDecision ChooseAfterProbe(RendererMode mode, std::string_view glRenderer) {
    // Empty hints are fine here, as ChooseRenderer returns for explicit modes before reading them.
    if (mode != RendererMode::Auto) return ChooseRenderer(mode, {});
    if (IsSoftwareGl(glRenderer))
        return {true, false, "the accelerated driver is a software OpenGL (" + std::string(glRenderer) + ")"};
    if (glRenderer.empty()) return {false, false, "a GPU renderer"};
    return {false, false, "GPU OpenGL (" + std::string(glRenderer) + ")"};
}

RendererHints DetectRendererHints() {
    RendererHints h;
    if (EnvTrue("LIBGL_ALWAYS_SOFTWARE")) {
        h.softwareGlForced = true;
        h.forcedBy = "LIBGL_ALWAYS_SOFTWARE";
    } else if (const char* g = std::getenv("GALLIUM_DRIVER"); g && IsSoftwareGl(g)) {
        h.softwareGlForced = true;
        h.forcedBy = std::string("GALLIUM_DRIVER=") + g;
    }
#if defined(__linux__)
    namespace fs = std::filesystem;
    std::error_code ec;
    bool dri = false;
    // One entry is enough. With the error code, a missing folder ends the loop and leaves `dri`
    // false instead of throwing.
    for (auto it = fs::directory_iterator("/dev/dri", ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        dri = true;
        break;
    }
    h.gpuDevice = dri || fs::exists("/dev/nvidia0", ec) || fs::exists("/dev/nvidiactl", ec);
#endif
    return h;
}
