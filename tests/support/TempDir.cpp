/*
 * Creates a uniquely named folder and deletes it with its owner.
 */
#include "support/TempDir.hpp"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace dz::test {

TempDir::TempDir()
{
    // mkdtemp replaces the X's in place, so pattern then holds the real name.
    std::string pattern = (std::filesystem::temp_directory_path() / "dropzone-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace dz::test
