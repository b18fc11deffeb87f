# Our own code builds clean with these; third-party headers come in as SYSTEM includes.
function(dz_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Werror)
endfunction()
