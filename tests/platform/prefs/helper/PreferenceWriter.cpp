// A second process for the preference tests: it opens the store file it is given, writes one int under one key
// and ends. Exit code 0 when the write was saved, 1 when it was not, 2 on wrong arguments; the store's log lines go
// to stderr. Built with the tests, so the engine's two-process cases need nothing of the game.

#include "platform/log/Log.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/time/GameClock.hpp"
#include "platform/trace/Timeline.hpp"

#include <charconv>
#include <iostream>
#include <string_view>
#include <system_error>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: preference_writer FILE KEY INT\n";
        return 2;
    }
    std::string_view text = argv[3];
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        std::cerr << "preference_writer: not an int: " << text << '\n';
        return 2;
    }
    dz::GameClock clock;
    dz::Timeline timeline(clock);
    dz::Log log(timeline);
    log.SetEcho(false);
    bool saved = false;
    {
        dz::PreferenceStore store(log, timeline);
        saved = store.Open(argv[1]) && store.SetInt(argv[2], value);
    }
    for (const auto& line : log.Lines()) {
        std::cerr << line.text << '\n';
    }
    return saved ? 0 : 1;
}
