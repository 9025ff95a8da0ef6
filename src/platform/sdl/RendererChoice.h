#pragma once
// Which SDL renderer draws the game. A real GPU draws through SDL's
// accelerated renderer; a "GPU" that is really a software OpenGL (llvmpipe,
// softpipe, swrast: what a virtual display or a machine without graphics
// drivers gets) costs several times the CPU of SDL's own software renderer
// for the same frame, so the automatic choice takes the software renderer
// there. This part holds the decision only; SdlApp asks the system and acts.
#include <optional>
#include <string>
#include <string_view>

enum class RendererMode { Auto, Software, Accelerated };

// "auto", "software", "accelerated" (nullopt for anything else).
std::optional<RendererMode> ParseRendererMode(std::string_view text);
const char* RendererModeName(RendererMode mode);

// True when a GL_RENDERER string names a rasterizer that runs on the CPU.
bool IsSoftwareGl(std::string_view glRenderer);

// What the machine looks like before any renderer is made.
struct RendererHints {
    bool gpuDevice = true;          // a GPU device node is there (Linux: /dev/dri/*, /dev/nvidia*)
    bool softwareGlForced = false;  // LIBGL_ALWAYS_SOFTWARE or GALLIUM_DRIVER asks for a CPU rasterizer
    std::string forcedBy;           // the variable that asked, for the log
};

struct RendererDecision {
    bool software = false;
    // Auto only: try the accelerated renderer, then look at what GL it got.
    bool probeGl = false;
    std::string reason;  // for the log line
};

// The choice before any renderer exists.
RendererDecision ChooseRenderer(RendererMode mode, const RendererHints& hints);
// The choice once the accelerated renderer of an Auto probe reported its GL
// renderer (empty when it has none, e.g. a non-GL back end).
RendererDecision ChooseAfterProbe(RendererMode mode, std::string_view glRenderer);

// Looks at the running machine (device nodes, environment).
RendererHints DetectRendererHints();
