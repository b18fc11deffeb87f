#include "LootBoxScene.hpp"

#include "content/Layers.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/ui/Button.hpp"

namespace dz::test {

LootBoxScene::LootBoxScene()
{
    GameObject& ground = world.CreateGameObject("Ground");
    ground.SetLayer(content::layers::kGround);
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {400, 1, 400};
    player = content::BuildPlayer(world, {-10, 0, 0});
    screen = &content::BuildLootBoxScreen(world);
    Step();
}

LootBoxController& LootBoxScene::PlaceBox(const content::LootBoxSpec& entry, float x, float z)
{
    GameObject& box = world.Instantiate(content::LootBoxTemplate(entry), {x, 2.0f, z}, glm::quat(1, 0, 0, 0));
    Advance(1.5);
    return *box.GetComponent<LootBoxController>();
}

void LootBoxScene::WalkTo(float x, float z)
{
    player.root->transform().SetPosition({x, 0, z});
    // Triggers are decided at fixed steps, which a short frame may not have.
    Step(3);
}

bool LootBoxScene::Click(const std::string& name)
{
    GameObject* object = world.Find(name);
    Button* button = object != nullptr ? object->GetComponent<Button>() : nullptr;
    return button != nullptr && button->Click();
}

void LootBoxScene::Collect(LootBoxController& box)
{
    // Beside the box, inside its volume but clear of its shell.
    WalkTo(box.transform().Position().x - 1.2f, box.transform().Position().z);
    EXPECT_TRUE(Shown("btn_OpenBox"));
    // As the match manager answers the open-box button when a video can be shown.
    screen->InitWatchVideoPanel(true, [] {});
    EXPECT_TRUE(Click("btn_WatchVideo"));
    screen->VideoCompleted();
    EXPECT_TRUE(Click("btn_CollectReward"));
    Step();
}

} // namespace dz::test
