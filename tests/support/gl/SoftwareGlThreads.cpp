#include <cstdlib>

namespace {

// Mesa's software rasteriser draws on worker threads of its own. Under AddressSanitizer the leak check's
// stop-the-world pass at exit crashed now and then (about one run in forty on two cores) while those threads
// were alive; the tests' small pictures draw as fast on the calling thread. Set before main, so it holds for
// every context a test makes and for the program runs it starts; a value given from outside is kept.
const bool kOneRasteriserThread = [] {
    setenv("LP_NUM_THREADS", "0", 0);
    // Mesa's shader cache writes on a queue thread of its own, which can still be at work when the program exits
    // (the leak check then trips over it as over the rasteriser's), and it would keep files outside the test.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    return true;
}();

} // namespace
