#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

#include <string>

namespace dz {

class GameObject;
class Text;

// The end-of-match panel inside the game-over view: each time it is shown it reads the final statistics and the
// failed flag from the HUD, writes the defeat or victory block, the figures and a rank from the head shots, and
// offers restart, main menu and the next mission (the publisher's store page). Owned by the panel's object.
class GameFinishStats : public Component {
  public:
    enum class Outcome { None, Defeat, Victory };

    Ref<Text> Title;
    Ref<Text> SubTitle;
    Ref<Text> Discription;
    Ref<Text> reward_enenmyKilled;
    Ref<Text> reward_headShoot;
    Ref<Text> reward_remainingHealth;
    Ref<Text> Total;
    Ref<GameObject> NextGame;

    // The rank a number of head shots earns; 10, 15, 20 and 30 count as reaching the next rank.
    static const char* RankFor(int headShots);

    void OnEnable() override;

    void GameOver(int enemyKilled, int headShoots, int remainingHealth);
    void GameComplete(int enemyKilled, int headShoots, int remainingHealth);
    void giveReward(int enemyKilled, int headShoots, int remainingHealth);

    void Restart();
    void MainMenu();
    void Next();

    // What the panel showed when it was last shown; for the program that runs the match, not read by the game.
    Outcome LastOutcome() const { return lastOutcome_; }

  private:
    void WriteBlock(const char* title, const char* subTitle, const char* description, bool next);
    Outcome lastOutcome_ = Outcome::None;
};

} // namespace dz
