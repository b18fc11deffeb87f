/*
 * Turns the command line into an options struct for the chosen command and hands it to that
 * command's Run function, whose result is normally the exit code. Main works in three passes over
 * shared local variables: it declares the options, lets CLI11 parse into them, then goes down a
 * chain of parsed() tests where each branch finishes its own checks and returns. The prefs command
 * is the exception, since its words are left unparsed and its --data-dir is taken out by hand. Bad
 * usage ends with a message on stderr and exit code 2, while an exception that escapes Main is
 * reported by main with 70.
 */
#include "app/Batch.hpp"
#include "app/Compare.hpp"
#include "app/Demo.hpp"
#include "app/Explore.hpp"
#include "app/Messages.hpp"
#include "app/Outputs.hpp"
#include "app/Play.hpp"
#include "app/PrefsCommand.hpp"
#include "app/Simulate.hpp"
#include "app/StopSignals.hpp"
#include "app/Tunables.hpp"
#include "platform/prefs/PreferenceStore.hpp"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <unistd.h>

namespace {

// Bad commands and values exit with 2, as the prefs command does, whatever CLI11 would pick.
constexpr int kUsageError = 2;
// Something the program did not foresee; apart from every code a command gives on purpose.
constexpr int kInternalError = 70;

// A seed is written in plain decimal digits from 0 to 2^64 - 1: no sign, so -1 cannot wrap to the largest.
std::string CheckSeed(const std::string& text)
{
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The digit test alone does not bound the value: 18446744073709551616 is all digits, but
    // from_chars reports it out of range through ec. The empty text is refused too, as it holds no
    // character for the digit test to object to.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || ec != std::errc() || ptr != end) {
        return "a seed is a whole number from 0 to 18446744073709551615, not " + dz::app::Quoted(text);
    }
    // To CLI11 an empty string from a validator means the value passed; any other text is the
    // error shown to the user.
    return {};
}

// CLI11's range check lets NaN through (every comparison with it is false), and a NaN run never ends.
std::string CheckFinite(const std::string& text)
{
    double value = 0.0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars reads the words nan and inf as numbers, so isfinite has to refuse them. The other
    // two tests catch 1e999, which is out of range, and 5s, where ptr stops at the s before the
    // end.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
        return "not a finite number: " + dz::app::Quoted(text);
    }
    return {};
}

// CLI11 reads 060 as octal and 0x3c as hex: every whole number here is plain decimal digits, as a seed is, and
// leading zeros are only zeros (060 is 60).
std::string PlainDecimal(std::string& text)
{
    // No upper bound is kept here: a long run of digits passes, and the conversion and range check
    // that follow on each option have to refuse it.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return "a whole number in decimal digits, not " + dz::app::Quoted(text);
    }
    // For 060 the first other digit is at 1, which leaves 60. For 000 there is none, and
    // substr(npos) would throw, so that case is written out as a single 0.
    std::size_t first = text.find_first_not_of('0');
    text = first == std::string::npos ? std::string("0") : text.substr(first);
    return {};
}

const CLI::Validator kSeed(CheckSeed, "0..2^64-1");
// Has to be attached with transform(), not check(): PlainDecimal rewrites its text, and CLI11
// keeps a rewritten text only from a transform. The range check after it then sees 60 where the
// user typed 060.
const CLI::Validator kDecimal(PlainDecimal, "");
const CLI::Validator kFinite(CheckFinite, "");

// The prefs command takes its words as they are (a value may look like an option), so --data-dir is picked out
// by hand: before the command word, or after all of the command's own words.
bool TakeDataDir(std::vector<std::string>& args, std::optional<std::filesystem::path>& dataDir, std::string& problem)
{
    // Removes one --data-dir, in either spelling, at index `at`, and returns 1 if it did. A 0
    // means either that another word stands there or that the folder is missing, and only
    // `problem` tells the two apart. The reference `word` points into args, so dataDir is set
    // before the erase moves the words.
    auto take = [&](std::size_t at) -> std::size_t {
        const std::string& word = args[at];
        if (word.starts_with("--data-dir=")) {
            dataDir = word.substr(std::string_view("--data-dir=").size());
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(at));
            return 1;
        }
        if (word == "--data-dir") {
            if (at + 1 >= args.size()) {
                problem = "--data-dir needs a folder";
                return 0;
            }
            // The next word is taken whatever it looks like, even if it starts with a dash.
            dataDir = args[at + 1];
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(at),
                       args.begin() + static_cast<std::ptrdiff_t>(at + 2));
            return 1;
        }
        return 0;
    };
    // Each round removes what it found at the front, so the index stays 0 and the loop ends by
    // itself. When the option is repeated the last one wins: --data-dir a --data-dir=b get K
    // leaves b as the folder and get K as the words.
    while (!args.empty() && take(0) != 0) {
    }
    if (!problem.empty()) {
        return false;
    }
    // Counted only now, because the erasures above shift every index. Words before `own` are not
    // looked at, so a stored value spelled --data-dir stays a value. The size test has to come
    // before take, which reads args[at] unchecked. The loop stops at the first other word and
    // leaves it in args.
    std::size_t own = dz::PrefsCommandWords(args);
    while (own < args.size() && take(own) != 0) {
    }
    return problem.empty();
}

// The options write into locals of this function, by reference or through lambdas that capture
// them, so these variables must live at least until parse returns. Declare a new option's variable
// at this level, not in an inner block.
int Main(int argc, char** argv)
{
    CLI::App app{"dropzone: the game, headless and deterministic"};
    app.set_version_flag("--version", std::string("dropzone ") + DZ_VERSION);
    // No command at all is allowed by the parser, so a bare call gets past it and reaches the end
    // of this function, which prints the full help.
    app.require_subcommand(0, 1);
    std::optional<std::filesystem::path> dataDir;
    // One target for the option wherever it is written, so the code after parsing need not know
    // its place. The optional stays unset when the option is left out, which keeps an empty folder
    // name apart from no name at all.
    auto takeDataDir = [&](const std::string& dir) { dataDir = dir; };
    app.add_option_function<std::string>("--data-dir", takeDataDir, "folder of the player's files on this device")
        ->type_name("DIR");
    // Also after the command, and shown in the command's own help.
    auto addDataDir = [&](CLI::App* command, const std::string& what) {
        command->add_option_function<std::string>("--data-dir", takeDataDir, what)->type_name("DIR");
    };
    // Takes everything after it as is, so that a value such as -5 is not read as an option.
    CLI::App* prefs =
        app.add_subcommand("prefs", "list | get KEY | set KEY int|float|string VALUE | delete KEY")->prefix_command();

    CLI::App* demo = app.add_subcommand("demo", "play a small scene for a few seconds, timeline on stdout");
    std::uint64_t demoSeed = 1;
    double demoSeconds = 4.0;
    int demoFps = 60;
    demo->add_option("--seed", demoSeed, "random seed")->check(kSeed);
    addDataDir(demo, "taken as by the other commands; the demo keeps no files");
    demo->add_option("--seconds", demoSeconds, "seconds of unscaled time")
        ->check(kFinite)
        ->check(CLI::Range(0.0, 3600.0));
    demo->add_option("--fps", demoFps, "frames per second, 30 to 240 (default 60)")
        ->transform(kDecimal)
        ->check(CLI::Range(dz::app::kMinFps, dz::app::kMaxFps));

    CLI::App* simulate =
        app.add_subcommand("simulate", "play a level headless and write its timeline (files: --data-dir, else "
                                       "$DROPZONE_DATA_DIR, else a fresh temporary folder)");
    // --data-dir may also follow the subcommand.
    simulate->fallthrough();
    // CLI11 leaves a field alone when its option is not given, so the real defaults are those
    // SimulateOptions starts with. The defaults named in the help texts are plain words and have
    // to be changed along with them.
    dz::app::SimulateOptions sim;
    addDataDir(simulate, "the game's files (default: a fresh temporary folder, removed at the end)");
    simulate->add_option("--level", sim.level, "battle-royale or campaign")
        ->check(CLI::IsMember({"battle-royale", "campaign"}));
    simulate->add_option("--seed", sim.seed, "random seed (default 1)")->check(kSeed);
    simulate->add_option("--fps", sim.fps, "frames per second, 30 to 240 (default 60)")
        ->transform(kDecimal)
        ->check(CLI::Range(dz::app::kMinFps, dz::app::kMaxFps));
    simulate->add_option("--seconds", sim.seconds, "stop after this much unscaled time (default 900)")
        ->check(kFinite)
        ->check(CLI::Range(0.0, 86400.0));
    simulate->add_option_function<std::string>(
        "--script", [&](const std::string& file) { sim.script = file; }, "input script to play");
    simulate->add_flag("--autoplay", sim.autoplay, "play as a player would");
    simulate->add_flag("--report", sim.report, "write one line of what the match came to in place of the timeline");
    simulate->add_flag("--play-on", sim.playOn, "keep playing after the end panel (default: stop 3 s after it)");
    simulate->add_option_function<std::string>(
        "--trace", [&](const std::string& file) { sim.trace = file; }, "timeline file (default stdout)");
    simulate->add_flag("--offline", sim.offline, "the device has no internet");
    simulate->add_option("--ad-fill", sim.adFill, "how often an ad load fills, 0 to 1 (default 1)")
        ->check(kFinite)
        ->check(CLI::Range(0.0, 1.0));
    simulate->add_option("--ad-outcome", sim.adOutcome, "how full-screen ads end (default completed)")
        ->check(CLI::IsMember({"completed", "skipped", "closed", "failed"}));
    simulate->add_option("--consent", sim.consent, "the consent service's answer (default not-required)")
        ->check(CLI::IsMember({"not-required", "required", "error", "form-error", "denied"}));
    simulate->add_option("--start", sim.start, "begin at this scene of the build list (default: the level)")
        ->type_name("SCENE");
    simulate->add_option_function<std::string>(
        "--missions-url", [&](const std::string& url) { sim.missionsUrl = url; },
        "address of the mission list in place of the build's");
    simulate->add_option("--width", sim.width, "screen width the interface is laid out on, for tap (default 640)")
        ->transform(kDecimal)
        ->check(CLI::Range(1, 8192));
    simulate->add_option("--height", sim.height, "screen height the interface is laid out on (default 360)")
        ->transform(kDecimal)
        ->check(CLI::Range(1, 8192));
    simulate->add_option_function<std::string>(
        "--ui-dump", [&](const std::string& file) { sim.uiDump = file; },
        "write what is drawn on screen as JSON to FILE (at --at, else at the end)");
    simulate->add_flag("--check", sim.check,
                       "check the game's promises every frame; the first broken ends the run (exit 1)");
    // Held as raw text during the parse; takeSets turns it into values afterwards, so that a bad
    // one is reported with the reason ParseTunableSet gives.
    std::vector<std::string> simSets;
    // An option bound to a vector would otherwise go on taking the words after its first value.
    // With allow_extra_args(false) each --set takes one word, and several values need several
    // --set.
    simulate
        ->add_option("--set", simSets,
                     "NAME=VALUE: a tunable's value in place of its table's (repeatable; "
                     "dropzone tunables lists them)")
        ->allow_extra_args(false)
        ->type_name("NAME=VALUE");
    simulate
        ->add_option_function<double>(
            "--at", [&](double at) { sim.uiDumpAt = at; }, "seconds of unscaled time at which --ui-dump is written")
        ->check(kFinite)
        ->check(CLI::Range(0.0, 86400.0));

    CLI::App* batch = app.add_subcommand("batch", "play many seeded autoplay matches, a line each and a summary (each "
                                                  "on a fresh temporary folder)");
    // Batch has no --data-dir of its own. Falling through lets the word reach the app's option, so
    // the batch branch below can refuse it and say why, where the parser would only call it
    // unknown. The setting comes before compare and merge are added because CLI11 subcommands
    // inherit it from their parent when they are created.
    batch->fallthrough();
    dz::app::BatchOptions bat;
    batch->add_option("--level", bat.level, "battle-royale or campaign")
        ->check(CLI::IsMember({"battle-royale", "campaign"}));
    batch->add_option("--matches", bat.matches, "how many matches (seeds)")
        ->transform(kDecimal)
        ->check(CLI::Range(1, 100000000));
    batch->add_option("--first-seed", bat.firstSeed, "the first seed (default 1)")->check(kSeed);
    batch->add_option("--jobs", bat.jobs, "worker threads (default: one per core)")
        ->transform(kDecimal)
        ->check(CLI::Range(1, 1024));
    batch->add_option("--seconds", bat.seconds, "a match not over by then ends with reason time (default 900)")
        ->check(kFinite)
        ->check(CLI::Range(0.0, 86400.0));
    batch->add_option("--fps", bat.fps, "frames per second, 30 to 240 (default 60)")
        ->transform(kDecimal)
        ->check(CLI::Range(dz::app::kMinFps, dz::app::kMaxFps));
    batch->add_option_function<std::string>(
        "--out", [&](const std::string& file) { bat.out = file; }, "file of the match lines");
    batch->add_option_function<std::string>(
        "--picture", [&](const std::string& file) { bat.picture = file; },
        "PNG of the map with landings and deaths, and a histogram of match lengths");
    batch
        ->add_option_function<std::string>(
            "--shard",
            [&](const std::string& text) {
                // This runs inside app.parse. A ValidationError is a ParseError, so a bad shard
                // ends in the same usage message and exit code 2 as any failed check.
                if (!dz::app::ParseShard(text, bat.shard, bat.shards)) {
                    throw CLI::ValidationError("--shard", "must be K/N with 1 <= K <= N");
                }
            },
            "play the K-th of N slices of the seeds")
        ->type_name("K/N");
    std::vector<std::string> batSets;
    batch->add_option("--set", batSets, "NAME=VALUE: a tunable's value for every match (repeatable)")
        ->allow_extra_args(false)
        ->type_name("NAME=VALUE");
    // No delimiter is set for the option, so NAME=1,2,3 arrives as one word with its commas and
    // ParseSweep does the splitting.
    std::vector<std::string> batSweeps;
    batch
        ->add_option("--sweep", batSweeps,
                     "NAME=V1,V2,...: play every seed with each value (repeatable: every "
                     "combination); the first values are the base of the comparison")
        ->allow_extra_args(false)
        ->type_name("NAME=V1,V2,...");
    CLI::App* compare = batch->add_subcommand("compare", "each figure of B against A, paired by seed, with 95 % "
                                                         "intervals");
    std::vector<std::string> compareFiles;
    // Being required with exactly two values is what lets the compare branch index compareFiles[0]
    // and [1] without a size test.
    compare->add_option("files", compareFiles, "A.jsonl B.jsonl: the line files of two batches")
        ->required()
        ->expected(2);
    CLI::App* merge = batch->add_subcommand("merge", "the summary of shards' line files");
    std::vector<std::string> mergeFiles;
    // Merge has its own --out and --picture, apart from batch's options of the same names. Which
    // pair is filled depends on the place: after the word merge they land here, before it they
    // land in `bat` and the merge branch refuses them.
    std::optional<std::filesystem::path> mergeOut;
    merge->add_option("files", mergeFiles, "line files of the shards")->required();
    merge->add_option_function<std::string>(
        "--out", [&](const std::string& file) { mergeOut = file; }, "file of the merged lines");
    std::optional<std::filesystem::path> mergePicture;
    merge->add_option_function<std::string>(
        "--picture", [&](const std::string& file) { mergePicture = file; }, "PNG of the merged lines");

    CLI::App* explore =
        app.add_subcommand("explore", "seeded random players walk the game, check its promises, shrink what breaks");
    explore->fallthrough();
    dz::app::ExploreOptions exp;
    // The option pointers for --start and --level are kept because exp.start already holds a
    // default: only count() can tell a scene the user named from that default.
    CLI::Option* exploreStart =
        explore->add_option("--start", exp.start, "the scene each walk begins at (default Boot)")->type_name("SCENE");
    CLI::Option* exploreLevel = explore->add_option("--level", exp.level, "battle-royale or campaign: walk the level")
                                    ->check(CLI::IsMember({"battle-royale", "campaign"}));
    explore->add_option("--walks", exp.walks, "how many walks (seeds) (default 500)")->check(CLI::Range(1, 100000000));
    explore->add_option("--first-seed", exp.firstSeed, "the first walk's seed (default 1)")->check(kSeed);
    explore->add_option("--steps", exp.steps, "the random player's steps a walk (default 40)")
        ->check(CLI::Range(0, 100000));
    explore->add_option("--jobs", exp.jobs, "worker threads (default: one per core)")->check(CLI::Range(1, 1024));
    std::vector<std::string> exploreSets;
    explore->add_option("--set", exploreSets, "NAME=VALUE: a tunable's value in place of its table's (repeatable)")
        ->allow_extra_args(false)
        ->type_name("NAME=VALUE");
    explore->add_option("--fps", exp.fps, "frames per second, 30 to 240 (default 60)")
        ->check(CLI::Range(dz::app::kMinFps, dz::app::kMaxFps));
    explore->add_option_function<std::string>(
        "--out", [&](const std::string& dir) { exp.out = dir; }, "folder of the finding files (default explore)");

    CLI::App* play =
        app.add_subcommand("play", "play in a window (or --offscreen --screenshot FILE.png --at S for a picture) "
                                   "on the player's data folder, found as prefs finds it");
    play->fallthrough();
    dz::app::PlayOptions playOptions;
    addDataDir(play, "the player's files (default: $DROPZONE_DATA_DIR, else $XDG_DATA_HOME/dropzone, else "
                     "~/.local/share/dropzone)");
    play->add_option("--level", playOptions.game.level, "battle-royale or campaign")
        ->check(CLI::IsMember({"battle-royale", "campaign"}));
    play->add_option("--seed", playOptions.game.seed, "random seed (default 1)")->check(kSeed);
    play->add_option("--start", playOptions.game.start, "begin at this scene of the build list (default: the level)")
        ->type_name("SCENE");
    play->add_flag("--offscreen", playOptions.offscreen, "draw without a display");
    play->add_option_function<std::string>(
        "--screenshot", [&](const std::string& file) { playOptions.screenshot = file; },
        "write a PNG of the frame at --at");
    // Kept for its count(): playOptions.at is a plain number, so --at 0 and no --at leave the same
    // value behind.
    CLI::Option* playAt =
        play->add_option("--at", playOptions.at, "seconds of unscaled time to play before the picture (default 0)")
            ->check(kFinite)
            ->check(CLI::Range(0.0, 86400.0));
    play->add_option_function<std::string>(
        "--script", [&](const std::string& file) { playOptions.game.script = file; },
        "input script played first (for a picture of a scripted moment)");
    play->add_flag("--autoplay", playOptions.game.autoplay, "the seeded bot plays (after the script)");
    play->add_option_function<std::string>(
        "--record", [&](const std::string& file) { playOptions.record = file; },
        "write what the player did as an input script when the window closes");
    play->add_option_function<std::string>(
        "--trace", [&](const std::string& file) { playOptions.game.trace = file; }, "write the timeline to FILE");
    // Width and height are also asked for their counts later, since the numbers alone do not say
    // whether the user chose a size.
    CLI::Option* playWidth =
        play->add_option("--width", playOptions.width,
                         "picture or window width in pixels (default 640, or the window's last size)")
            ->transform(kDecimal)
            ->check(CLI::Range(1, 8192));
    CLI::Option* playHeight =
        play->add_option("--height", playOptions.height,
                         "picture or window height in pixels (default 360, or the window's last size)")
            ->transform(kDecimal)
            ->check(CLI::Range(1, 8192));
    play->add_option_function<std::string>(
        "--ui-dump", [&](const std::string& file) { playOptions.game.uiDump = file; },
        "write what is drawn on screen as JSON to FILE (at --at, else when the window closes)");

    std::vector<std::string> playSets;
    play->add_option("--set", playSets, "NAME=VALUE: a tunable's value in place of its table's (repeatable)")
        ->allow_extra_args(false)
        ->type_name("NAME=VALUE");

    CLI::App* tunables = app.add_subcommand("tunables", "the values a designer balances: name, default, range");
    std::string tunablesLevel;
    bool tunablesJson = false;
    tunables->add_option("--level", tunablesLevel, "only those acting on battle-royale or campaign")
        ->check(CLI::IsMember({"battle-royale", "campaign"}));
    tunables->add_flag("--json", tunablesJson, "one JSON array in place of the table");

    // Prints and returns the exit code in one go, so a check can end Main with `return
    // usage(...)`. It writes to stderr, which keeps stdout for what a command produces.
    auto usage = [](const std::string& problem) {
        std::cerr
            << "dropzone: " << problem << "\n"
            << "usage: dropzone [--data-dir DIR] [--version] simulate|batch|explore|play|demo|prefs|tunables ...  "
               "(dropzone --help)\n";
        return kUsageError;
    };
    try {
        // The order of the handlers matters. CallForHelp and CallForVersion derive from ParseError
        // in CLI11, so with the general handler first, --help would come out as a usage error with
        // code 2. For these two, app.exit prints the text asked for and returns 0.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return usage(e.what());
    }
    if (prefs->parsed()) {
        // As a prefix command, prefs leaves all that follows it unparsed, its own --data-dir
        // included. TakeDataDir writes to the same dataDir the parser may have filled, so in
        // --data-dir a prefs --data-dir b list the folder is b.
        std::vector<std::string> args = prefs->remaining();
        std::string problem;
        if (!TakeDataDir(args, dataDir, problem)) {
            return usage(problem);
        }
        // Tested here as well as below, because this branch returns before the common test and
        // --data-dir= may only just have been taken from the words.
        if (dataDir && dataDir->empty()) {
            return usage("--data-dir must name a folder");
        }
        int code = dz::RunPrefsCommand(args, dz::ResolveDataFolder(dataDir), std::cout, std::cerr);
        // Output still in the buffer can fail to be written after the command has finished, on a
        // full disk for example. The flush comes before the return so that such a failure replaces
        // the command's own code.
        if (!dz::app::FlushedStdout("dropzone prefs", std::cout, std::cerr)) {
            return dz::app::kExitOutputFailed;
        }
        return code;
    }
    if (dataDir && dataDir->empty()) {
        return usage("--data-dir must name a folder");
    }
    // An empty scene name is no scene: not the default taken by leaving the option out.
    for (CLI::App* command : {simulate, play}) {
        // The count is tested along with the text, because an empty field by itself may only mean
        // that the option was left out.
        if (command->parsed() && command->get_option("--start")->count() > 0 &&
            (command == simulate ? sim.start : playOptions.game.start).empty()) {
            return usage("--start needs a scene's name");
        }
    }
    // Every --set is checked before anything runs: a name, a number, a range.
    auto takeSets = [&](const std::vector<std::string>& texts, std::vector<dz::content::TunableSet>& sets,
                        std::string& problem) {
        // Stops at the first bad text. The sets parsed before it stay in `sets`, which does no
        // harm as long as the caller gives up on false, as each caller here does. Good ones keep
        // the order of the command line, and a name given twice is added twice.
        for (const std::string& text : texts) {
            dz::content::TunableSet set;
            if (std::string why = dz::content::ParseTunableSet(text, set); !why.empty()) {
                problem = "--set: " + why;
                return false;
            }
            sets.push_back(set);
        }
        return true;
    };
    if (tunables->parsed()) {
        int code = dz::app::RunTunables(tunablesLevel, tunablesJson, std::cout);
        if (!dz::app::FlushedStdout("dropzone tunables", std::cout, std::cerr)) {
            return dz::app::kExitOutputFailed;
        }
        return code;
    }
    if (simulate->parsed()) {
        if (std::string problem; !takeSets(simSets, sim.sets, problem)) {
            return usage(problem);
        }
        // --data-dir, else $DROPZONE_DATA_DIR; without either the run gets a fresh temporary folder, so a
        // simulation never plays on the player's own saves by chance.
        sim.dataDir = dataDir;
        // The variable counts only when the option is absent, and an empty variable counts as
        // unset. With --data-dir a and DROPZONE_DATA_DIR=b the folder is a; with only the variable
        // it is b; with DROPZONE_DATA_DIR= the field stays unset.
        if (const char* own = std::getenv("DROPZONE_DATA_DIR"); !sim.dataDir && own != nullptr && *own != '\0') {
            sim.dataDir = own;
        }
        // Lives in this block so that it is in place before the run starts and lasts until the run
        // returns. Batch, explore and play follow the same pattern.
        dz::app::StopSignals signals;
        sim.stopSignal = &dz::app::StopSignals::Received();
        return dz::app::RunSimulate(sim, std::cout, std::cerr);
    }
    // compare and merge are subcommands of batch, so batch->parsed() is true for them as well.
    // Both have to be tested before the plain batch branch, or they would start a batch of
    // matches.
    if (compare->parsed()) {
        // These are batch's own options, not those of compare, and one with a count was typed by
        // the user. So batch --matches 5 compare a b is refused with --matches named in the
        // message.
        for (const CLI::Option* option : batch->get_options()) {
            if (option->count() > 0 && option->get_name() != "--help") {
                return usage("batch compare takes two line files, not " + option->get_name());
            }
        }
        return dz::app::RunBatchCompare(compareFiles[0], compareFiles[1], std::cout, std::cerr);
    }
    if (merge->parsed()) {
        // The shards' lines say what was played; the batch's own options would be silently left unused.
        for (const CLI::Option* option : batch->get_options()) {
            // Here --out and --picture are batch's as well: batch --out x merge a b is refused,
            // while batch merge a b --out x fills mergeOut and passes.
            if (option->count() > 0 && option->get_name() != "--help") {
                return usage("batch merge takes files, --out and --picture, not " + option->get_name());
            }
        }
        return dz::app::RunBatchMerge({mergeFiles.begin(), mergeFiles.end()}, mergeOut, std::cout, std::cerr,
                                      mergePicture);
    }
    if (batch->parsed()) {
        // Every match plays on a fresh folder of its own, so that its line depends on its seed alone.
        if (dataDir) {
            return usage("batch takes no --data-dir: each match plays on a fresh temporary folder");
        }
        if (std::string problem; !takeSets(batSets, bat.sets, problem)) {
            return usage(problem);
        }
        // The order of the command line is kept, and a bad sweep returns before the first match is
        // played.
        for (const std::string& text : batSweeps) {
            dz::app::Sweep sweep;
            if (std::string problem = dz::app::ParseSweep(text, sweep); !problem.empty()) {
                return usage("--sweep: " + problem);
            }
            bat.sweeps.push_back(std::move(sweep));
        }
        dz::app::StopSignals signals;
        bat.stopSignal = &dz::app::StopSignals::Received();
        // The bar redraws its line in place: only a person at a terminal wants that, not a log file.
        if (isatty(STDERR_FILENO) != 0) {
            // The bar goes to stderr and the test is on stderr too, so a user who sends stdout to
            // a file still sees it. Without a terminal there, progress keeps the value
            // BatchOptions gave it.
            bat.progress = &std::cerr;
        }
        return dz::app::RunBatch(bat, std::cout, std::cerr);
    }
    if (explore->parsed()) {
        // A level named alone is walked from its own start, as simulate plays it.
        if (exploreLevel->count() > 0 && exploreStart->count() == 0) {
            exp.start.clear();
        }
        if (std::string problem; !takeSets(exploreSets, exp.sets, problem)) {
            return usage(problem);
        }
        dz::app::StopSignals signals;
        exp.stopSignal = &dz::app::StopSignals::Received();
        if (isatty(STDERR_FILENO) != 0) {
            exp.progress = &std::cerr;
        }
        return dz::app::RunExplore(exp, std::cout, std::cerr);
    }
    if (play->parsed()) {
        // The player's own folder, as the prefs command finds it: settings, achievements and saved games made
        // in the window are kept, and `prefs` reads and edits what the window plays with.
        if (std::string problem; !takeSets(playSets, playOptions.game.sets, problem)) {
            return usage(problem);
        }
        // One of the two is enough: --width 800 alone counts as a given size, with the height at
        // its default.
        playOptions.sizeGiven = playWidth->count() > 0 || playHeight->count() > 0;
        playOptions.game.dataDir = dz::ResolveDataFolder(dataDir);
        // An empty path from ResolveDataFolder is turned into no folder, so RunPlay is not handed
        // an empty name as if it were a place to keep files.
        if (playOptions.game.dataDir->empty()) {
            playOptions.game.dataDir.reset();
        }
        dz::app::StopSignals signals;
        playOptions.game.stopSignal = &dz::app::StopSignals::Received();
        // Set only when --at was typed. Copying the default 0 would ask for the dump at the very
        // start, where the help promises it when the window closes.
        if (playAt->count() > 0) {
            playOptions.game.uiDumpAt = playOptions.at;
        }
        return dz::app::RunPlay(playOptions, std::cout, std::cerr);
    }
    // dataDir is not passed on, in keeping with the option's help text, which says the demo keeps
    // no files.
    if (demo->parsed()) {
        return dz::app::RunDemo(std::cout, std::cerr, demoSeed, demoSeconds, demoFps);
    }
    // Reached when the line parsed but named no command. The help goes to stderr, as this still
    // counts as a usage error with code 2.
    std::cerr << app.help();
    return usage("name a command");
}

} // namespace

int main(int argc, char** argv)
{
    // Caught here so that the stack unwinds: a run's temporary folder is removed on this path too.
    try {
        // Errors in the user's words do not arrive here, since Main turns CLI11's parse errors
        // into code 2. A mistake in the option declarations themselves, such as one name added
        // twice, throws before Main's own try and ends here with 70.
        return Main(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "dropzone: " << e.what() << "\n";
    }
    return kInternalError;
}
