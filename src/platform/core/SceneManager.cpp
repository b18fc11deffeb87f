/*
 * Turns requests to change scene into one index that the World collects at the end of its frame.
 * LoadScene and LoadSceneAsync check the request and only note it down; TakeDueLoad gives it out
 * once, and the World then clears the old scene, calls MarkActive and runs the builder. A rejected
 * request leaves one noted earlier in place.
 */
#include "platform/core/SceneManager.hpp"

#include "platform/core/World.hpp"
#include "platform/log/Log.hpp"

#include <string>

namespace dz {

int SceneManager::AddScene(std::string name, SceneBuilder builder)
{
    scenes_.push_back(Entry{std::move(name), std::move(builder)});
    return static_cast<int>(scenes_.size()) - 1;
}

void SceneManager::SetBuilder(int index, SceneBuilder builder)
{
    if (index >= 0 && index < SceneCount()) {
        scenes_[static_cast<std::size_t>(index)].builder = std::move(builder);
    }
}

int SceneManager::IndexOf(std::string_view name) const
{
    for (std::size_t i = 0; i < scenes_.size(); ++i) {
        if (scenes_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const std::string& SceneManager::NameOf(int index) const
{
    // Static, so the returned reference stays valid for an index outside the list.
    static const std::string kNone;
    return index >= 0 && index < SceneCount() ? scenes_[static_cast<std::size_t>(index)].name : kNone;
}

void SceneManager::LoadScene(std::string_view name)
{
    int index = IndexOf(name);
    if (index < 0) {
        world_->GetLog().Error("Scene '" + std::string(name) + "' is not in the build list");
        return;
    }
    LoadScene(index);
}

void SceneManager::LoadScene(int index)
{
    if (index < 0 || index >= SceneCount()) {
        world_->GetLog().Error("Scene index " + std::to_string(index) + " is not in the build list");
        return;
    }
    if (!scenes_[static_cast<std::size_t>(index)].builder) {
        world_->GetLog().Error("Scene '" + NameOf(index) + "' is not built yet");
        return;
    }
    // A direct load wins over a background load still held back.
    async_.reset();
    // A later direct load in the same frame overwrites this one, so only the last is built.
    pendingIndex_ = index;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(std::string_view name)
{
    auto load = std::make_shared<AsyncLoad>();
    load->sceneName_ = std::string(name);
    load->index_ = IndexOf(name);
    if (load->index_ < 0) {
        world_->GetLog().Error("Scene '" + std::string(name) + "' is not in the build list");
        // Marked done so that a caller waiting on IsDone does not wait forever; progress stays at
        // 0.
        load->done_ = true;
        return load;
    }
    if (!scenes_[static_cast<std::size_t>(load->index_)].builder) {
        world_->GetLog().Error("Scene '" + std::string(name) + "' is not built yet");
        load->done_ = true;
        return load;
    }
    async_ = load;
    return load;
}

int SceneManager::TakeDueLoad()
{
    // A direct load goes first. A background load asked for after it stays in async_ and is looked
    // at on the next call.
    if (pendingIndex_ >= 0) {
        int index = pendingIndex_;
        pendingIndex_ = -1;
        return index;
    }
    if (async_) {
        async_->progress_ = 0.9f;
        if (async_->allowSceneActivation) {
            // Moving the pointer out empties async_, so the load is handed out once, while the
            // caller's own pointer still sees it finish.
            std::shared_ptr<AsyncLoad> load = std::move(async_);
            load->progress_ = 1.0f;
            load->done_ = true;
            return load->index_;
        }
    }
    return -1;
}

void SceneManager::MarkActive(int index)
{
    activeIndex_ = index;
    activeName_ = NameOf(index);
}

} // namespace dz
