/*
 * Plays seeded matches on worker threads, turns each into one line of JSON and sums the lines up;
 * a second entry point does the summing for line files already on disk. A batch checks its
 * options, spreads them into pairs of seed and combination, lets the workers fill one slot per
 * pair and gathers the filled slots in order. From there both entry points take the same path:
 * write the lines, draw the picture, print the summary, flush, choose the exit code. The summary
 * reads only the text of the lines, so merged shards are summed up just as a fresh batch is.
 */
#include "app/Batch.hpp"

#include "app/BatchPicture.hpp"
#include "app/Compare.hpp"
#include "app/MatchReport.hpp"
#include "app/Messages.hpp"
#include "app/Outputs.hpp"
#include "app/Simulate.hpp"
#include "app/WorkPool.hpp"
#include "platform/io/Files.hpp"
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
#include <unordered_map>

namespace dz::app {

namespace {

// A match line is a few hundred bytes; anything far longer was never written by a batch.
constexpr std::size_t kMaxMatchLineBytes = std::size_t{64} * 1024;
// As many as --matches may ask for: a sweep's combinations times its seeds stay within it too.
constexpr int kMaxBatchMatches = 100000000;

// One match's result on its way to the outputs. The text carries no newline: PlayOne strips it,
// the merge cuts it off, and WriteLines puts it back. Seed and group are held beside the text so
// that the merge can sort without parsing the lines again.
struct Line {
    std::uint64_t seed = 0;
    std::string text;
    // The combination of a sweep it was played with, in the batch's order (merge: the order first seen).
    std::size_t group = 0;
};

// One match on the calling thread: the simulation's own run with its report, so the line is the one
// `simulate --autoplay --report` gives for the seed. None when a stop signal cut the match short: half a match
// is not a line. storageFailed is set when the match's data folder could not be made.
std::optional<std::string> PlayOne(const BatchOptions& options, std::uint64_t seed,
                                   const std::vector<content::TunableSet>& sets,
                                   const std::shared_ptr<NavMeshCache>& meshes, std::atomic<bool>& storageFailed)
{
    // Built before the run because each path that makes an error line needs it: a failed match
    // must still say which tunable values it was played with, or a sweep could not tell whose
    // failure it was.
    std::string setsJson = sets.empty() ? std::string() : content::SetsJson(sets);
    SimulateOptions sim;
    sim.sets = sets;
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
    // Nothing thrown by a match may leave this function: it becomes that seed's error line, and
    // the worker goes on to its next match.
    try {
        code = RunSimulate(sim, text, problems);
    } catch (const std::exception& e) {
        return ErrorReportLine(seed, options.level, e.what(), setsJson);
    } catch (...) {
        return ErrorReportLine(seed, options.level, "unknown exception", setsJson);
    }
    // Both conditions are needed. The exit code says that this run was cut short, and the signal
    // says why. A match that reached its end just as the signal came has an ordinary code, so its
    // line is kept.
    if (code > kExitSignalBase && options.stopSignal != nullptr && options.stopSignal->load() != 0) {
        return std::nullopt;
    }
    // Only noted here, from whichever worker meets it, hence the atomic. The other matches still
    // run, and RunBatch turns the flag into its exit code once the lines are written and summed
    // up.
    if (code == kExitStorage) {
        storageFailed = true;
    }
    std::string line = text.str();
    // A match that threw or failed a check has its own line, with the reason and the text; only a run that
    // wrote none is made one here.
    if ((code != kExitOk && code != kExitMatchFailed) || line.empty()) {
        // The reason reads "exit N: text", or just "exit N" when the run wrote no problem.
        // Trailing newlines are cut so that the text ends with its last word.
        std::string why = problems.str();
        while (!why.empty() && why.back() == '\n') {
            why.pop_back();
        }
        return ErrorReportLine(seed, options.level, "exit " + std::to_string(code) + (why.empty() ? "" : ": " + why),
                               setsJson);
    }
    // The line has at least one character here, since an empty one returned above; pop_back on an
    // empty string would be undefined.
    line.pop_back(); // the newline
    return line;
}

// Takes its values by copy, so sorting leaves the caller's order alone. The rank is p times the
// count, rounded up and counted from 1: of 5 values, p 0.5 gives 2.5, so rank 3 and index 2; of 4
// values, p 0.9 gives 3.6, so rank 4, the largest. p 1.0 is thus the maximum. The clamp keeps p 0
// from giving rank 0, which would index before the first value.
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

// Prints one row under the header that PrintSummary writes; the widths of 10 and 9 must match the
// ones there or the columns shift. The early return for no values also comes before the division
// by their count.
void PrintRow(std::ostream& out, const std::string& name, const std::vector<double>& values)
{
    double mean = 0.0;
    for (double v : values) {
        mean += v;
    }
    // A figure no match had (the campaign has no landing) is none, not a zero that reads as a measurement.
    if (values.empty()) {
        out << std::left << std::setw(10) << name << std::right << std::setw(9) << "none"
            << "  (0 matches)\n";
        return;
    }
    mean /= static_cast<double>(values.size());
    out << std::left << std::setw(10) << name << std::right << std::fixed << std::setprecision(1) << std::setw(9)
        << mean << std::setw(9) << Percentile(values, 0.5) << std::setw(9) << Percentile(values, 0.9) << std::setw(9)
        << Percentile(values, 1.0) << "  (" << values.size() << " matches)\n";
}

std::vector<std::string> Texts(const std::vector<Line>& lines);

// The summary of match lines (and of a sweep, each combination against the first); returns how many were errors.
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
    // A line that does not parse, or has no reason text, counts as an error just like one whose
    // reason is "error". Those lines end at the continue, so the code after it can use the parsed
    // value without testing it again.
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
        // Each figure is collected only where the line has it as a number, so the rows of the
        // table may rest on different numbers of matches; the count at the end of each row tells
        // how many.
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
        // Counts matches that opened at least one box, not the boxes: a match with three adds one.
        if (const JsonValue* b = value->Find("loot_boxes"); b && b->AsNumber() && *b->AsNumber() > 0) {
            ++lootBoxes;
        }
        const JsonValue* death = value->Find("death");
        const JsonValue* cause = death ? death->Find("cause") : nullptr;
        ++deaths[cause && cause->AsString() ? *cause->AsString() : "survived"];
    }
    std::size_t total = lines.size();
    // The count is tested first because outcomes["victory"] would insert a missing key, and the
    // list of outcomes printed below would then show a "victory 0".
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
    // The two percentages have different bases: the win rate is over all lines, errors included,
    // the loot-box share only over matches without an error. With 10 lines, 2 of them errors, 4
    // victories and 4 matches with a box, they read 40.0 % and 50.0 %.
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
    PrintSweepComparison(Texts(lines), out);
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

// Joins the lines into one text, each ended by a newline, the last one too, and hands it over in a
// single write. A failure is reported here under the given command name, so callers only have to
// return their exit code.
bool WriteLines(const std::vector<Line>& lines, const std::filesystem::path& file, std::string_view command,
                std::ostream& err)
{
    std::string text;
    for (const Line& line : lines) {
        text += line.text;
        text += '\n';
    }
    std::string why;
    if (!WriteOutputFile(file, text, why)) {
        err << command << ": cannot write " << Quoted(file.string()) << ": " << why << "\n";
        return false;
    }
    return true;
}

} // namespace

std::string ProgressLine(std::size_t done, std::size_t total, double elapsed)
{
    return ProgressText(done, total, elapsed, "matches");
}

// Each number must fill its side of the first slash completely: "2/4" gives 2 and 4, while "2/4x",
// "/4" and "2/3/4" fail because text is left over or missing. The range is tested last, so the
// outputs may already be changed when this returns false: "5/4" leaves 5 and 4 in them.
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

// Every check comes before the first match and returns kExitUsage. Later outcomes have a fixed
// precedence: an output that failed, then a stop signal, then failed storage, then matches that
// ended in an error, so a caller sees only the first that applies.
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
    // The finite test is needed for NaN too, which compares false with everything and would pass
    // the test for below 0.
    if (!std::isfinite(options.seconds) || options.seconds < 0) {
        err << "dropzone batch: --seconds must be a number not below 0\n";
        return kExitUsage;
    }
    // The fixed values are checked by themselves first, so that a bad one is reported against
    // --set. What the loop below still finds is then put down to --sweep.
    if (std::string problem = content::CheckTunableSets(options.sets, options.level); !problem.empty()) {
        err << "dropzone batch: --set: " << problem << "\n";
        return kExitUsage;
    }
    std::vector<std::vector<content::TunableSet>> combinations = Combinations(options.sets, options.sweeps);
    for (const std::vector<content::TunableSet>& combination : combinations) {
        if (std::string problem = content::CheckTunableSets(combination, options.level); !problem.empty()) {
            err << "dropzone batch: --sweep: " << problem << "\n";
            return kExitUsage;
        }
    }
    // The slicing loop relies on this: shard - 1 must not go below 0 before it becomes unsigned,
    // and a step of 0 would never end the loop.
    if (options.shards < 1 || options.shard < 1 || options.shard > options.shards) {
        err << "dropzone batch: --shard must be K/N with 1 <= K <= N\n";
        return kExitUsage;
    }
    // Checked before the first match: a batch of hours must not end on an output it could never write.
    if (!CheckOutputs("dropzone batch", {{"--out", &options.out}, {"--picture", &options.picture}}, err)) {
        return kExitUsage;
    }
    // The last seed must be a seed too: the range does not wrap round past 2^64-1.
    if (static_cast<std::uint64_t>(options.matches - 1) >
        std::numeric_limits<std::uint64_t>::max() - options.firstSeed) {
        err << "dropzone batch: --first-seed plus --matches goes past the last seed, 2^64-1\n";
        return kExitUsage;
    }
    // Dividing the limit avoids a product that might overflow, and matches is at least 1 by now.
    // With 30000000 matches the quotient is 3, so a fourth combination is refused.
    if (combinations.size() > static_cast<std::size_t>(kMaxBatchMatches / options.matches)) {
        err << "dropzone batch: " << combinations.size() << " combinations of " << options.matches
            << " matches each is more than " << kMaxBatchMatches << " matches\n";
        return kExitUsage;
    }
    // Every combination plays the same seeds (common random numbers); a shard takes every N-th of them all.
    struct Match {
        std::uint64_t seed;
        std::size_t group;
    };
    std::vector<Match> seeds;
    std::size_t total = combinations.size() * static_cast<std::size_t>(options.matches);
    // Index i runs over all seeds of the first combination, then all of the second, and so on.
    // With first seed 1, 3 matches, 2 combinations and shard 2/4, i takes 1 and 5: seed 2 of group
    // 0 and seed 3 of group 1. Changing this numbering would make shards of one run overlap or
    // leave gaps unless all are played with the same rule.
    for (std::size_t i = static_cast<std::size_t>(options.shard - 1); i < total;
         i += static_cast<std::size_t>(options.shards)) {
        seeds.push_back({options.firstSeed + static_cast<std::uint64_t>(i % static_cast<std::size_t>(options.matches)),
                         i / static_cast<std::size_t>(options.matches)});
    }
    // Sized before the workers start and never resized, so each call can write the slot of its own
    // index without a lock. A slot left empty marks a match not started or cut short.
    std::vector<std::optional<Line>> played(seeds.size());
    auto meshes = std::make_shared<NavMeshCache>();
    std::atomic<bool> storageFailed{false};
    ProgressBar progress(options.progress, seeds.size(), "matches");
    auto stopped = [&] { return options.stopSignal != nullptr && options.stopSignal->load() != 0; };
    // After a stop signal no worker starts another match; those in flight end at their next frame.
    RunOnWorkers(seeds.size(), options.jobs, [&](std::size_t i) {
        if (stopped()) {
            return;
        }
        const Match& match = seeds[i];
        if (std::optional<std::string> line =
                PlayOne(options, match.seed, combinations[match.group], meshes, storageFailed)) {
            played[i] = Line{match.seed, std::move(*line), match.group};
        }
        progress.ItemDone();
    });
    // The matches played to their end, in seed order: a batch cut short keeps them and says so.
    std::vector<Line> lines;
    for (std::optional<Line>& line : played) {
        if (line) {
            lines.push_back(std::move(*line));
        }
    }
    // Read once, so that the notice in the summary, the error text and the exit code all name the
    // same signal even if another arrives meanwhile.
    int signal = options.stopSignal != nullptr ? options.stopSignal->load() : 0;
    if (options.out && !WriteLines(lines, *options.out, "dropzone batch", err)) {
        return kExitOutputFailed;
    }
    if (options.picture && !DrawBatchPicture(Texts(lines), options.level, *options.picture, err)) {
        return kExitOutputFailed;
    }
    if (signal != 0) {
        out << "cut short: stopped by signal " << signal << " after " << lines.size() << " of " << seeds.size()
            << " matches; the summary is of those\n";
    }
    int errors = PrintSummary(lines, out);
    if (!FlushedStdout("dropzone batch", out, err)) {
        return kExitOutputFailed;
    }
    if (signal != 0) {
        err << "dropzone batch: stopped by signal " << signal << ": " << lines.size() << " of " << seeds.size()
            << " matches played to their end, written and summed up\n";
        return kExitSignalBase + signal;
    }
    if (storageFailed) {
        err << "dropzone batch: matches could not keep their files in a temporary data folder\n";
        return kExitStorage;
    }
    return errors > 0 ? kExitSomeFailed : kExitOk;
}

// Reads and checks every line of every file before it writes anything: the first bad line ends the
// merge with its file and line number, and no output is made from part of the input.
int RunBatchMerge(const std::vector<std::filesystem::path>& files, const std::optional<std::filesystem::path>& outFile,
                  std::ostream& out, std::ostream& err, const std::optional<std::filesystem::path>& picture)
{
    std::string level;
    if (files.empty()) {
        err << "dropzone batch merge: name the shards' line files\n";
        return kExitUsage;
    }
    if (!CheckOutputs("dropzone batch merge", {{"--out", &outFile}, {"--picture", &picture}}, err)) {
        return kExitUsage;
    }
    std::vector<Line> lines;
    // Where each seed was read, to name both places when a seed comes twice (a shard given twice, overlapping runs).
    std::map<std::pair<std::string, std::uint64_t>, std::string> seen;
    // A sweep's combinations by their "set", in the order first seen.
    std::map<std::string, std::size_t> groups;
    std::string levelFrom;
    for (const std::filesystem::path& file : files) {
        std::string content;
        std::string why;
        ReadFileResult read = ReadInputFile(file, kMaxShardBytes, content, why);
        if (read != ReadFileResult::Ok) {
            err << "dropzone batch merge: cannot read " << Quoted(file.string()) << ": "
                << (read == ReadFileResult::Missing ? std::string("no such file") : why) << "\n";
            return kExitUsage;
        }
        auto bad = [&](int number, const std::string& problem) {
            err << "dropzone batch merge: " << file.string() << ":" << number << ": " << problem << "\n";
            return kExitUsage;
        };
        int number = 0;
        std::size_t start = 0;
        while (start < content.size()) {
            std::size_t cut = content.find('\n', start);
            std::string_view text =
                std::string_view(content).substr(start, cut == std::string::npos ? std::string::npos : cut - start);
            start = cut == std::string::npos ? content.size() : cut + 1;
            ++number;
            if (text.empty()) {
                continue;
            }
            if (text.size() > kMaxMatchLineBytes) {
                return bad(number, "a line longer than " + std::to_string(kMaxMatchLineBytes) + " bytes");
            }
            std::optional<std::uint64_t> seed = SeedOfLine(text);
            std::optional<JsonValue> value = JsonValue::Parse(text, why);
            if (!seed || !value) {
                return bad(number, "not a match line");
            }
            if (std::string problem = MatchLineProblem(*value); !problem.empty()) {
                return bad(number, "not a match line: " + problem);
            }
            // Dereferenced without a test: this relies on the check above having refused a line
            // that has no level text.
            const std::string& name = *value->Find("level")->AsString();
            std::string here = file.string() + ":" + std::to_string(number);
            if (level.empty()) {
                level = name;
                levelFrom = here;
            } else if (name != level) {
                std::string mixed = "a " + name;
                mixed.append(" match among the ").append(level).append(" ones of ").append(levelFrom);
                return bad(number, mixed + "; shards of one run are of one level");
            }
            const JsonValue* set = value->Find("set");
            // The dumped "set" is the identity of a combination, and lines without one share the
            // empty key. The same seed may therefore come once per combination. A refused emplace
            // leaves the older entry in place, which is how the message can name where the seed
            // was first read.
            std::string setKey = set != nullptr ? set->Dump() : std::string();
            auto [at, fresh] = seen.emplace(std::make_pair(setKey, *seed), here);
            if (!fresh) {
                return bad(number, "seed " + std::to_string(*seed) + (set != nullptr ? " with set " + setKey : "") +
                                       " again (first at " + at->second +
                                       "): a shard given twice, or shards of different runs");
            }
            // A new key gets the number of groups known so far, and a known key keeps its own:
            // sets A, B, A give 0, 1, 0. The order of the files can thus decide which combination
            // comes first.
            std::size_t group = groups.emplace(setKey, groups.size()).first->second;
            lines.push_back(Line{*seed, std::string(text), group});
        }
    }
    // Brings shards back to combination by combination with seeds rising in each, as an undivided
    // batch writes them: 1, 3 from one shard and 2, 4 from the other become 1, 2, 3, 4.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return a.group != b.group ? a.group < b.group : a.seed < b.seed;
    });
    // The level is still empty only if the files held no match line at all. Without a picture that
    // is no failure: the summary then reports 0 matches.
    if (picture && level.empty()) {
        err << "dropzone batch merge: no level known to draw the picture of\n";
        return kExitUsage;
    }
    if (outFile && !WriteLines(lines, *outFile, "dropzone batch merge", err)) {
        return kExitOutputFailed;
    }
    if (picture) {
        if (!DrawBatchPicture(Texts(lines), level, *picture, err)) {
            return kExitOutputFailed;
        }
    }
    int errors = PrintSummary(lines, out);
    if (!FlushedStdout("dropzone batch merge", out, err)) {
        return kExitOutputFailed;
    }
    return errors > 0 ? kExitSomeFailed : kExitOk;
}

} // namespace dz::app
