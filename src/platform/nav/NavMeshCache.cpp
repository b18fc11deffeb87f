#include "platform/nav/NavMeshCache.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <mutex>

namespace dz {

namespace {

struct Store {
    std::mutex mutex;
    std::vector<std::shared_ptr<const NavMeshCache::Mesh>> meshes; // most lately used first
};

Store& TheStore()
{
    static Store store;
    return store;
}

} // namespace

namespace {

// The store's lock held.
std::shared_ptr<const NavMeshCache::Mesh> FindKept(Store& store, const std::vector<float>& input)
{
    // Compared as bits: the input is what the build read, and a value that is not a number never equals itself.
    auto same = [&input](const std::shared_ptr<const NavMeshCache::Mesh>& kept) {
        return kept->input.size() == input.size() &&
               std::equal(input.begin(), input.end(), kept->input.begin(), [](float a, float b) {
                   return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
               });
    };
    auto found = std::find_if(store.meshes.begin(), store.meshes.end(), same);
    if (found == store.meshes.end()) {
        return nullptr;
    }
    std::rotate(store.meshes.begin(), found, found + 1);
    return store.meshes.front();
}

} // namespace

std::shared_ptr<const NavMeshCache::Mesh> NavMeshCache::Find(const std::vector<float>& input)
{
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return FindKept(store, input);
}

std::shared_ptr<const NavMeshCache::Mesh> NavMeshCache::Keep(std::shared_ptr<const Mesh> mesh)
{
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    if (std::shared_ptr<const Mesh> kept = FindKept(store, mesh->input)) {
        return kept;
    }
    store.meshes.insert(store.meshes.begin(), mesh);
    if (store.meshes.size() > kKept) {
        store.meshes.resize(kKept);
    }
    return mesh;
}

void NavMeshCache::Clear()
{
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.meshes.clear();
}

std::size_t NavMeshCache::Size()
{
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return store.meshes.size();
}

} // namespace dz
