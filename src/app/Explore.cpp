#include "app/Explore.hpp"

#include "app/Messages.hpp"
#include "app/Simulate.hpp"
#include "app/WorkPool.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/input/PointerEvents.hpp"
#include "platform/math/Random.hpp"
#include "platform/nav/NavMeshCache.hpp"
#include "platform/render/UiTap.hpp"
#include "platform/render/UiView.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Slider.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <fstream>
#include <iomanip>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <streambuf>

namespace dz::app {

namespace {

// The keys a player has (the game's key set), the axes, and how long a step of the walk may take at most: its
// action (an axis held, a stay in the background) and the wait after it.
constexpr const char* kKeys[] = {"Escape",    "End",     "Return",    "Space",     "Tab",
                                 "Backspace", "UpArrow", "DownArrow", "LeftArrow", "RightArrow"};
constexpr const char* kAxes[] = {"Horizontal", "Vertical", "LookX", "LookY"};
constexpr double kMaxStepSeconds = 8.0;
// The mission list is asked for at an address that is never sent (not http or https): it fails at the next
// frame, as it does offline, so that a walk never waits on the network nor depends on what a server answers.
constexpr const char* kUnsentMissionsUrl = "none";
// Replays one shrink may spend; a walk's script is seldom longer than a hundred steps, and delta debugging
// needs a few times its length in the worst case.
constexpr int kShrinkBudget = 400;

// The timeline of a walk is not kept: only its promises are watched.
class Discard : public std::streambuf {
  protected:
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

std::uint64_t Mix(std::uint64_t x)
{
    // splitmix64: a walk's own stream, apart from everything the World draws from the same seed.
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

ScriptStep Step(ScriptStep::Kind kind, std::string name = {}, double value = 0.0)
{
    ScriptStep step;
    step.kind = kind;
    step.name = std::move(name);
    step.value = value;
    return step;
}

// A seeded player who at each step does one thing a player could do now, then lets the game run a moment.
// Presses go through the window's layout and hit test, to an element a finger can press there and that its name
// finds again (so the step replays from a script); elements not yet pressed in this walk are favoured, so that
// walks go deeper than the first screen.
class RandomPlayer {
  public:
    RandomPlayer(std::uint64_t seed, int steps) : random_(Mix(seed ^ 0x6578706c6f7265ULL)), stepsLeft_(steps) {}

    std::optional<ScriptStep> Next(World& world)
    {
        if (queued_.empty()) {
            if (stepsLeft_ <= 0) {
                return std::nullopt;
            }
            --stepsLeft_;
            Decide(world);
        }
        ScriptStep step = std::move(queued_.front());
        queued_.pop_front();
        step.line = static_cast<int>(played_.size()) + 1;
        played_.push_back(step);
        return step;
    }
    const std::vector<ScriptStep>& Played() const { return played_; }

  private:
    struct Pressable {
        std::string name;
        const Slider* slider = nullptr;
    };

    std::vector<Pressable> Pressables(World& world)
    {
        const UiScreen& screen = UiScreen::Of(world);
        UiView view = BuildUi(world, screen.width, screen.height, nullptr);
        std::vector<Pressable> found;
        for (const UiElement& element : view.elements) {
            GameObject* object = element.object.Get();
            if (object == nullptr || !element.pointerTarget || world.Find(element.name) != object) {
                continue;
            }
            const Slider* slider = object->GetComponent<Slider>();
            if (object->GetComponent<Button>() == nullptr && slider == nullptr &&
                object->GetComponent<PointerEvents>() == nullptr) {
                continue;
            }
            glm::vec2 at(0.0f);
            if (WhyNotTappable(view, *object, at).empty()) {
                found.push_back(Pressable{element.name, slider});
            }
        }
        return found;
    }

    // A draw from 0 to n - 1, into a named local as the engine's streams are drawn.
    int Pick(int n) { return random_.Range(0, n); }
    double Tenths(int from, int to) { return static_cast<double>(random_.Range(from, to + 1)) / 10.0; }

    void Decide(World& world)
    {
        std::vector<Pressable> pressables = Pressables(world);
        int roll = Pick(100);
        if (!pressables.empty() && roll < 60) {
            // Twice the weight, four times over, for what this walk has not pressed yet.
            std::vector<int> weights;
            int total = 0;
            for (const Pressable& p : pressables) {
                bool fresh = std::find(pressed_.begin(), pressed_.end(), p.name) == pressed_.end();
                weights.push_back(fresh ? 4 : 1);
                total += weights.back();
            }
            int draw = Pick(total);
            std::size_t chosen = 0;
            while (draw >= weights[chosen]) {
                draw -= weights[chosen++];
            }
            const Pressable& p = pressables[chosen];
            pressed_.push_back(p.name);
            queued_.push_back(Step(ScriptStep::Kind::Tap, p.name));
        } else if (roll < 75) {
            int key = Pick(static_cast<int>(std::size(kKeys)));
            queued_.push_back(Step(ScriptStep::Kind::Key, kKeys[key]));
        } else if (roll < 85) {
            // An axis held for a while, then let go.
            int axis = Pick(static_cast<int>(std::size(kAxes)));
            int value = Pick(4);
            double hold = Tenths(3, 30);
            constexpr double kValues[] = {-1.0, -0.5, 0.5, 1.0};
            queued_.push_back(Step(ScriptStep::Kind::Axis, kAxes[axis], kValues[value]));
            queued_.push_back(Step(ScriptStep::Kind::Wait, {}, hold));
            queued_.push_back(Step(ScriptStep::Kind::Axis, kAxes[axis], 0.0));
        } else if (roll < 90) {
            std::vector<const Pressable*> sliders;
            for (const Pressable& p : pressables) {
                if (p.slider != nullptr) {
                    sliders.push_back(&p);
                }
            }
            if (!sliders.empty()) {
                int which = Pick(static_cast<int>(sliders.size()));
                int tenth = Pick(11);
                const Slider& slider = *sliders[static_cast<std::size_t>(which)]->slider;
                double value = slider.MinValue() + double(slider.MaxValue() - slider.MinValue()) * tenth / 10.0;
                queued_.push_back(Step(ScriptStep::Kind::Slider, sliders[static_cast<std::size_t>(which)]->name,
                                       std::round(value * 1000.0) / 1000.0));
            }
        } else if (roll < 97) {
            queued_.push_back(Step(ScriptStep::Kind::Wait, {}, Tenths(10, 50)));
        } else {
            queued_.push_back(Step(ScriptStep::Kind::Background, {}, Tenths(5, 30)));
        }
        queued_.push_back(Step(ScriptStep::Kind::Wait, {}, Tenths(1, 20)));
    }

    Random random_;
    int stepsLeft_;
    std::deque<ScriptStep> queued_;
    std::vector<ScriptStep> played_;
    std::vector<std::string> pressed_;
};

// How long a script's own steps can take at most, in unscaled seconds.
double ScriptSeconds(const std::vector<ScriptStep>& steps)
{
    double total = 0.0;
    for (const ScriptStep& step : steps) {
        // A wait-until's value is when it gives up.
        if (step.kind != ScriptStep::Kind::Axis && step.kind != ScriptStep::Kind::Slider) {
            total += step.value;
        }
    }
    return total;
}

WalkOutcome Run(const ExploreOptions& options, std::uint64_t seed, const std::vector<ScriptStep>* script,
                RandomPlayer* player)
{
    SimulateOptions sim;
    sim.start = options.start;
    sim.level = options.level;
    sim.seed = seed;
    sim.fps = options.fps;
    sim.sets = options.sets;
    sim.autoplay = true;
    sim.check = true;
    sim.playOn = true;
    auto promises = std::make_shared<PromiseWatch>(options.dropped);
    sim.promises = promises;
    sim.stopSignal = options.stopSignal;
    sim.setUp = options.setUp;
    sim.buildThreads = 1;
    sim.navMeshes = options.navMeshes;
    sim.missionsUrl = kUnsentMissionsUrl;
    double own = player != nullptr ? options.steps * kMaxStepSeconds : ScriptSeconds(*script);
    sim.seconds = own + kLivenessSeconds + 30.0;
    // The walk has shown what it can once the game has gone on after the take-over.
    sim.beforeFrame = [promises](World&) { return !promises->Progressed(); };
    bool quit = false;
    sim.atEnd = [&quit](World& world) { quit = world.QuitRequested(); };
    if (player != nullptr) {
        sim.nextStep = [player](World& world) { return player->Next(world); };
    } else {
        Script steps;
        for (const ScriptStep& step : *script) {
            steps.Append(step);
        }
        sim.steps = std::move(steps);
    }
    Discard discard;
    std::ostream timeline(&discard);
    std::ostringstream problems;
    int code = RunSimulate(sim, timeline, problems);
    WalkOutcome outcome;
    outcome.seed = seed;
    outcome.steps = player != nullptr ? player->Played() : *script;
    outcome.broken = promises->Broken();
    if (!outcome.broken && !promises->Progressed() && !quit &&
        (options.stopSignal == nullptr || options.stopSignal->load() == 0)) {
        outcome.unfinished = true;
        outcome.problem = "exit " + std::to_string(code) + ": " + problems.str();
        while (!outcome.problem.empty() && outcome.problem.back() == '\n') {
            outcome.problem.pop_back();
        }
    }
    return outcome;
}

} // namespace

WalkOutcome PlayWalk(const ExploreOptions& options, std::uint64_t seed)
{
    RandomPlayer player(seed, options.steps);
    return Run(options, seed, nullptr, &player);
}

WalkOutcome PlayScript(const ExploreOptions& options, std::uint64_t seed, const std::vector<ScriptStep>& script)
{
    return Run(options, seed, &script, nullptr);
}

WalkOutcome Shrink(const ExploreOptions& options, const WalkOutcome& walk)
{
    if (!walk.broken) {
        return walk;
    }
    const std::string promise = walk.broken->promise;
    int budget = kShrinkBudget;
    WalkOutcome best = walk;
    auto fails = [&](const std::vector<ScriptStep>& steps) {
        if (budget <= 0) {
            return false;
        }
        --budget;
        WalkOutcome tried = PlayScript(options, walk.seed, steps);
        if (tried.broken && tried.broken->promise == promise) {
            best = std::move(tried);
            return true;
        }
        return false;
    };
    std::vector<ScriptStep> current = walk.steps;
    // The walk as a script first: it must break the promise the walk broke.
    if (!fails(current)) {
        return walk;
    }
    if (!fails({})) {
        // Delta debugging: drop a part, or keep only one, for as long as the promise still breaks.
        std::size_t parts = 2;
        while (current.size() >= 2 && budget > 0) {
            std::size_t size = current.size();
            std::size_t chunk = (size + parts - 1) / parts;
            bool reduced = false;
            for (std::size_t begin = 0; begin < size && !reduced; begin += chunk) {
                std::size_t end = std::min(size, begin + chunk);
                std::vector<ScriptStep> only(current.begin() + static_cast<std::ptrdiff_t>(begin),
                                             current.begin() + static_cast<std::ptrdiff_t>(end));
                if (parts > 2 && fails(only)) {
                    current = std::move(only);
                    parts = 2;
                    reduced = true;
                    break;
                }
                std::vector<ScriptStep> rest(current.begin(), current.begin() + static_cast<std::ptrdiff_t>(begin));
                rest.insert(rest.end(), current.begin() + static_cast<std::ptrdiff_t>(end), current.end());
                if (fails(rest)) {
                    current = std::move(rest);
                    parts = std::max<std::size_t>(parts - 1, 2);
                    reduced = true;
                }
            }
            if (!reduced) {
                if (parts >= size) {
                    break;
                }
                parts = std::min(size, parts * 2);
            }
        }
        // Steps that only count together (a popup opened and closed again) go in twos and threes.
        for (bool changed = true; changed && budget > 0;) {
            changed = false;
            for (std::size_t width = 1; width <= 3; ++width) {
                for (std::size_t i = 0; i + width <= current.size() && budget > 0;) {
                    std::vector<ScriptStep> rest = current;
                    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i),
                               rest.begin() + static_cast<std::ptrdiff_t>(i + width));
                    if (fails(rest)) {
                        current = std::move(rest);
                        changed = true;
                    } else {
                        ++i;
                    }
                }
            }
        }
        // Waits one after another become one, where the promise still breaks so.
        for (std::size_t i = 0; i + 1 < current.size() && budget > 0;) {
            if (current[i].kind != ScriptStep::Kind::Wait || current[i + 1].kind != ScriptStep::Kind::Wait) {
                ++i;
                continue;
            }
            std::vector<ScriptStep> merged = current;
            merged[i].value = std::round((current[i].value + current[i + 1].value) * 100.0) / 100.0;
            merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            if (fails(merged)) {
                current = std::move(merged);
            } else {
                ++i;
            }
        }
        // Then each wait as short as it can be: halved while the promise still breaks.
        for (std::size_t i = 0; i < current.size(); ++i) {
            ScriptStep::Kind kind = current[i].kind;
            if (kind != ScriptStep::Kind::Wait && kind != ScriptStep::Kind::Background) {
                continue;
            }
            while (current[i].value >= 0.1 && budget > 0) {
                std::vector<ScriptStep> shorter = current;
                shorter[i].value = std::round(current[i].value * 50.0) / 100.0;
                if (!fails(shorter)) {
                    break;
                }
                current = std::move(shorter);
            }
        }
    } else {
        current.clear();
    }
    // What is written is replayed once more from its own text, so that the file says what its replay shows.
    std::string text;
    for (const ScriptStep& step : current) {
        text += Script::Format(step) + "\n";
    }
    ScriptParseError error;
    std::optional<Script> parsed = Script::Parse(text, error);
    if (parsed) {
        WalkOutcome replay = PlayScript(options, walk.seed, parsed->Steps());
        if (replay.broken && replay.broken->promise == promise) {
            return replay;
        }
    }
    best.steps = current;
    return best;
}

std::string ReplayCommand(const ExploreOptions& options, const WalkOutcome& walk, const std::filesystem::path& file)
{
    std::ostringstream command;
    command << "dropzone simulate";
    if (options.start.empty()) {
        command << " --level " << options.level;
    } else {
        command << " --start " << options.start;
        if (options.level != "battle-royale") {
            command << " --level " << options.level;
        }
    }
    command << " --seed " << walk.seed;
    if (options.fps != 60) {
        command << " --fps " << options.fps;
    }
    for (const content::TunableSet& set : options.sets) {
        std::ostringstream value;
        value << std::setprecision(17) << set.value;
        command << " --set " << set.name << "=" << value.str();
    }
    double seconds = walk.broken ? std::ceil(walk.broken->time) + 5.0 : kLivenessSeconds;
    command << " --missions-url " << kUnsentMissionsUrl << " --script " << Quoted(file.string())
            << " --autoplay --check --seconds " << seconds;
    return command.str();
}

std::string FindingText(const ExploreOptions& options, const WalkOutcome& walk, const std::filesystem::path& file)
{
    std::ostringstream text;
    if (walk.broken) {
        text << "# promise " << walk.broken->promise << " broken at frame " << walk.broken->frame << " (" << std::fixed
             << std::setprecision(2) << walk.broken->time << " s): " << walk.broken->detail << "\n";
    }
    text << "# replay: " << ReplayCommand(options, walk, file) << "\n";
    for (const ScriptStep& step : walk.steps) {
        text << Script::Format(step) << "\n";
    }
    return text.str();
}

std::vector<Finding> Explore(const ExploreOptions& given, std::ostream& err, std::size_t* stepsPlayed)
{
    ExploreOptions options = given;
    if (!options.navMeshes) {
        options.navMeshes = std::make_shared<NavMeshCache>();
    }
    std::vector<WalkOutcome> walks(static_cast<std::size_t>(options.walks));
    {
        ProgressBar progress(options.progress, walks.size(), "walks");
        RunOnWorkers(walks.size(), options.jobs, [&](std::size_t i) {
            walks[i] = PlayWalk(options, options.firstSeed + i);
            progress.ItemDone();
        });
    }
    std::size_t steps = 0;
    std::vector<Finding> findings;
    std::map<std::string, int> perPromise;
    for (WalkOutcome& walk : walks) {
        steps += walk.steps.size();
        if (walk.unfinished) {
            err << "dropzone explore: walk " << walk.seed << " neither went on nor broke a promise (" << walk.problem
                << ")\n";
        }
        if (!walk.broken) {
            continue;
        }
        Finding finding;
        // The first few of each promise, by seed, are shrunk: whatever the threads did first, the same ones.
        finding.shrunk = perPromise[walk.broken->promise]++ < options.shrinkPerPromise;
        finding.walk = std::move(walk);
        findings.push_back(std::move(finding));
    }
    if (stepsPlayed != nullptr) {
        *stepsPlayed = steps;
    }
    std::vector<std::size_t> toShrink;
    for (std::size_t i = 0; i < findings.size(); ++i) {
        if (findings[i].shrunk) {
            toShrink.push_back(i);
        }
    }
    {
        ProgressBar progress(options.progress, toShrink.size(), "shrinks");
        RunOnWorkers(toShrink.size(), options.jobs, [&](std::size_t i) {
            Finding& finding = findings[toShrink[i]];
            finding.walk = Shrink(options, finding.walk);
            progress.ItemDone();
        });
    }
    for (Finding& finding : findings) {
        finding.file = options.out /
                       ("finding-" + finding.walk.broken->promise + "-" + std::to_string(finding.walk.seed) + ".txt");
    }
    return findings;
}

int RunExplore(const ExploreOptions& options, std::ostream& out, std::ostream& err)
{
    if (options.walks < 1) {
        err << "dropzone explore: --walks must be at least 1\n";
        return kExitUsage;
    }
    if (options.steps < 0) {
        err << "dropzone explore: --steps must be 0 or more\n";
        return kExitUsage;
    }
    if (options.jobs < 0) {
        err << "dropzone explore: --jobs must be 0 (one per core) or more\n";
        return kExitUsage;
    }
    if (static_cast<std::uint64_t>(options.walks - 1) > std::numeric_limits<std::uint64_t>::max() - options.firstSeed) {
        err << "dropzone explore: --first-seed plus --walks goes past the last seed, 2^64-1\n";
        return kExitUsage;
    }
    for (const std::string& promise : options.dropped) {
        const auto& names = PromiseNames();
        if (std::find(names.begin(), names.end(), promise) == names.end()) {
            err << "dropzone explore: no promise named " << Quoted(promise) << "\n";
            return kExitUsage;
        }
    }
    // The level, start scene and frame rate are checked as simulate checks them, before any walk.
    {
        SimulateOptions sim;
        sim.start = options.start;
        sim.level = options.level;
        sim.fps = options.fps;
        sim.sets = options.sets;
        sim.seconds = 0.0;
        Discard discard;
        std::ostream timeline(&discard);
        std::ostringstream problems;
        if (RunSimulate(sim, timeline, problems) == kExitUsage) {
            std::string text = problems.str();
            std::string::size_type at = text.find("dropzone simulate");
            if (at != std::string::npos) {
                text.replace(at, std::string("dropzone simulate").size(), "dropzone explore");
            }
            err << text;
            return kExitUsage;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(options.out, ec);
    if (!std::filesystem::is_directory(options.out, ec)) {
        err << "dropzone explore: --out " << Quoted(options.out.string()) << " is not a folder that can be made\n";
        return kExitUsage;
    }

    // The folder shows this run's findings: those an earlier run left there go first (and nothing else).
    for (const auto& entry : std::filesystem::directory_iterator(options.out, ec)) {
        std::string name = entry.path().filename().string();
        if (entry.is_regular_file(ec) && name.starts_with("finding-") && name.ends_with(".txt")) {
            std::filesystem::remove(entry.path(), ec);
        }
    }

    std::size_t steps = 0;
    std::vector<Finding> findings = Explore(options, err, &steps);
    bool written = true;
    for (const Finding& finding : findings) {
        std::ofstream file(finding.file, std::ios::out | std::ios::trunc);
        file << FindingText(options, finding.walk, finding.file);
        file.flush();
        if (!file) {
            err << "dropzone explore: cannot write " << Quoted(finding.file.string()) << "\n";
            written = false;
        }
    }
    std::map<std::string, int> counts;
    for (const Finding& finding : findings) {
        ++counts[finding.walk.broken->promise];
    }
    out << "walks:    " << options.walks << " from "
        << (options.start.empty() ? "the " + options.level + " level" : options.start) << ", seeds "
        << options.firstSeed << " to " << options.firstSeed + static_cast<std::uint64_t>(options.walks - 1) << ", "
        << steps << " script steps\n";
    out << "findings: " << findings.size() << "\n";
    for (std::string_view promise : PromiseNames()) {
        std::string name(promise);
        bool dropped = std::find(options.dropped.begin(), options.dropped.end(), name) != options.dropped.end();
        out << "  " << std::left << std::setw(20) << name << std::right
            << (dropped ? std::string("not checked") : std::to_string(counts[name])) << "\n";
    }
    for (const Finding& finding : findings) {
        const BrokenPromise& broken = *finding.walk.broken;
        out << finding.file.string() << ": " << broken.promise << " at frame " << broken.frame << ", "
            << finding.walk.steps.size() << " steps" << (finding.shrunk ? " (shrunk)" : " (as walked)") << ": "
            << broken.detail << "\n";
    }
    if (options.stopSignal != nullptr && options.stopSignal->load() != 0) {
        return kExitSignalBase + options.stopSignal->load();
    }
    if (!written) {
        return kExitOutputFailed;
    }
    return findings.empty() ? kExitOk : 1;
}

} // namespace dz::app
