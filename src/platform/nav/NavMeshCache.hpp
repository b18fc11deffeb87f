#pragma once

#include "platform/nav/NavMeshBuilder.hpp"

#include <cstddef>
#include <memory>
#include <vector>

class dtNavMesh;

namespace dz {

// Navigation meshes built lately in this process, each kept with the exact boxes and settings it was built from,
// so that a World loading a level already built (the next match of a batch, the next level start after the menu)
// takes the same mesh instead of building it again: a build costs more than a second of play. A built mesh is
// never changed, so Worlds on different threads share it for reading. A build gives the same mesh from the same
// input every time, so taking a kept one changes nothing a World does.
class NavMeshCache {
  public:
    struct Mesh {
        std::vector<float> input;
        DetourMeshPtr mesh;
        int tileCount = 0;
        int polygonCount = 0;
    };

    // Meshes kept at most: a game has a few levels; a test or a tool building many different ones holds no more.
    static constexpr std::size_t kKept = 4;

    // The mesh built from exactly this input, if one is kept; it becomes the most lately used.
    static std::shared_ptr<const Mesh> Find(const std::vector<float>& input);
    // Keeps a mesh just built, dropping the least lately used beyond kKept. Kept already (two Worlds built it
    // side by side): the one kept stays and is returned.
    static std::shared_ptr<const Mesh> Keep(std::shared_ptr<const Mesh> mesh);
    // Forgets every mesh; Worlds holding one keep it until they let go. For figures of a first build.
    static void Clear();
    static std::size_t Size();
};

} // namespace dz
