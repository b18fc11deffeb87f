#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/PerWorld.hpp"
#include "platform/core/Prefab.hpp"
#include "platform/core/Ref.hpp"
#include "progression/AchievementsData.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dz {

class AchievementsUI;
class GameObject;
class World;

// The one keeper of the player's achievements in a World: the designer's definitions and their progress, the
// unlock notices, the two badge counters of the achievements screen, and the progress file in the data folder,
// replaced whole after every change. Runs sharing a data folder add up: each save merges what this run added
// since it last read the file into what the file holds now, under a lock. A save that fails (a full disk) is
// tried again at the next change and when the manager goes. Lives on an object kept across scene loads; every
// scene a run can start from carries one, and a later one stands down.
class AchievementsManager : public Component {
  public:
    // Largest progress file read; one of ours holds some 60 bytes per definition.
    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

    // Interface canvas under which unlock notices are created; kept across loads with the manager.
    Ref<GameObject> canvasObj;
    std::string fileName = "achievements.json";
    // The unlock notice, copied for each unlock; its root carries the UnlockMessage.
    Prefab unlockMessage;
    AchievementsData data;
    Ref<AchievementsUI> ui;
    std::int32_t tempCompleted = 0;
    std::int32_t tempCollected = 0;
    std::int32_t maxItems = 0;

    // The live manager of each World.
    static constexpr PerWorld<Ref<AchievementsManager>> Instance{};

    AchievementsManager() = default;
    ~AchievementsManager() override;
    AchievementsManager(const AchievementsManager&) = delete;
    AchievementsManager& operator=(const AchievementsManager&) = delete;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void UpdateAchievements(AchievementType _dataType, std::int32_t addValue);
    void TestAchievements();
    void ShowStartDetail(AchievementsUI* _ui);
    void Save();
    void Load();
    void PreferenceSave(const ItemData& item);
    ItemValue PreferenceGetValue(const ItemData& item);

    std::int32_t CompletedCount() const { return tempCompleted; }
    void SetCompletedCount(std::int32_t value);
    std::int32_t CollectedCount() const { return tempCollected; }
    void SetCollectedCount(std::int32_t value);
    std::vector<ItemValue> ValueList() const;
    void SetValueList(const std::vector<ItemValue>& records);
    // The data folder + "//" + fileName; empty when the World keeps no files, and then nothing is saved.
    std::string FilePath() const;
    // Progress not in the file yet: its save failed, and is tried again at the next change and at the end.
    bool HasUnsavedProgress() const { return dirty_; }

  private:
    // Writes the progress, merged with the file, when there is any not yet written.
    void SaveIfUnsaved();
    // The file's records before this run's changes are added, or nothing (with the reason logged) when it
    // cannot be read and so must not be written over.
    std::optional<std::vector<ItemValue>> ReadForMerge(const std::string& path);

    // Set when the file could neither be read nor moved out of the way: it is never written over.
    bool saveBlocked_ = false;
    bool dirty_ = false;
    // The records as this run last read or wrote them: what it has added since is its progress less these.
    std::vector<ItemValue> base_;
};

} // namespace dz
