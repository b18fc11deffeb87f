#include "app/Play.hpp"

#include "app/Messages.hpp"
#include "app/Outputs.hpp"
#include "platform/io/Files.hpp"

#include "app/SoundOutput.hpp"
#include "app/WindowSession.hpp"
#include "app/WindowSizePrefs.hpp"
#include "platform/input/Input.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <streambuf>

#ifdef DZ_HAVE_RENDER
#include "platform/render/gl/OffscreenRenderer.hpp"
#endif
#ifdef DZ_HAVE_WINDOW
#include "platform/render/gl/GameWindow.hpp"
#endif

namespace dz::app {

namespace {

// Takes the timeline and keeps none of it: a picture is what play writes.
class DiscardBuffer : public std::streambuf {
  protected:
    // Returning eof would mean failure and turn the stream bad, as if the timeline could not be
    // written. A call may pass eof itself, so that is changed into another value; xsputn likewise
    // claims all n bytes.
    int overflow(int c) override { return c == traits_type::eof() ? traits_type::not_eof(c) : c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

} // namespace

namespace {

bool WriteRecording(const PlayOptions& options, const WindowSession& session, std::ostream& out, std::ostream& err)
{
    if (!options.record) {
        return true;
    }
    // Replaced whole, so a failed write leaves an older recording as it was.
    std::string text = "# recorded by dropzone play; replay with: dropzone simulate --script FILE";
    if (std::optional<glm::ivec2> size = session.TapSize(); size && (size->x != 640 || size->y != 360)) {
        // Taps press where the interface was laid out in the window.
        text += " --width " + std::to_string(size->x) + " --height " + std::to_string(size->y);
    }
    text += "\n" + session.Recorded();
    std::string why;
    if (!WriteOutputFile(*options.record, text, why)) {
        err << "dropzone play: cannot write " << Quoted(options.record->string()) << ": " << why << "\n";
        return false;
    }
    out << "dropzone play: recorded " << Quoted(options.record->string()) << "\n";
    return true;
}

#ifdef DZ_HAVE_RENDER
int RunScreenshot(const PlayOptions& options, std::ostream& out, std::ostream& err)
{
    std::string problem;
    std::unique_ptr<OffscreenRenderer> renderer = OffscreenRenderer::Create(options.width, options.height, problem);
    if (!renderer) {
        err << "dropzone play: cannot draw offscreen: " << problem << "\n";
        return kExitNoRenderer;
    }
    SimulateOptions game = options.game;
    game.seconds = options.at;
    // The picture is of the moment asked for, whatever happens in the match before it.
    game.playOn = true;
    bool written = false;
    game.atEnd = [&](World& world) {
        SceneView view =
            GatherScene(world, static_cast<float>(renderer->Width()) / static_cast<float>(renderer->Height()));
        UiView ui = BuildUi(world, renderer->Width(), renderer->Height(), renderer->Font());
        std::string why;
        written = renderer->Draw(view, &ui).WritePng(*options.screenshot, why);
    };
    DiscardBuffer discard;
    std::ostream timeline(&discard);
    int code = RunSimulate(game, timeline, err);
    if (code != kExitOk) {
        return code;
    }
    if (!written) {
        err << "dropzone play: cannot write " << Quoted(options.screenshot->string()) << "\n";
        return kExitOutputFailed;
    }
    out << "dropzone play: wrote " << Quoted(options.screenshot->string()) << "\n";
    return kExitOk;
}
#endif

// The window's way of playing: events in, the session's steps on the World, each frame drawn.
int RunWindowed(const PlayOptions& options, std::ostream& out, std::ostream& err)
{
    SimulateOptions game = options.game;
    game.playOn = true;
    WindowSession session(options.width, options.height);
    std::function<std::vector<WindowEvent>(World&)> events = options.events;
    std::function<void(World&)> draw;
#ifdef DZ_HAVE_RENDER
    std::unique_ptr<OffscreenRenderer> offscreen;
#endif
#ifdef DZ_HAVE_WINDOW
    std::unique_ptr<GameWindow> window;
#endif
    if (events) {
#ifdef DZ_HAVE_RENDER
        std::string problem;
        offscreen = OffscreenRenderer::Create(options.width, options.height, problem);
        if (offscreen) {
            draw = [&](World& world) {
                SceneView view =
                    GatherScene(world, static_cast<float>(options.width) / static_cast<float>(options.height));
                UiView ui = BuildUi(world, options.width, options.height, offscreen->Font());
                offscreen->Draw(view, &ui, false);
            };
        }
#endif
    } else {
#ifdef DZ_HAVE_WINDOW
        // Without a display SDL may still find a driver that shows nothing, and the game would play unseen until
        // killed. A driver named on purpose (offscreen, kmsdrm, ...) is the user's choice.
        auto set = [](const char* name) {
            const char* value = std::getenv(name);
            return value != nullptr && *value != '\0';
        };
        if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
            err << "dropzone play: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set); "
                   "name one, set SDL_VIDEODRIVER (offscreen plays unseen), or draw a picture with --offscreen "
                   "--screenshot FILE.png\n";
            return kExitNoRenderer;
        }
        std::string problem;
        window = GameWindow::Open("Drop Zone", options.width, options.height, game.fps, problem);
        if (!window) {
            err << "dropzone play: cannot open a window: " << problem << "\n";
            return kExitNoRenderer;
        }
        bool sized = false;
        events = [&window, sized](World& world) mutable {
            window->HoldCursor(Input::Of(world).CursorLocked());
            std::vector<WindowEvent> polled = window->Poll();
            if (!sized) {
                // The window's pixels can outnumber the size asked for (a high-density screen): the session
                // hit-tests in the pixels the window reports.
                sized = true;
                WindowEvent size;
                size.kind = WindowEvent::Kind::Resized;
                size.width = window->Width();
                size.height = window->Height();
                polled.insert(polled.begin(), size);
            }
            return polled;
        };
        draw = [&](World& world) { window->Show(world); };
        // Heard from the first frame on, where the menu's start sound plays; without audio it plays on silent.
        game.setUp = [&err, setUp = game.setUp](World& world) {
            AttachMixerOutput(world, err);
            if (setUp) {
                setUp(world);
            }
        };
        // A window plays until it is closed.
        game.seconds = std::max(game.seconds, 1.0e9);
#else
        err << "dropzone play: this build has no window (configured without SDL2: libsdl2-dev)\n";
        return kExitNoRenderer;
#endif
    }
    // The size the player leaves the window at, in the units it opens with; kept once the World is gone.
    WindowSize opened{options.width, options.height};
    std::optional<WindowSize> left;
    auto sizeNow = [&](const WindowEvent& e) -> std::optional<WindowSize> {
#ifdef DZ_HAVE_WINDOW
        if (window) {
            WindowSize size;
            return window->WindowSize(size.width, size.height) ? std::optional(size) : left;
        }
#endif
        return WindowSize{e.width, e.height};
    };
    game.beforeFrame = [&](World& world) {
        std::vector<WindowEvent> polled = events(world);
        for (const WindowEvent& e : polled) {
            if (e.kind == WindowEvent::Kind::Resized) {
                left = sizeNow(e);
            }
        }
        return session.BeforeFrame(world, polled);
    };
    // However the run stopped (the window closed, a signal, the game quit), the recording ends there too.
    game.atEnd = [&session](World& world) { session.Finish(world); };
    if (draw) {
        game.afterFrame = draw;
    }
    DiscardBuffer discard;
    std::ostream discarded(&discard);
    int code = RunSimulate(game, game.trace ? out : discarded, err);
    bool recorded = WriteRecording(options, session, out, err);
    if (std::string why; left && *left != opened && game.dataDir && !WriteWindowSize(*game.dataDir, *left, why)) {
        err << "dropzone play: cannot keep the window's size: " << why << "\n";
    }
    if (code != kExitOk) {
        return code;
    }
    return recorded ? kExitOk : kExitOutputFailed;
}

} // namespace

int RunPlay(const PlayOptions& given, std::ostream& out, std::ostream& err)
{
    // Taps, keyboard navigation and the dump see the interface laid out as the picture or window shows it.
    PlayOptions options = given;
    // A window opens at the size the player last left it at; a picture is always of the size asked for.
    if (!options.sizeGiven && !options.screenshot && options.game.dataDir) {
        if (std::optional<WindowSize> kept = ReadWindowSize(*options.game.dataDir)) {
            options.width = kept->width;
            options.height = kept->height;
        }
    }
    options.game.command = "dropzone play";
    options.game.width = options.width;
    options.game.height = options.height;
    if (!std::isfinite(options.at) || options.at < 0.0) {
        err << "dropzone play: --at must be a number not below 0\n";
        return kExitUsage;
    }
    if (options.screenshot && !options.offscreen) {
        err << "dropzone play: --screenshot takes --offscreen (a picture of a moment, drawn without a window)\n";
        return kExitUsage;
    }
    if (options.screenshot && options.record) {
        err << "dropzone play: --record writes what a player did in the window; a picture has no player\n";
        return kExitUsage;
    }
    if (options.offscreen && !options.screenshot && !options.events) {
        err << "dropzone play: --offscreen draws a picture: give --screenshot FILE.png [--at S]\n";
        return kExitUsage;
    }
    // Before the first frame: a game's recording must not be lost when the window closes.
    if (!CheckOutputs(options.game.command,
                      {{"--screenshot", &options.screenshot},
                       {"--record", &options.record},
                       {"--trace", &options.game.trace},
                       {"--ui-dump", &options.game.uiDump}},
                      err)) {
        return kExitUsage;
    }
    if (options.screenshot) {
#ifdef DZ_HAVE_RENDER
        return RunScreenshot(options, out, err);
#else
        (void)out;
        err << "dropzone play: this build has no renderer (configured without DZ_BUILD_RENDER)\n";
        return kExitNoRenderer;
#endif
    }
    return RunWindowed(options, out, err);
}

} // namespace dz::app
