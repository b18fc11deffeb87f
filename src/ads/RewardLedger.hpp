#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace dz {

class World;

// Who gets which reward after which ad: each rewarded show holds its caller's action until that show reports its
// reward (the action runs once) or ends without one (the action is dropped). Shows are told apart by the network
// that plays them and that network's number for the show. Owned by the ad manager, as its successCallBack.
class RewardLedger {
  public:
    // Runs when the show it was given to reports the reward, with the World the manager lives in.
    using Action = std::function<void(World&)>;
    // Whose show a held action belongs to.
    enum class Source { Primary, Second, Mediation };
    struct Held {
        Source source;
        std::uint64_t show;
        Action action;
    };

    // Holds action for the show (an empty action holds nothing); returns the show.
    std::uint64_t Hold(Source source, std::uint64_t show, Action action);
    // The show reported its reward: its action leaves the ledger, then runs.
    void Pay(Source source, std::uint64_t show, World& world);
    // The show ended without a reward.
    void Drop(Source source, std::uint64_t show);

    bool Empty() const { return held_.empty(); }
    std::size_t Size() const { return held_.size(); }
    const std::vector<Held>& All() const { return held_; }

  private:
    std::vector<Held> held_;
};

} // namespace dz
