/*
 * Tells how each figure of one group of match lines differs from a base group, and whether the
 * difference stands out from chance. Lines come from two files or from the sets of one sweep; they
 * are parsed into values per figure, each kept with its seed. Values with the same seed in both
 * groups are paired, and a seeded bootstrap gives the interval of the mean difference. The order
 * of Figures() links it all: the values, the resampling seeds and the table's rows share its
 * indexes.
 */
#include "app/Compare.hpp"

#include "app/MatchReport.hpp"
#include "app/Messages.hpp"
#include "app/Outputs.hpp"
#include "app/Simulate.hpp"
#include "platform/io/Files.hpp"
#include "platform/json/JsonValue.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iomanip>
#include <map>
#include <ostream>
#include <sstream>
#include <unordered_map>

namespace dz::app {

namespace {

// The tool's own resampling stream (splitmix64): no part of a match, the same draws on every machine.
class Resampler {
  public:
    explicit Resampler(std::uint64_t seed) : state_(seed) {}
    // Gives an index from 0 to n - 1; n must not be 0, and CompareFigure draws only from samples
    // of two or more. The seed and the order of calls alone decide the draws.
    std::size_t Below(std::size_t n)
    {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        z ^= z >> 31;
        return static_cast<std::size_t>(z % n);
    }

  private:
    std::uint64_t state_;
};

// The values must not be empty, or this divides 0 by 0; CompareFigure tests that before each call.
double Mean(const std::vector<double>& values)
{
    double sum = 0.0;
    for (double v : values) {
        sum += v;
    }
    return sum / static_cast<double>(values.size());
}

// The 2.5 % and 97.5 % points of the resampled means: the ranks that leave 2.5 % of them out on each side.
void Interval(std::vector<double> means, FigureChange& change)
{
    std::sort(means.begin(), means.end());
    auto n = static_cast<double>(means.size());
    // For 2000 means the ranks are 50 and 1949: 50 sorted values come before the low end and 50
    // after the high end.
    auto low = static_cast<std::size_t>(std::floor(0.025 * n));
    auto high = static_cast<std::size_t>(std::ceil(0.975 * n)) - 1;
    change.low = means[low];
    change.high = means[std::min(high, means.size() - 1)];
    // Strict on both sides: an interval that only touches 0 is not clear.
    change.clear = *change.low > 0.0 || *change.high < 0.0;
}

using Extract = std::function<std::optional<double>(const JsonValue&)>;

std::optional<double> NumberOf(const JsonValue& line, const char* name)
{
    const JsonValue* v = line.Find(name);
    // A missing field gives nothing rather than 0, so FigureValues leaves that match out of the
    // figure's mean.
    return v != nullptr ? v->AsNumber() : std::nullopt;
}

Extract Rate(const std::function<bool(const JsonValue&)>& holds)
{
    // 100 or 0 for each match makes the plain mean a percentage: 3 that hold among 8 give 37.5.
    // The predicate is copied into the lambda, which outlives the caller's argument.
    return [holds](const JsonValue& line) -> std::optional<double> { return holds(line) ? 100.0 : 0.0; };
}

Extract DeathBy(const char* cause)
{
    // A match without a death gives 0, so the rate is a share of all matches, not of the deaths.
    // Only the pointer is captured, so the cause must be text that lasts as long as the table, as
    // a literal does.
    return Rate([cause](const JsonValue& line) {
        const JsonValue* death = line.Find("death");
        const JsonValue* c = death != nullptr ? death->Find("cause") : nullptr;
        return c != nullptr && c->AsString() != nullptr && *c->AsString() == cause;
    });
}

struct Figure {
    std::string name;
    Extract of;
};

const std::vector<Figure>& Figures()
{
    // Built once, at the first call. A figure's index also sets its bootstrap seed in
    // CompareFigures, so moving a figure here can shift its interval slightly.
    static const std::vector<Figure> figures = {
        {"defeat %", Rate([](const JsonValue& l) {
             const JsonValue* o = l.Find("outcome");
             return o != nullptr && o->AsString() != nullptr && *o->AsString() == "defeat";
         })},
        {"death soldier %", DeathBy("soldier")},
        {"death dog %", DeathBy("dog")},
        {"death zone %", DeathBy("zone")},
        {"death fall %", DeathBy("fall")},
        {"death landing %", DeathBy("landing")},
        {"length s", [](const JsonValue& l) { return NumberOf(l, "time"); }},
        {"kills", [](const JsonValue& l) { return NumberOf(l, "kills"); }},
        {"head shots", [](const JsonValue& l) { return NumberOf(l, "head_shots"); }},
        {"landing s", [](const JsonValue& l) { return NumberOf(l, "landing"); }},
        {"loot box %", Rate([](const JsonValue& l) { return NumberOf(l, "loot_boxes").value_or(0.0) > 0.0; })},
        {"zone stage", [](const JsonValue& l) { return NumberOf(l, "zone_stage"); }},
        {"cleared %", Rate([](const JsonValue& l) {
             const JsonValue* c = l.Find("cleared_at");
             return c != nullptr && c->AsNumber().has_value();
         })},
    };
    return figures;
}

std::string Signed(double v)
{
    std::ostringstream s;
    s << std::fixed << std::setprecision(1) << (v >= 0.0 ? "+" : "") << v;
    return s.str();
}

std::string Plain(const std::optional<double>& v)
{
    if (!v) {
        return "none";
    }
    std::ostringstream s;
    s << std::fixed << std::setprecision(1) << *v;
    return s.str();
}

// The seed of a line as batch wrote it.
std::optional<std::uint64_t> Seed(const std::string& line)
{
    // Taken from the text, since a parsed number is a double, which holds whole numbers exactly
    // only up to 2^53, while a seed has 64 bits.
    return SeedOfLine(line);
}

std::string LabelOf(const JsonValue* set)
{
    std::string label;
    if (set == nullptr) {
        return label;
    }
    for (const JsonValue::Member& m : set->Members()) {
        if (!label.empty()) {
            label += " ";
        }
        std::ostringstream v;
        // The stream writes six significant digits, so two close values can get the same label;
        // GroupBySet keys on the dumped set instead.
        v << m.first << "=" << m.second.AsNumber().value_or(0.0);
        label += v.str();
    }
    return label;
}

bool ReadLines(const std::filesystem::path& file, std::vector<std::string>& lines, std::ostream& err)
{
    std::string content;
    std::string why;
    ReadFileResult read = ReadInputFile(file, kMaxShardBytes, content, why);
    if (read != ReadFileResult::Ok) {
        err << "dropzone batch compare: cannot read " << Quoted(file.string()) << ": "
            << (read == ReadFileResult::Missing ? std::string("no such file") : why) << "\n";
        return false;
    }
    std::istringstream in(content);
    std::string line;
    int number = 0;
    std::map<std::uint64_t, int> seen;
    while (std::getline(in, line)) {
        // Blank lines are counted too, so the numbers in the errors match the file.
        ++number;
        if (line.empty()) {
            continue;
        }
        std::optional<JsonValue> value = JsonValue::Parse(line, why);
        std::optional<std::uint64_t> seed = SeedOfLine(line);
        std::string problem = !value || !seed ? "not a match line" : MatchLineProblem(*value);
        if (!problem.empty()) {
            err << "dropzone batch compare: " << file.string() << ":" << number << ": " << problem << "\n";
            return false;
        }
        // emplace leaves an existing entry alone, so at->second is still the line where the seed
        // first stood. A repeated seed would spoil the pairing, as CompareFigure keeps one base
        // value for each seed.
        if (auto [at, fresh] = seen.emplace(*seed, number); !fresh) {
            err << "dropzone batch compare: " << file.string() << ":" << number << ": seed " << *seed
                << " again (first at line " << at->second
                << "): compare files of one set each (a sweep's summary compares its own groups)\n";
            return false;
        }
        lines.push_back(line);
    }
    return true;
}

} // namespace

FigureChange CompareFigure(const std::vector<SeedValue>& a, const std::vector<SeedValue>& b,
                           std::uint64_t bootstrapSeed)
{
    FigureChange change;
    std::vector<double> av;
    std::vector<double> bv;
    av.reserve(a.size());
    bv.reserve(b.size());
    for (const SeedValue& s : a) {
        av.push_back(s.value);
    }
    for (const SeedValue& s : b) {
        bv.push_back(s.value);
    }
    if (!av.empty()) {
        change.a = Mean(av);
    }
    if (!bv.empty()) {
        change.b = Mean(bv);
    }
    if (av.empty() || bv.empty()) {
        return change;
    }
    std::unordered_map<std::uint64_t, double> base;
    for (const SeedValue& s : a) {
        base.emplace(s.seed, s.value);
    }
    std::vector<double> differences;
    // Seeds found in only one group drop out of the differences but still count in the means a and
    // b, so the change need not equal b - a. With A 10, 20, 60 on seeds 1 to 3 and B 12, 24 on
    // seeds 1 and 2, the means are 30 and 18, yet the change is +3.
    for (const SeedValue& s : b) {
        if (auto it = base.find(s.seed); it != base.end()) {
            differences.push_back(s.value - it->second);
        }
    }
    change.paired = differences.size();
    Resampler draw(bootstrapSeed);
    std::vector<double> means(kBootstrapResamples);
    if (differences.size() >= 2) {
        change.change = Mean(differences);
        // Draws whole differences with replacement, as many as there are pairs, so each resample
        // keeps the two matches of a seed together.
        for (double& mean : means) {
            double sum = 0.0;
            for (std::size_t i = 0; i < differences.size(); ++i) {
                sum += differences[draw.Below(differences.size())];
            }
            mean = sum / static_cast<double>(differences.size());
        }
        Interval(std::move(means), change);
        return change;
    }
    // Too few pairs: the change falls back to the difference of the two means, and a single pair
    // has no say of its own.
    change.change = *change.b - *change.a;
    // One match alone has no spread to resample, so the interval stays unset.
    if (av.size() < 2 || bv.size() < 2) {
        return change;
    }
    // All of A's draws come before B's from one stream; swapping the loops would change the
    // intervals for the same seed.
    for (double& mean : means) {
        double sa = 0.0;
        double sb = 0.0;
        for (std::size_t i = 0; i < av.size(); ++i) {
            sa += av[draw.Below(av.size())];
        }
        for (std::size_t i = 0; i < bv.size(); ++i) {
            sb += bv[draw.Below(bv.size())];
        }
        mean = sb / static_cast<double>(bv.size()) - sa / static_cast<double>(av.size());
    }
    Interval(std::move(means), change);
    return change;
}

const std::vector<std::string>& FigureNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const Figure& f : Figures()) {
            all.push_back(f.name);
        }
        return all;
    }();
    return names;
}

std::vector<std::vector<SeedValue>> FigureValues(const std::vector<std::string>& lines)
{
    std::vector<std::vector<SeedValue>> values(Figures().size());
    for (const std::string& text : lines) {
        std::string why;
        std::optional<JsonValue> line = JsonValue::Parse(text, why);
        std::optional<std::uint64_t> seed = Seed(text);
        const JsonValue* reason = line ? line->Find("reason") : nullptr;
        if (!line || !seed || reason == nullptr || reason->AsString() == nullptr || *reason->AsString() == "error") {
            continue;
        }
        for (std::size_t f = 0; f < Figures().size(); ++f) {
            if (std::optional<double> v = Figures()[f].of(*line)) {
                // A figure can have fewer values than there are lines, so each value carries its
                // seed; positions would not pair up between groups.
                values[f].push_back({*seed, *v});
            }
        }
    }
    return values;
}

std::vector<FigureChange> CompareFigures(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    std::vector<std::vector<SeedValue>> av = FigureValues(a);
    std::vector<std::vector<SeedValue>> bv = FigureValues(b);
    std::vector<FigureChange> changes;
    for (std::size_t f = 0; f < av.size(); ++f) {
        // Each figure its own stream, so that a figure's interval does not hang on the figures before it.
        changes.push_back(CompareFigure(av[f], bv[f], 0x5eedULL + f));
    }
    return changes;
}

void PrintComparison(const std::vector<std::string>& a, const std::vector<std::string>& b, const std::string& title,
                     std::ostream& out)
{
    std::vector<FigureChange> changes = CompareFigures(a, b);
    out << title << "\n";
    out << std::left << std::setw(17) << "figure" << std::right << std::setw(9) << "A" << std::setw(9) << "B"
        << std::setw(9) << "B - A"
        << "   95 % interval     pairs\n";
    for (std::size_t f = 0; f < changes.size(); ++f) {
        const FigureChange& c = changes[f];
        out << std::left << std::setw(17) << Figures()[f].name << std::right << std::setw(9) << Plain(c.a)
            << std::setw(9) << Plain(c.b) << std::setw(9) << (c.change ? Signed(*c.change) : std::string("none"));
        // Interval sets low and high together, so testing low covers both.
        std::string interval = c.low ? "[" + Signed(*c.low) + ", " + Signed(*c.high) + "]" : std::string("none");
        out << "   " << std::left << std::setw(18) << interval << std::right << std::setw(6) << c.paired
            << (c.clear ? "  * clear" : "") << "\n";
    }
}

std::vector<LineGroup> GroupBySet(const std::vector<std::string>& lines)
{
    std::vector<LineGroup> groups;
    std::map<std::string, std::size_t> index;
    for (const std::string& text : lines) {
        std::string why;
        std::optional<JsonValue> line = JsonValue::Parse(text, why);
        const JsonValue* set = line ? line->Find("set") : nullptr;
        // Lines without a set share the empty key and so form one group. set points into line,
        // which ends with this pass, so whatever the groups keep is copied.
        std::string key = set != nullptr ? set->Dump() : std::string();
        // groups.size() is the index a new group is about to get; for a known key emplace ignores
        // it and at->second is the old index.
        auto [at, fresh] = index.emplace(key, groups.size());
        if (fresh) {
            std::vector<std::pair<std::string, double>> values;
            if (set != nullptr) {
                for (const JsonValue::Member& m : set->Members()) {
                    values.emplace_back(m.first, m.second.AsNumber().value_or(0.0));
                }
            }
            groups.push_back({LabelOf(set), std::move(values), {}});
        }
        groups[at->second].lines.push_back(text);
    }
    return groups;
}

void PrintSweepComparison(const std::vector<std::string>& lines, std::ostream& out)
{
    std::vector<LineGroup> groups = GroupBySet(lines);
    if (groups.size() < 2) {
        return;
    }
    for (std::size_t g = 1; g < groups.size(); ++g) {
        out << "\n";
        PrintComparison(groups[0].lines, groups[g].lines,
                        "A: " + groups[0].label + " (base, " + std::to_string(groups[0].lines.size()) +
                            " matches)  B: " + groups[g].label + " (" + std::to_string(groups[g].lines.size()) +
                            " matches)",
                        out);
    }
    out << "\n* clear: the 95 % interval of B - A (paired by seed, " << kBootstrapResamples
        << " bootstrap resamples) leaves out 0\n";
}

int RunBatchCompare(const std::filesystem::path& a, const std::filesystem::path& b, std::ostream& out,
                    std::ostream& err)
{
    std::vector<std::string> aLines;
    std::vector<std::string> bLines;
    // Both files are read before anything is printed, so a bad file leaves no half table; the
    // first failure ends the check.
    if (!ReadLines(a, aLines, err) || !ReadLines(b, bLines, err)) {
        return kExitUsage;
    }
    if (aLines.empty() || bLines.empty()) {
        err << "dropzone batch compare: " << Quoted((aLines.empty() ? a : b).string()) << " holds no match lines\n";
        return kExitUsage;
    }
    PrintComparison(aLines, bLines,
                    "A: " + a.string() + " (" + std::to_string(aLines.size()) + " matches)  B: " + b.string() + " (" +
                        std::to_string(bLines.size()) + " matches)",
                    out);
    out << "\n* clear: the 95 % interval of B - A (paired by seed, " << kBootstrapResamples
        << " bootstrap resamples) leaves out 0\n";
    // Flushed before the exit code is chosen, so that output that could not be written does not
    // end as success.
    if (!FlushedStdout("dropzone batch compare", out, err)) {
        return kExitOutputFailed;
    }
    return kExitOk;
}

} // namespace dz::app
