#include "app/Play.hpp"

#include "app/Messages.hpp"

#include <cmath>
#include <iostream>
#include <streambuf>

#ifdef DZ_HAVE_RENDER
#include "platform/render/gl/OffscreenRenderer.hpp"
#endif

namespace dz::app {

namespace {

// Takes the timeline and keeps none of it: a picture is what play writes.
class DiscardBuffer : public std::streambuf {
  protected:
    int overflow(int c) override { return c == traits_type::eof() ? traits_type::not_eof(c) : c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

} // namespace

int RunPlay(const PlayOptions& options, std::ostream& out, std::ostream& err)
{
    if (!options.offscreen || !options.screenshot) {
        err << "dropzone play: only --offscreen --screenshot FILE.png --at S is built so far; the window is not\n";
        return kExitUsage;
    }
    if (!std::isfinite(options.at) || options.at < 0.0) {
        err << "dropzone play: --at must be a number not below 0\n";
        return kExitUsage;
    }
#ifndef DZ_HAVE_RENDER
    (void)out;
    err << "dropzone play: this build has no renderer (configured without DZ_BUILD_RENDER)\n";
    return kExitNoRenderer;
#else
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
    game.trace.reset();
    bool written = false;
    game.atEnd = [&](World& world) {
        SceneView view = GatherScene(world, static_cast<float>(renderer->Width()) /
                                                static_cast<float>(renderer->Height()));
        UiView ui = BuildUi(world, renderer->Width(), renderer->Height(), renderer->Font());
        written = renderer->Draw(view, &ui).WritePng(*options.screenshot);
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
#endif
}

} // namespace dz::app
