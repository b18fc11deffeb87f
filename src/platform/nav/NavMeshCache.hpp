#pragma once

#include "platform/nav/NavMeshBuilder.hpp"

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

class dtNavMesh;

namespace dz {

// Navigation meshes built lately, each kept with the exact boxes and settings it was built from, for the Worlds
// of one run that play the same levels one after another or side by side (a batch's matches): a World given
// one (WorldOptions::navMeshes) that loads a level built already takes the same mesh instead of building it
// again, which costs more than a second of play. A built mesh is never changed, so Worlds on different threads
// share it for reading; the cache itself may be used from any thread. A build gives the same mesh from the same
// input every time, so taking a kept one changes nothing a World does.
class NavMeshCache {
  public:
    struct Mesh {
        std::vector<float> input;
        DetourMeshPtr mesh;
        int tileCount = 0;
        int polygonCount = 0;
    };

    // Meshes kept at most: a game has a few levels; a run building many different ones holds no more.
    static constexpr std::size_t kKept = 4;

    // The mesh built from exactly this input, if one is kept; it becomes the most lately used.
    std::shared_ptr<const Mesh> Find(const std::vector<float>& input);
    // Keeps a mesh just built, dropping the least lately used beyond kKept. Kept already (two Worlds built it
    // side by side): the one kept stays and is returned.
    std::shared_ptr<const Mesh> Keep(std::shared_ptr<const Mesh> mesh);
    // Forgets every mesh; Worlds holding one keep it until they let go.
    void Clear();
    std::size_t Size();

  private:
    std::shared_ptr<const Mesh> FindLocked(const std::vector<float>& input);

    std::mutex mutex_;
    std::vector<std::shared_ptr<const Mesh>> meshes_; // most lately used first
};

} // namespace dz
