/*
 * A short list ordered by last use and searched from the front under one mutex: a hit moves to the
 * front, and a new mesh enters at the front and pushes the last one off a full list.
 */
#include "platform/nav/NavMeshCache.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace dz {

// Needs mutex_ held, as even a lookup reorders meshes_; locking here would hang, because Find and
// Keep hold that non-recursive mutex already.
std::shared_ptr<const NavMeshCache::Mesh> NavMeshCache::FindLocked(const std::vector<float>& input)
{
    // Compared as bits: the input is what the build read, and a value that is not a number never equals itself.
    auto same = [&input](const std::shared_ptr<const Mesh>& kept) {
        return kept->input.size() == input.size() &&
               std::equal(input.begin(), input.end(), kept->input.begin(), [](float a, float b) {
                   return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
               });
    };
    auto found = std::find_if(meshes_.begin(), meshes_.end(), same);
    if (found == meshes_.end()) {
        return nullptr;
    }
    // With A B C D kept and C found, the list becomes C A B D: those before it keep their order.
    std::rotate(meshes_.begin(), found, found + 1);
    return meshes_.front();
}

std::shared_ptr<const NavMeshCache::Mesh> NavMeshCache::Find(const std::vector<float>& input)
{
    std::lock_guard lock(mutex_);
    return FindLocked(input);
}

std::shared_ptr<const NavMeshCache::Mesh> NavMeshCache::Keep(std::shared_ptr<const Mesh> mesh)
{
    std::lock_guard lock(mutex_);
    if (std::shared_ptr<const Mesh> kept = FindLocked(mesh->input)) {
        return kept;
    }
    meshes_.insert(meshes_.begin(), mesh);
    if (meshes_.size() > kKept) {
        meshes_.resize(kKept);
    }
    return mesh;
}

void NavMeshCache::Clear()
{
    std::lock_guard lock(mutex_);
    meshes_.clear();
}

std::size_t NavMeshCache::Size()
{
    std::lock_guard lock(mutex_);
    return meshes_.size();
}

} // namespace dz
