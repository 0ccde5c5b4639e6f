#pragma once
// How many transactions a store file has committed, read from its header without SQLite, so
// looking takes no lock a running game could meet: every save of the game adds one.
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace reliability {

// 0 when the file is missing or shorter than a header. Creating a new store commits once (its
// table).
inline std::uint32_t commitCount(const std::filesystem::path& store) {
    // The file change counter: four bytes, most significant first, at offset 24.
    std::ifstream in(store, std::ios::binary);
    unsigned char header[28] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return 0;
    return std::uint32_t{header[24]} << 24 | std::uint32_t{header[25]} << 16 |
           std::uint32_t{header[26]} << 8 | std::uint32_t{header[27]};
}

}  // namespace reliability
