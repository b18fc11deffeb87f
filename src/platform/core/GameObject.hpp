#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Transform.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dz {

// A scene object: name, tag, layer, active flag, its place in the hierarchy, its transform and the components
// it owns. Created and destroyed only through its World, which owns it.
class GameObject final : public Object {
  public:
    GameObject(World& world, std::string name, std::uint64_t id);
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    // Renaming goes to the timeline: copies of a template are often named after they are made.
    void SetName(std::string name);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }
    // Unique within its World, never reused: the id the timeline shows.
    std::uint64_t Id() const { return id_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* Parent() const { return parent_; }
    const std::vector<GameObject*>& Children() const { return children_; }
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    // Moves this object to the end of its siblings: interface elements later in the list are drawn on top.
    void SetAsLastSibling();

    template <class T, class... A> T& AddComponent(A&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *component;
        ref.usesUpdate_ = !kInheritsUpdate<T>;
        ref.usesFixedUpdate_ = !kInheritsFixedUpdate<T>;
        ref.usesLateUpdate_ = !kInheritsLateUpdate<T>;
        Attach(std::move(component));
        return ref;
    }

    template <class T> T* GetComponent() const
    {
        for (const auto& c : components_) {
            if (!c->destroyed_) {
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    return t;
                }
            }
        }
        return nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const
    {
        for (const auto& c : components_) {
            if (!c->destroyed_) {
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    out.push_back(t);
                }
            }
        }
    }
    // This object first, then its descendants depth-first; inactive ones only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (destroyed_ || (!includeInactive && !activeInHierarchy_)) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (GameObject* child : children_) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        if (destroyed_ || (!includeInactive && !activeInHierarchy_)) {
            return;
        }
        GetComponents<T>(out);
        for (GameObject* child : children_) {
            child->GetComponentsInChildren<T>(out, includeInactive);
        }
    }
    template <class T> T* GetComponentInParent() const
    {
        for (const GameObject* at = this; at != nullptr; at = at->parent_) {
            if (T* t = at->GetComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // A descendant by name or '/'-separated path.
    GameObject* FindChild(std::string_view path) const;

  private:
    friend class World;
    void Attach(std::unique_ptr<Component> component);
    void UpdateActiveInHierarchy(bool parentActive);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    std::uint64_t id_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool keptAcrossLoads_ = false;
    std::size_t ownerIndex_ = 0;
    bool finalized_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
};

template <class T> T* Component::GetComponent() const
{
    return gameObject_->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const
{
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const
{
    return gameObject_->GetComponentInParent<T>();
}

} // namespace dz
