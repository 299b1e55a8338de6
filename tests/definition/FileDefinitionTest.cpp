/*
 * Loads effect definitions from files on disk and checks what XMLEffectDefinition reports about
 * kernels, pipelines, parameters and failures. The fixture gives each test a fresh folder from
 * mkdtemp. write() puts each document there under a new numbered name, and TearDown unlinks those
 * files before removing the folder. LogCapture redirects the process log so the tests can check
 * which INFO, DEBUG and ERROR lines appear. Every definition is built straight from a path, so
 * parsing and any failure happen in the constructor.
 */
#include "definition/XMLEffectDefinition.h"

#include "Documents.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace vitrel;

namespace {

using Definition = XMLEffectDefinition;
using vitrel_test::containsWholeLinesInOrder;

// Writes documents into a folder of the test's own, removed afterwards.
class FileDefinition : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the trailing XXXXXX in place, so the array must be writable and the
        // created name is read back from it. An ASSERT failure here ends the test before its body
        // runs.
        char pattern[] = "/tmp/vitrel_definition_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
    }

    void TearDown() override
    {
        // Written files go first because rmdir removes only an empty directory.
        for (const std::string& path : written) ::unlink(path.c_str());
        ::rmdir(folder.c_str());
    }

    std::string write(const std::string& text)
    {
        // Numbering by the count already written gives each call its own name: the first call
        // writes document0.xml and the second document1.xml.
        std::string path = folder + "/document" + std::to_string(written.size()) + ".xml";
        // The stream is a temporary, so it is closed and flushed at the end of this statement,
        // before the path is handed to a parser.
        std::ofstream(path) << text;
        written.push_back(path);
        return path;
    }

    std::string folder;
    // Every path write() created, in order; TearDown unlinks each.
    std::vector<std::string> written;
};

TEST_F(FileDefinition, FlatKernelListAndItsQueries)
{
    // Kernels are listed directly under the effect, with no pipeline element, and mix two
    // platforms.
    const std::string path = write(effectDocument(
        "<kernels><cuda file=\"a.cu\" executions=\"3\"/><metal file=\"a.metal\"/><cuda file=\"b.cu\"/></kernels>"));
    LogCapture log;
    Definition definition(path);
    EXPECT_FALSE(definition.hasPipeline());
    EXPECT_FALSE(definition.hasMultiPipeline());
    // With no pipeline the effect executions come back as an empty string.
    EXPECT_EQ(definition.getEffectExecutions(), "");
    ASSERT_EQ(definition.getKernels().size(), 3u);

    // Filtering by platform keeps document order, and a kernel without an executions attribute
    // counts once.
    std::vector<Definition::KernelDef> cuda = definition.getKernelsForPlatform("cuda");
    ASSERT_EQ(cuda.size(), 2u);
    EXPECT_EQ(cuda[0].file, "a.cu");
    EXPECT_EQ(cuda[0].executions, 3);
    EXPECT_EQ(cuda[1].file, "b.cu");
    EXPECT_EQ(cuda[1].executions, 1);
    // Passes add up the executions of one platform's kernels, 3 + 1 = 4, while kernel totals just
    // count them. Platform names match exactly, so CUDA finds nothing.
    EXPECT_EQ(definition.getTotalPasses("cuda"), 4);
    EXPECT_EQ(definition.getTotalKernels("cuda"), 2u);
    EXPECT_EQ(definition.getTotalKernels("metal"), 1u);
    EXPECT_EQ(definition.getTotalPasses("CUDA"), 0);
    EXPECT_TRUE(definition.getKernelsForPlatform("opencl").empty());

    // The log must hold these lines in this order, with others allowed between them; the DEBUG
    // line repeats the 4 passes and 2 kernels.
    EXPECT_TRUE(
        containsWholeLinesInOrder(log.lines(), {
                                                   "[INFO] XMLEffectDefinition constructor called with file: " + path,
                                                   "[INFO] XMLEffectDefinition parseXML completed successfully",
                                                   "[INFO] Debug level from XML: none",
                                                   "[DEBUG] Effect 'Fixture' on cuda: 4 total passes across 2 kernels",
                                               }));
}

// Execution counts are the document's as written: the total of huge or
// negative ones neither wraps nor goes below zero.
TEST_F(FileDefinition, TotalPassesStayWithinRange)
{
    // Each case lists up to three execution counts, with nullptr ending the list early, and the
    // total expected for cuda.
    const struct {
        const char* counts[3];
        int total;
    } cases[] = {
        {{"3", "1", nullptr}, 4},
        {{"2147483647", "1", nullptr}, 2147483647},
        {{"2147483647", "2147483647", "5"}, 2147483647},
        {{"-5", "3", nullptr}, 0},
        {{"-2147483648", "-1", nullptr}, 0},
    };
    // 2147483647 + 1 would overflow an int, so the expected total stops at 2147483647. The sum -5
    // + 3 = -2 is expected as 0.
    for (const auto& c : cases) {
        std::string kernels;
        for (const char* count : c.counts)
            if (count) kernels += "<cuda file=\"k.cu\" executions=\"" + std::string(count) + "\"/>";
        SCOPED_TRACE(kernels);
        // Each case writes its own file, and all of them stay on disk until TearDown.
        Definition definition(write(effectDocument("<kernels>" + kernels + "</kernels>")));
        EXPECT_EQ(definition.getTotalPasses("cuda"), c.total);
    }
}

TEST_F(FileDefinition, StepPipeline)
{
    // Only the first kernels element inside a step is expected to be read, and only step children
    // of the pipeline. The top-level kernels list is expected to be skipped once a step pipeline
    // exists.
    const std::string path = write(effectDocument("<pipeline><step name=\"blur\" executions=\"3\"><kernels>"
                                                  "<cuda file=\"blur.cu\"/><metal file=\"blur.metal\"/></kernels>"
                                                  "<kernels><cuda file=\"ignored.cu\"/></kernels></step>"
                                                  "<step name=\"grade\"/><process name=\"ignored\"/></pipeline>"
                                                  "<kernels><cuda file=\"ignored.cu\"/></kernels>"));
    Definition definition(path);
    EXPECT_TRUE(definition.hasPipeline());
    EXPECT_FALSE(definition.hasMultiPipeline());
    // Top-level kernels are not gathered once the document has a step pipeline.
    EXPECT_TRUE(definition.getKernels().empty());
    const std::vector<Definition::PipelineStepDef>& steps = definition.getPipelineSteps();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].name, "blur");
    EXPECT_EQ(steps[0].executions, 3);
    ASSERT_EQ(steps[0].kernels.size(), 2u);
    EXPECT_EQ(steps[0].kernels[0].platform, "cuda");
    EXPECT_EQ(steps[0].kernels[0].file, "blur.cu");
    EXPECT_EQ(steps[0].kernels[1].platform, "metal");
    EXPECT_EQ(steps[1].name, "grade");
    // A step without an executions attribute runs once and may have no kernels.
    EXPECT_EQ(steps[1].executions, 1);
    EXPECT_TRUE(steps[1].kernels.empty());
}

TEST_F(FileDefinition, PipelinesElementComesFirst)
{
    // The document holds both forms; the pipelines element is expected to win, leaving the step
    // pipeline unread.
    const std::string path =
        write(effectDocument("<pipeline><step name=\"ignored\"/></pipeline>"
                             "<pipelines executions=\"2\"><process name=\"main\"><cuda file=\"main.cu\"/></process>"
                             "</pipelines>"));
    LogCapture log;
    Definition definition(path);
    EXPECT_FALSE(definition.hasPipeline());
    EXPECT_TRUE(definition.getPipelineSteps().empty());
    ASSERT_EQ(definition.getPipelines().size(), 1u);
    EXPECT_EQ(definition.getPipelines()[0].kernels.size(), 1u);
    // The executions attribute of pipelines is returned as text, here 2.
    EXPECT_EQ(definition.getEffectExecutions(), "2");
    EXPECT_TRUE(containsWholeLinesInOrder(log.texts("INFO"), {"Parsed 1 pipelines (new multipipeline architecture)"}));
}

// A document in the current form loaded from a file keeps its processes
// rather than reading as an empty list of steps.
TEST_F(FileDefinition, CurrentPipelineFormKeepsItsProcesses)
{
    // A pipeline whose children are process elements rather than steps is read into the pipelines
    // list, the same way a pipelines element is.
    const std::string path = write(effectDocument(
        "<parameters><parameter name=\"gain\" type=\"float\" default=\"2\"/></parameters>"
        "<pipeline><process name=\"main\"><cuda file=\"main.cu\" executions=\"2\"/></process></pipeline>"));
    Definition definition(path);
    EXPECT_FALSE(definition.hasPipeline());
    ASSERT_EQ(definition.getPipelines().size(), 1u);
    EXPECT_EQ(definition.getPipelines()[0].name, "main");
    ASSERT_EQ(definition.getPipelines()[0].kernels.size(), 1u);
    EXPECT_EQ(definition.getPipelines()[0].kernels[0].executions, 2);
    // Without an executions attribute the effect runs once, reported as 1, unlike the empty string
    // of a document with no pipeline at all.
    EXPECT_EQ(definition.getEffectExecutions(), "1");
    EXPECT_DOUBLE_EQ(definition.getParameter("gain").defaultValue, 2.0);
}

TEST_F(FileDefinition, NoPipelineIsAccepted)
{
    // A definition with only inputs loads without error, and its pipelines and kernels are simply
    // empty.
    Definition definition(write(effectDocument("<inputs><source name=\"Source\"/></inputs>")));
    EXPECT_EQ(definition.getInputs().size(), 1u);
    EXPECT_FALSE(definition.hasPipeline());
    EXPECT_FALSE(definition.hasMultiPipeline());
    EXPECT_TRUE(definition.getKernels().empty());
}

TEST_F(FileDefinition, FailuresAreLoggedAndThrown)
{
    // Each case pairs a label, a path and the exact message both thrown and logged. The array is
    // built before the loop, so every file it names is already written; absent.xml is never
    // created.
    const struct {
        const char* what;
        std::string path;
        std::string message;
    } cases[] = {
        {"missing file", folder + "/absent.xml", "Failed to load XML file: File was not found"},
        {"syntax error", write("<effect name=\"E\" category=\"C\">"),
         "Failed to load XML file: Start-end tags mismatch"},
        {"no effect", write("<effects/>"), "XML file does not contain an effect element"},
        {"effect without category", write("<effect name=\"E\"/>"), "Effect must have a category attribute"},
        {"step without name", write(effectDocument("<pipeline><step executions=\"2\"/></pipeline>")),
         "Pipeline step must have a name attribute"},
        {"step kernel without file",
         write(effectDocument("<pipeline><step name=\"s\"><kernels><cuda/></kernels></step></pipeline>")),
         "Kernel must have a file attribute"},
        {"listed kernel without file", write(effectDocument("<kernels><cuda file=\"a.cu\"/><metal/></kernels>")),
         "Kernel must have a file attribute"},
        {"parameter without type", write(effectDocument("<parameters><parameter name=\"gain\"/></parameters>")),
         "Parameter must have a type attribute"},
        {"text in a default list",
         write(effectDocument("<parameters><parameter name=\"tint\" type=\"color\" default=\"1,x,1\"/></parameters>")),
         "Invalid number 'x' in the default list of parameter 'tint'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        try {
            // The constructor must throw runtime_error, so reaching the next line fails the case.
            Definition definition(c.path);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // Exactly one ERROR line is allowed, the message under the constructor's prefix, so
        // nothing else may log at ERROR level along the way.
        EXPECT_EQ(log.texts("ERROR"), std::vector<std::string>{"XMLEffectDefinition constructor failed: " + c.message});
    }
}

TEST_F(FileDefinition, OnlyRegularFilesAreRead)
{
    // The fifo, the folder itself and /dev/zero are all paths that exist but are not regular
    // files.
    const std::string fifo = folder + "/definition.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Each must be turned away with the same message before its contents are read. A fifo with no
    // writer blocks a plain open for reading, and /dev/zero has no end.
    for (const std::string& path : {folder, fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        try {
            Definition definition(path);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Failed to load XML file: Not a regular file");
        }
    }
}

}  // namespace
