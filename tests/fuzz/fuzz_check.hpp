#pragma once
// What a fuzz target demands beyond "no crash": a broken property stops the run like a crash,
// so libFuzzer keeps the input that showed it.
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace tb::fuzz {

inline void require(bool holds, std::string_view what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz property broken: %.*s\n", static_cast<int>(what.size()),
                 what.data());
    std::abort();
}

}  // namespace tb::fuzz
