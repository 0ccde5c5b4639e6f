// Reading a scene file, from its text to the loaded objects, as --check-assets reads it: the
// time per byte of a file eight times larger over that of a smaller one of the same shape, for
// the shapes a hostile or careless file can take (goal: 2 or less; a part that grows with the
// square of the size makes it 8). Each shape stresses one part of the reader: many top-level
// objects, objects nested to near the depth limit, one object with many keys, a problem on
// every object, thousands of components on one object, and references by path.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

#include "app/game_services.hpp"
#include "engine/assets/generated/generated_catalogue.hpp"
#include "engine/assets/generated_asset_kinds.hpp"
#include "engine/assets/json_file.hpp"
#include "engine/assets/scene_loader.hpp"
#include "engine/core/log.hpp"
#include "game/game_components.hpp"

namespace {

using Shape = std::function<std::string(int n)>;

std::string objects(int n, const std::function<std::string(int)>& object) {
    std::string text = "{\"objects\": [";
    for (int i = 0; i < n; ++i)
        text += (i ? ",\n" : "\n") + object(i);
    return text + "]}";
}

std::string name(int i) {
    return "\"O" + std::to_string(i) + "\"";
}

std::string wide(int n) {
    return objects(n, [](int i) {
        return "{\"name\": " + name(i) + ", \"transform\": {\"position\": [1, 2, 3]}}";
    });
}

// Chains of 50 objects, each the only child of the one before (100 levels of arrays and
// objects), as many chains as fit. Each object's name comes after its children.
std::string deep(int n) {
    constexpr int kChain = 50;
    return objects(std::max(1, n / kChain), [](int) {
        std::string chain;
        for (int level = 0; level < kChain; ++level)
            chain += "{\"children\": [";
        chain += "{}";
        for (int level = 0; level < kChain; ++level)
            chain += "], \"name\": " + name(level) + "}";
        return chain;
    });
}

// One object with many keys (none of them known).
std::string keys(int n) {
    std::string object = "{";
    for (int i = 0; i < n; ++i)
        object += std::string(i ? ", " : "") + name(i) + ": 1";
    return "{\"objects\": [" + object + "}]}";
}

std::string problems(int n) {
    return objects(n, [](int i) { return "{\"name\": " + name(i) + ", \"colour\": 1}"; });
}

std::string components(int n) {
    std::string list;
    for (int i = 0; i < n; ++i)
        list += std::string(i ? ", " : "") + "{\"type\": \"Light\"}";
    return "{\"objects\": [{\"name\": \"Lamps\", \"components\": [" + list + "]}]}";
}

std::string references(int n) {
    return objects(n, [n](int i) {
        return "{\"name\": " + name(i) +
               ", \"components\": [{\"type\": \"CopterScript\", \"fields\": {\"Blade\": "
               "{\"path\": " +
               name(n - 1 - i) + "}}}]}";
    });
}

struct Reader {
    tb::AssetCache cache;
    tb::AssetResolver resolver;
    Reader() {
        tb::log::setQuiet(true);
        game::registerGameComponents();
        tb::addGeneratedAssets(cache);
        tb::addGeneratedAssetKinds(resolver, cache);
    }
    // Seconds per byte of reading `text`, the best of a few tries.
    double secondsPerByte(const std::string& text) {
        double best = 1e9;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const auto start = std::chrono::steady_clock::now();
            {
                tb::Scene scene;
                tb::SceneLoader loader(tb::assetsDirectory(), resolver);
                loader.loadSceneText(scene, text, "bench.json",
                                     {.fetchAssets = false, .activate = false});
            }
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            best = std::min(best, took.count());
        }
        return best / static_cast<double>(text.size());
    }
};

void BM_SceneReading(benchmark::State& state) {
    const std::pair<const char*, Shape> shapes[] = {
        {"wide", wide},
        {"deep", deep},
        {"keys", keys},
        {"problems", problems},
        {"components", components},
        {"references", references},
    };
    constexpr int kSmall = 2000;
    constexpr int kGrowth = 8;
    Reader reader;
    for (auto _ : state) {
        double worst = 0;
        for (const auto& [shapeName, shape] : shapes) {
            const double small = reader.secondsPerByte(shape(kSmall));
            const double large = reader.secondsPerByte(shape(kSmall * kGrowth));
            const double ratio = large / small;
            state.counters[std::string(shapeName) + "_ratio"] = ratio;
            state.counters[std::string(shapeName) + "_ns_per_byte"] = large * 1e9;
            worst = std::max(worst, ratio);
        }
        state.counters["ratio"] = worst;
    }
}
BENCHMARK(BM_SceneReading)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
