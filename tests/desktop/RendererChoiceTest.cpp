// The automatic renderer choice: a real GPU draws accelerated, a software
// OpenGL never does.
#include <gtest/gtest.h>

#include "platform/sdl/RendererChoice.h"

// The AMD row names LLVM 15.0.6 just as the llvmpipe row does, so a match on "LLVM" alone would
// send a real GPU to software drawing.
TEST(RendererChoice, RecognisesSoftwareOpenGl) {
    struct Case {
        const char* glRenderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 swrast", true},
        {"Software Rasterizer", true},
        {"Google SwiftShader", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSoftwareGl(c.glRenderer), c.software) << c.glRenderer;
}

TEST(RendererChoice, AutoTakesSoftwareWhereOpenGlRunsOnTheCpu) {
    // No GPU device at all: no probe, straight to software.
    RendererHints none;
    none.gpuDevice = false;
    RendererDecision d = ChooseRenderer(RendererMode::Auto, none);
    EXPECT_TRUE(d.software);
    EXPECT_FALSE(d.probeGl);
    EXPECT_NE(d.reason.find("no GPU"), std::string::npos) << d.reason;

    // The GPU hint keeps its default here, so the forced flag alone has to bring software, and the
    // text in forcedBy must turn up in the reason.
    RendererHints forced;
    forced.softwareGlForced = true;
    forced.forcedBy = "LIBGL_ALWAYS_SOFTWARE";
    d = ChooseRenderer(RendererMode::Auto, forced);
    EXPECT_TRUE(d.software);
    EXPECT_NE(d.reason.find("LIBGL_ALWAYS_SOFTWARE"), std::string::npos) << d.reason;

    // A GPU device: try accelerated, then judge by the GL it got.
    d = ChooseRenderer(RendererMode::Auto, RendererHints{});
    // This answer is provisional: probeGl asks the caller to create the accelerated renderer, then
    // pass its GL name to ChooseAfterProbe, which can still turn to software.
    EXPECT_FALSE(d.software);
    EXPECT_TRUE(d.probeGl);
    d = ChooseAfterProbe(RendererMode::Auto, "llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_TRUE(d.software);
    EXPECT_NE(d.reason.find("llvmpipe"), std::string::npos) << d.reason;
    d = ChooseAfterProbe(RendererMode::Auto, "Mesa Intel(R) Iris(R) Xe Graphics");
    EXPECT_FALSE(d.software);
}

TEST(RendererChoice, AnExplicitModeIsObeyed) {
    RendererHints noGpu;
    noGpu.gpuDevice = false;
    // The same hints gave software under Auto, so here the mode alone outweighs the missing GPU.
    RendererDecision d = ChooseRenderer(RendererMode::Accelerated, noGpu);
    EXPECT_FALSE(d.software);
    EXPECT_FALSE(d.probeGl);  // asked for: kept even on a software OpenGL
    EXPECT_FALSE(ChooseAfterProbe(RendererMode::Accelerated, "llvmpipe").software);
    // Default hints lead Auto to accelerated, so software can only come from the mode.
    EXPECT_TRUE(ChooseRenderer(RendererMode::Software, RendererHints{}).software);

    // The capital S is deliberate input: a capitalised name has to parse too.
    EXPECT_EQ(ParseRendererMode("Software"), RendererMode::Software);
    EXPECT_EQ(ParseRendererMode("auto"), RendererMode::Auto);
    EXPECT_EQ(ParseRendererMode("accelerated"), RendererMode::Accelerated);
    // An unknown name yields an empty optional, not Auto, so a caller can tell a mistyped mode
    // from a chosen one.
    EXPECT_FALSE(ParseRendererMode("gpu").has_value());
}
