/*
 * Keeps a scene object's place in the tree, its active state and its components. An object without
 * a parent sits in the World's roots_ and any other in its parent's children_, so re-parenting
 * moves it between those lists. activeInHierarchy_ caches whether the object and its ancestors are
 * all active; SetActive and SetParent refresh it through UpdateActiveInHierarchy, which reports a
 * change to the World and passes it down.
 */
#include "platform/core/GameObject.hpp"

#include "platform/core/World.hpp"

#include <algorithm>

namespace dz {

GameObject::GameObject(World& world, std::string name, std::uint64_t id)
    : name_(std::move(name)), id_(id), transform_(*this)
{
    world_ = &world;
}

GameObject::~GameObject() = default;

void GameObject::SetName(std::string name)
{
    if (name == name_) {
        return;
    }
    // Recorded before the move below, while name_ still holds the old name.
    world_->GetTimeline()
        .Record("rename")
        .Str("obj", name_)
        .Int("id", static_cast<std::int64_t>(id_))
        .Str("value", name);
    name_ = std::move(name);
    world_->SceneChanged();
}

void GameObject::SetActive(bool active)
{
    if (activeSelf_ == active || destroyed_) {
        return;
    }
    activeSelf_ = active;
    world_->GetTimeline()
        .Record("active")
        .Str("obj", name_)
        .Int("id", static_cast<std::int64_t>(id_))
        .Bool("value", active);
    UpdateActiveInHierarchy(parent_ == nullptr || parent_->activeInHierarchy_);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive)
{
    bool now = parentActive && activeSelf_;
    // An unchanged result means nothing changes below either, so the walk stops. Switching off a
    // child of an inactive parent, for example, alters only activeSelf_.
    if (now == activeInHierarchy_) {
        return;
    }
    activeInHierarchy_ = now;
    world_->ActivationChanged(*this, now);
    // Callbacks may have destroyed or re-parented children; walk by index over the current list.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        // Passes the member rather than now, since a callback may have changed it during the walk.
        children_[i]->UpdateActiveInHierarchy(activeInHierarchy_);
    }
}

void GameObject::SetAsLastSibling()
{
    auto& siblings = parent_ != nullptr ? parent_->children_ : world_->roots_;
    auto at = std::find(siblings.begin(), siblings.end(), this);
    if (at != siblings.end()) {
        // Closes the gap and puts this object last: a, this, b, c becomes a, b, c, this.
        std::rotate(at, at + 1, siblings.end());
        world_->SceneChanged();
    }
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays)
{
    if (parent == parent_ || parent == this || destroyed_) {
        return;
    }
    // A parent may not become its own descendant.
    for (GameObject* at = parent; at != nullptr; at = at->parent_) {
        if (at == this) {
            return;
        }
    }
    // The world pose has to be read while the old parent is still linked; it is put back below if
    // it is to stay.
    glm::vec3 position = transform_.Position();
    glm::quat rotation = transform_.Rotation();
    glm::vec3 scale = transform_.LossyScale();

    auto& oldSiblings = parent_ != nullptr ? parent_->children_ : world_->roots_;
    oldSiblings.erase(std::remove(oldSiblings.begin(), oldSiblings.end(), this), oldSiblings.end());
    parent_ = parent;
    (parent_ != nullptr ? parent_->children_ : world_->roots_).push_back(this);
    world_->SceneChanged();

    if (worldPositionStays) {
        transform_.SetPosition(position);
        transform_.SetRotation(rotation);
        glm::vec3 parentScale = parent_ != nullptr ? parent_->transform_.LossyScale() : glm::vec3(1.0f);
        // A world scale of 6 under a parent scale of 2 gives a local 3. On an axis where the
        // parent's scale is 0 the world scale is used undivided.
        transform_.SetLocalScale(glm::vec3(parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                                           parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                                           parentScale.z != 0 ? scale.z / parentScale.z : scale.z));
    }
    if (parent_ != nullptr && parent_->destroyed_) {
        // Joined a subtree destroyed this frame: it goes with it rather than being freed with it unmarked.
        world_->MarkDestroyed(*this);
        return;
    }
    // Comes after the links and pose are set, so that activation callbacks see the object in its
    // new place.
    UpdateActiveInHierarchy(parent_ == nullptr || parent_->activeInHierarchy_);
}

void GameObject::Attach(std::unique_ptr<Component> component)
{
    // The reference is taken first because the move below empties the pointer.
    Component& c = *component;
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    world_->Register(c);
    if (destroyed_) {
        // Added to an object that is going: it goes with it, never woken, and the flush unlists it.
        world_->MarkDestroyed(c);
    }
}

GameObject* GameObject::FindChild(std::string_view path) const
{
    Transform* t = transform_.Find(path);
    return t != nullptr ? &t->gameObject() : nullptr;
}

} // namespace dz
