/*
 * Turns the HUD's final figures into the text of the end panel and handles its three buttons.
 * OnEnable gets all figures and the failed flag in one StatusBar call, then takes the defeat or
 * the victory branch. Both branches record the outcome, send their wording through WriteBlock and
 * their numbers through giveReward. Restart and MainMenu load a scene, while Next leaves the scene
 * alone and opens a web page.
 */
#include "match/GameFinishStats.hpp"

#include "ads/AdsManager.hpp"
#include "match/StatusBar.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Text.hpp"
#include "platform/web/UrlOpener.hpp"
#include "shared/PrefKeys.hpp"
#include "shared/StorePages.hpp"

#include <string>

namespace dz {

namespace {

void Write(const Ref<Text>& text, const std::string& value)
{
    if (Text* t = text.Get()) {
        t->SetText(value);
    }
}

void RequestInterstitial(World& world)
{
    if (AdsManager* ads = AdsManager::Instance(world).Get()) {
        ads->ShowInterstitial();
    }
}

} // namespace

const char* GameFinishStats::RankFor(int headShots)
{
    // The tests run from the highest limit down and the first match wins, so their order matters:
    // 17 fails 30 and 20, passes 15 and gives "Hardened". Below 10, zero and negative counts
    // included, the result is "Recruit".
    if (headShots >= 30) {
        return "Realistic";
    }
    if (headShots >= 20) {
        return "Veteran";
    }
    if (headShots >= 15) {
        return "Hardened";
    }
    if (headShots >= 10) {
        return "Regular";
    }
    return "Recruit";
}

void GameFinishStats::OnEnable()
{
    StatusBar* hud = StatusBar::instance(GetWorld()).Get();
    if (hud == nullptr) {
        GetLog().Warning("End panel shown without a status HUD: nothing to show");
        return;
    }
    int killed = 0;
    int headShots = 0;
    int health = 0;
    bool failed = false;
    // This call also requests an interstitial, so reading the figures is not free of side effects.
    hud->GetGameOverStats(killed, headShots, health, failed);
    if (failed) {
        GameOver(killed, headShots, health);
    } else {
        GameComplete(killed, headShots, health);
    }
}

void GameFinishStats::WriteBlock(const char* title, const char* subTitle, const char* description, bool next)
{
    Write(Title, title);
    Write(SubTitle, subTitle);
    Write(Discription, description);
    if (GameObject* button = NextGame.Get()) {
        button->SetActive(next);
    }
}

void GameFinishStats::GameOver(int enemyKilled, int headShoots, int /*remainingHealth*/)
{
    lastOutcome_ = Outcome::Defeat;
    WriteBlock("Game Over", "Better Luck!", "Don't Falter Soldier! Try Achieving Mission Objective Again!", false);
    // A defeat reports 0 health whatever the HUD returned.
    giveReward(enemyKilled, headShoots, 0);
}

void GameFinishStats::GameComplete(int enemyKilled, int headShoots, int remainingHealth)
{
    lastOutcome_ = Outcome::Victory;
    WriteBlock("Game Finished", "Congrats!",
               "Congratulation you have cleared the mission successfully.for next mission download next part from app "
               "store.",
               true);
    giveReward(enemyKilled, headShoots, remainingHealth);
}

void GameFinishStats::giveReward(int enemyKilled, int headShoots, int remainingHealth)
{
    Write(reward_enenmyKilled, std::to_string(enemyKilled));
    Write(reward_headShoot, std::to_string(headShoots));
    Write(reward_remainingHealth, std::to_string(remainingHealth));
    Write(Total, RankFor(headShoots));
}

void GameFinishStats::Restart()
{
    // Set before the load, so the restarted match does not depend on the time scale the last one
    // ended with.
    GetWorld().SetTimeScale(1.0f);
    GetWorld().Scenes().LoadScene(GetWorld().Scenes().ActiveSceneIndex());
}

void GameFinishStats::MainMenu()
{
    RequestInterstitial(GetWorld());
    GetWorld().SetTimeScale(1.0f);
    GetWorld().Scenes().LoadScene(scenes::kMainMenu);
}

void GameFinishStats::Next()
{
    RequestInterstitial(GetWorld());
    UrlOpener::Of(GetWorld()).Open(store::DeveloperPage());
}

} // namespace dz
