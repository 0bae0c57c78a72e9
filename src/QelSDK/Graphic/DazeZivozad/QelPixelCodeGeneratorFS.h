#pragma once
// Writes the pixel routine for one render state as x86-64 machine code
// (System V: the context in RDI; SSE2 scalar single precision; constants in
// a pool at the start of the block, read RIP-relative; temporaries in the
// red zone; only caller-saved registers are touched). The code holds only
// the steps the state asks for and computes exactly what the portable
// program does, byte for byte. Every byte is checked against the block's
// size; a routine that does not fit is not made.
//
// Typical use: Generate(state, block, 4096, &entry) -> seal the block ->
// call entry(context) per pixel.

#include <cstddef>
#include <cstdint>

#include "QelSDK/Graphic/DazeZivozad/QelPixelContextFS.h"

namespace QelSDK {

class CPixelCodeGeneratorFS {
public:
    // Where the code starts in its block, after the constant pool.
    static constexpr std::size_t kEntryOffset = 64;
    // The size of a routine's block.
    static constexpr std::size_t kBlockSize = 4096;

    // Whether this build can generate code (x86-64 only).
    static bool IsAvailable();

    // Writes the routine into `block` (`size` bytes) and answers its entry
    // (inside the block), or false when it does not fit or the machine has
    // no generator; the block may then hold partial code.
    // `used`, when given, receives the bytes the pool and the code take.
    static bool Generate(const FSRENDERSTATE& state, std::uint8_t* block, std::size_t size,
                         std::size_t* entryOffset, std::size_t* used = nullptr);
};

}  // namespace QelSDK
