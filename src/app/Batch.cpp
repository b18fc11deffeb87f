#include "app/Batch.hpp"

#include "app/BatchPicture.hpp"
#include "app/MatchReport.hpp"
#include "app/Messages.hpp"
#include "app/Simulate.hpp"
#include "app/WorkPool.hpp"
#include "platform/json/JsonValue.hpp"
#include "platform/nav/NavMeshCache.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <limits>
#include <map>
#include <sstream>

namespace dz::app {

namespace {

struct Line {
    std::uint64_t seed = 0;
    std::string text;
};

// One match on the calling thread: the simulation's own run with its report, so the line is the one
// `simulate --autoplay --report` gives for the seed.
std::string PlayOne(const BatchOptions& options, std::uint64_t seed, const std::shared_ptr<NavMeshCache>& meshes)
{
    SimulateOptions sim;
    sim.level = options.level;
    sim.seed = seed;
    sim.fps = options.fps;
    sim.seconds = options.seconds;
    sim.autoplay = true;
    sim.report = true;
    sim.stopSignal = options.stopSignal;
    sim.setUp = options.setUp;
    // The workers keep the cores busy; a level's mesh built on helper threads as well would only crowd them.
    sim.buildThreads = 1;
    // Every match plays the same level: its mesh is built once for the run.
    sim.navMeshes = meshes;
    std::ostringstream text;
    std::ostringstream problems;
    int code = kExitOk;
    try {
        code = RunSimulate(sim, text, problems);
    } catch (const std::exception& e) {
        return ErrorReportLine(seed, options.level, e.what());
    } catch (...) {
        return ErrorReportLine(seed, options.level, "unknown exception");
    }
    std::string line = text.str();
    // A match that threw or failed a check has its own line, with the reason and the text; only a run that
    // wrote none is made one here.
    if ((code != kExitOk && code != kExitMatchFailed) || line.empty()) {
        std::string why = problems.str();
        while (!why.empty() && why.back() == '\n') {
            why.pop_back();
        }
        return ErrorReportLine(seed, options.level, "exit " + std::to_string(code) + (why.empty() ? "" : ": " + why));
    }
    line.pop_back(); // the newline
    return line;
}

double Percentile(std::vector<double> values, double p)
{
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    // Nearest rank: a value some match had.
    std::size_t rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

void PrintRow(std::ostream& out, const std::string& name, const std::vector<double>& values)
{
    double mean = 0.0;
    for (double v : values) {
        mean += v;
    }
    mean = values.empty() ? 0.0 : mean / static_cast<double>(values.size());
    out << std::left << std::setw(10) << name << std::right << std::fixed << std::setprecision(1) << std::setw(9)
        << mean << std::setw(9) << Percentile(values, 0.5) << std::setw(9) << Percentile(values, 0.9) << std::setw(9)
        << Percentile(values, 1.0) << "  (" << values.size() << " matches)\n";
}

// The summary of match lines; returns how many were errors.
int PrintSummary(const std::vector<Line>& lines, std::ostream& out)
{
    std::map<std::string, int> outcomes;
    std::map<std::string, int> reasons;
    std::vector<double> lengths;
    std::vector<double> kills;
    std::vector<double> landings;
    std::vector<double> headShots;
    std::vector<double> zoneStages;
    std::map<std::string, int> deaths;
    int lootBoxes = 0;
    int errors = 0;
    for (const Line& line : lines) {
        std::string why;
        std::optional<JsonValue> value = JsonValue::Parse(line.text, why);
        const JsonValue* reason = value ? value->Find("reason") : nullptr;
        const JsonValue* outcome = value ? value->Find("outcome") : nullptr;
        std::string reasonText = reason && reason->AsString() ? *reason->AsString() : "error";
        ++reasons[reasonText];
        if (reasonText == "error") {
            ++errors;
            continue;
        }
        ++outcomes[outcome && outcome->AsString() ? *outcome->AsString() : "none"];
        if (const JsonValue* t = value->Find("time"); t && t->AsNumber()) {
            lengths.push_back(*t->AsNumber());
        }
        if (const JsonValue* k = value->Find("kills"); k && k->AsNumber()) {
            kills.push_back(*k->AsNumber());
        }
        if (const JsonValue* l = value->Find("landing"); l && l->AsNumber()) {
            landings.push_back(*l->AsNumber());
        }
        if (const JsonValue* h = value->Find("head_shots"); h && h->AsNumber()) {
            headShots.push_back(*h->AsNumber());
        }
        if (const JsonValue* z = value->Find("zone_stage"); z && z->AsNumber()) {
            zoneStages.push_back(*z->AsNumber());
        }
        if (const JsonValue* b = value->Find("loot_boxes"); b && b->AsNumber() && *b->AsNumber() > 0) {
            ++lootBoxes;
        }
        const JsonValue* death = value->Find("death");
        const JsonValue* cause = death ? death->Find("cause") : nullptr;
        ++deaths[cause && cause->AsString() ? *cause->AsString() : "survived"];
    }
    std::size_t total = lines.size();
    double wins = outcomes.count("victory") ? outcomes["victory"] : 0;
    out << "matches:  " << total << "\n";
    out << "win rate: " << std::fixed << std::setprecision(1) << (total ? 100.0 * wins / double(total) : 0.0) << " %\n";
    out << "outcomes:";
    for (const auto& [name, count] : outcomes) {
        out << " " << name << " " << count;
    }
    out << "\nreasons: ";
    for (const auto& [name, count] : reasons) {
        out << " " << name << " " << count;
    }
    out << "\ndeaths:  ";
    for (const auto& [name, count] : deaths) {
        out << " " << name << " " << count;
    }
    std::size_t played = total - static_cast<std::size_t>(errors);
    out << "\nloot box: " << std::fixed << std::setprecision(1) << (played ? 100.0 * lootBoxes / double(played) : 0.0)
        << " % of matches opened one\n";
    out << std::left << std::setw(10) << "" << std::right << std::setw(9) << "mean" << std::setw(9) << "p50"
        << std::setw(9) << "p90" << std::setw(9) << "max"
        << "\n";
    PrintRow(out, "length s", lengths);
    PrintRow(out, "kills", kills);
    PrintRow(out, "landing s", landings);
    PrintRow(out, "head shot", headShots);
    PrintRow(out, "zone", zoneStages);
    return errors;
}

std::vector<std::string> Texts(const std::vector<Line>& lines)
{
    std::vector<std::string> texts;
    texts.reserve(lines.size());
    for (const Line& line : lines) {
        texts.push_back(line.text);
    }
    return texts;
}

bool WriteLines(const std::vector<Line>& lines, const std::filesystem::path& file, std::ostream& err)
{
    std::ofstream stream(file, std::ios::out | std::ios::trunc);
    for (const Line& line : lines) {
        stream << line.text << "\n";
    }
    stream.flush();
    if (!stream) {
        err << "dropzone batch: cannot write " << Quoted(file.string()) << "\n";
        return false;
    }
    return true;
}

// A file to be written once every match is played must have a folder to go in before the first one is.
bool HasFolder(const std::optional<std::filesystem::path>& file, const char* option, const char* command,
               std::ostream& err)
{
    if (!file) {
        return true;
    }
    std::filesystem::path folder = file->parent_path();
    std::error_code ec;
    if (file->filename().empty() || (!folder.empty() && !std::filesystem::is_directory(folder, ec))) {
        err << command << ": " << option << " " << Quoted(file->string()) << " is not a file in an existing folder\n";
        return false;
    }
    return true;
}

} // namespace

std::string ProgressLine(std::size_t done, std::size_t total, double elapsed)
{
    return ProgressText(done, total, elapsed, "matches");
}

bool ParseShard(const std::string& text, int& shard, int& shards)
{
    std::size_t slash = text.find('/');
    if (slash == std::string::npos) {
        return false;
    }
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    auto k = std::from_chars(begin, begin + slash, shard);
    auto n = std::from_chars(begin + slash + 1, end, shards);
    return k.ec == std::errc{} && k.ptr == begin + slash && n.ec == std::errc{} && n.ptr == end && shard >= 1 &&
           shards >= 1 && shard <= shards;
}

int RunBatch(const BatchOptions& options, std::ostream& out, std::ostream& err)
{
    if (options.level != "battle-royale" && options.level != "campaign") {
        err << "dropzone batch: --level must be battle-royale or campaign\n";
        return kExitUsage;
    }
    if (options.matches < 1) {
        err << "dropzone batch: --matches must be at least 1\n";
        return kExitUsage;
    }
    if (options.jobs < 0) {
        err << "dropzone batch: --jobs must be 0 (one per core) or more\n";
        return kExitUsage;
    }
    if (options.fps < kMinFps || options.fps > kMaxFps) {
        err << "dropzone batch: --fps must be from " << kMinFps << " to " << kMaxFps << "\n";
        return kExitUsage;
    }
    if (!std::isfinite(options.seconds) || options.seconds < 0) {
        err << "dropzone batch: --seconds must be a number not below 0\n";
        return kExitUsage;
    }
    if (options.shards < 1 || options.shard < 1 || options.shard > options.shards) {
        err << "dropzone batch: --shard must be K/N with 1 <= K <= N\n";
        return kExitUsage;
    }
    if (!HasFolder(options.out, "--out", "dropzone batch", err) ||
        !HasFolder(options.picture, "--picture", "dropzone batch", err)) {
        return kExitUsage;
    }
    // The last seed must be a seed too: the range does not wrap round past 2^64-1.
    if (static_cast<std::uint64_t>(options.matches - 1) >
        std::numeric_limits<std::uint64_t>::max() - options.firstSeed) {
        err << "dropzone batch: --first-seed plus --matches goes past the last seed, 2^64-1\n";
        return kExitUsage;
    }
    std::vector<std::uint64_t> seeds;
    for (int i = options.shard - 1; i < options.matches; i += options.shards) {
        seeds.push_back(options.firstSeed + static_cast<std::uint64_t>(i));
    }
    std::vector<Line> lines(seeds.size());
    auto meshes = std::make_shared<NavMeshCache>();
    ProgressBar progress(options.progress, seeds.size(), "matches");
    RunOnWorkers(seeds.size(), options.jobs, [&](std::size_t i) {
        lines[i] = Line{seeds[i], PlayOne(options, seeds[i], meshes)};
        progress.ItemDone();
    });
    if (options.out && !WriteLines(lines, *options.out, err)) {
        return kExitOutputFailed;
    }
    if (options.picture && !DrawBatchPicture(Texts(lines), options.level, *options.picture, err)) {
        return kExitOutputFailed;
    }
    int errors = PrintSummary(lines, out);
    if (options.stopSignal != nullptr && options.stopSignal->load() != 0) {
        return kExitSignalBase + options.stopSignal->load();
    }
    return errors > 0 ? kExitSomeFailed : kExitOk;
}

int RunBatchMerge(const std::vector<std::filesystem::path>& files, const std::optional<std::filesystem::path>& outFile,
                  std::ostream& out, std::ostream& err, const std::optional<std::filesystem::path>& picture)
{
    std::string level;
    if (files.empty()) {
        err << "dropzone batch merge: name the shards' line files\n";
        return kExitUsage;
    }
    if (!HasFolder(outFile, "--out", "dropzone batch merge", err) ||
        !HasFolder(picture, "--picture", "dropzone batch merge", err)) {
        return kExitUsage;
    }
    std::vector<Line> lines;
    for (const std::filesystem::path& file : files) {
        std::ifstream stream(file, std::ios::binary);
        if (!stream) {
            err << "dropzone batch merge: cannot read " << Quoted(file.string()) << "\n";
            return kExitUsage;
        }
        std::string text;
        int number = 0;
        while (std::getline(stream, text)) {
            ++number;
            if (text.empty()) {
                continue;
            }
            std::optional<std::uint64_t> seed = SeedOfLine(text);
            if (!seed) {
                err << "dropzone batch merge: " << file.string() << ":" << number << ": not a match line\n";
                return kExitUsage;
            }
            std::string why;
            std::optional<JsonValue> value = JsonValue::Parse(text, why);
            const JsonValue* lineLevel = value->Find("level");
            std::string name = lineLevel != nullptr && lineLevel->AsString() ? *lineLevel->AsString() : "";
            if (level.empty()) {
                level = name;
            } else if (picture && !name.empty() && name != level) {
                err << "dropzone batch merge: " << file.string() << ":" << number << ": a " << name << " match among "
                    << level << " ones; one picture shows one level\n";
                return kExitUsage;
            }
            lines.push_back(Line{*seed, text});
        }
    }
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.seed < b.seed; });
    if (outFile && !WriteLines(lines, *outFile, err)) {
        return kExitOutputFailed;
    }
    if (picture) {
        if (level != "battle-royale" && level != "campaign") {
            err << "dropzone batch merge: no level known to draw the picture of\n";
            return kExitUsage;
        }
        if (!DrawBatchPicture(Texts(lines), level, *picture, err)) {
            return kExitOutputFailed;
        }
    }
    return PrintSummary(lines, out) > 0 ? kExitSomeFailed : kExitOk;
}

} // namespace dz::app
