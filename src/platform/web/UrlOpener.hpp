#pragma once

#include "platform/core/World.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace dz {

// Opens web pages for one World (a World service, UrlOpener::Of): the store pages, the privacy policy, a
// mission's link. Only absolute http and https addresses with a host are opened; anything else is one warning
// line and nothing opens, since the address may come from a downloaded list. Every opened address is a "url"
// line on the timeline. Headless that is all; a windowed build hands the address on to its desktop handler
// (UseDesktopOpener), which starts the desktop's opener program directly, with the address as its one
// argument and no shell in between.
class UrlOpener : public WorldService {
  public:
    // Reaps the opener programs of earlier frames.
    static constexpr ServiceOrder kServiceOrder{40};

    // Given the address; returns false when it could not hand it on.
    using Handler = std::function<bool(const std::string&)>;

    static UrlOpener& Of(World& world);
    explicit UrlOpener(World& world) : world_(&world) {}
    ~UrlOpener() override;
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    // True when the address was accepted (and recorded); false, with a warning line, when refused.
    bool Open(std::string_view url);

    // Absolute http or https, a host, and no spaces or control characters.
    static bool IsOpenable(std::string_view url);

    // Where accepted addresses go after the timeline; none by default (headless).
    void SetHandler(Handler handler) { handler_ = std::move(handler); }
    // Hands addresses to program (looked up on PATH), started without a shell; its exit is collected each frame.
    void UseDesktopOpener(std::string program = "xdg-open");

    void OnFrameBegin() override;

  private:
    bool Spawn(const std::string& program, const std::string& url);
    void Reap(bool wait);

    World* world_;
    Handler handler_;
    std::vector<pid_t> children_;
};

} // namespace dz
