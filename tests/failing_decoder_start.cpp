#include "tests/failing_decoder_start.h"

#include <zlib.h>
#include <zstd.h>

namespace {

thread_local bool failing = false;

voidpf noMemory(voidpf /*opaque*/, uInt /*items*/, uInt /*size*/) {
    return Z_NULL;
}

}  // namespace

// The linker's --wrap names: each call of the engine's to the library's own name comes here, and
// the library's own is reached as __real_.
// NOLINTBEGIN(bugprone-reserved-identifier, cert-dcl37-c, cert-dcl51-cpp,
// readability-identifier-naming)
extern "C" {
int __real_inflateInit2_(z_streamp stream, int windowBits, const char* version, int size);
ZSTD_DCtx* __real_ZSTD_createDCtx();

// zlib itself answers, with an allocator that finds no memory.
int __wrap_inflateInit2_(z_streamp stream, int windowBits, const char* version, int size) {
    if (failing) stream->zalloc = noMemory;
    return __real_inflateInit2_(stream, windowBits, version, size);
}

ZSTD_DCtx* __wrap_ZSTD_createDCtx() {
    return failing ? nullptr : __real_ZSTD_createDCtx();
}
}
// NOLINTEND(bugprone-reserved-identifier, cert-dcl37-c, cert-dcl51-cpp,
// readability-identifier-naming)

namespace wordsearch {

FailingDecoderStart::FailingDecoderStart() {
    failing = true;
}

FailingDecoderStart::~FailingDecoderStart() {
    failing = false;
}

}  // namespace wordsearch
