/*
 * Filters addresses, records the accepted ones and hands them to an optional handler. Open checks
 * with IsOpenable, writes the timeline line and then calls the handler; the desktop handler starts
 * a child process through Spawn. Child ids gather in children_, which Reap thins without blocking
 * at the start of a frame and empties with blocking in the destructor.
 */
#include "platform/web/UrlOpener.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace dz {

namespace {

// prefix must already be lower case, since only text is folded.
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

UrlOpener& UrlOpener::Of(World& world)
{
    if (UrlOpener* opener = world.GetService<UrlOpener>()) {
        return *opener;
    }
    return world.AddService<UrlOpener>(world);
}

UrlOpener::~UrlOpener()
{
    Reap(true);
}

bool UrlOpener::IsOpenable(std::string_view url)
{
    std::string_view rest;
    if (StartsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (StartsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    for (char c : url) {
        // The cast matters where char is signed: bytes from 0x80 up would otherwise be negative
        // and count as control characters.
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) {
            return false;
        }
    }
    // The host runs up to the first '/', '?' or '#'; credentials and a port may sit in it, a host must remain.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    std::size_t at = authority.rfind('@');
    std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    // A bracketed IPv6 host contains colons itself, so it is left whole; otherwise the port is
    // cut, and ":80" alone leaves no host.
    if (!host.empty() && host.front() != '[') {
        host = host.substr(0, host.find(':'));
    }
    return !host.empty();
}

bool UrlOpener::Open(std::string_view url)
{
    if (!IsOpenable(url)) {
        world_->GetLog().Warning("Open URL: refused \"" + std::string(url) +
                                 "\": only absolute http and https addresses are opened");
        return false;
    }
    std::string address(url);
    world_->GetTimeline().Record("url").Str("url", address);
    // A failing handler only adds a warning; the address was accepted and recorded, so the result
    // stays true.
    if (handler_ && !handler_(address)) {
        world_->GetLog().Warning("Open URL: the desktop could not open " + address);
    }
    return true;
}

void UrlOpener::UseDesktopOpener(std::string program)
{
    SetHandler([this, program = std::move(program)](const std::string& url) { return Spawn(program, url); });
}

bool UrlOpener::Spawn(const std::string& program, const std::string& url)
{
    // argv of the opener: its own name and the address, nothing a shell would read.
    std::string arg0 = program;
    std::string arg1 = url;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH and returns the error number itself rather than setting errno.
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        world_->GetLog().Warning("Open URL: cannot start " + program + ": " + std::strerror(rc));
        return false;
    }
    children_.push_back(pid);
    return true;
}

void UrlOpener::OnFrameBegin()
{
    if (!children_.empty()) {
        Reap(false);
    }
}

void UrlOpener::Reap(bool wait)
{
    auto done = [wait](pid_t pid) {
        int status = 0;
        pid_t r = 0;
        do {
            // Gives 0 only for a child still running under WNOHANG, so only that one stays in the
            // list.
            r = waitpid(pid, &status, wait ? 0 : WNOHANG);
        } while (r < 0 && errno == EINTR);
        // Gone (collected, or not ours any more) or still running.
        return r != 0;
    };
    children_.erase(std::remove_if(children_.begin(), children_.end(), done), children_.end());
}

} // namespace dz
