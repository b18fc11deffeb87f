#pragma once

#include "platform/render/SceneView.hpp"
#include "platform/render/UiView.hpp"
#include "platform/render/gl/OffscreenRenderer.hpp"
#include "support/WorldFixture.hpp"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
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

    // The interface alone, laid out and drawn over the sky, as the window lays it out at this size.
    UiView Ui() { return BuildUi(world, kWidth, kHeight, renderer->Font()); }
    RgbImage Shot()
    {
        UiView ui = Ui();
        return renderer->Draw(SceneView{}, &ui);
    }
    // Pixels of letters (near white) in a block of the picture, x0..x1 by y0..y1 (pixels, y down).
    static int Ink(const RgbImage& p, int x0, int y0, int x1, int y1)
    {
        int ink = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                ink += glm::length(p.UnitAt(x, y) - glm::vec3(1.0f)) < 0.3f ? 1 : 0;
            }
        }
        return ink;
    }

    std::unique_ptr<OffscreenRenderer> renderer;
};

} // namespace dz::test
