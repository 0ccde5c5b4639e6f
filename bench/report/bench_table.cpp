// Reads the JSON reports of the benchmark programs (--benchmark_out) and prints one table: each
// figure, the goal beside it and whether it is met. A figure whose benchmark did not run (or
// was skipped with an error) shows why instead.
//   bench_table REPORT.json...
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/json_file.hpp"

namespace {

using tb::Json;

// One benchmark as the reports describe it. A non-empty `error` takes precedence over `values`:
// the table then prints the message in place of the figure, and a ratio that needs this run as its
// divisor is not computed.
struct Run {
    std::map<std::string, double> values;  // counters, and real_time / cpu_time in ms
    std::string error;
};
using Runs = std::map<std::string, Run>;

// Only ns, us and s are converted, so 500 us becomes 0.5 and 2 s becomes 2000. Milliseconds pass
// through unchanged, and so does any unit not named here.
double toMilliseconds(double value, const std::string& unit) {
    if (unit == "ns") return value * 1e-6;
    if (unit == "us") return value * 1e-3;
    if (unit == "s") return value * 1e3;
    return value;
}

// Adds the runs of one report to `runs`, which is shared by all the reports on the command line.
// Runs of the same name merge into one entry: a counter read later replaces the earlier value,
// counters the later run lacks stay, and an error once set is not cleared by a later good run.
void readReport(const std::string& file, Runs& runs) {
    tb::AssetErrors errors;
    const std::optional<Json> doc = tb::valueOrReport(tb::readJsonFile(file), file, errors);
    // The two tests must stay in this order, since `doc` is dereferenced only once it is known to
    // hold something.
    if (!doc || !doc->contains("benchmarks")) {
        // The second branch reads the first entry of `errors`, so it depends on a failed read
        // having been recorded there by valueOrReport.
        const std::string why =
            doc ? file + " is not a benchmark report" : toString(errors.list().front());
        std::fprintf(stderr, "bench_table: %s\n", why.c_str());
        // A report that can't be used does not stop the program. It adds no runs, so figures found
        // in no other report come out as "(not run)".
        return;
    }
    for (const Json& b : (*doc)["benchmarks"]) {
        // With repetitions the library also writes aggregate entries such as the mean and the
        // standard deviation. They are left out so that they don't overwrite the measured values
        // under the same run name.
        if (b.value("run_type", "") == "aggregate") continue;
        // The run name is the same for each repetition of a benchmark, so repetitions share one
        // entry and the last one read wins. An entry without that key falls back on its plain
        // name.
        const std::string name = b.value("run_name", b.value("name", ""));
        // The entry is created before the error is looked at, so a run that failed is still found
        // by name and the table can give its reason instead of "(not run)".
        Run& run = runs[name];
        if (b.value("error_occurred", false)) {
            run.error = b.value("error_message", "failed");
            continue;
        }
        // real_time and cpu_time are written in the unit the benchmark was registered with, so the
        // unit has to be known before the loop below meets them.
        const std::string unit = b.value("time_unit", "ns");
        // Counters sit in the same JSON object as the library's own fields, so every numeric field
        // is kept under its key and text or boolean fields are passed over. Only the two times are
        // rescaled; a counter keeps the unit its benchmark gave it.
        for (const auto& [key, value] : b.items()) {
            if (!value.is_number()) continue;
            double v = value.get<double>();
            if (key == "real_time" || key == "cpu_time") v = toMilliseconds(v, unit);
            run.values[key] = v;
        }
    }
}

// AtMost and AtLeast accept a value equal to the limit, while Below does not: 150 meets "at most
// 150" but misses "below 150". None marks a figure that is printed for information and never
// judged.
enum class Goal { AtMost, AtLeast, Below, None };

// One line of the printed table. The rows are filled in by position, so the order of the fields is
// part of the table's format: a new field belongs at the end, with a default, or each row has to
// change.
struct Row {
    std::string figure;
    // Matched by find(), so it may be the bare benchmark name or the name with its leading
    // arguments, such as "BM_PhysicsOverhead/100".
    std::string benchmark;
    // With an empty `format` this is not a whole counter name but the prefix of a series, such as
    // "physics_us_".
    std::string counter;
    // It is handed to snprintf with a single double, so it must hold exactly one floating-point
    // conversion, and a literal per cent sign is written as two.
    std::string format;  // printf format of the value
    Goal goal = Goal::None;
    double limit = 0;
    // Only printed, while the verdict uses `goal` and `limit`. Nothing ties the text to them, so
    // change all three together.
    std::string goalText;
    // A ratio of two runs: the value above divided by this counter of this benchmark.
    std::string overBenchmark = {};
    // Read only when `overBenchmark` is set, and it must be set along with it.
    std::string overCounter = {};
};

// The table is built on the first call and then shared by reference. Rows print in this order, and
// the leading spaces in a figure's name are what set it under the numbered figure above it. A name
// longer than 58 characters is not cut but pushes the later columns of its line to the right.
const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        {"1. Whole campaign, headless, % of the library's ceiling", "BM_SimulationSpeed/drawing:0",
         "ceiling_pct", "%.0f %%", Goal::AtLeast, 50, ">= 50 %"},
        {"   headless, game s per CPU s (x real time)", "BM_SimulationSpeed/drawing:0",
         "times_real_time", "%.0fx", Goal::None, 0, ""},
        {"   ceiling, the library's steps alone, same campaign", "BM_SimulationSpeed/drawing:0",
         "ceiling_x", "%.0fx", Goal::None, 0, ""},
        {"   the game alone, autopilot left out", "BM_SimulationSpeed/drawing:0", "game_x", "%.0fx",
         Goal::None, 0, ""},
        {"   game, CPU ms per game second", "BM_SimulationSpeed/drawing:0", "game_ms_per_s", "%.2f",
         Goal::None, 0, ""},
        {"   autopilot, CPU ms per game second", "BM_SimulationSpeed/drawing:0",
         "autopilot_ms_per_s", "%.2f", Goal::None, 0, ""},
        {"   autopilot's share of the CPU time, %", "BM_SimulationSpeed/drawing:0", "autopilot_pct",
         "%.1f", Goal::None, 0, ""},
        {"   longest autopilot step (a plan), CPU ms", "BM_SimulationSpeed/drawing:0",
         "longest_pilot_ms", "%.1f", Goal::AtMost, 16.7, "<= 16.7"},
        {"   the same in wall time (the machine's load in it)", "BM_SimulationSpeed/drawing:0",
         "longest_pilot_wall_ms", "%.1f", Goal::None, 0, ""},
        {"   with the null renderer planning every draw", "BM_SimulationSpeed/drawing:1",
         "times_real_time", "%.0fx", Goal::None, 0, ""},
        {"   ceiling for map 1's bodies alone", "BM_MapPhysicsOverhead", "library_ceiling_x",
         "%.0fx real time", Goal::None, 0, ""},
        {"1. Batch, one campaign per core, total by CPU time", "BM_SeedBatch", "cpu_total_x",
         "%.0fx real time", Goal::AtLeast, 1000, ">= 1000x"},
        {"   total by wall time (the machine's load in it)", "BM_SeedBatch", "total_x", "%.0fx",
         Goal::None, 0, ""},
        {"   scaling by CPU time, all jobs / one job", "BM_SeedBatch", "cpu_scaling", "%.2f",
         Goal::AtLeast, 0.8, ">= 0.8"},
        {"   one job alone, x real time", "BM_SeedBatch", "one_job_x", "%.0fx", Goal::None, 0, ""},
        {"   jobs (cores)", "BM_SeedBatch", "jobs", "%.0f", Goal::None, 0, ""},
        {"   load average as the batch began", "BM_SeedBatch", "load_average", "%.1f", Goal::None,
         0, ""},
        {"   cores left free by the load", "BM_SeedBatch", "free_cores", "%.1f", Goal::None, 0, ""},
        {"2. Physics overhead, map 1 bodies in play (engine / raw)", "BM_MapPhysicsOverhead",
         "ratio", "%.2f", Goal::AtMost, 1.25, "<= 1.25"},
        {"   bodies in the map's world", "BM_MapPhysicsOverhead", "bodies", "%.0f", Goal::None, 0,
         ""},
        {"   engine step, ms", "BM_MapPhysicsOverhead", "engine_ms_per_step", "%.3f", Goal::None, 0,
         ""},
        {"   pile of 100 bodies (engine / raw)", "BM_PhysicsOverhead/100", "ratio", "%.2f",
         Goal::AtMost, 1.25, "<= 1.25"},
        {"   pile of 1000 bodies (engine / raw)", "BM_PhysicsOverhead/1000", "ratio", "%.2f",
         Goal::AtMost, 1.25, "<= 1.25"},
        {"3. Frame CPU time, map 1 in play, % of 16.7 ms", "BM_FrameCost", "budget_pct", "%.1f %%",
         Goal::AtMost, 10, "<= 10 %"},
        {"   frame CPU time, ms", "BM_FrameCost", "frame_ms", "%.3f", Goal::None, 0, ""},
        {"   frame wall time, ms, of which:", "BM_FrameCost", "wall_ms", "%.3f", Goal::None, 0, ""},
        {"   logic, ms", "BM_FrameCost", "logic_ms", "%.3f", Goal::None, 0, ""},
        {"   physics, ms", "BM_FrameCost", "physics_ms", "%.3f", Goal::None, 0, ""},
        {"   UI, ms", "BM_FrameCost", "ui_ms", "%.3f", Goal::None, 0, ""},
        {"   draw submission, ms", "BM_FrameCost", "draw_ms", "%.3f", Goal::None, 0, ""},
        {"   scene upkeep (removals), ms", "BM_FrameCost", "upkeep_ms", "%.3f", Goal::None, 0, ""},
        {"   draw calls per frame", "BM_FrameCost", "draw_calls", "%.0f", Goal::AtMost, 150,
         "<= 150"},
        {"   triangles per frame", "BM_FrameCost", "triangles", "%.0f", Goal::None, 0, ""},
        {"4. Physics tick per tower, 1,000 / 100 towers", "BM_TowerScaling", "physics_ratio",
         "%.2f", Goal::AtMost, 1.25, "<= 1.25"},
        {"   per tower at 10 / 100 / 1,000, us", "BM_TowerScaling", "physics_us_", "", Goal::None,
         0, ""},
        {"4. Frame tick per tower, 1,000 / 100 towers", "BM_TowerScaling", "frame_ratio", "%.2f",
         Goal::AtMost, 1.25, "<= 1.25"},
        {"   per tower at 10 / 100 / 1,000, us", "BM_TowerScaling", "frame_us_", "", Goal::None, 0,
         ""},
        {"4. Whole frame, 1,000 towers in play, % of 16.7 ms", "BM_TowerScaling", "frame_pct_1000",
         "%.1f %%", Goal::Below, 25, "< 25 %"},
        {"   that frame, ms", "BM_TowerScaling", "frame_ms_1000", "%.3f", Goal::None, 0, ""},
        {"5. Start-up to the garage, headless, s", "BM_StartUp", "seconds", "%.3f", Goal::Below,
         0.5, "< 0.5"},
        {"   the browser's start-up task under Lighthouse, ms", "BM_Lighthouse", "startup_task_ms",
         "%.0f", Goal::None, 0, ""},
        {"6. Resident memory after loading, MB", "BM_Memory", "loaded_mb", "%.1f", Goal::Below, 150,
         "< 150"},
        {"   after 30 minutes of autopilot, MB", "BM_Memory", "after_mb", "%.1f", Goal::Below, 150,
         "< 150"},
        {"   growth over the 30 minutes, %", "BM_Memory", "growth_pct", "%.1f", Goal::AtMost, 5,
         "<= 5"},
        {"   growth from minute 10 on (every map built), %", "BM_Memory", "settled_growth_pct",
         "%.1f", Goal::None, 0, ""},
        {"7. Scene reading, time per byte at 8x the size / 1x, worst", "BM_SceneReading", "ratio",
         "%.2f", Goal::AtMost, 2, "<= 2"},
        {"   many top-level objects", "BM_SceneReading", "wide_ratio", "%.2f", Goal::None, 0, ""},
        {"   objects nested 50 deep", "BM_SceneReading", "deep_ratio", "%.2f", Goal::None, 0, ""},
        {"   one object with many keys", "BM_SceneReading", "keys_ratio", "%.2f", Goal::None, 0,
         ""},
        {"   a problem on every object", "BM_SceneReading", "problems_ratio", "%.2f", Goal::None, 0,
         ""},
        {"   many components on one object", "BM_SceneReading", "components_ratio", "%.2f",
         Goal::None, 0, ""},
        {"   references by path", "BM_SceneReading", "references_ratio", "%.2f", Goal::None, 0, ""},
        {"8. Graphics low / high, frames by CPU time, software GL", "BM_GraphicsLevels",
         "low_over_high", "%.2f", Goal::AtLeast, 4, ">= 4"},
        {"   the same by wall time (the machine's load in it)", "BM_GraphicsLevels",
         "wall_low_over_high", "%.2f", Goal::None, 0, ""},
        {"   high, 1688x780, CPU ms a frame (all threads)", "BM_GraphicsLevels", "high_cpu_ms",
         "%.1f", Goal::None, 0, ""},
        {"   low, CPU ms a frame (all threads)", "BM_GraphicsLevels", "low_cpu_ms", "%.1f",
         Goal::None, 0, ""},
        {"   high, frames a second", "BM_GraphicsLevels", "high_fps", "%.1f", Goal::None, 0, ""},
        {"   low, frames a second", "BM_GraphicsLevels", "low_fps", "%.1f", Goal::None, 0, ""},
        {"   triangles per frame, high", "BM_GraphicsLevels", "high_triangles", "%.0f", Goal::None,
         0, ""},
        {"   triangles per frame, low", "BM_GraphicsLevels", "low_triangles", "%.0f", Goal::None, 0,
         ""},
        {"9. Browser download, gzipped (wasm, data, js, page), MB", "BM_Browser", "download_mb",
         "%.2f", Goal::AtMost, 2.5, "<= 2.5"},
        {"   wasm, MB", "BM_Browser", "wasm_mb", "%.2f", Goal::None, 0, ""},
        {"   data (packed assets), MB", "BM_Browser", "data_mb", "%.2f", Goal::None, 0, ""},
        {"   js, MB", "BM_Browser", "js_mb", "%.3f", Goal::None, 0, ""},
        {"   navigation to the first frame, s (software GL)", "BM_Browser", "first_frame_s", "%.2f",
         Goal::Below, 2, "< 2"},
        {"   navigation to the garage, s (menus tapped at once)", "BM_Browser", "garage_s", "%.2f",
         Goal::None, 0, ""},
        {"   wasm logic / native, per 1/60 s of play on map 1", "BM_Browser",
         "logic_per_sixtieth_ms", "%.1f", Goal::AtMost, 2.5, "<= 2.5", "BM_MapOneSpan",
         "logic_per_sixtieth_ms"},
        {"   wasm physics / native, per 1/60 s of play on map 1", "BM_Browser",
         "physics_per_sixtieth_ms", "%.1f", Goal::AtMost, 2.5, "<= 2.5", "BM_MapOneSpan",
         "physics_per_sixtieth_ms"},
        {"   logic / native frames that start cold, as the page's do", "BM_Browser",
         "logic_per_sixtieth_ms", "%.1f", Goal::None, 0, "", "BM_MapOneSpan",
         "cold_logic_per_sixtieth_ms"},
        {"   physics / native frames that start cold", "BM_Browser", "physics_per_sixtieth_ms",
         "%.1f", Goal::None, 0, "", "BM_MapOneSpan", "cold_physics_per_sixtieth_ms"},
        {"   native logic, ms per 1/60 s, the same span of map 1", "BM_MapOneSpan",
         "logic_per_sixtieth_ms", "%.4f", Goal::None, 0, ""},
        {"   native physics, ms per 1/60 s, the same span of map 1", "BM_MapOneSpan",
         "physics_per_sixtieth_ms", "%.4f", Goal::None, 0, ""},
        {"   wasm frame step, ms, of which:", "BM_Browser", "frame_mean_ms", "%.2f", Goal::None, 0,
         ""},
        {"   game time a frame steps, ms (1/60 s natively)", "BM_Browser", "frame_game_ms", "%.1f",
         Goal::None, 0, ""},
        {"   logic, ms", "BM_Browser", "frame_logic_ms", "%.3f", Goal::None, 0, ""},
        {"   physics, ms", "BM_Browser", "frame_physics_ms", "%.3f", Goal::None, 0, ""},
        {"   UI, ms", "BM_Browser", "frame_ui_ms", "%.3f", Goal::None, 0, ""},
        {"   GL submission (drawing planned and handed to WebGL), ms", "BM_Browser",
         "frame_draw_ms", "%.2f", Goal::None, 0, ""},
        {"   GL calls per frame", "BM_Browser", "gl_calls", "%.0f", Goal::None, 0, ""},
        {"   low / high graphics, frames per second at 1688x780", "BM_Browser", "low_high_ratio",
         "%.1f", Goal::AtLeast, 4, ">= 4"},
        {"   low, frames per second", "BM_Browser", "low_fps", "%.1f", Goal::None, 0, ""},
        {"   high, frames per second", "BM_Browser", "high_fps", "%.1f", Goal::None, 0, ""},
        {"   low, wasm frame step, ms", "BM_Browser", "low_step_ms", "%.2f", Goal::None, 0, ""},
        {"   high, wasm frame step, ms", "BM_Browser", "high_step_ms", "%.2f", Goal::None, 0, ""},
        {"   drawing buffer pixels per CSS pixel (device ratio 2)", "BM_Browser",
         "canvas_pixel_ratio", "%.2f", Goal::None, 0, ""},
        {"   the same at device ratio 3 (the page caps it at 2)", "BM_Browser",
         "canvas_pixel_ratio_at_3", "%.2f", Goal::AtMost, 2, "<= 2"},
        {"10. Lighthouse mobile, performance score", "BM_Lighthouse", "score", "%.2f",
         Goal::AtLeast, 0.9, ">= 0.9"},
        {"   total blocking time, ms", "BM_Lighthouse", "total_blocking_ms", "%.0f", Goal::Below,
         300, "< 300"},
        {"   first contentful paint, ms", "BM_Lighthouse", "first_contentful_paint_ms", "%.0f",
         Goal::None, 0, ""},
        {"   largest contentful paint, ms", "BM_Lighthouse", "largest_contentful_paint_ms", "%.0f",
         Goal::None, 0, ""},
        {"   speed index, ms", "BM_Lighthouse", "speed_index_ms", "%.0f", Goal::None, 0, ""},
        {"   time to interactive, ms", "BM_Lighthouse", "interactive_ms", "%.0f", Goal::None, 0,
         ""},
        {"   main-thread work, ms", "BM_Lighthouse", "main_thread_ms", "%.0f", Goal::None, 0, ""},
        {"   long tasks", "BM_Lighthouse", "long_tasks", "%.0f", Goal::None, 0, ""},
        {"   transferred, MB", "BM_Lighthouse", "transferred_mb", "%.2f", Goal::None, 0, ""},
    };
    return table;
}

// The run named `name`, or one of its arguments and settings ("name/100/min_time:2.000").
Runs::const_iterator find(const Runs& runs, const std::string& name) {
    // The name must end where the key does or be followed by a slash. So "BM_PhysicsOverhead/100"
    // finds "BM_PhysicsOverhead/100/min_time:2.000" but not "BM_PhysicsOverhead/1000". If several
    // keys fit, the first in the map's sorted order is taken.
    for (auto it = runs.begin(); it != runs.end(); ++it) {
        const std::string& n = it->first;
        if (n == name || (n.size() > name.size() && n.compare(0, name.size(), name) == 0 &&
                          n[name.size()] == '/'))
            return it;
    }
    return runs.end();
}

// Gives the text of the "Measured" column. `value` is used only for a row with a format; a series
// looks up its own three counters in `run`.
std::string formatValue(const Row& row, const Run& run, double value) {
    char text[96];
    if (row.format.empty()) {
        // A series of counters named prefix10, prefix100, prefix1000.
        std::string out;
        // For the prefix "physics_us_" this reads physics_us_10, physics_us_100 and
        // physics_us_1000 and joins them, for instance as "1.200 / 1.100 / 1.150". A counter the
        // run lacks prints as nan, so the places of the others still tell their sizes.
        for (const char* n : {"10", "100", "1000"}) {
            auto it = run.values.find(row.counter + n);
            std::snprintf(text, sizeof text, "%.3f", it == run.values.end() ? NAN : it->second);
            out += (out.empty() ? "" : " / ") + std::string(text);
        }
        return out;
    }
    // snprintf cuts the result to fit the buffer, so a long format loses its tail but never writes
    // past the end.
    std::snprintf(text, sizeof text, row.format.c_str(), value);
    return text;
}

// The row's value, or why there is none.
std::optional<double> valueOf(const Row& row, const Runs& runs, const Run& run, std::string& why) {
    // `why` is written only on the paths that return no value. On success the caller's string is
    // left as it was.
    const auto counter = run.values.find(row.counter);
    if (counter == run.values.end()) {
        why = "(no " + row.counter + ")";
        return std::nullopt;
    }
    // An ordinary row is done here. What follows is for rows that divide by a counter of a second
    // benchmark, which may have come from another report.
    if (row.overBenchmark.empty()) return counter->second;
    auto over = find(runs, row.overBenchmark);
    // A divisor run that failed is reported in the same words as one that is absent; its own
    // message is not repeated here.
    if (over == runs.end() || !over->second.error.empty()) {
        why = "(" + row.overBenchmark + " not run)";
        return std::nullopt;
    }
    const auto divisor = over->second.values.find(row.overCounter);
    // A zero or negative divisor counts as missing, which keeps infinities and meaningless ratios
    // out of the table and away from the verdict.
    if (divisor == over->second.values.end() || divisor->second <= 0) {
        why = "(no " + row.overCounter + " of " + row.overBenchmark + ")";
        return std::nullopt;
    }
    // For example, 0.5 ms in the browser over 0.25 ms natively gives 2.0, which meets a goal of at
    // most 2.5.
    return counter->second / divisor->second;
}

// Judges the full value, not the rounded text beside it: 1.254 against at most 1.25 is missed,
// although "%.2f" prints it as 1.25.
std::string verdict(const Row& row, double value) {
    bool met = true;
    switch (row.goal) {
        case Goal::None:
            // An empty verdict leaves the last column blank and keeps the row out of the count of
            // misses.
            return "";
        case Goal::AtMost:
            met = value <= row.limit;
            break;
        case Goal::AtLeast:
            met = value >= row.limit;
            break;
        case Goal::Below:
            met = value < row.limit;
            break;
    }
    // main() counts misses by comparing with this exact word, so the two places must change
    // together.
    return met ? "met" : "MISSED";
}

}  // namespace

// All reports are read before anything is printed, because a ratio row can take its two counters
// from different files and the order of the arguments should not decide whether both are found.
int main(int argc, char** argv) {
    Runs runs;
    for (int i = 1; i < argc; ++i)
        readReport(argv[i], runs);

    std::printf("| %-58s | %-26s | %-8s | %-6s |\n", "Figure", "Measured", "Goal", "");
    // Each dash count is the column's width above plus the two spaces around it, such as 58 + 2 =
    // 60, so the rule lines up and the output also reads as a Markdown table.
    std::printf("|%s|%s|%s|%s|\n", std::string(60, '-').c_str(), std::string(28, '-').c_str(),
                std::string(10, '-').c_str(), std::string(8, '-').c_str());
    int missed = 0;
    for (const Row& row : rows()) {
        // `measured` is also where valueOf() leaves its reason when it has no value, which is why
        // the chain below needs no final else. `judged` stays empty unless a value was obtained.
        std::string measured, judged;
        auto it = find(runs, row.benchmark);
        if (it == runs.end()) {
            measured = "(not run)";
        } else if (!it->second.error.empty()) {
            measured = "(" + it->second.error + ")";
        } else if (row.format.empty()) {
            // A series is dealt with before valueOf() is tried, since its prefix is not itself a
            // counter and would be reported as missing. The 0 is a placeholder that formatValue()
            // ignores here, and a series gets no verdict.
            measured = formatValue(row, it->second, 0);
        } else if (const auto value = valueOf(row, runs, it->second, measured)) {
            measured = formatValue(row, it->second, *value);
            judged = verdict(row, *value);
        }
        if (judged == "MISSED") ++missed;
        std::printf("| %-58s | %-26s | %-8s | %-6s |\n", row.figure.c_str(), measured.c_str(),
                    row.goalText.c_str(), judged.c_str());
    }
    // The exit status is 1 only when a measured value missed its goal. Rows that were not run,
    // failed or lack their counter don't affect it, so a script that needs every figure has to
    // look at the table too.
    return missed == 0 ? 0 : 1;
}
