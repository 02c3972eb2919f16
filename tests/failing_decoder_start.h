// Makes the layer decoders' libraries fail to start, as they do short of memory: zlib's inflate
// finds no memory for its state, and zstd makes no context. The test program is linked so that the
// engine's calls that start them come here first, and go on to the libraries.
#pragma once

namespace wordsearch {

/// Fails every start of a layer's zlib or zstd decoder on this thread, until it goes.
class FailingDecoderStart {
public:
    FailingDecoderStart();
    ~FailingDecoderStart();
    FailingDecoderStart(const FailingDecoderStart&) = delete;
    FailingDecoderStart& operator=(const FailingDecoderStart&) = delete;
};

}  // namespace wordsearch
