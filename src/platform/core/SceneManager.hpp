#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

class World;

using SceneBuilder = std::function<void(World&)>;

// A background scene load. The scene is ready at the end of the frame it was asked for (progress 0.9) and
// becomes active at the end of the first frame in which allowSceneActivation is true.
class AsyncLoad {
  public:
    bool allowSceneActivation = true;
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    const std::string& SceneName() const { return sceneName_; }

  private:
    friend class SceneManager;
    std::string sceneName_;
    int index_ = -1;
    float progress_ = 0.0f;
    bool done_ = false;
};

// The build list of scenes and the one active scene of a World. Loads take effect at the end of the frame.
class SceneManager {
  public:
    explicit SceneManager(World& world) : world_(&world) {}

    // A scene without a builder keeps its place in the build list; loading it logs an error and changes nothing.
    int AddScene(std::string name, SceneBuilder builder);
    int SceneCount() const { return static_cast<int>(scenes_.size()); }
    int IndexOf(std::string_view name) const;
    const std::string& NameOf(int index) const;

    // An unknown name or index logs an error line and changes nothing.
    void LoadScene(std::string_view name);
    void LoadScene(int index);
    std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name);

    const std::string& ActiveSceneName() const { return activeName_; }
    int ActiveSceneIndex() const { return activeIndex_; }
    bool LoadPending() const { return pendingIndex_ >= 0 || (async_ && !async_->done_); }

    // End of frame: returns the index of the scene to build now, or -1.
    int TakeDueLoad();
    void MarkActive(int index);
    const SceneBuilder& BuilderOf(int index) const { return scenes_[static_cast<std::size_t>(index)].builder; }
    // Builds the scene at that place differently from now on (a test's variant of a level); an index outside the
    // list changes nothing.
    void SetBuilder(int index, SceneBuilder builder);

  private:
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    World* world_;
    std::vector<Entry> scenes_;
    std::string activeName_;
    int activeIndex_ = -1;
    int pendingIndex_ = -1;
    std::shared_ptr<AsyncLoad> async_;
};

} // namespace dz
