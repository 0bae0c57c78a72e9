#pragma once
// Pixel contexts and the two kinds of pixel routine, for the software
// driver's tests.

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "QelSDK/Graphic/DazeZivozad/QelExecuteMemory.h"
#include "QelSDK/Graphic/DazeZivozad/QelPixelCodeGeneratorFS.h"
#include "QelSDK/Graphic/DazeZivozad/QelPixelContextFS.h"
#include "QelSDK/Graphic/DazeZivozad/QelPixelProgramFS.h"
#include "platform/system/ExecutableMemory.h"

namespace softtest {

using namespace QelSDK;

// The state ResetDevice leaves, with one texture stage (modulate, select).
inline FSRENDERSTATE DefaultState(std::uint32_t texCoords = 0) {
    FSRENDERSTATE s{};
    s.alphaFunc = 2;
    s.zFunc = 2;
    s.srcBlend = fsvalue::kBlendOne;
    s.destBlend = fsvalue::kBlendZero;
    s.formatSupported = 1;
    s.texCoordCount = texCoords;
    for (FSSTAGESTATE& st : s.stage) {
        st = {0, 2, 2, 0, 0, 2, 2, 0, 1, 1, 0, 0};
    }
    s.stage[0].colorOp = fsvalue::kOpModulate;
    s.stage[0].alphaOp = fsvalue::kOpSelectArg1;
    return s;
}

// A texture of 32-bit words, row-major.
struct Texels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> words;
    Texels(int w, int h, std::uint32_t fill = 0) : width(w), height(h), words(w * h, fill) {}
    void Lock(FSTEXTURELOCK& lock) {
        lock.bits = reinterpret_cast<std::uint8_t*>(words.data());
        lock.pitch = width * 4;
        lock.width = width;
        lock.height = height;
    }
};

// One pixel: both span points carry the same attributes with q = 1, so
// every interpolated value is the attribute itself.
struct Pixel {
    FSPIXELCONTEXT ctx{};
    std::uint32_t target = 0;
    std::uint32_t depth = 0;

    explicit Pixel(const FSRENDERSTATE& state) {
        ctx.state = state;
        ctx.invQ = 1.0f;
        ctx.t = 0.0f;
        ctx.left.q = ctx.right.q = 1.0f;
        SetColour(1.0f, 1.0f, 1.0f, 1.0f);
        ctx.target = reinterpret_cast<std::uint8_t*>(&target);
        ctx.depth = reinterpret_cast<std::uint8_t*>(&depth);
    }
    void SetColour(float a, float r, float g, float b) {
        for (FSEDGEPOINT* p : {&ctx.left, &ctx.right}) {
            p->a = a;
            p->r = r;
            p->g = g;
            p->b = b;
        }
    }
    void SetUV(float u, float v) {
        ctx.left.u0 = ctx.right.u0 = u;
        ctx.left.v0 = ctx.right.v0 = v;
    }
    void SetZ(float z) { ctx.left.z = ctx.right.z = z; }
    void SetStoredDepth(float z) { std::memcpy(&depth, &z, 4); }
    float StoredDepth() const {
        float z;
        std::memcpy(&z, &depth, 4);
        return z;
    }
    std::uint8_t Byte(int i) const { return static_cast<std::uint8_t>(target >> (8 * i)); }
};

// A routine written by the generator into its own sealed block.
class GeneratedRoutine {
public:
    explicit GeneratedRoutine(const FSRENDERSTATE& state)
        : block_(CPixelCodeGeneratorFS::kBlockSize) {
        std::size_t entry = 0;
        if (block_.GetAddress() != nullptr &&
            CPixelCodeGeneratorFS::Generate(state, block_.GetAddress(), block_.GetSize(), &entry,
                                            &used_) &&
            block_.Seal()) {
            entry_ = reinterpret_cast<FSPIXELROUTINE>(block_.GetAddress() + entry);
        }
    }
    bool Ok() const { return entry_ != nullptr; }
    std::size_t Used() const { return used_; }
    void Run(FSPIXELCONTEXT* ctx) const { entry_(ctx); }

private:
    CExecuteMemory block_;
    FSPIXELROUTINE entry_ = nullptr;
    std::size_t used_ = 0;
};

// Runs the portable program for the context's own state.
inline void RunPortable(Pixel& p) {
    const FSPIXELPROGRAM program = CPixelProgramFS::Resolve(p.ctx.state);
    p.ctx.program = &program;
    program.entry(&p.ctx);
    p.ctx.program = nullptr;
}

// Refuses executable memory, as a hardened kernel does: the mapping, or
// only the seal.
class RefusingMemory : public platform::IExecutableMemory {
public:
    explicit RefusingMemory(bool refuseMap) : refuseMap_(refuseMap) {
        platform::SetExecutableMemory(this);
    }
    ~RefusingMemory() override { platform::SetExecutableMemory(nullptr); }
    void* Map(std::size_t size) override {
        ++maps;
        return refuseMap_ ? nullptr : new std::uint8_t[size];
    }
    bool Seal(void*, std::size_t) override { return false; }
    void Unmap(void* block, std::size_t) override { delete[] static_cast<std::uint8_t*>(block); }
    int maps = 0;

private:
    bool refuseMap_;
};

}  // namespace softtest
