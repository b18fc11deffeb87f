// The CPU side of a drawn frame (what is seen, culled and batched; the interface laid out) and the whole frame
// through Mesa's software GL, over a level with its HUD and many enemies. Only in builds with the renderer.
#ifdef DZ_HAVE_RENDER

#include "content/LevelParts.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/render/gl/OffscreenRenderer.hpp"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The ground, its buildings, the player with the HUD, and count enemies (two soldiers to a dog) in rings
// around a camera standing over the middle of the map looking across it.
std::unique_ptr<dz::World> Level(int count)
{
    auto world = std::make_unique<dz::World>();
    dz::content::BuildGround(*world);
    dz::content::PlayerParts player = dz::content::BuildPlayer(*world, {0, 0, -120});
    dz::content::BuildHud(*world, player);
    for (int i = 0; i < count; ++i) {
        dz::GameObject& enemy = i % 3 == 2 ? dz::content::DogTemplate(*world) : dz::content::SoldierTemplate(*world);
        float angle = static_cast<float>(i) * 2.39996f;
        float radius = 10.0f + 1.5f * static_cast<float>(i % 100);
        enemy.transform().SetPosition({radius * std::cos(angle), 0.0f, radius * std::sin(angle)});
    }
    dz::GameObject& camera = world->CreateGameObject("BenchCamera");
    camera.SetTag(dz::Camera::kMainCameraTag);
    camera.AddComponent<dz::Camera>();
    camera.transform().SetPosition({0, 30, -150});
    camera.transform().SetEulerAngles({12, 0, 0});
    // The first-person camera would win the main camera's place: the bench looks from above.
    if (dz::GameObject* eyes = world->Find("PlayerCamera")) {
        eyes->SetActive(false);
    }
    // Not stepped: the picture needs no frame played, and enemies off a navigation mesh would only warn.
    return world;
}

void BM_RenderFrameCpu(benchmark::State& state)
{
    std::unique_ptr<dz::World> world = Level(static_cast<int>(state.range(0)));
    std::unique_ptr<dz::UiFont> font = dz::UiFont::Load(dz::UiFont::kDefaultFile);
    std::size_t items = 0;
    std::size_t vertices = 0;
    for (auto _ : state) {
        dz::SceneView view = dz::GatherScene(*world, static_cast<float>(kWidth) / kHeight);
        dz::UiView ui = dz::BuildUi(*world, kWidth, kHeight, font.get());
        items = view.items.size();
        vertices = ui.vertices.size();
        benchmark::DoNotOptimize(view.items.data());
        benchmark::DoNotOptimize(ui.vertices.data());
    }
    state.counters["drawn"] = static_cast<double>(items);
    state.counters["ui_vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_RenderFrameCpu)->Arg(71)->Arg(500)->Unit(benchmark::kMicrosecond);

// The whole frame as the window draws it at 1280x720, waited for: on this machine's software GL the time is
// the driver's rasterising on the CPU.
void BM_RenderFrameSoftwareGl(benchmark::State& state)
{
    std::string problem;
    std::unique_ptr<dz::OffscreenRenderer> renderer = dz::OffscreenRenderer::Create(kWidth, kHeight, problem);
    if (!renderer) {
        state.SkipWithError(("no offscreen GL: " + problem).c_str());
        return;
    }
    std::unique_ptr<dz::World> world = Level(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        dz::SceneView view = dz::GatherScene(*world, static_cast<float>(kWidth) / kHeight);
        dz::UiView ui = dz::BuildUi(*world, kWidth, kHeight, renderer->Font());
        renderer->Draw(view, &ui, false);
        renderer->Finish();
    }
}
BENCHMARK(BM_RenderFrameSoftwareGl)->Arg(71)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

#endif
