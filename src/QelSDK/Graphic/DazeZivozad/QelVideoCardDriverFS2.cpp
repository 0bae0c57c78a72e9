// The software pipeline: vertex processing, triangle assembly, rejection,
// the perspective divide, edge walking with clipping, spans, and one pixel
// routine call per covered pixel. Built with -ffp-contract=off.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "QelSDK/Auxiliary/QelDebug.h"
#include "QelSDK/Graphic/DazeZivozad/QelPixelCodeGeneratorFS.h"
#include "QelSDK/Graphic/DazeZivozad/QelVideoCardDriverFS.h"
#include "QelSDK/Graphic/QelSurfaceBufferInfo.h"

namespace QelSDK {

namespace {

// As a float product 255 * kInv255 rounds to exactly 1, so a full channel byte becomes 1 and a
// zero byte 0.
constexpr float kInv255 = 0.003921569f;
// Screen positions beyond this are dropped before they become integers:
// far outside any target, and well inside the range of an int.
constexpr float kMaxCoordinate = 16777216.0f;
// The most vertices one draw converts (256 MB of processed vertices).
constexpr std::int64_t kMaxVertices = std::int64_t{1} << 22;

bool Finite(float v) { return std::isfinite(v); }

// The value must already fit an int, since converting a larger float is undefined. The
// kMaxCoordinate test in DrawTriangle provides that bound.
int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }

// Takes alpha from the top byte, then red, green and blue from the lowest. 0x80FF4000 gives a =
// 0.502, r = 1, g = 0.251 and b = 0.
void ColourOf(std::uint32_t colour, FSVERTEX& out) {
    out.b = static_cast<float>(colour & 0xFFu) * kInv255;
    out.g = static_cast<float>((colour >> 8) & 0xFFu) * kInv255;
    out.r = static_cast<float>((colour >> 16) & 0xFFu) * kInv255;
    out.a = static_cast<float>(colour >> 24) * kInv255;
}

// Copies the bytes instead of casting the pointer, because vertex data need not be aligned for a
// float.
float ReadFloat(const std::uint8_t* p) {
    float v;
    std::memcpy(&v, p, 4);
    return v;
}

std::uint32_t ReadWord(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// An attribute of the edge point between a and b at s, perspective-correct.
float Along(float ac, float aq, float bc, float bq, float s, float q) {
    // Attribute times 1/w is linear on the screen, the attribute itself is not. So the products
    // are blended and the result divided by q, the blended 1/w. For values 0 and 1 with 1/w of 1
    // and 0.5, the midpoint has q = 0.75 and gives 0.25 / 0.75, about 0.333, not 0.5.
    const float a = ac * aq;
    return (a + (bc * bq - a) * s) / q;
}

// Bytes from one row to the next as the line access gives them, so that a
// surface stored bottom-up is walked the right way up.
int RowStep(const ISurfaceBufferInfo& info) {
    if (info.GetHeight() < 2) return info.GetPitch();
    return static_cast<int>(info.GetLine(1) - info.GetLine(0));
}

}  // namespace

// Counts in 64 bits because three times an int can leave the range of an int: 1,000,000,000 listed
// triangles use 3,000,000,000 vertices. Callers refuse counts of zero or less themselves, as a
// strip of 0 would answer 2 here.
std::int64_t CVideoCardDriverFS::GetVertexCount(PRIMITIVETYPE type, std::int64_t count) {
    switch (type) {
        case PRIMITIVETYPE_POINTLIST:
            return count;
        case PRIMITIVETYPE_LINELIST:
            return 2 * count;
        case PRIMITIVETYPE_LINESTRIP:
            return count + 1;
        case PRIMITIVETYPE_TRIANGLELIST:
            return 3 * count;
        case PRIMITIVETYPE_TRIANGLESTRIP:
        case PRIMITIVETYPE_TRIANGLEFAN:
            return count + 2;
    }
    return 0;
}

// --- the draws -------------------------------------------------------------

int CVideoCardDriverFS::DrawPrimitive(PRIMITIVETYPE type, int startVertex, int primitiveCount) {
    if (!CheckDevice(SJIS("デバイスが作成されていません"))) return 0;
    // AssertReport is given the condition that is wrong, not the one that must hold. It only
    // reports; the plain test further down is what ends the draw.
    AssertReport(QEL_HERE, primitiveCount == 0, "PrimitiveCount==0");
    IVertexBuffer* stream = streams_[0];
    AssertReport(QEL_HERE, stream == nullptr, "pVertexData==NULL");
    if (primitiveCount <= 0 || stream == nullptr) return 0;
    // TransformVertices steps by the size that fvf_ implies, so a buffer of another layout would
    // be read at the wrong offsets and perhaps past its end.
    if (stream->GetFormat() != fvf_) {
        AssertReport(QEL_HERE, true, SJIS("頂点フォーマットが合いません"));
        return 0;
    }
    // The whole run is checked before the lock, because DrawPrimitiveUP gets a bare pointer and
    // cannot tell where the buffer ends. For 10 strip triangles from vertex 5, needed is 12 and
    // the buffer must hold at least 17 vertices.
    const std::int64_t needed = GetVertexCount(type, primitiveCount);
    const bool inside =
        startVertex >= 0 && std::int64_t{startVertex} + needed <= stream->GetCount();
    AssertReport(QEL_HERE, !inside, SJIS("頂点バッファの範囲を超えています %d %d"), startVertex,
                 primitiveCount);
    if (!inside) return 0;
    void* data = nullptr;
    if (stream->Lock(&data) != 0 || data == nullptr) return 0;
    const auto* start =
        static_cast<const std::uint8_t*>(data) + std::int64_t{startVertex} * stream->GetStride();
    DrawPrimitiveUP(start, type, primitiveCount, stream->GetStride());
    stream->Unlock();
    return 0;
}

int CVideoCardDriverFS::DrawIndexedPrimitive(PRIMITIVETYPE type, int minIndex, int vertexCount,
                                             int startIndex, int primitiveCount) {
    if (!CheckDevice(SJIS("デバイスが作成されていません"))) return 0;
    AssertReport(QEL_HERE, primitiveCount == 0, "PrimitiveCount==0");
    IVertexBuffer* stream = streams_[0];
    AssertReport(QEL_HERE, stream == nullptr, "pVertex==NULL");
    AssertReport(QEL_HERE, indexBuffer_ == nullptr, "pIndex==NULL");
    if (primitiveCount <= 0 || stream == nullptr || indexBuffer_ == nullptr) return 0;
    if (stream->GetFormat() != fvf_) {
        AssertReport(QEL_HERE, true, SJIS("頂点フォーマットが合いません"));
        return 0;
    }
    const std::int64_t indices = GetVertexCount(type, primitiveCount);
    // Covers the run of indices and the number of vertices, not the values of the indices. Those
    // are tested one by one in DrawTriangles against vertexCount.
    const bool inside = startIndex >= 0 &&
                        std::int64_t{startIndex} + indices <= indexBuffer_->GetCount() &&
                        vertexCount >= 0 && vertexCount <= stream->GetCount();
    AssertReport(QEL_HERE, !inside, SJIS("インデックスバッファの範囲を超えています %d %d"),
                 startIndex, primitiveCount);
    if (!inside) return 0;
    void* indexData = nullptr;
    void* vertexData = nullptr;
    // The index buffer is locked first and unlocked last, and it is unlocked as well when the
    // vertex buffer cannot be locked.
    if (indexBuffer_->Lock(&indexData) != 0 || indexData == nullptr) return 0;
    if (stream->Lock(&vertexData) == 0 && vertexData != nullptr) {
        const int size = indexBuffer_->GetIndexSize();
        DrawIndexedPrimitiveUP(
            type, minIndex, vertexCount, vertexData, stream->GetStride(), primitiveCount,
            static_cast<const std::uint8_t*>(indexData) + std::int64_t{startIndex} * size, size);
        stream->Unlock();
    }
    indexBuffer_->Unlock();
    return 0;
}

int CVideoCardDriverFS::DrawPrimitiveUP(const void* vertices, PRIMITIVETYPE type,
                                        int primitiveCount, int) {
    if (!CheckDevice(SJIS("デバイスが作成されていません"))) return 0;
    AssertReport(QEL_HERE, vertices == nullptr, "pVertexData==NULL");
    AssertReport(QEL_HERE, primitiveCount == 0, "PrimitiveCount==0");
    if (vertices == nullptr || primitiveCount <= 0) return 0;
    // Needs strip to lie between list and fan in the enumeration. DrawTriangles depends on this
    // test, as it treats whatever is neither list nor strip as a fan.
    if (type < PRIMITIVETYPE_TRIANGLELIST || type > PRIMITIVETYPE_TRIANGLEFAN) return 0;
    const std::int64_t count = GetVertexCount(type, primitiveCount);
    if (!TransformVertices(vertices, count)) return 0;
    DrawTriangles(type, primitiveCount, nullptr, 0, count);
    return 0;
}

int CVideoCardDriverFS::DrawIndexedPrimitiveUP(PRIMITIVETYPE type, int, int vertexCount,
                                               const void* vertices, int, int primitiveCount,
                                               const void* indices, int indexSize) {
    if (!CheckDevice(SJIS("デバイスが作成されていません"))) return 0;
    AssertReport(QEL_HERE, vertices == nullptr, "pVertex==NULL");
    AssertReport(QEL_HERE, indices == nullptr, "pIndex==NULL");
    AssertReport(QEL_HERE, primitiveCount == 0, "PrimitiveCount==0");
    AssertReport(QEL_HERE, indexSize != 2 && indexSize != 4, SJIS("IndexSize は2か4のみです"));
    if (vertices == nullptr || indices == nullptr || primitiveCount <= 0 || vertexCount <= 0) {
        return 0;
    }
    if (type < PRIMITIVETYPE_TRIANGLELIST || type > PRIMITIVETYPE_TRIANGLEFAN) return 0;
    // Converts vertices 0 to vertexCount - 1 whether or not an index names them, which lets
    // triangles share the results.
    if (!TransformVertices(vertices, vertexCount)) return 0;
    // A size other than 2 has been reported if it is not 4, and is then read as 4, so
    // DrawTriangles meets just the two sizes.
    DrawTriangles(type, primitiveCount, indices, indexSize == 2 ? 2 : 4, vertexCount);
    return 0;
}

// --- vertices ------------------------------------------------------------

bool CVideoCardDriverFS::TransformVertices(const void* vertices, std::int64_t count) {
    int stride = 0;
    int texPairs = 0;
    bool transformed = false;
    // A position takes 12 bytes, or 16 with its w, the colour 4 and each texture pair 8, so
    // FVF_XYZ_DIFFUSE_TEX2 is 12 + 4 + 16 = 32. The flag `transformed` marks the layouts whose
    // position still has to go through the matrix. A layout without a case here draws nothing.
    switch (fvf_) {
        case FVF_XYZRHW_DIFFUSE:
            stride = 20;
            break;
        case FVF_XYZRHW_DIFFUSE_TEX1:
            stride = 28, texPairs = 1;
            break;
        case FVF_XYZ_DIFFUSE:
            stride = 16, transformed = true;
            break;
        case FVF_XYZ_DIFFUSE_TEX1:
            stride = 24, texPairs = 1, transformed = true;
            break;
        case FVF_XYZ_DIFFUSE_TEX2:
            stride = 32, texPairs = 2, transformed = true;
            break;
        default:
            AssertReport(QEL_HERE, true, SJIS("この頂点フォーマットは座標変換できません %d"),
                         static_cast<int>(fvf_));
            return false;
    }
    if (count <= 0) return false;
    if (count > kMaxVertices) {
        AssertReport(QEL_HERE, true, SJIS("頂点数が多すぎます %d"), static_cast<int>(count));
        return false;
    }
    // Grown but not shrunk, so later draws of the same size or smaller need no allocation.
    if (static_cast<std::int64_t>(processed_.size()) < count) {
        processed_.resize(static_cast<std::size_t>(count));
    }
    D3DXMATRIX m;
    // Vertices are row vectors, so the factors stand in the order they act: world, view,
    // projection, viewport. With the viewport last, the divide by w in DrawTriangle gives pixel
    // positions directly.
    D3DXMatrixMultiply(&m, &world_[0], &view_);
    D3DXMatrixMultiply(&m, &m, &projection_);
    D3DXMatrixMultiply(&m, &m, &viewportMatrix_);
    const auto* in = static_cast<const std::uint8_t*>(vertices);
    for (std::int64_t i = 0; i < count; ++i, in += stride) {
        FSVERTEX& v = processed_[static_cast<std::size_t>(i)];
        const float x = ReadFloat(in), y = ReadFloat(in + 4), z = ReadFloat(in + 8);
        int at = 12;
        if (transformed) {
            v.x = x * m(0, 0) + y * m(1, 0) + z * m(2, 0) + m(3, 0);
            v.y = x * m(0, 1) + y * m(1, 1) + z * m(2, 1) + m(3, 1);
            v.z = x * m(0, 2) + y * m(1, 2) + z * m(2, 2) + m(3, 2);
            v.w = x * m(0, 3) + y * m(1, 3) + z * m(2, 3) + m(3, 3);
        } else {
            // These layouts bring their position ready for the target, and the matrix is not
            // applied. The stored w goes along and must be above zero, or DrawTriangle drops the
            // triangle. The colour then starts at byte 16 instead of 12.
            v.x = x;
            v.y = y;
            v.z = z;
            v.w = ReadFloat(in + 12);
            at = 16;
        }
        ColourOf(ReadWord(in + at), v);
        at += 4;
        // Pairs that the layout lacks are written as zero, because the entry may still hold the
        // coordinates of an earlier draw.
        v.u0 = texPairs > 0 ? ReadFloat(in + at) : 0.0f;
        v.v0 = texPairs > 0 ? ReadFloat(in + at + 4) : 0.0f;
        v.u1 = texPairs > 1 ? ReadFloat(in + at + 8) : 0.0f;
        v.v1 = texPairs > 1 ? ReadFloat(in + at + 12) : 0.0f;
    }
    return true;
}

// --- locks -------------------------------------------------------------------

bool CVideoCardDriverFS::LockTargets(DRAWTARGET& draw, std::shared_ptr<ISurfaceBufferInfo>& target,
                                     std::unique_ptr<CSurfaceBufferLock>& targetLock,
                                     std::shared_ptr<ISurfaceBufferInfo>& depth,
                                     std::unique_ptr<CSurfaceBufferLock>& depthLock) {
    if (renderTarget_ == nullptr) return false;
    targetLock = std::make_unique<CSurfaceBufferLock>(renderTarget_, target);
    // Spans step 4 bytes per pixel, so a target of any other depth would be written at the wrong
    // places.
    if (!target || GetPixelFormatBits(target->GetFormat()) != 32) return false;
    // Right and bottom are exclusive. A viewport from -10 to 700 on a target 640 wide becomes 0 to
    // 640, so later steps index rows and pixels without another bounds test.
    CLIP clip{std::max(viewport_.left, 0), std::max(viewport_.top, 0),
              std::min(viewport_.right, target->GetWidth()),
              std::min(viewport_.bottom, target->GetHeight())};
    draw.target = target->GetLine(0);
    draw.targetPitch = RowStep(*target);
    // With depth in use, a missing or unsuitable depth surface cancels the draw instead of drawing
    // without it. The clip shrinks to the depth surface too, since one x and y address both
    // surfaces.
    if (state_.zEnable != 0) {
        if (depthSurface_ == nullptr) return false;
        depthLock = std::make_unique<CSurfaceBufferLock>(depthSurface_, depth);
        if (!depth || GetPixelFormatBits(depth->GetFormat()) != 32) return false;
        clip.right = std::min(clip.right, depth->GetWidth());
        clip.bottom = std::min(clip.bottom, depth->GetHeight());
        draw.depth = depth->GetLine(0);
        draw.depthPitch = RowStep(*depth);
    }
    draw.clip = clip;
    return clip.left < clip.right && clip.top < clip.bottom;
}

void CVideoCardDriverFS::LockStageTextures(std::array<STAGELOCK, kStageCountFS>& locks) {
    for (int s = 0; s < kStageCountFS; ++s) {
        // The first disabled stage ends the chain, so textures bound to later stages are not
        // locked.
        if (state_.stage[s].colorOp == fsvalue::kOpDisable) break;
        ITextuerBuffer* texture = textures_[static_cast<std::size_t>(s)];
        // A stage without a texture does not end the chain: its record stays empty and the next
        // stage is still looked at.
        if (texture == nullptr) continue;
        std::shared_ptr<ISurfaceBuffer> level = texture->GetSurface(0);
        if (!level) continue;
        STAGELOCK& stage = locks[static_cast<std::size_t>(s)];
        // The lock is stored before the surface is judged, so a surface rejected below stays
        // locked until UnlockStageTextures.
        stage.lock = std::make_unique<CSurfaceBufferLock>(level.get(), stage.info);
        const std::shared_ptr<ISurfaceBufferInfo>& info = stage.info;
        // Only 32-bit texels of a real size are sampled; anything else reads
        // as a stage without a texture.
        if (!info || GetPixelFormatBits(info->GetFormat()) != 32 || info->GetWidth() < 1 ||
            info->GetHeight() < 1 || info->GetBits() == nullptr) {
            continue;
        }
        FSTEXTURELOCK& record = context_.texture[s];
        record.bits = info->GetLine(0);
        record.pitch = RowStep(*info);
        record.width = info->GetWidth();
        record.height = info->GetHeight();
    }
}

void CVideoCardDriverFS::UnlockStageTextures(std::array<STAGELOCK, kStageCountFS>& locks) {
    // Each lock is released before the info it was made with.
    for (STAGELOCK& stage : locks) {
        stage.lock.reset();
        stage.info.reset();
    }
    // The addresses are good just while the surfaces are locked, so none may stay in context_ for
    // the next draw.
    for (FSTEXTURELOCK& record : context_.texture) record = FSTEXTURELOCK{};
}

// --- pixel routines --------------------------------------------------------

FSPIXELROUTINE CVideoCardDriverFS::GetPixelRoutine(FSPIXELCONTEXT& context) {
    // Generated code is tried first. Each way it can fail leads to the portable program at the
    // end, so a draw gets a routine in any case.
    if (!executableRefused_ && CPixelCodeGeneratorFS::IsAvailable()) {
        const std::string key = MakePixelRoutineKey(context.state);
        constexpr std::size_t kEntry = CPixelCodeGeneratorFS::kEntryOffset;
        // A block found under the key is entered at the fixed kEntryOffset, while a new one is
        // entered where Generate reports. The two must name the same place, or the second draw
        // with a state would start elsewhere than the first.
        if (std::uint8_t* block = memory_.Find(key)) {
            return reinterpret_cast<FSPIXELROUTINE>(block + kEntry);
        }
        std::uint8_t* block = memory_.Allocate(key, CPixelCodeGeneratorFS::kBlockSize);
        if (block == nullptr) {
            executableRefused_ = true;
        } else {
            std::size_t entry = 0;
            // A state that cannot be generated gives its block back and takes the portable program
            // for this draw. Since the key is gone, the next draw with that state tries again;
            // executableRefused_ stays false because other states may still work.
            if (!CPixelCodeGeneratorFS::Generate(context.state, block,
                                                 CPixelCodeGeneratorFS::kBlockSize, &entry)) {
                memory_.Remove(key);
            } else if (!memory_.Seal(key)) {
                // Without a successful Seal the block is not run. The flag also keeps later calls
                // from finding this unsealed block under its key.
                executableRefused_ = true;
            } else {
                ++generatedRoutines_;
                return reinterpret_cast<FSPIXELROUTINE>(block + entry);
            }
        }
    }
    portable_ = CPixelProgramFS::Resolve(context.state);
    context.program = &portable_;
    return portable_.entry;
}

// --- triangles ---------------------------------------------------------------

void CVideoCardDriverFS::DrawTriangles(PRIMITIVETYPE type, int primitiveCount, const void* indices,
                                       int indexSize, std::int64_t vertexCount) {
    // Declared before the locks, so they are destroyed after them, on the early return as well.
    std::shared_ptr<ISurfaceBufferInfo> target, depth;
    std::unique_ptr<CSurfaceBufferLock> targetLock, depthLock;
    DRAWTARGET draw;
    if (!LockTargets(draw, target, targetLock, depth, depthLock)) return;

    // Starts from an empty context, so a stage that LockStageTextures passes over has an empty
    // record and nothing remains of the previous draw.
    context_ = FSPIXELCONTEXT{};
    std::memcpy(&context_.state, &state_, sizeof(FSRENDERSTATE));
    // Needs the states copied just above, from which it builds the key. The routine is fetched
    // once here and serves every triangle of the draw.
    context_.routine = GetPixelRoutine(context_);

    std::array<STAGELOCK, kStageCountFS> stageLocks;
    LockStageTextures(stageLocks);
    const auto* index8 = static_cast<const std::uint8_t*>(indices);
    // Turns a position in the run into a vertex number. Indices are copied bytewise, as they need
    // not be aligned, and are read as unsigned, so the result cannot be negative.
    auto vertexAt = [&](std::int64_t position) -> std::int64_t {
        if (index8 == nullptr) return position;
        if (indexSize == 2) {
            std::uint16_t v;
            std::memcpy(&v, index8 + position * 2, 2);
            return v;
        }
        std::uint32_t v;
        std::memcpy(&v, index8 + position * 4, 4);
        return v;
    };
    for (std::int64_t i = 0; i < primitiveCount; ++i) {
        std::int64_t p[3];
        // For i = 2 a list takes positions 6, 7, 8, a strip 2, 3, 4 and a fan 0, 3, 4. A strip
        // does not swap corners on odd triangles, because RasterizeTriangle sorts them by height
        // anyway.
        switch (type) {
            case PRIMITIVETYPE_TRIANGLELIST:
                p[0] = 3 * i, p[1] = 3 * i + 1, p[2] = 3 * i + 2;
                break;
            case PRIMITIVETYPE_TRIANGLESTRIP:
                p[0] = i, p[1] = i + 1, p[2] = i + 2;
                break;
            default:
                p[0] = 0, p[1] = i + 1, p[2] = i + 2;
                break;
        }
        std::int64_t v[3];
        bool inside = true;
        // Compared with vertexCount and not with the size of processed_, which may hold more
        // vertices from an earlier, larger draw.
        for (int k = 0; k < 3; ++k) {
            v[k] = vertexAt(p[k]);
            inside = inside && v[k] < vertexCount;
        }
        // An index past the vertices skips its triangle.
        if (!inside) continue;
        DrawTriangle(draw, processed_[static_cast<std::size_t>(v[0])],
                     processed_[static_cast<std::size_t>(v[1])],
                     processed_[static_cast<std::size_t>(v[2])]);
    }
    // From here context_ holds no texture address. The target and depth locks end with the
    // function.
    UnlockStageTextures(stageLocks);
}

void CVideoCardDriverFS::DrawTriangle(const DRAWTARGET& draw, const FSVERTEX& a, const FSVERTEX& b,
                                      const FSVERTEX& c) {
    if (state_.cullMode == CULLMODE_CCW) return;
    const FSVERTEX* in[3] = {&a, &b, &c};
    FSVERTEX out[3];
    for (int k = 0; k < 3; ++k) {
        const FSVERTEX& v = *in[k];
        // There is no clipping against a near plane: one corner with w at or below zero drops the
        // whole triangle.
        if (!(v.w > 0.0f)) return;  // also a w that is not a number
        FSVERTEX d = v;
        // A tiny positive w can make q infinite, which the finite test below catches. From here on
        // the w field holds 1/w: a corner with x = 640 and w = 2 becomes x = 320 and w = 0.5.
        const float q = 1.0f / v.w;
        d.x = v.x * q;
        d.y = v.y * q;
        d.z = v.z * q;
        d.w = q;
        // A coordinate that is not finite or far outside is dropped here,
        // before anything becomes an integer.
        if (!Finite(d.x) || !Finite(d.y) || !Finite(d.z) || !Finite(d.w) ||
            std::fabs(d.x) > kMaxCoordinate || std::fabs(d.y) > kMaxCoordinate) {
            return;
        }
        out[k] = d;
    }
    RasterizeTriangle(draw, out[0], out[1], out[2]);
}

void CVideoCardDriverFS::RasterizeTriangle(const DRAWTARGET& draw, const FSVERTEX& v0,
                                           const FSVERTEX& v1, const FSVERTEX& v2) {
    const FSVERTEX* top = &v0;
    const FSVERTEX* middle = &v1;
    const FSVERTEX* bottom = &v2;
    // Three conditional swaps sort the corners by y. The third is needed because the second may
    // have lifted a corner above the first. WalkEdge relies on the result, as it walks downwards.
    if (top->y > middle->y) std::swap(top, middle);
    if (middle->y > bottom->y) std::swap(middle, bottom);
    if (top->y > middle->y) std::swap(top, middle);

    // WalkEdge leaves a list alone when its edge covers no row, so points of the previous triangle
    // would survive without this. Clearing keeps the capacity.
    edgeTopMiddle_.clear();
    edgeTopBottom_.clear();
    edgeMiddleBottom_.clear();
    WalkEdge(edgeTopMiddle_, draw.clip, *top, *middle);
    WalkEdge(edgeTopBottom_, draw.clip, *top, *bottom);
    WalkEdge(edgeMiddleBottom_, draw.clip, *middle, *bottom);

    // A middle vertex exactly on a row puts that row on both short edges.
    if (edgeTopMiddle_.size() + edgeMiddleBottom_.size() != edgeTopBottom_.size() &&
        !edgeTopMiddle_.empty() && !edgeMiddleBottom_.empty() &&
        edgeTopMiddle_.back().row == edgeMiddleBottom_.front().row) {
        // Corners at y = 0, 5 and 10 give 6 + 6 short rows against 11 long ones, and removing row
        // 5 from the upper edge makes 5 + 6 = 11. With the middle at 4.5 the counts are 5 and 6,
        // and nothing has to go.
        edgeTopMiddle_.pop_back();
    }
    // A mismatch is reported and drawing continues, because the pairing below goes by row number
    // and not by these counts.
    if (edgeTopMiddle_.size() + edgeMiddleBottom_.size() != edgeTopBottom_.size()) {
        AssertReport(QEL_HERE, true,
                     SJIS("ライン数が合いません\nv0 %f %f\nv1 %f %f\nv2 %f %f\nLine v01=%d v12= "
                          "%d v02=%d\n"),
                     top->x, top->y, middle->x, middle->y, bottom->x, bottom->y,
                     static_cast<int>(edgeTopMiddle_.size()),
                     static_cast<int>(edgeMiddleBottom_.size()),
                     static_cast<int>(edgeTopBottom_.size()));
    }
    // Spans only from rows that both paired edges hold.
    for (const FSEDGEPOINT& longPoint : edgeTopBottom_) {
        const FSEDGEPOINT* shortPoint = nullptr;
        for (const std::vector<FSEDGEPOINT>* edge : {&edgeTopMiddle_, &edgeMiddleBottom_}) {
            if (edge->empty()) continue;
            // Rows in a list follow one another without gaps, so the distance from its first row
            // is the index: row 7 in a list that starts at row 5 is entry 2. A row outside the
            // list fails the range test and the other short edge is tried.
            const std::int64_t at = std::int64_t{longPoint.row} - edge->front().row;
            if (at >= 0 && at < static_cast<std::int64_t>(edge->size()) &&
                (*edge)[static_cast<std::size_t>(at)].row == longPoint.row) {
                shortPoint = &(*edge)[static_cast<std::size_t>(at)];
                break;
            }
        }
        if (shortPoint != nullptr) DrawSpan(draw, *shortPoint, longPoint);
    }
}

void CVideoCardDriverFS::WalkEdge(std::vector<FSEDGEPOINT>& list, const CLIP& clip,
                                  const FSVERTEX& a, const FSVERTEX& b) const {
    float dy = b.y - a.y;
    // A level edge would divide by zero below. At a whole y it covers that one row with s = 0, so
    // the point is a itself; at a fractional y it covers no row.
    if (dy == 0.0f) dy = 1.0f;
    // Covers the whole rows from a.y to b.y, both ends included. From 2.25 to 5.75 that is y0 = 3
    // and y1 = 6, so rows 3, 4 and 5.
    int y0 = CeilToInt(a.y);
    int y1 = FloorToInt(b.y) + 1;
    if (clip.bottom < y0 || y1 < clip.top) return;
    y0 = std::max(y0, clip.top);
    y1 = std::min(y1, clip.bottom);
    // Has to come before the resize, where a negative difference would turn into an enormous
    // unsigned size.
    if (y1 <= y0) return;
    const int texPairs = static_cast<int>(state_.texCoordCount);
    list.resize(static_cast<std::size_t>(y1 - y0));
    for (int y = y0; y < y1; ++y) {
        FSEDGEPOINT& p = list[static_cast<std::size_t>(y - y0)];
        // Clears a point left in the list, so texture pairs beyond texCoordCount read as zero.
        p = FSEDGEPOINT{};
        // Measured from a.y and not from the clipped y0, so an edge that enters from above the
        // clip keeps its course. Between 2.25 and 5.75, row 3 has s = 0.75 / 3.5, about 0.214.
        const float s = (static_cast<float>(y) - a.y) / dy;
        p.x = a.x + (b.x - a.x) * s;
        p.row = y;
        // 1/w is itself linear on the screen and is blended plainly. It is needed before the
        // attributes, which Along divides by it.
        const float q = a.w + (b.w - a.w) * s;
        p.q = q;
        p.z = Along(a.z, a.w, b.z, b.w, s, q);
        p.a = Along(a.a, a.w, b.a, b.w, s, q);
        p.r = Along(a.r, a.w, b.r, b.w, s, q);
        p.g = Along(a.g, a.w, b.g, b.w, s, q);
        p.b = Along(a.b, a.w, b.b, b.w, s, q);
        if (texPairs > 0) {
            p.u0 = Along(a.u0, a.w, b.u0, b.w, s, q);
            p.v0 = Along(a.v0, a.w, b.v0, b.w, s, q);
        }
        if (texPairs > 1) {
            p.u1 = Along(a.u1, a.w, b.u1, b.w, s, q);
            p.v1 = Along(a.v1, a.w, b.v1, b.w, s, q);
        }
    }
}

void CVideoCardDriverFS::DrawSpan(const DRAWTARGET& draw, const FSEDGEPOINT& pa,
                                  const FSEDGEPOINT& pb) {
    const FSEDGEPOINT* a = &pa;
    const FSEDGEPOINT* b = &pb;
    AssertReport(QEL_HERE, a->row != b->row, SJIS("ラインが一致しません %d %d"), a->row, b->row);
    if (a->row != b->row) return;
    // From here a is the left end, which the covering rule and the sign of k depend on.
    if (a->x > b->x) std::swap(a, b);
    if (!Finite(a->x) || !Finite(b->x)) return;
    // Ends at the same x make this infinite, but then x0 equals x1 and the span returns before k
    // is used.
    const float k = 1.0f / (b->x - a->x);
    // Covered: a.x <= x and x < b.x, at any size of x.
    int x0 = CeilToInt(a->x);
    // The right end is exclusive, so two triangles that meet on an edge do not both draw its
    // pixels. A span from 10.2 to 13.0 covers 11 and 12, and a neighbour that starts at 13.0 takes
    // 13.
    int x1 = CeilToInt(b->x);
    if (draw.clip.right < x0 || x1 < draw.clip.left) return;
    x0 = std::max(x0, draw.clip.left);
    x1 = std::min(x1, draw.clip.right);
    if (x1 <= x0) return;
    // The row is multiplied in 64 bits and signed, since the pitch may be negative.
    std::uint8_t* targetRow = draw.target + std::int64_t{a->row} * draw.targetPitch;
    std::uint8_t* depthRow =
        draw.depth != nullptr ? draw.depth + std::int64_t{a->row} * draw.depthPitch : nullptr;
    // Both ends must be in the context before PrepareSpanFS gets it, and that call comes before
    // the first pixel of the span.
    context_.left = *a;
    context_.right = *b;
    PrepareSpanFS(context_);
    const FSPIXELROUTINE routine = context_.routine;
    for (int x = x0; x < x1; ++x) {
        // Counted from the exact left end and not from x0, so clipping on the left does not shift
        // the attributes. For 10.2 to 13.0, pixel 11 has t = 0.8 / 2.8, about 0.286.
        const float t = (static_cast<float>(x) - a->x) * k;
        const float q = a->q + (b->q - a->q) * t;
        context_.target = targetRow + 4 * std::int64_t{x};
        context_.depth = depthRow != nullptr ? depthRow + 4 * std::int64_t{x} : nullptr;
        context_.t = t;
        // q is 1/w blended along the row, so its reciprocal is w at this pixel. Both ends have a
        // positive 1/w and t stays between them, so q does not reach zero.
        context_.invQ = 1.0f / q;
        routine(&context_);
    }
}

}  // namespace QelSDK
