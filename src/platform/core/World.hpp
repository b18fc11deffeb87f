#pragma once

#include "platform/core/GameObject.hpp"
#include "platform/core/Prefab.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/ServiceOrder.hpp"
#include "platform/core/WorldLocals.hpp"
#include "platform/log/Log.hpp"
#include "platform/math/Random.hpp"
#include "platform/time/GameClock.hpp"
#include "platform/time/Scheduler.hpp"
#include "platform/trace/Timeline.hpp"

#include <cstdint>
#include <filesystem>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace dz {

class PreferenceStore;
class NavMeshCache;

struct WorldOptions {
    std::uint64_t seed = 1;
    // Where the preference store lives; without one it is kept in memory only.
    std::optional<std::filesystem::path> dataFolder;
    // The data folder is thrown away when the run ends (a simulation's temporary folder): the game's files are
    // still written whole and swapped in at once, but not forced out to the disk, which would outlast them.
    bool scratchData = false;
    // Navigation meshes shared with the other Worlds of the run (a batch's matches); none: this World builds
    // every level's mesh itself.
    std::shared_ptr<NavMeshCache> navMeshes;
    bool echoLog = true;

    // For batch runs, tests and benchmarks: the log is captured and on the timeline, not echoed to stderr.
    static WorldOptions Quiet()
    {
        WorldOptions options;
        options.echoLog = false;
        return options;
    }
};

// An engine subsystem owned by a World (physics, navigation, input, sound...). The World calls it at fixed
// points of the frame; it never calls game code except through components.
class WorldService {
  public:
    virtual ~WorldService() = default;
    virtual void OnFrameBegin() {}
    // After the components' FixedUpdate of one fixed step.
    virtual void OnFixedStep() {}
    virtual void OnLateUpdate() {}
    virtual void OnFrameEnd() {}
    virtual void OnSceneUnloading() {}
    virtual void OnSceneLoaded() {}
};

// One running game: the clock, the scene manager, the services and the frame loop. Owns every object.
// Nothing of it is global, so several Worlds can run in one process.
class World {
  public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // One frame of frameSeconds of unscaled time.
    void Tick(float frameSeconds);

    GameClock& Clock() { return clock_; }
    const GameClock& Clock() const { return clock_; }
    Timeline& GetTimeline() { return timeline_; }
    Log& GetLog() { return log_; }
    // The match's random stream: everything that can change what happens in play draws from it.
    Random& Rand() { return random_; }
    // A stream for looks only (camera shake, effects), seeded from the same seed: tuning a shake never moves
    // a draw of the match.
    Random& CosmeticRand() { return cosmeticRandom_; }
    // The seed the World was made with; services that keep a stream of their own derive it from this.
    std::uint64_t Seed() const { return seed_; }
    Scheduler& GetScheduler() { return scheduler_; }
    SceneManager& Scenes() { return scenes_; }
    PreferenceStore& Prefs() { return *prefs_; }
    Registry& GetRegistry() { return *registry_; }
    // Values kept per World in place of static fields; see PerWorld.
    WorldLocals& Locals() { return locals_; }
    // The persistent data folder of the player's files (preferences, achievements); empty when the World keeps
    // everything in memory.
    const std::filesystem::path& DataFolder() const { return dataFolder_; }
    // Whether files written to it must be flushed to the disk; see WorldOptions::scratchData.
    bool DurableFiles() const { return !scratchData_; }
    // See WorldOptions::navMeshes; null when the World keeps its meshes to itself.
    NavMeshCache* NavMeshes() const { return navMeshes_.get(); }

    void SetTimeScale(float scale);

    GameObject& CreateGameObject(std::string name, GameObject* parent = nullptr);
    GameObject& Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
    GameObject& Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                            GameObject* parent = nullptr);
    // Reads as absent at once; OnDisable and OnDestroy run, and memory is freed, at the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);

    GameObject* Find(std::string_view name, bool includeInactive = false) const;
    const std::vector<GameObject*>& Roots() const { return roots_; }
    // The first component of kind T (T or derived from it) in the order the components were made, skipping
    // those destroyed this frame and, unless includeInactive, those of inactive objects.
    template <class T> T* FindObjectOfType(bool includeInactive = false) const
    {
        const std::vector<Component*>* kept = OfKind<T>();
        for (Component* c : kept != nullptr ? *kept : components_) {
            if (!c->destroyed_ && (includeInactive || c->gameObject_->activeInHierarchy_) &&
                (kept != nullptr || IsOfKind<T>(*c))) {
                return AsKind<T>(c);
            }
        }
        return nullptr;
    }
    // Every such component, in the same order.
    template <class T> void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const
    {
        const std::vector<Component*>* kept = OfKind<T>();
        for (Component* c : kept != nullptr ? *kept : components_) {
            if (!c->destroyed_ && (includeInactive || c->gameObject_->activeInHierarchy_) &&
                (kept != nullptr || IsOfKind<T>(*c))) {
                out.push_back(AsKind<T>(c));
            }
        }
    }

    // Services take the place in the order that each states (ServiceOrder.hpp), not the order they are made in.
    template <class T, class... A> T& AddService(A&&... args)
    {
        auto service = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *service;
        InsertService(ServiceEntry{&kServiceKey<T>, ServiceOrderOf<T>(), std::move(service)});
        return ref;
    }
    template <class T> T* GetService() const
    {
        for (const ServiceEntry& s : services_) {
            if (s.key == &kServiceKey<T>) {
                return static_cast<T*>(s.service.get());
            }
        }
        return nullptr;
    }

    void Quit();
    bool QuitRequested() const { return quitRequested_; }

    // Moves on whenever an object or component is made, destroyed, renamed, moved in the hierarchy, activated
    // or deactivated: what Find and FindObjectsOfType answer can change only when it does, so a caller that
    // looks often may keep an answer while it stands still.
    std::uint64_t SceneVersion() const { return sceneVersion_; }

    std::size_t ObjectCount() const { return objects_.size(); }
    std::size_t ComponentCount() const { return components_.size(); }
    // The component calls (starts, fixed updates, updates, late updates) of the last frame: what the frame cost,
    // counted the same on every machine and every run, unlike its duration.
    std::uint64_t FrameCalls() const { return frameCalls_; }

  private:
    friend class Component;
    friend class GameObject;

    // The lists a component can be in, as bits of Component::listed_.
    static constexpr std::uint8_t kListAll = 1;
    static constexpr std::uint8_t kListFixed = 2;
    static constexpr std::uint8_t kListUpdate = 4;
    static constexpr std::uint8_t kListLate = 8;
    static constexpr std::uint8_t kListWake = 16;
    static constexpr std::uint8_t kListStart = 32;

    // A service is known by the address of a variable made once for its type: looking one up is a few
    // pointer compares. (Comparing type_index values compares the types' names as strings whenever they
    // differ, which is at nearly every entry of the scan, and kit code looks services up thousands of times a
    // frame.)
    template <class T> static constexpr char kServiceKey = 0;
    struct ServiceEntry {
        const void* key;
        ServiceOrder order;
        std::unique_ptr<WorldService> service;
    };
    void InsertService(ServiceEntry entry);

    void ForEachService(void (WorldService::*hook)());

    // The components of one kind asked about by FindObjectOfType, in the order of components_: the same
    // components a scan of components_ with dynamic_cast finds, in the same order, without casting every
    // component at every look. A kind's list is made at its second look (the first is a plain scan) and after
    // that takes in, at each look, only the components registered since (by serial, which components_ keeps
    // ascending), so a component is cast once per kind asked about again and never for kinds nobody asks about.
    // Destroyed components leave every list when they leave components_, at the end of the frame; until then the looks
    // skip them as before.
    struct KindIndex {
        const void* key;
        bool (*is)(const Component&);
        std::uint64_t seenUpTo;
        std::vector<Component*> components;
    };
    template <class T> static constexpr char kKindKey = 0;
    template <class T> static bool IsOfKind(const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }
    // The kept list of kind T, or nullptr the first time T is asked about: a kind asked about once (most are, as
    // a scene is built) is answered by a plain scan that stops at the first match and casts only what it must,
    // and only a kind asked about again is worth a list of its own.
    template <class T> const std::vector<Component*>* OfKind() const { return KindList(&kKindKey<T>, &IsOfKind<T>); }
    // A component on a kind's list is a T: a cast down costs nothing; one across (to an interface that is no
    // component) still asks.
    template <class T> static T* AsKind(Component* c)
    {
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(c);
        } else {
            return dynamic_cast<T*>(c);
        }
    }
    const std::vector<Component*>* KindList(const void* key, bool (*is)(const Component&)) const;
    void UnlistFromKinds();
    void SceneChanged() { ++sceneVersion_; }
    GameObject* FindUnder(GameObject& object, std::string_view name, bool includeInactive) const;
    void Register(Component& component);
    void WakePending();
    void RunStarts();
    template <void (Component::*Phase)()> void RunPhase(const std::vector<Component*>& list);
    void Enable(Component& c);
    void Disable(Component& c);
    void ActivationChanged(GameObject& object, bool nowActive);
    void MarkDestroyed(GameObject& object);
    void MarkDestroyed(Component& component);
    bool FinalizeObject(GameObject& object);
    void Unlist(std::vector<Component*>& list, std::uint8_t bit);
    void CheckUnlisted(GameObject& object);
    void CheckUnlisted(Component& component);
    void RetireComponent(Component& c);
    void FlushDestroys();
    void LoadDueScene();

    std::uint64_t seed_;
    GameClock clock_;
    Timeline timeline_;
    Log log_;
    Random random_;
    Random cosmeticRandom_;
    Scheduler scheduler_;
    SceneManager scenes_;
    Registry* registry_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::filesystem::path dataFolder_;
    bool scratchData_ = false;
    std::shared_ptr<NavMeshCache> navMeshes_;
    std::vector<ServiceEntry> services_;
    WorldLocals locals_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;
    std::vector<Component*> fixedUpdaters_;
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> wakeQueue_;
    std::vector<Component*> wakeBatch_;
    std::vector<Component*> startQueue_;
    std::vector<Component*> startBatch_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    mutable std::vector<KindIndex> kinds_;
    std::uint64_t nextComponentSerial_ = 1;
    std::uint64_t nextObjectId_ = 1;
    std::uint64_t sceneVersion_ = 0;
    std::uint64_t frameCalls_ = 0;
    bool quitRequested_ = false;
    bool anyDestroyed_ = false;
};

} // namespace dz
