/*
 * A command line that parses and asks for seeds runs the seed batch; anything else, a bad one
 * included, goes to runGame.
 */
#include <string_view>
#include <vector>

#include "app/batch/seed_batch.hpp"
#include "app/command_line.hpp"
#include "app/game_app.hpp"

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (const tb::CommandLine cl = tb::parseCommandLine(args); cl.ok() && cl.options.seeds)
        return tb::runSeedBatch(args, cl.options);
    return tb::runGame(args);
}
