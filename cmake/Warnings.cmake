# Our own code builds clean with these; third-party headers come in as SYSTEM includes.
# Warnings stop the build in CI and in developer builds; DZ_WERROR=OFF keeps them warnings, for a compiler
# other than the GCC 12 and Clang 14 that CI checks.
option(DZ_WERROR "Treat compiler warnings as errors" ON)

function(dz_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion)
    if(DZ_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    # GCC 12 at -O3 (the Release build) reports libstdc++'s own copy inside "literal" + std::string as an
    # overlapping memcpy (-Wrestrict): a known false positive of that compiler, from library code, wherever a
    # string is prepended to. GCC 13 no longer raises it.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
endfunction()
