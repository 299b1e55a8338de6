// Fuzz target of the definition parser: every input is parsed as an embedded
// document and, through a file, by the file constructor that also accepts
// the older pipeline forms; a parsed definition then answers its queries.
#include "definition/XMLEffectDefinition.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace {

void queryEverything(const vitrel::XMLEffectDefinition& definition)
{
    for (const char* platform : {"cuda", "metal", "opencl"}) {
        definition.getTotalPasses(platform);
        definition.getTotalKernels(platform);
    }
    for (const auto& parameter : definition.getParameters()) definition.findParameter(parameter.name);
    for (const auto& input : definition.getInputs()) vitrel::XMLEffectDefinition::noInputModeToInt(input.noInputMode);
}

void parseAsFile(const std::string& text)
{
    const int fd = ::memfd_create("definition", MFD_CLOEXEC);
    if (fd < 0) return;
    if (::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size())) {
        try {
            queryEverything(vitrel::XMLEffectDefinition("/proc/self/fd/" + std::to_string(fd)));
        } catch (const std::exception&) {
            // A refused document is an expected outcome.
        }
    }
    ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    vitrel::XMLEffectDefinition definition;
    if (definition.parseFromEmbeddedXML(text.c_str())) queryEverything(definition);
    parseAsFile(text);
    return 0;
}
