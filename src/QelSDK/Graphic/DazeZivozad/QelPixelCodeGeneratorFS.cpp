// Built with -ffp-contract=off, as the portable program is.
#include "QelSDK/Graphic/DazeZivozad/QelPixelCodeGeneratorFS.h"

#include <bit>
#include <cstring>
#include <initializer_list>

#include "QelSDK/Graphic/DazeZivozad/QelPixelProgramFS.h"

namespace QelSDK {

#if defined(__x86_64__)

namespace {

using namespace fsvalue;
using namespace fspixel;

// General registers and condition codes.
enum : int { RAX = 0, RCX = 1, RDX = 2, RSP = 4, RSI = 6, RDI = 7, R8 = 8, R9 = 9, R10 = 10 };
// The low four bits of the x86 conditional opcodes, which Jcc joins to 0x80 and Cmov to 0x40. A
// tests the unsigned flags, which ucomiss also sets; L, GE and LE test the signed ones.
enum : int {
    CC_B = 0x2,
    CC_E = 0x4,
    CC_A = 0x7,
    CC_NS = 0x9,
    CC_L = 0xC,
    CC_GE = 0xD,
    CC_LE = 0xE
};

// SSE scalar single operations (after F3 0F).
enum : std::uint8_t {
    SS_LOAD = 0x10,
    SS_STORE = 0x11,
    SS_ADD = 0x58,
    SS_MUL = 0x59,
    SS_SUB = 0x5C,
    SS_MIN = 0x5D,
    SS_MAX = 0x5F
};

// The constant pool at the start of the block.
enum : std::int32_t {
    // Byte offsets of the floats in the order WritePool emits them, so a new constant must be
    // added in both places.
    K_255 = 0,
    K_MAGIC = 4,
    K_OFFSET = 8,
    K_INV255 = 12,
    K_ONE = 16,
    K_TWO = 20,
    K_FOUR = 24,
    K_HALF = 28,
    K_NEG_BOUND = 32,
    K_POS_BOUND = 36
};
constexpr std::size_t kPoolSize = CPixelCodeGeneratorFS::kEntryOffset;

// Temporaries in the red zone, four floats (A, R, G, B) per group.
enum : int { G_DIFFUSE = 0, G_CURRENT = 1, G_TEXEL0 = 2, G_TEXEL1 = 3, G_DEST = 4, G_OUT = 5 };
// An offset from rsp. The last slot, group 5 channel 3, is -128 + 80 + 12 = -36, so all of them
// stay within the 128 bytes below rsp that the System V x86-64 convention leaves to a function
// making no calls. The routine therefore needs no stack frame, and it must neither push nor call.
std::int32_t Slot(int group, int channel) { return -128 + 16 * group + 4 * channel; }

// Diffuse adds these numbers to kSpanA, so the colour attributes of the span must lie in this same
// order.
enum { kA = 0, kR = 1, kG = 2, kB = 3 };

// Appends x86-64 machine code to a fixed block. A byte beyond the end is not stored but raises the
// overflow flag, and the position still advances. The emitting code can thus run to its end
// without checks, and Generate tests the flag once.
class Assembler {
public:
    Assembler(std::uint8_t* block, std::size_t size) : block_(block), size_(size) {}

    bool Overflowed() const { return overflow_; }
    std::size_t Position() const { return pos_; }
    void SetPosition(std::size_t pos) { pos_ = pos; }

    void Byte(std::uint8_t b) {
        if (pos_ < size_) {
            block_[pos_] = b;
        } else {
            overflow_ = true;
        }
        ++pos_;
    }
    void Dword(std::uint32_t v) {
        // Lowest byte first, as the processor reads it: 0x12345678 becomes 78 56 34 12.
        for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void Float(float v) { Dword(std::bit_cast<std::uint32_t>(v)); }

    // Instruction forms -------------------------------------------------
    // [base + disp32]
    void Mem(std::uint8_t prefix, bool wide, std::initializer_list<std::uint8_t> op, int reg,
             int base, std::int32_t disp) {
        // The order is fixed by the instruction format: a prefix such as F3 comes before REX, and
        // REX must stand directly before the opcode.
        if (prefix != 0) Byte(prefix);
        Rex(wide, reg, base);
        for (std::uint8_t b : op) Byte(b);
        // The ModRM byte: 0x80 selects a 32-bit displacement, bits 3 to 5 hold `reg` and bits 0 to
        // 2 the base. Loading eax from [rdi + disp] gives 0x87. The fourth bit of a register
        // number travels in REX.
        Byte(static_cast<std::uint8_t>(0x80 | ((reg & 7) << 3) | (base & 7)));
        // The base code 4 does not mean rsp by itself but announces a further byte; 0x24 there
        // says base rsp without an index.
        if ((base & 7) == RSP) Byte(0x24);
        Dword(static_cast<std::uint32_t>(disp));
    }
    // register, register (reg field, r/m field)
    void Reg(std::uint8_t prefix, bool wide, std::initializer_list<std::uint8_t> op, int reg,
             int rm) {
        if (prefix != 0) Byte(prefix);
        Rex(wide, reg, rm);
        for (std::uint8_t b : op) Byte(b);
        // 0xC0 marks both operands as registers. Mov32(RAX, RDX) passes reg 2 and rm 0, which
        // gives 89 D0.
        Byte(static_cast<std::uint8_t>(0xC0 | ((reg & 7) << 3) | (rm & 7)));
    }
    // [rip + disp32] to a pool offset
    void Rip(std::uint8_t prefix, std::initializer_list<std::uint8_t> op, int reg,
             std::int32_t poolOffset) {
        if (prefix != 0) Byte(prefix);
        Rex(false, reg, 0);
        for (std::uint8_t b : op) Byte(b);
        // This mode with the base field 5 means an address relative to rip.
        Byte(static_cast<std::uint8_t>(0x05 | ((reg & 7) << 3)));
        // rip counts from the end of the instruction, which is four bytes past the start of the
        // displacement; the form therefore cannot carry an immediate. With the displacement at 72
        // and the constant at 16, the value is 16 - 76 = -60. Both places are measured from the
        // block's start, so the code works at whatever address the block lies.
        const std::int64_t next = static_cast<std::int64_t>(pos_) + 4;
        Dword(static_cast<std::uint32_t>(static_cast<std::int32_t>(poolOffset - next)));
    }

    // SSE ------------------------------------------------------------------
    void SsMem(std::uint8_t op, int x, int base, std::int32_t disp) {
        Mem(0xF3, false, {0x0F, op}, x, base, disp);
    }
    void SsSlot(std::uint8_t op, int x, int group, int channel) {
        SsMem(op, x, RSP, Slot(group, channel));
    }
    void SsConst(std::uint8_t op, int x, std::int32_t k) { Rip(0xF3, {0x0F, op}, x, k); }
    void SsReg(std::uint8_t op, int dst, int src) { Reg(0xF3, false, {0x0F, op}, dst, src); }
    void Xorps(int x) { Reg(0, false, {0x0F, 0x57}, x, x); }
    void Movaps(int dst, int src) { Reg(0, false, {0x0F, 0x28}, dst, src); }
    void Ucomiss(int a, int b) { Reg(0, false, {0x0F, 0x2E}, a, b); }
    // The opcode keeps the xmm register in the reg field even though it is the source, hence the
    // swapped arguments.
    void MovdToGpr(int r, int x) { Reg(0x66, false, {0x0F, 0x7E}, x, r); }
    void Cvtsi2ssReg(int x, int r) { Reg(0xF3, false, {0x0F, 0x2A}, x, r); }
    void Cvtsi2ssMem(int x, int base, std::int32_t disp) {
        Mem(0xF3, false, {0x0F, 0x2A}, x, base, disp);
    }
    void Cvtss2si(int r, int x) { Reg(0xF3, false, {0x0F, 0x2D}, r, x); }

    // Integer --------------------------------------------------------------
    void Load32(int r, int base, std::int32_t disp) { Mem(0, false, {0x8B}, r, base, disp); }
    void Load64(int r, int base, std::int32_t disp) { Mem(0, true, {0x8B}, r, base, disp); }
    void Store32(int base, std::int32_t disp, int r) { Mem(0, false, {0x89}, r, base, disp); }
    // Sign-extends to 64 bits, so a negative value stays negative in address arithmetic.
    void LoadSx32(int r, int base, std::int32_t disp) { Mem(0, true, {0x63}, r, base, disp); }
    void CmpMem32(int r, int base, std::int32_t disp) { Mem(0, false, {0x3B}, r, base, disp); }
    // This opcode and those of the operations below write to the r/m operand, so the source goes
    // into the reg field. Cmp32 swaps its arguments as well, which makes the flags describe a
    // minus b.
    void Mov32(int dst, int src) { Reg(0, false, {0x89}, src, dst); }
    void Add32(int dst, int src) { Reg(0, false, {0x01}, src, dst); }
    void Add64(int dst, int src) { Reg(0, true, {0x01}, src, dst); }
    void Sub32(int dst, int src) { Reg(0, false, {0x29}, src, dst); }
    void Or32(int dst, int src) { Reg(0, false, {0x09}, src, dst); }
    void Xor32(int dst, int src) { Reg(0, false, {0x31}, src, dst); }
    void Cmp32(int a, int b) { Reg(0, false, {0x39}, b, a); }
    void Test32(int a, int b) { Reg(0, false, {0x85}, b, a); }
    void Test64(int a, int b) { Reg(0, true, {0x85}, b, a); }
    // The number in the reg field is part of the opcode here, not a register: F7 with 2 is not, F7
    // with 7 is idiv. The immediate forms below choose their operation in the same way.
    void Not32(int r) { Reg(0, false, {0xF7}, 2, r); }
    void Idiv32(int r) { Reg(0, false, {0xF7}, 7, r); }
    // Spreads the sign of eax through edx, because Idiv32 divides the 64-bit pair edx:eax.
    void Cdq() { Byte(0x99); }
    void AddImm8(int r, std::int8_t v) {
        Reg(0, false, {0x83}, 0, r);
        Byte(static_cast<std::uint8_t>(v));
    }
    void CmpImm32(int r, std::uint32_t v) {
        Reg(0, false, {0x81}, 7, r);
        Dword(v);
    }
    void AndImm32(int r, std::uint32_t v) {
        Reg(0, false, {0x81}, 4, r);
        Dword(v);
    }
    void ShrImm(int r, std::uint8_t n) {
        Reg(0, false, {0xC1}, 5, r);
        Byte(n);
    }
    void ShlImm(int r, std::uint8_t n) {
        Reg(0, false, {0xC1}, 4, r);
        Byte(n);
    }
    void Shl64Imm(int r, std::uint8_t n) {
        Reg(0, true, {0xC1}, 4, r);
        Byte(n);
    }
    void Movsxd(int dst, int src) { Reg(0, true, {0x63}, dst, src); }
    void Imul64(int dst, int src) { Reg(0, true, {0x0F, 0xAF}, dst, src); }
    void Cmov(int cc, int dst, int src) {
        Reg(0, false, {0x0F, static_cast<std::uint8_t>(0x40 | cc)}, dst, src);
    }
    void Ret() { Byte(0xC3); }

    // Jumps: answer the place of the displacement, patched by Bind.
    std::size_t Jcc(int cc) {
        // The long form with a 32-bit displacement is used for every distance, so the
        // instruction's length is known before its target is.
        Byte(0x0F);
        Byte(static_cast<std::uint8_t>(0x80 | cc));
        const std::size_t at = pos_;
        Dword(0);
        return at;
    }
    std::size_t Jmp() {
        Byte(0xE9);
        const std::size_t at = pos_;
        Dword(0);
        return at;
    }
    // Points the jump whose displacement is at `at` to the current place.
    void Bind(std::size_t at) {
        if (at + 4 > size_) return;  // already an overflow
        // The distance counts from the end of the displacement: one at 100 bound at position 120
        // holds 120 - 104 = 16.
        const auto rel = static_cast<std::int32_t>(static_cast<std::int64_t>(pos_) -
                                                   static_cast<std::int64_t>(at + 4));
        std::uint32_t v = static_cast<std::uint32_t>(rel);
        for (int i = 0; i < 4; ++i) block_[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }

private:
    void Rex(bool wide, int reg, int rm) {
        // Bit 3 asks for 64-bit operands, bit 2 extends `reg` and bit 0 extends `rm`. Mov32(R8,
        // RAX) gives 0x41. A plain 0x40 would add nothing for the registers used here and is left
        // out.
        const int rex = 0x40 | (wide ? 8 : 0) | ((reg >> 3) << 2) | (rm >> 3);
        if (rex != 0x40) Byte(static_cast<std::uint8_t>(rex));
    }

    std::uint8_t* block_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool overflow_ = false;
};

// Emits the routine that draws one pixel under one render state. Choices that depend on the state
// are made while emitting, so the generated branches depend only on the pixel's data. The routine
// finds its context through rdi, the first argument, and passes colours from step to step in the
// slot groups. It uses only registers that a System V callee may overwrite, so it saves none.
class Writer {
public:
    Writer(Assembler& a, const FSRENDERSTATE& s) : a_(a), s_(s) {}

    void Routine() {
        std::size_t rejected = 0;
        const bool depth = s_.zEnable != 0;
        // Depth comes first: a rejected pixel jumps straight to the ret and leaves the colour
        // target untouched.
        if (depth) rejected = Depth();
        Diffuse();
        for (std::uint32_t st = 0; st < s_.texCoordCount; ++st) Texel(st);
        // The current colour starts as the diffuse one, which is also the result when there are no
        // texture stages.
        for (int ch = 0; ch < 4; ++ch) {
            a_.SsSlot(SS_LOAD, 0, G_DIFFUSE, ch);
            a_.SsSlot(SS_STORE, 0, G_CURRENT, ch);
        }
        for (std::uint32_t st = 0; st < s_.texCoordCount; ++st) Stage(st);
        // Without blending the current colour is written as it is, and the target is not read.
        int out = G_CURRENT;
        if (s_.alphaBlend != 0) {
            Blend();
            out = G_OUT;
        }
        Write(out);
        if (depth) a_.Bind(rejected);
        a_.Ret();
    }

private:
    // xmm0 = an attribute at the pixel, perspective-correct:
    // (base + t x delta) x (1/q).
    void Interpolate(int attribute) {
        // Attributes are consecutive floats, hence the factor 4. Multiplication and addition stay
        // separate instructions, so each rounds on its own, as in code built without contraction.
        a_.SsMem(SS_LOAD, 0, RDI, kCtxDelta + 4 * attribute);
        a_.SsMem(SS_MUL, 0, RDI, kCtxT);
        a_.SsMem(SS_ADD, 0, RDI, kCtxBase + 4 * attribute);
        a_.SsMem(SS_MUL, 0, RDI, kCtxInvQ);
    }

    // Caps xmm0 at 1 by comparing bit patterns as signed integers, an order that matches the
    // numeric one for non-negative floats. 1.5f is 0x3FC00000, above 0x3F800000 for 1.0f, and is
    // replaced; a negative value has its top bit set, counts as less and stays. Overwrites eax.
    void Upper() {
        a_.MovdToGpr(RAX, 0);
        a_.CmpImm32(RAX, std::bit_cast<std::uint32_t>(1.0f));
        const std::size_t skip = a_.Jcc(CC_LE);
        a_.SsConst(SS_LOAD, 0, K_ONE);
        a_.Bind(skip);
    }
    // Raises a negative xmm0 to 0 by looking at its sign bit alone: -0.25f is 0xBE800000 and
    // becomes 0, and so does -0.0f. Overwrites eax.
    void Lower() {
        a_.MovdToGpr(RAX, 0);
        a_.Test32(RAX, RAX);
        const std::size_t skip = a_.Jcc(CC_NS);
        a_.Xorps(0);
        a_.Bind(skip);
    }

    // Answers the jump taken when the pixel is behind the stored depth.
    std::size_t Depth() {
        Interpolate(kSpanZ);
        a_.MovdToGpr(RAX, 0);
        a_.Load64(RDX, RDI, kCtxDepth);
        // Compares the float's bits as unsigned integers, which orders non-negative depths
        // correctly: 0.5f (0x3F000000) is rejected against a stored 0.25f (0x3E800000). An equal
        // depth passes. A negative depth counts as larger than any non-negative one because of its
        // sign bit.
        a_.CmpMem32(RAX, RDX, 0);
        const std::size_t rejected = a_.Jcc(CC_A);
        // Stored before any colour is computed, so a later step must not reject the pixel.
        a_.Store32(RDX, 0, RAX);
        return rejected;
    }

    void Diffuse() {
        for (int ch = 0; ch < 4; ++ch) {
            if (s_.formatSupported != 0) {
                Interpolate(kSpanA + ch);
            } else {
                // An unsupported format draws as opaque white, with 1 in all four channels.
                a_.SsConst(SS_LOAD, 0, K_ONE);
            }
            a_.SsSlot(SS_STORE, 0, G_DIFFUSE, ch);
        }
    }

    // eax = the texel index of xmm0 along a side whose size is at `sizeAt`;
    // ecx = that size.
    void TexelIndex(std::int32_t sizeAt, std::uint32_t mode) {
        a_.Cvtsi2ssMem(1, RDI, sizeAt);
        a_.SsReg(SS_MUL, 0, 1);
        a_.SsConst(SS_SUB, 0, K_OFFSET);
        // Both bounds are applied before the conversion, since cvtss2si answers 0x80000000 for a
        // value an int cannot hold. A NaN leaves here as the lower bound, because maxss then
        // answers its second operand.
        a_.SsConst(SS_MAX, 0, K_NEG_BOUND);
        a_.SsConst(SS_MIN, 0, K_POS_BOUND);
        // Rounds by the processor's current mode, to nearest unless the mode was changed; it does
        // not truncate.
        a_.Cvtss2si(RAX, 0);
        a_.Load32(RCX, RDI, sizeAt);
        switch (mode) {
            case kAddressWrap:
                // idiv leaves a remainder with the dividend's sign, so a negative one gets the
                // size added. For size 64, index 70 gives 6 and index -1 gives 63. The size must
                // not be 0, on which idiv faults.
                a_.Cdq();
                a_.Idiv32(RCX);
                a_.Mov32(RAX, RDX);
                a_.Mov32(RDX, RAX);
                a_.Add32(RDX, RCX);
                a_.Test32(RAX, RAX);
                a_.Cmov(CC_L, RAX, RDX);
                break;
            case kAddressMirror:
                // The pattern repeats after twice the size, and its second half runs backwards.
                // For size 4, index 5 leaves 5 and becomes 8 - 5 - 1 = 2; index -1 becomes 7 and
                // then 0.
                a_.Mov32(R10, RCX);
                a_.Add32(R10, R10);
                a_.Cdq();
                a_.Idiv32(R10);
                a_.Mov32(RAX, RDX);
                a_.Mov32(RDX, RAX);
                a_.Add32(RDX, R10);
                a_.Test32(RAX, RAX);
                a_.Cmov(CC_L, RAX, RDX);
                a_.Mov32(RDX, R10);
                a_.Sub32(RDX, RAX);
                a_.AddImm8(RDX, -1);
                a_.Cmp32(RAX, RCX);
                a_.Cmov(CC_GE, RAX, RDX);
                break;
            case kAddressMirrorOnce:
                // The complement of a negative index is its mirror image: -1 gives 0 and -3 gives
                // 2. Indices past the far edge are then clamped.
                a_.Mov32(RDX, RAX);
                a_.Not32(RDX);
                a_.Test32(RAX, RAX);
                a_.Cmov(CC_L, RAX, RDX);
                ClampTop();
                break;
            default:  // clamp; border clamps too
                // The zero is made before the test because xor changes the flags that the
                // conditional move reads.
                a_.Xor32(RDX, RDX);
                a_.Test32(RAX, RAX);
                a_.Cmov(CC_L, RAX, RDX);
                ClampTop();
                break;
        }
    }
    // Limits eax to the size in ecx less 1, so index 9 of size 4 becomes 3. Overwrites edx, and
    // needs the size still in ecx.
    void ClampTop() {
        a_.Mov32(RDX, RCX);
        a_.AddImm8(RDX, -1);
        a_.Cmp32(RAX, RCX);
        a_.Cmov(CC_GE, RAX, RDX);
    }

    // The four channels of the word in edx, times 1/255, into a group.
    void Unpack(int group) {
        static constexpr struct {
            int channel;
            std::uint8_t shift;
        } kBytes[4] = {{kB, 0}, {kG, 8}, {kR, 16}, {kA, 24}};
        for (const auto& byte : kBytes) {
            // Works on a copy, since edx must keep the whole word for the remaining channels.
            a_.Mov32(RCX, RDX);
            if (byte.shift != 0) a_.ShrImm(RCX, byte.shift);
            // The shift by 24 already fills with zeros, so only the lower three bytes need the
            // mask. 0xFF8040C0 yields blue 192, green 64, red 128 and alpha 255.
            if (byte.shift != 24) a_.AndImm32(RCX, 0xFF);
            a_.Cvtsi2ssReg(0, RCX);
            a_.SsConst(SS_MUL, 0, K_INV255);
            a_.SsSlot(SS_STORE, 0, group, byte.channel);
        }
    }

    void Texel(std::uint32_t st) {
        // Each stage has a record of 24 bytes: the address of the texels at 0, the signed byte
        // step between rows at 8, and the sizes along u and v at 12 and 16.
        const std::int32_t record = kCtxTexture + 24 * static_cast<std::int32_t>(st);
        const int group = st == 0 ? G_TEXEL0 : G_TEXEL1;
        const FSSTAGESTATE& stage = s_.stage[st];
        a_.Load64(RSI, RDI, record);
        a_.Test64(RSI, RSI);
        // A null address is tested when the pixel is drawn, not when the code is made; it gives a
        // white texel, which leaves the other factor of a modulate unchanged.
        const std::size_t white = a_.Jcc(CC_E);
        Interpolate(st == 0 ? kSpanU0 : kSpanU1);
        TexelIndex(record + 12, stage.addressU);
        // Kept in r9 because the second TexelIndex overwrites eax, ecx, edx and possibly r10.
        a_.Mov32(R9, RAX);
        Interpolate(st == 0 ? kSpanV0 : kSpanV1);
        TexelIndex(record + 16, stage.addressV);
        a_.Movsxd(RAX, RAX);
        a_.LoadSx32(RDX, RDI, record + 8);
        // The texel lies at base + row x step + column x 4. With a step of 256, row 2 and column 3
        // are 524 bytes in.
        a_.Imul64(RAX, RDX);
        a_.Add64(RAX, RSI);
        a_.Movsxd(R9, R9);
        a_.Shl64Imm(R9, 2);
        a_.Add64(RAX, R9);
        a_.Load32(RDX, RAX, 0);
        Unpack(group);
        const std::size_t done = a_.Jmp();
        a_.Bind(white);
        for (int ch = 0; ch < 4; ++ch) {
            a_.SsConst(SS_LOAD, 0, K_ONE);
            a_.SsSlot(SS_STORE, 0, group, ch);
        }
        a_.Bind(done);
    }

    int ArgGroup(std::uint32_t arg, std::uint32_t st) const {
        if (arg == kArgDiffuse) return G_DIFFUSE;
        if (arg == kArgTexture) return st == 0 ? G_TEXEL0 : G_TEXEL1;
        // An argument that is neither diffuse nor texture reads the current colour.
        return G_CURRENT;
    }

    // current[channel] = op(arg1[channel], arg2[channel]).
    void Combine(std::uint32_t op, int g1, int g2, int channel) {
        switch (op) {
            case kOpSelectArg1:
                a_.SsSlot(SS_LOAD, 0, g1, channel);
                break;
            case kOpSelectArg2:
                a_.SsSlot(SS_LOAD, 0, g2, channel);
                break;
            case kOpModulate:
            case kOpModulate2x:
            case kOpModulate4x:
                a_.SsSlot(SS_LOAD, 0, g1, channel);
                a_.SsSlot(SS_MUL, 0, g2, channel);
                if (op == kOpModulate2x) a_.SsConst(SS_MUL, 0, K_TWO);
                if (op == kOpModulate4x) a_.SsConst(SS_MUL, 0, K_FOUR);
                // Factors between 0 and 1 cannot exceed 1 by a plain product, so only the scaled
                // forms are capped: 0.75 x 0.5 x 4 = 1.5 becomes 1.
                if (op != kOpModulate) Upper();
                break;
            case kOpAdd:
            case kOpAddSigned: {
                a_.SsSlot(SS_LOAD, 0, g1, channel);
                a_.SsSlot(SS_ADD, 0, g2, channel);
                Upper();
                if (op == kOpAdd) break;
                a_.SsConst(SS_LOAD, 1, K_HALF);
                // Takes the jump when 0.5 is greater than the capped sum, and the result is then
                // 0. Otherwise it is twice the sum less 1, so 0.75 gives 0.5.
                a_.Ucomiss(1, 0);
                const std::size_t below = a_.Jcc(CC_A);
                a_.SsConst(SS_MUL, 0, K_TWO);
                a_.SsConst(SS_SUB, 0, K_ONE);
                const std::size_t done = a_.Jmp();
                a_.Bind(below);
                a_.Xorps(0);
                a_.Bind(done);
                break;
            }
            case kOpSubtract:
                a_.SsSlot(SS_LOAD, 0, g1, channel);
                a_.SsSlot(SS_SUB, 0, g2, channel);
                Lower();
                break;
            default:
                // Returns before the store below, because xmm0 holds no result for this channel.
                return;  // the current value stays
        }
        a_.SsSlot(SS_STORE, 0, G_CURRENT, channel);
    }

    void Stage(std::uint32_t st) {
        const FSSTAGESTATE& stage = s_.stage[st];
        const int c1 = ArgGroup(stage.colorArg1, st), c2 = ArgGroup(stage.colorArg2, st);
        // A channel reads only the same channel of its arguments, so overwriting the current
        // colour in place does not disturb the channels still to come.
        for (int ch : {kR, kG, kB}) Combine(stage.colorOp, c1, c2, ch);
        Combine(stage.alphaOp, ArgGroup(stage.alphaArg1, st), ArgGroup(stage.alphaArg2, st), kA);
    }

    // xmm<x> = the blend factor for a channel.
    void Factor(std::uint32_t factor, int x, int channel) {
        switch (factor) {
            case kBlendSrcColor:
                a_.SsSlot(SS_LOAD, x, G_CURRENT, channel);
                break;
            case kBlendDestColor:
                a_.SsSlot(SS_LOAD, x, G_DEST, channel);
                break;
            case kBlendSrcAlpha:
                a_.SsSlot(SS_LOAD, x, G_CURRENT, kA);
                break;
            case kBlendDestAlpha:
                a_.SsSlot(SS_LOAD, x, G_DEST, kA);
                break;
            case kBlendInvSrcColor:
            case kBlendInvDestColor:
            case kBlendInvSrcAlpha:
            case kBlendInvDestAlpha: {
                const int group =
                    factor == kBlendInvSrcColor || factor == kBlendInvSrcAlpha ? G_CURRENT : G_DEST;
                const int ch =
                    factor == kBlendInvSrcAlpha || factor == kBlendInvDestAlpha ? kA : channel;
                a_.SsConst(SS_LOAD, x, K_ONE);
                a_.SsSlot(SS_SUB, x, group, ch);
                break;
            }
            case kBlendOne:
                a_.SsConst(SS_LOAD, x, K_ONE);
                break;
            default:
                a_.Xorps(x);
                break;
        }
    }

    void Blend() {
        a_.Load64(RDX, RDI, kCtxTarget);
        // edx held the target's address and now holds its pixel, the form in which Unpack expects
        // it.
        a_.Load32(RDX, RDX, 0);
        Unpack(G_DEST);
        for (int ch = 0; ch < 4; ++ch) {
            Factor(s_.srcBlend, 0, ch);
            a_.SsSlot(SS_MUL, 0, G_CURRENT, ch);
            Factor(s_.destBlend, 1, ch);
            a_.SsSlot(SS_MUL, 1, G_DEST, ch);
            switch (s_.blendOp) {
                case kBlendOpSubtract:
                    a_.SsReg(SS_SUB, 1, 0);
                    a_.Movaps(0, 1);
                    Lower();
                    break;
                case kBlendOpRevSubtract:
                    a_.SsReg(SS_SUB, 0, 1);
                    Lower();
                    break;
                case kBlendOpMin:
                    a_.SsReg(SS_MIN, 0, 1);
                    break;
                case kBlendOpMax:
                    a_.SsReg(SS_MAX, 0, 1);
                    break;
                default:
                    a_.SsReg(SS_ADD, 0, 1);
                    Upper();
                    break;
            }
            // Results go to a group of their own. Alpha is channel 0 and is blended first, so
            // storing it in the current colour would make the later channels take the blended
            // alpha as their source factor.
            a_.SsSlot(SS_STORE, 0, G_OUT, ch);
        }
    }

    void Write(int group) {
        static constexpr struct {
            int channel;
            std::uint8_t shift;
        } kBytes[4] = {{kB, 0}, {kG, 8}, {kR, 16}, {kA, 24}};
        for (const auto& byte : kBytes) {
            a_.SsSlot(SS_LOAD, 0, group, byte.channel);
            a_.SsConst(SS_MUL, 0, K_255);
            // Adding the large constant pushes the rounded integer into the lowest bits of the
            // float, where the mask picks it up without a conversion. The colour must lie between
            // 0 and 1, since the mask would wrap a larger value instead of capping it.
            a_.SsConst(SS_ADD, 0, K_MAGIC);
            a_.MovdToGpr(RAX, 0);
            a_.AndImm32(RAX, 0xFF);
            if (byte.shift == 0) {
                // The entry with shift 0 assigns r8 and the others are or-ed into it, so it must
                // stay first in the table; otherwise leftover bits would reach the pixel.
                a_.Mov32(R8, RAX);
            } else {
                a_.ShlImm(RAX, byte.shift);
                a_.Or32(R8, RAX);
            }
        }
        a_.Load64(RDX, RDI, kCtxTarget);
        a_.Store32(RDX, 0, R8);
    }

    Assembler& a_;
    const FSRENDERSTATE& s_;
};

// The ten floats fill bytes 0 to 39 and must match the K_ offsets in order. The rest up to the
// entry becomes 0xCC, the int3 opcode, which traps if it is ever run.
void WritePool(Assembler& a) {
    a.Float(255.0f);
    a.Float(kRoundMagic);
    a.Float(kTexelOffset);
    a.Float(kInv255);
    a.Float(1.0f);
    a.Float(2.0f);
    a.Float(4.0f);
    a.Float(0.5f);
    a.Float(-kCoordBound);
    a.Float(kCoordBound);
    while (a.Position() < kPoolSize) a.Byte(0xCC);
}

}  // namespace

bool CPixelCodeGeneratorFS::IsAvailable() { return true; }

bool CPixelCodeGeneratorFS::Generate(const FSRENDERSTATE& raw, std::uint8_t* block,
                                     std::size_t size, std::size_t* entryOffset,
                                     std::size_t* used) {
    if (block == nullptr) return false;
    // The routine is built from the normalised copy, which outlives the Writer that refers to it.
    const FSRENDERSTATE state = NormalisePixelState(raw);
    Assembler a(block, size);
    WritePool(a);
    const std::size_t entry = a.Position();
    Writer(a, state).Routine();
    // After an overflow the block holds a cut-off routine that must not run, and neither output is
    // written.
    if (a.Overflowed()) return false;
    if (entryOffset != nullptr) *entryOffset = entry;
    if (used != nullptr) *used = a.Position();
    return true;
}

#else

// Without x86-64 there is no generator: Generate refuses and touches none of its arguments.
bool CPixelCodeGeneratorFS::IsAvailable() { return false; }

bool CPixelCodeGeneratorFS::Generate(const FSRENDERSTATE&, std::uint8_t*, std::size_t, std::size_t*,
                                     std::size_t*) {
    return false;
}

#endif

}  // namespace QelSDK
