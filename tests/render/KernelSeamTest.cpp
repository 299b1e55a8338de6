// The seam between the render engine and a kernel set: the registry's name
// lookup and the launchers' choice of the image a first pass works on.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "render/KernelLaunch.h"
#include "render/KernelRegistry.h"

namespace {

using namespace vitrel;

void launcherA(gpu::Runtime&, gpu::cudaStream_t, const SystemParameters&, const PipelineParameters&,
               const SourceConnections&, const AnimatedParameters&, const BundledResources&, const char*, TextureHandle,
               SurfaceHandle)
{}
void launcherB(gpu::Runtime&, gpu::cudaStream_t, const SystemParameters&, const PipelineParameters&,
               const SourceConnections&, const AnimatedParameters&, const BundledResources&, const char*, TextureHandle,
               SurfaceHandle)
{}

TEST(KernelRegistryTest, FindsLaunchersByFileStem)
{
    const KernelRegistryEntry entries[] = {{"jfa_core", &launcherA}, {"refract", &launcherB}};
    const KernelRegistry registry{entries, 2};
    const struct {
        const char* file;
        KernelPassLauncher expected;
    } cases[] = {
        {"jfa_core.cu", &launcherA},      {"jfa_core", &launcherA},    {"refract.metal", &launcherB},
        {"refract.cu.metal", &launcherB}, {"refract.cuh", &launcherB}, {"jfa", nullptr},
        {"jfa_core_x.cu", nullptr},       {"Refract.cu", nullptr},     {"", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(findKernelPassLauncher(registry, c.file), c.expected) << c.file;
    }
    EXPECT_EQ(findKernelPassLauncher(KernelRegistry{nullptr, 0}, "refract.cu"), nullptr);
}

// Sources of the glass effect's layout: two declared inputs, effectOutput,
// then the results of processes 0 and 1.
SourceConnections fiveSources()
{
    SourceConnections sources;
    std::memset(&sources, 0, sizeof sources);
    for (TextureHandle texture = 100; texture < 105; ++texture) {
        sources.addExternalInput(texture, true, "source", 0, 0, 0, 0);
    }
    return sources;
}

TEST(WorkingImageTest, FirstPassWorksOnTheSourceItsPlaceInTheExecutionNames)
{
    const struct {
        int pipelineExecution;
        int pipeline;
        int processExecution;
        int sourceCount;
        TextureHandle expected;
    } cases[] = {
        {0, 0, 0, 5, 100},                     // first process: the first declared input
        {0, 1, 0, 5, 103},                     // later process: the previous process's result
        {0, 2, 0, 5, 104}, {0, 1, 1, 5, 104},  // a repetition of a process: its own result
        {0, 2, 1, 5, 0},                       // ... which does not exist
        {1, 0, 0, 5, 102},                     // a repetition of the pipeline: effectOutput
        {1, 0, 0, 2, 0},   {0, 3, 0, 5, 100},  // no previous result: back to the first input
        {0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SystemParameters system{};
        system.currentPipelineExecution = c.pipelineExecution;
        system.currentPipeline = c.pipeline;
        system.currentProcessExecution = c.processExecution;
        SourceConnections sources = fiveSources();
        sources.sourceCount = c.sourceCount;
        EXPECT_EQ(chooseWorkingTexture(system, sources, 2), c.expected)
            << "pipelineExec " << c.pipelineExecution << " pipeline " << c.pipeline << " processExec "
            << c.processExecution << " sources " << c.sourceCount;
    }
}

TEST(SourceConnectionsTest, AddExternalInputFillsTheEntryAndStopsWhenFull)
{
    SourceConnections sources;
    std::memset(&sources, 0xAB, sizeof sources);
    sources.sourceCount = 0;
    sources.addExternalInput(7, true, "Source", BorderMirror, NoInputWhite, 0, 0);
    const SourceConnection& entry = sources.sources[0];
    EXPECT_EQ(entry.textureObject, 7u);
    EXPECT_EQ(entry.isConnected, 1);
    EXPECT_STREQ(entry.name, "Source");
    EXPECT_EQ(entry.borderMode, BorderMirror);
    EXPECT_EQ(entry.noInputMode, NoInputWhite);
    EXPECT_EQ(entry.reserved32, 0);
    EXPECT_EQ(entry.reserved36, -1);
    for (unsigned char padding : entry.alignment9) EXPECT_EQ(padding, 0);

    for (int i = 1; i < 40; ++i) sources.addExternalInput(static_cast<TextureHandle>(i), false, "x", 0, 0, 0, 0);
    EXPECT_EQ(sources.sourceCount, MAX_SOURCES);
    EXPECT_EQ(sources.sources[MAX_SOURCES - 1].textureObject, static_cast<TextureHandle>(MAX_SOURCES - 1));
}

}  // namespace
