#include "platform/core/World.hpp"

#include "platform/prefs/PreferenceStore.hpp"

#include <algorithm>

namespace dz {

namespace {
// Any odd constant does: it only has to keep the cosmetic stream off the match stream of the same seed.
constexpr std::uint64_t kCosmeticSeedMix = 0x9e3779b97f4a7c15ull;
} // namespace

World::World(WorldOptions options)
    : seed_(options.seed), timeline_(clock_), log_(timeline_), random_(options.seed),
      cosmeticRandom_(options.seed ^ kCosmeticSeedMix), scheduler_(clock_, log_), scenes_(*this),
      registry_(Registry::Acquire())
{
    log_.SetEcho(options.echoLog);
    navMeshes_ = std::move(options.navMeshes);
    clock_.AttachTimeline(timeline_);
    clock_.AttachLog(log_);
    prefs_ = std::make_unique<PreferenceStore>(log_, timeline_);
    if (options.dataFolder) {
        dataFolder_ = *options.dataFolder;
        scratchData_ = options.scratchData;
        prefs_->Open(*options.dataFolder / kPreferencesFileName);
    }
}

World::~World()
{
    // No callbacks run while the World is torn down; sequences die with the scheduler.
    for (auto& object : objects_) {
        object->destroyed_ = true;
        for (auto& c : object->components_) {
            c->destroyed_ = true;
        }
    }
    // Services in the reverse of their order: each may still use those before it while it goes.
    while (!services_.empty()) {
        services_.pop_back();
    }
    objects_.clear();
    // After the objects: a component's destructor may still read a per-World value.
    locals_.Clear();
    Registry::Retire(registry_);
}

WorldLocals& LocalsOf(World& world)
{
    return world.Locals();
}

void World::Tick(float frameSeconds)
{
    clock_.BeginFrame(frameSeconds);
    frameCalls_ = 0;
    ForEachService(&WorldService::OnFrameBegin);

    WakePending();
    RunStarts();

    while (clock_.ConsumeFixedStep()) {
        clock_.SetInFixedStep(true);
        RunPhase<&Component::FixedUpdate>(fixedUpdaters_);
        ForEachService(&WorldService::OnFixedStep);
        clock_.SetInFixedStep(false);
    }

    RunPhase<&Component::Update>(updaters_);
    scheduler_.ResumeDue();
    RunPhase<&Component::LateUpdate>(lateUpdaters_);
    ForEachService(&WorldService::OnLateUpdate);

    FlushDestroys();
    LoadDueScene();
    ForEachService(&WorldService::OnFrameEnd);
}

void World::InsertService(ServiceEntry entry)
{
    auto after = std::upper_bound(services_.begin(), services_.end(), entry.order,
                                  [](ServiceOrder order, const ServiceEntry& s) { return order < s.order; });
    services_.insert(after, std::move(entry));
}

void World::ForEachService(void (WorldService::*hook)())
{
    // By index: a hook may create another service, which shifts the list. One placed before the running one
    // first runs this hook next time; one placed after it runs it now.
    for (std::size_t i = 0; i < services_.size(); ++i) {
        WorldService* running = services_[i].service.get();
        (running->*hook)();
        if (services_[i].service.get() != running) {
            while (services_[i].service.get() != running) {
                ++i;
            }
        }
    }
}

void World::SetTimeScale(float scale)
{
    clock_.SetTimeScale(scale);
}

template <void (Component::*Phase)()> void World::RunPhase(const std::vector<Component*>& list)
{
    // Components added during the phase are first visited in the next one.
    std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c->started_ && c->enabled_ && !c->destroyed_ && c->gameObject_->activeInHierarchy_) {
            ++frameCalls_;
            (c->*Phase)();
        }
    }
}

void World::Register(Component& component)
{
    component.world_ = this;
    component.registry_ = registry_;
    component.handle_ = registry_->Add(&component);
    component.serial_ = nextComponentSerial_++;
    components_.push_back(&component);
    SceneChanged();
    component.listed_ = kListAll | kListWake;
    if (component.usesFixedUpdate_) {
        fixedUpdaters_.push_back(&component);
        component.listed_ |= kListFixed;
    }
    if (component.usesUpdate_) {
        updaters_.push_back(&component);
        component.listed_ |= kListUpdate;
    }
    if (component.usesLateUpdate_) {
        lateUpdaters_.push_back(&component);
        component.listed_ |= kListLate;
    }
    wakeQueue_.push_back(&component);
}

void World::WakePending()
{
    // Components made during Awake are woken in the same pass, as a copied template is whole before use.
    while (!wakeQueue_.empty()) {
        wakeBatch_.swap(wakeQueue_);
        for (Component* c : wakeBatch_) {
            c->listed_ &= static_cast<std::uint8_t>(~kListWake);
            if (c->destroyed_ || !c->pendingWake_) {
                continue;
            }
            c->pendingWake_ = false;
            if (!c->gameObject_->activeInHierarchy_) {
                continue;
            }
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            if (c->enabled_ && !c->destroyed_ && c->gameObject_->activeInHierarchy_) {
                Enable(*c);
            }
        }
        wakeBatch_.clear();
    }
}

void World::RunStarts()
{
    startBatch_.swap(startQueue_);
    for (Component* c : startBatch_) {
        c->listed_ &= static_cast<std::uint8_t>(~kListStart);
        if (c->started_ || c->destroyed_) {
            continue;
        }
        if (c->enabled_ && c->gameObject_->activeInHierarchy_) {
            c->started_ = true;
            ++frameCalls_;
            c->Start();
        }
        // One not active now is queued again when it is next enabled.
    }
    startBatch_.clear();
}

void World::Enable(Component& c)
{
    if (c.enabledCalled_) {
        return;
    }
    c.enabledCalled_ = true;
    if (!c.started_ && (c.listed_ & kListStart) == 0) {
        startQueue_.push_back(&c);
        c.listed_ |= kListStart;
    }
    c.OnEnable();
}

void World::Disable(Component& c)
{
    if (!c.enabledCalled_) {
        return;
    }
    c.enabledCalled_ = false;
    c.OnDisable();
    scheduler_.StopAll(c.sequences_);
}

void World::ActivationChanged(GameObject& object, bool nowActive)
{
    SceneChanged();
    // Walk by index: a callback may add components to this object.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.destroyed_ || c.pendingWake_) {
            continue;
        }
        if (nowActive) {
            if (!c.awoken_) {
                c.awoken_ = true;
                c.Awake();
            }
            if (c.enabled_ && !c.destroyed_ && object.activeInHierarchy_) {
                Enable(c);
            }
        } else {
            Disable(c);
        }
    }
}

GameObject& World::CreateGameObject(std::string name, GameObject* parent)
{
    auto owned = std::make_unique<GameObject>(*this, std::move(name), nextObjectId_++);
    GameObject& object = *owned;
    object.registry_ = registry_;
    object.handle_ = registry_->Add(&object);
    object.ownerIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    SceneChanged();
    if (parent != nullptr && !parent->destroyed_) {
        object.parent_ = parent;
        parent->children_.push_back(&object);
        object.activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        roots_.push_back(&object);
    }
    auto ev = timeline_.Record("spawn");
    ev.Str("obj", object.name_).Int("id", static_cast<std::int64_t>(object.id_));
    if (object.parent_ != nullptr) {
        ev.Int("parent", static_cast<std::int64_t>(object.parent_->id_));
    } else {
        ev.Null("parent");
    }
    return object;
}

GameObject& World::Instantiate(const Prefab& prefab, GameObject* parent)
{
    GameObject& root = prefab(*this);
    if (parent != nullptr) {
        root.SetParent(parent, false);
    }
    return root;
}

GameObject& World::Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                               GameObject* parent)
{
    GameObject& root = Instantiate(prefab, parent);
    root.transform().SetPositionAndRotation(position, rotation);
    return root;
}

void World::Destroy(GameObject& object)
{
    if (object.destroyed_) {
        return;
    }
    MarkDestroyed(object);
    destroyQueue_.push_back(&object);
}

void World::MarkDestroyed(GameObject& object)
{
    object.destroyed_ = true;
    SceneChanged();
    registry_->Kill(object.handle_);
    for (auto& c : object.components_) {
        MarkDestroyed(*c);
    }
    for (GameObject* child : object.children_) {
        if (!child->destroyed_) {
            MarkDestroyed(*child);
        }
    }
    anyDestroyed_ = true;
}

void World::MarkDestroyed(Component& component)
{
    if (component.destroyed_) {
        return;
    }
    component.destroyed_ = true;
    SceneChanged();
    registry_->Kill(component.handle_);
    scheduler_.StopAll(component.sequences_);
    scheduler_.CancelInvokes(component.sequences_);
    anyDestroyed_ = true;
}

void World::Destroy(Component& component)
{
    if (component.destroyed_) {
        return;
    }
    MarkDestroyed(component);
    componentDestroyQueue_.push_back(&component);
}

void World::DontDestroyOnLoad(GameObject& object)
{
    // Only a root can be kept; a child goes with its parent.
    GameObject* root = &object;
    while (root->parent_ != nullptr) {
        root = root->parent_;
    }
    root->keptAcrossLoads_ = true;
}

bool World::FinalizeObject(GameObject& object)
{
    // A finalized object is walked again for children that joined it since: they are finalized too.
    bool first = !object.finalized_;
    bool any = first;
    object.finalized_ = true;
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        any = FinalizeObject(*object.children_[i]) || any;
    }
    if (first) {
        // By index: OnDestroy may add a component, which joins marked destroyed.
        for (std::size_t i = 0; i < object.components_.size(); ++i) {
            RetireComponent(*object.components_[i]);
        }
        timeline_.Record("destroy").Str("obj", object.name_).Int("id", static_cast<std::int64_t>(object.id_));
    }
    return any;
}

void World::RetireComponent(Component& c)
{
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
    if (c.awoken_) {
        c.awoken_ = false;
        c.OnDestroy();
    }
    // The callbacks above may have started or scheduled something; nothing of it outlives the component.
    scheduler_.StopAll(c.sequences_);
    scheduler_.CancelInvokes(c.sequences_);
}

void World::FlushDestroys()
{
    if (!anyDestroyed_) {
        return;
    }
    SceneChanged();
    // Callbacks here may destroy more; keep going until nothing is left.
    while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
        std::vector<Component*> components;
        components.swap(componentDestroyQueue_);
        for (Component* c : components) {
            RetireComponent(*c);
        }
        std::vector<GameObject*> objects;
        objects.swap(destroyQueue_);
        // Again until a pass finds nothing new: a callback may have put a live object under a finalized one.
        for (bool again = true; again;) {
            again = false;
            for (GameObject* o : objects) {
                again = FinalizeObject(*o) || again;
            }
        }

        Unlist(components_, kListAll);
        UnlistFromKinds();
        Unlist(fixedUpdaters_, kListFixed);
        Unlist(updaters_, kListUpdate);
        Unlist(lateUpdaters_, kListLate);
        Unlist(wakeQueue_, kListWake);
        Unlist(startQueue_, kListStart);

        for (Component* c : components) {
            if (c->gameObject_->destroyed_) {
                continue; // freed with its object below
            }
            CheckUnlisted(*c);
            registry_->Release(c->handle_);
            auto& list = c->gameObject_->components_;
            list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }),
                       list.end());
        }
        for (GameObject* o : objects) {
            // Detached even from a dying parent, so that the parent's subtree below never frees it twice.
            auto& siblings = o->parent_ != nullptr ? o->parent_->children_ : roots_;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), o), siblings.end());
            // Collect the subtree, then free it.
            std::vector<GameObject*> subtree{o};
            for (std::size_t i = 0; i < subtree.size(); ++i) {
                for (GameObject* child : subtree[i]->children_) {
                    subtree.push_back(child);
                }
            }
            for (GameObject* dead : subtree) {
                CheckUnlisted(*dead);
                for (auto& c : dead->components_) {
                    CheckUnlisted(*c);
                    registry_->Release(c->handle_);
                }
                registry_->Release(dead->handle_);
                std::size_t index = dead->ownerIndex_;
                std::swap(objects_[index], objects_.back());
                objects_[index]->ownerIndex_ = index;
                objects_.pop_back();
            }
        }
    }
    anyDestroyed_ = false;
}

const std::vector<Component*>* World::KindList(const void* key, bool (*is)(const Component&)) const
{
    auto found = std::find_if(kinds_.begin(), kinds_.end(), [key](const KindIndex& k) { return k.key == key; });
    if (found == kinds_.end()) {
        kinds_.push_back(KindIndex{key, is, 0, {}});
        return nullptr;
    }
    KindIndex& kind = *found;
    if (kind.seenUpTo != nextComponentSerial_) {
        auto from = std::lower_bound(components_.begin(), components_.end(), kind.seenUpTo,
                                     [](const Component* c, std::uint64_t serial) { return c->serial_ < serial; });
        for (; from != components_.end(); ++from) {
            // One destroyed already is skipped by every look until it leaves components_.
            if (!(*from)->destroyed_ && kind.is(**from)) {
                kind.components.push_back(*from);
            }
        }
        kind.seenUpTo = nextComponentSerial_;
    }
    return &kind.components;
}

void World::UnlistFromKinds()
{
    for (KindIndex& kind : kinds_) {
        std::erase_if(kind.components, [](const Component* c) { return c->destroyed_; });
    }
}

void World::Unlist(std::vector<Component*>& list, std::uint8_t bit)
{
    auto gone = [bit](Component* c) {
        if (!c->destroyed_) {
            return false;
        }
        c->listed_ &= static_cast<std::uint8_t>(~bit);
        return true;
    };
    list.erase(std::remove_if(list.begin(), list.end(), gone), list.end());
}

void World::CheckUnlisted(Component& c)
{
    // A freed component left in a list is read by the next frame: say so loudly, and unlist it.
    if (c.listed_ == 0 && c.destroyed_) {
        return;
    }
    log_.Error("Engine fault: component of " + c.gameObject_->name_ + " freed while still in the frame lists");
    c.destroyed_ = true;
    SceneChanged();
    for (auto* list : {&components_, &fixedUpdaters_, &updaters_, &lateUpdaters_, &wakeQueue_, &startQueue_}) {
        list->erase(std::remove(list->begin(), list->end(), &c), list->end());
    }
    for (KindIndex& kind : kinds_) {
        std::erase(kind.components, &c);
    }
    c.listed_ = 0;
}

void World::CheckUnlisted(GameObject& object)
{
    if (object.destroyed_ && object.finalized_) {
        return;
    }
    log_.Error("Engine fault: object " + object.name_ + " freed without being destroyed");
    // Freed with its dying parent; it must not stay a root either.
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end());
}

void World::LoadDueScene()
{
    int index = scenes_.TakeDueLoad();
    if (index < 0) {
        return;
    }
    ForEachService(&WorldService::OnSceneUnloading);
    std::vector<GameObject*> roots = roots_;
    for (GameObject* root : roots) {
        if (!root->keptAcrossLoads_) {
            Destroy(*root);
        }
    }
    FlushDestroys();
    scenes_.MarkActive(index);
    timeline_.Record("scene").Str("name", scenes_.ActiveSceneName()).Int("index", index);
    const SceneBuilder& build = scenes_.BuilderOf(index);
    if (build) {
        build(*this);
    }
    ForEachService(&WorldService::OnSceneLoaded);
    WakePending();
}

GameObject* World::Find(std::string_view name, bool includeInactive) const
{
    // Depth first, each object before its children, roots and children in their order.
    for (GameObject* root : roots_) {
        if (GameObject* found = FindUnder(*root, name, includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

GameObject* World::FindUnder(GameObject& object, std::string_view name, bool includeInactive) const
{
    if (object.destroyed_ || (!includeInactive && !object.activeInHierarchy_)) {
        return nullptr;
    }
    if (object.name_ == name) {
        return &object;
    }
    for (GameObject* child : object.children_) {
        if (GameObject* found = FindUnder(*child, name, includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

void World::Quit()
{
    quitRequested_ = true;
}

} // namespace dz
