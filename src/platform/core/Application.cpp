/*
 * Keeps the identifier as a per-World value, so naming one World leaves the others as they were.
 */
#include "platform/core/Application.hpp"

#include "platform/core/PerWorld.hpp"

#include <utility>

namespace dz {

namespace {

constexpr PerWorld<std::string> kIdentifier{};

} // namespace

void SetApplicationIdentifier(World& world, std::string identifier)
{
    kIdentifier(world) = std::move(identifier);
}

std::string_view ApplicationIdentifier(World& world)
{
    const std::string* identifier = kIdentifier.Peek(world);
    // The view points into the stored string, so setting the identifier again may invalidate it.
    return identifier != nullptr ? std::string_view(*identifier) : std::string_view();
}

} // namespace dz
