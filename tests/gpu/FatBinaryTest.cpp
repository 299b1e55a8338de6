// With nvcc, every kernel source linked into a binary brings a CUDA fat binary
// (the .nv_fatbin section) holding machine code for the oldest architecture
// the toolkit supports plus PTX of that architecture for newer GPUs. This test
// reads its own executable, which links the test kernels like a plug-in does.

#include <elf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr std::uint32_t fatBinaryMagic = 0xBA55ED50;
constexpr std::uint16_t entryKindPtx = 1;
constexpr std::uint16_t entryKindMachineCode = 2;

template <typename T>
T readAt(const std::vector<char>& bytes, std::size_t offset)
{
    T value{};
    if (offset + sizeof(T) <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// The bytes of the named section of an ELF64 file, empty when absent.
std::vector<char> elfSection(const std::vector<char>& file, const char* name)
{
    const auto header = readAt<Elf64_Ehdr>(file, 0);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return {};
    const auto names = readAt<Elf64_Shdr>(file, header.e_shoff + header.e_shstrndx * sizeof(Elf64_Shdr));
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        const auto section = readAt<Elf64_Shdr>(file, header.e_shoff + i * sizeof(Elf64_Shdr));
        const std::size_t nameOffset = names.sh_offset + section.sh_name;
        if (nameOffset < file.size() && std::strcmp(file.data() + nameOffset, name) == 0 &&
            section.sh_offset + section.sh_size <= file.size()) {
            return {file.begin() + section.sh_offset, file.begin() + section.sh_offset + section.sh_size};
        }
    }
    return {};
}

struct Entry {
    std::uint16_t kind;
    std::uint32_t architecture;
};

// Walks the fat binaries in the section; each starts with a 16-byte header
// (magic, version, header size, payload size) followed by entries that each
// have their own header (kind at 0, header size at 4, payload size at 8,
// architecture at 28).
std::vector<std::vector<Entry>> fatBinaries(const std::vector<char>& section)
{
    std::vector<std::vector<Entry>> binaries;
    std::size_t offset = 0;
    while (offset + 16 <= section.size()) {
        if (readAt<std::uint32_t>(section, offset) != fatBinaryMagic) {
            offset += 8;  // fat binaries are 8-byte aligned in the section
            continue;
        }
        const auto headerSize = readAt<std::uint16_t>(section, offset + 6);
        const auto size = readAt<std::uint64_t>(section, offset + 8);
        std::vector<Entry> entries;
        for (std::size_t entry = offset + headerSize; entry + 32 <= offset + headerSize + size;) {
            entries.push_back({readAt<std::uint16_t>(section, entry), readAt<std::uint32_t>(section, entry + 28)});
            entry += readAt<std::uint32_t>(section, entry + 4) + readAt<std::uint64_t>(section, entry + 8);
        }
        binaries.push_back(entries);
        offset += headerSize + size;
    }
    return binaries;
}

TEST(FatBinaryTest, CarriesOldestArchitectureMachineCodeAndPtx)
{
    std::ifstream self("/proc/self/exe", std::ios::binary);
    const std::vector<char> file((std::istreambuf_iterator<char>(self)), std::istreambuf_iterator<char>());
    const std::vector<char> section = elfSection(file, ".nv_fatbin");
    ASSERT_FALSE(section.empty()) << "no .nv_fatbin section";

    const auto binaries = fatBinaries(section);
    EXPECT_EQ(binaries.size(), 2u) << "one per kernel source";
    for (const auto& entries : binaries) {
        bool machineCode = false;
        bool ptx = false;
        for (const Entry& entry : entries) {
            EXPECT_EQ(entry.architecture, static_cast<std::uint32_t>(VITREL_CUDA_ARCH));
            machineCode |= entry.kind == entryKindMachineCode;
            ptx |= entry.kind == entryKindPtx;
        }
        EXPECT_TRUE(machineCode);
        EXPECT_TRUE(ptx);
    }
}

}  // namespace
