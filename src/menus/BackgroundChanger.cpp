/*
 * Shows a first picture when the object wakes and steps through the list on clicks, with Awake
 * making sure that Show gets valid indices.
 */
#include "menus/BackgroundChanger.hpp"

#include "platform/log/Log.hpp"
#include "platform/math/Random.hpp"
#include "platform/ui/SpriteRenderer.hpp"

#include <string>

namespace dz {

void BackgroundChanger::Awake()
{
    // An empty list gives -1, which OnClick later takes as the sign to do nothing.
    maxSize = static_cast<int>(imagesAvailable.size()) - 1;
    if (maxSize < 0) {
        GetLog().Error("The menu background has no pictures");
        return;
    }
    if (currentImage < 0 || currentImage > maxSize) {
        GetLog().Warning("The menu background's first picture " + std::to_string(currentImage) + " is not one of its " +
                         std::to_string(maxSize + 1) + "; starting from the first");
        currentImage = 0;
    }
    if (startRandom) {
        int drawn = CosmeticRand().Range(0, maxSize + 1);
        Show(drawn);
    } else {
        Show(currentImage);
    }
}

void BackgroundChanger::OnClick()
{
    if (maxSize < 0) {
        return;
    }
    // Wraps after the last picture: with four, 2 goes to 3 and 3 to 0.
    currentImage = currentImage >= maxSize ? 0 : currentImage + 1;
    Show(currentImage);
}

void BackgroundChanger::Show(int index)
{
    if (SpriteRenderer* renderer = backGround.Get()) {
        renderer->sprite = imagesAvailable[static_cast<std::size_t>(index)];
    }
}

} // namespace dz
