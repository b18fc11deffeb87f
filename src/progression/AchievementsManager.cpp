/*
 * Keeps achievement progress in the designer's list and saves it to one file that more than one
 * run may write. Load fills the records and remembers them as base_; gameplay and the screen's
 * rows then change the records in memory and call Save. A save takes a file lock, rereads the
 * file, adds what this run changed since base_ and replaces the file, after which the merged
 * result becomes both the records and the new base_. A failed save leaves dirty_ set for a later
 * try, while saveBlocked_ ends saving once the file can be neither read nor set aside. The counts
 * on the achievements screen are kept here too.
 */
#include "progression/AchievementsManager.hpp"

#include "platform/core/World.hpp"
#include "platform/io/FileLock.hpp"
#include "platform/io/Files.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "progression/AchievementsUI.hpp"
#include "progression/ProgressFile.hpp"
#include "progression/UnlockMessage.hpp"

#include <algorithm>
#include <limits>

namespace dz {

namespace {

constexpr const char* kUnlockCaption = "Achievement Unlocked";
// The lock has a file of its own because a save puts a new file in place of the progress file, and
// a lock on the replaced one would no longer guard that path.
constexpr const char* kLockSuffix = ".lock";

// What the file holds now plus what this run changed since base: counts add up, a flag this run changed is
// this run's, and one it left alone is the file's.
ItemValue Merged(const ItemValue& onDisk, const ItemValue& base, const ItemValue& mine)
{
    // With 3 in base, 5 here and 7 on disk, the result is 7 + (5 - 3) = 9. The sum is 64-bit so
    // that it cannot overflow before the clamp.
    std::int64_t sum = std::int64_t{onDisk.current} + (std::int64_t{mine.current} - std::int64_t{base.current});
    sum = std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max());
    ItemValue merged;
    merged.current = static_cast<std::int32_t>(sum);
    // If base and mine are both false and the file says true, the result is true; if mine turned
    // true since base, it is true whatever the file says.
    merged.isCompleted = mine.isCompleted != base.isCompleted ? mine.isCompleted : onDisk.isCompleted;
    merged.isRewadCollect = mine.isRewadCollect != base.isRewadCollect ? mine.isRewadCollect : onDisk.isRewadCollect;
    return merged;
}

} // namespace

AchievementsManager::~AchievementsManager()
{
    // The run is ending (the World goes): progress a failed save left behind gets its last chance.
    SaveIfUnsaved();
}

// Keeps one manager per World: a later one destroys its own object, and the first stays alive
// across scene loads with its progress.
void AchievementsManager::Awake()
{
    Ref<AchievementsManager>& instance = Instance(GetWorld());
    if (instance && instance.Get() != this) {
        GetWorld().Destroy(gameObject());
        return;
    }
    instance = this;
    GetWorld().DontDestroyOnLoad(gameObject());
}

void AchievementsManager::Start()
{
    Load();
}

void AchievementsManager::OnDestroy()
{
    SaveIfUnsaved();
}

// Empty when the World has no data folder; then nothing is loaded or saved and progress lives in
// memory.
std::string AchievementsManager::FilePath() const
{
    const std::filesystem::path& folder = GetWorld().DataFolder();
    if (folder.empty()) {
        return {};
    }
    return folder.string() + "//" + fileName;
}

void AchievementsManager::Load()
{
    std::string path = FilePath();
    std::string text;
    std::string why;
    ReadFileResult read = path.empty() ? ReadFileResult::Missing : ReadWholeFile(path, kMaxFileBytes, text, why);
    // Set before the early returns below, so that without a usable file base_ still equals the
    // designer's records and later changes are measured from them.
    base_ = ValueList();
    if (read == ReadFileResult::Missing) {
        GetLog().Info("not Exist");
        return;
    }
    GetLog().Info("Exist");
    if (read == ReadFileResult::Failed) {
        // Perhaps passing (permissions, a failing disk): the file may be sound, so it stays where it is and is
        // not written over this session.
        saveBlocked_ = true;
        GetLog().Error("Cannot read the achievements file " + path + " (" + why + "); progress is kept in memory only");
        return;
    }
    std::optional<std::vector<ItemValue>> records;
    if (read == ReadFileResult::Ok) {
        records = ReadProgressFile(text, why);
    }
    if (!records) {
        std::string moveWhy;
        std::optional<std::filesystem::path> aside = SetFileAside(path, moveWhy);
        if (aside) {
            // Saving stays enabled here: the path is free again, so the next save finds no file
            // and writes a new one.
            GetLog().Error("The achievements file " + path + " is unreadable (" + why + "); set aside as " +
                           aside->string() + ", starting from the designer's records");
        } else {
            saveBlocked_ = true;
            GetLog().Error("The achievements file " + path + " is unreadable (" + why + ") and cannot be set aside (" +
                           moveWhy + "); progress is kept in memory only");
        }
        return;
    }
    SetValueList(*records);
    // Taken from the list and not from records, so base_ has one entry per definition even when
    // the file holds fewer or more.
    base_ = ValueList();
}

// dirty_ is set before the attempt, so changes that fail to save are tried again by the next Save,
// by OnDestroy or by the destructor.
void AchievementsManager::Save()
{
    dirty_ = true;
    SaveIfUnsaved();
}

void AchievementsManager::SaveIfUnsaved()
{
    std::string path = FilePath();
    if (!dirty_ || path.empty() || saveBlocked_) {
        return;
    }
    std::string why;
    // Taken before the file is read and held until this method returns; otherwise another run
    // could save between the read and the replacement, and its progress would be overwritten.
    std::optional<FileLock> lock = FileLock::Acquire(path + kLockSuffix, why);
    if (!lock) {
        GetLog().Error("Cannot save the achievements file " + path + ": " + why);
        return;
    }
    std::optional<std::vector<ItemValue>> onDisk = ReadForMerge(path);
    // ReadForMerge has already logged the reason and blocked saving, so nothing is written.
    if (!onDisk) {
        return;
    }
    std::vector<ItemValue> mine = ValueList();
    std::vector<ItemValue> merged;
    merged.reserve(mine.size());
    for (std::size_t i = 0; i < mine.size(); ++i) {
        ItemValue base = i < base_.size() ? base_[i] : ItemValue{};
        // A definition the file has no record for uses base in its place, and the merge then gives
        // this run's own value.
        merged.push_back(Merged(i < onDisk->size() ? (*onDisk)[i] : base, base, mine[i]));
    }
    // Under the lock no other writer is between its create and its rename: what is there was left by a kill.
    RemoveUnfinishedWrites(path);
    if (!ReplaceFileAtomically(path, WriteProgressFile(merged), why, GetWorld().DurableFiles())) {
        GetLog().Error("Cannot save the achievements file " + path + ": " + why);
        return;
    }
    // Both must take the merged values. After the merge of 3, 5 and 7 into 9, a base_ left at 3
    // would make the next save count 9 + (9 - 3) = 15.
    SetValueList(merged);
    base_ = std::move(merged);
    dirty_ = false;
}

// Returns the records to merge onto, or nothing when the file must not be written. Called with the
// lock held.
std::optional<std::vector<ItemValue>> AchievementsManager::ReadForMerge(const std::string& path)
{
    std::string text;
    std::string why;
    ReadFileResult read = ReadWholeFile(path, kMaxFileBytes, text, why);
    if (read == ReadFileResult::Missing) {
        // Nobody else has written it since (or it was removed): this run's own records stand.
        return base_;
    }
    if (read == ReadFileResult::Failed) {
        saveBlocked_ = true;
        GetLog().Error("Cannot read the achievements file " + path + " (" + why + "); progress is kept in memory only");
        return std::nullopt;
    }
    std::optional<std::vector<ItemValue>> records;
    if (read == ReadFileResult::Ok) {
        records = ReadProgressFile(text, why);
    }
    if (records) {
        return records;
    }
    std::string moveWhy;
    std::optional<std::filesystem::path> aside = SetFileAside(path, moveWhy);
    if (!aside) {
        saveBlocked_ = true;
        GetLog().Error("The achievements file " + path + " is unreadable (" + why + ") and cannot be set aside (" +
                       moveWhy + "); progress is kept in memory only");
        return std::nullopt;
    }
    GetLog().Error("The achievements file " + path + " is unreadable (" + why + "); set aside as " + aside->string());
    // Merging onto base_ gives back this run's own records: 3 + (5 - 3) = 5.
    return base_;
}

// Advances the first unfinished achievement of the type, in list order. A surplus is not carried
// over: at 9 of 10, adding 5 stores 14, and the next one of that type starts with the following
// call.
void AchievementsManager::UpdateAchievements(AchievementType _dataType, std::int32_t addValue)
{
    ItemData* item = nullptr;
    for (ItemData& candidate : data.gameAchievements) {
        // The comparison with max is needed besides the flag: isCompleted is set when a row shows
        // the achievement, so one that has reached max may not have it yet.
        if (!candidate.values.isCompleted && candidate.type == _dataType && candidate.values.current < candidate.max) {
            item = &candidate;
            break;
        }
    }
    if (item == nullptr) {
        return;
    }
    item->values.current += addValue;
    if (item->values.current >= item->max) {
        GameObject* canvas = canvasObj.Get();
        if (unlockMessage && canvas != nullptr) {
            GameObject& notice = GetWorld().Instantiate(unlockMessage, canvas);
            notice.transform().SetLocalScale(glm::vec3(1.0f));
            notice.SetAsLastSibling();
            if (auto* message = notice.GetComponent<UnlockMessage>()) {
                message->Show(item->Title, item->icon, kUnlockCaption);
            }
        }
        // Counted even when no notice could be shown.
        SetCompletedCount(tempCompleted + 1);
    }
    // Saves after each step of progress, not just after an unlock.
    Save();
}

void AchievementsManager::TestAchievements()
{
    int kind = Rand().Range(0, 14);
    UpdateAchievements(static_cast<AchievementType>(kind), 1);
}

// Recounts from the saved flags. A collected achievement is left out of the completed count, which
// therefore means completed and still to be collected; the collect button keeps to this by moving
// one from the first count to the second.
void AchievementsManager::ShowStartDetail(AchievementsUI* _ui)
{
    ui = _ui;
    // Set before the counts, because SetCollectedCount passes it to the screen.
    maxItems = static_cast<std::int32_t>(data.gameAchievements.size());
    SetCollectedCount(0);
    SetCompletedCount(0);
    for (const ItemData& item : data.gameAchievements) {
        if (item.values.isRewadCollect) {
            SetCollectedCount(CollectedCount() + 1);
        } else if (item.values.isCompleted) {
            SetCompletedCount(CompletedCount() + 1);
        }
    }
    if (AchievementsUI* screen = ui.Get()) {
        screen->ShowCollected(CollectedCount(), maxItems);
        screen->ShowCompleted(CompletedCount());
    }
}

// The count is kept even when no screen is alive to show it.
void AchievementsManager::SetCompletedCount(std::int32_t value)
{
    tempCompleted = value;
    if (AchievementsUI* screen = ui.Get()) {
        screen->ShowCompleted(value);
    }
}

void AchievementsManager::SetCollectedCount(std::int32_t value)
{
    tempCollected = value;
    if (AchievementsUI* screen = ui.Get()) {
        screen->ShowCollected(value, maxItems);
    }
}

// Returns copies, so base_ stays fixed while the live records change.
std::vector<ItemValue> AchievementsManager::ValueList() const
{
    std::vector<ItemValue> records;
    records.reserve(data.gameAchievements.size());
    for (const ItemData& item : data.gameAchievements) {
        records.push_back(item.values);
    }
    return records;
}

// Records pair with definitions by position, so reordering the list would give saved progress to
// other achievements. Surplus records are ignored, and definitions without one keep their values.
void AchievementsManager::SetValueList(const std::vector<ItemValue>& records)
{
    for (std::size_t i = 0; i < records.size() && i < data.gameAchievements.size(); ++i) {
        data.gameAchievements[i].values = records[i];
    }
}

// The keys come from the type and not from the position, so definitions of one type share the same
// three entries.
void AchievementsManager::PreferenceSave(const ItemData& item)
{
    Prefs().SetInt(keys::AchievementKey(item.type, keys::AchievementField::Value), item.values.current);
    Prefs().SetInt(keys::AchievementKey(item.type, keys::AchievementField::Completed), item.values.isCompleted ? 1 : 0);
    Prefs().SetInt(keys::AchievementKey(item.type, keys::AchievementField::Collected),
                   item.values.isRewadCollect ? 1 : 0);
}

// Entries that were not stored read as zero progress with both flags off.
ItemValue AchievementsManager::PreferenceGetValue(const ItemData& item)
{
    ItemValue value;
    value.current = Prefs().GetInt(keys::AchievementKey(item.type, keys::AchievementField::Value), 0);
    value.isCompleted = Prefs().GetInt(keys::AchievementKey(item.type, keys::AchievementField::Completed), 0) != 0;
    value.isRewadCollect = Prefs().GetInt(keys::AchievementKey(item.type, keys::AchievementField::Collected), 0) != 0;
    return value;
}

} // namespace dz
