#pragma once

#include "platform/render/SceneView.hpp"
#include "platform/render/UiView.hpp"
#include "platform/render/gl/OffscreenRenderer.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace dz::test {

// A World and an offscreen renderer of one size. Where this machine cannot make a GL context without a display
// the test is skipped; a fixture that sets up more after this one's SetUp checks IsSkipped() first.
template <int Width, int Height> class RendererFixture : public WorldFixture {
  protected:
    static constexpr int kWidth = Width;
    static constexpr int kHeight = Height;

    void SetUp() override
    {
        std::string problem;
        renderer = OffscreenRenderer::Create(kWidth, kHeight, problem);
        if (!renderer) {
            GTEST_SKIP() << "no OpenGL context without a display on this machine: " << problem;
        }
    }

    // The scene from its main camera with the interface over it.
    RgbImage SceneAndUi()
    {
        SceneView view = GatherScene(world, static_cast<float>(kWidth) / kHeight);
        UiView ui = BuildUi(world, kWidth, kHeight, renderer->Font());
        return renderer->Draw(view, &ui);
    }

    std::unique_ptr<OffscreenRenderer> renderer;
};

} // namespace dz::test
