#include <string_view>
#include <vector>

#include "app/game_app.hpp"

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    return tb::runGame(args);
}
