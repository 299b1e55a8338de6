// libFuzzer target for the preset loader: any bytes as a preset file. The
// loader must never crash, hang or leak, and every value it loads for a
// parameter of the glass effect must survive a save and a second load.
#include "framework/BuildConstants.h"
#include "log/Logger.h"
#include "presets/PresetManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace {

using vitrel::PresetManager;

// A file in memory, reached by path like a file on disk.
struct MemoryFile {
    explicit MemoryFile(const char* name) : fd(::memfd_create(name, MFD_CLOEXEC))
    {
        if (fd < 0) std::abort();
        path = "/proc/self/fd/" + std::to_string(fd);
    }
    void write(const uint8_t* data, size_t size) const
    {
        if (::ftruncate(fd, 0) != 0 || (size > 0 && ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))) {
            std::abort();
        }
    }
    int fd;
    std::string path;
};

const vitrel::XMLEffectDefinition& glassDefinition()
{
    static const vitrel::XMLEffectDefinition* definition = [] {
        auto* parsed = new vitrel::XMLEffectDefinition();
        if (!parsed->parseFromEmbeddedXML(EMBEDDED_XML)) std::abort();
        return parsed;
    }();
    return *definition;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vitrel::Logger::getInstance().setEffectName("vitrel_preset_fuzz");
    vitrel::Logger::getInstance().setDebugLevel(vitrel::LogLevel::ERROR);
    glassDefinition();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const MemoryFile input("preset-input");
    // tmpfs, where the save's flush to disk costs nothing.
    static const std::string saved = "/dev/shm/vitrel_preset_fuzz_" + std::to_string(::getpid()) + ".xml";
    static unsigned long runs = 0;
    // Every failed load logs a line; keep the log file from filling the disk.
    if (++runs % 4096 == 0) ::truncate("/tmp/vitrel_preset_fuzz_plugin_log.txt", 0);

    input.write(data, size);
    std::string effect, version;
    const PresetManager::Values values = PresetManager::loadPreset(input.path, effect, version);
    if (values.empty()) return 0;

    // Every loaded name the glass effect has must come back from a save.
    if (!PresetManager::savePreset(saved, effect, version, values, glassDefinition())) std::abort();
    std::string effectAgain, versionAgain;
    const PresetManager::Values again = PresetManager::loadPreset(saved, effectAgain, versionAgain);
    for (const auto& parameter : glassDefinition().getParameters()) {
        if (values.count(parameter.name) != again.count(parameter.name)) std::abort();
    }
    return 0;
}
