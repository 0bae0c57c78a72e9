// The draw path: vertices read into GL's arrays, and the device's states
// turned into GL's fixed-function pipeline.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/direct3d9/Device.h"

namespace platform::d3d9 {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Gives the GL mode and the number of vertices the primitives use: four triangles take 12 as a
// list but 6 as a strip or fan, where each one after the first adds a single vertex. An unknown
// type returns false and leaves both outputs unset.
bool PrimitiveOf(D3DPRIMITIVETYPE type, UINT primitives, GLenum* mode, UINT* vertices) {
    switch (type) {
        case D3DPT_POINTLIST:
            *mode = GL_POINTS, *vertices = primitives;
            return true;
        case D3DPT_LINELIST:
            *mode = GL_LINES, *vertices = primitives * 2;
            return true;
        case D3DPT_LINESTRIP:
            *mode = GL_LINE_STRIP, *vertices = primitives + 1;
            return true;
        case D3DPT_TRIANGLELIST:
            *mode = GL_TRIANGLES, *vertices = primitives * 3;
            return true;
        case D3DPT_TRIANGLESTRIP:
            *mode = GL_TRIANGLE_STRIP, *vertices = primitives + 2;
            return true;
        case D3DPT_TRIANGLEFAN:
            *mode = GL_TRIANGLE_FAN, *vertices = primitives + 2;
            return true;
    }
    return false;
}

// A value without a case becomes GL_ONE.
GLenum BlendOf(DWORD v) {
    switch (v) {
        case D3DBLEND_ZERO:
            return GL_ZERO;
        case D3DBLEND_ONE:
            return GL_ONE;
        case D3DBLEND_SRCCOLOR:
            return GL_SRC_COLOR;
        case D3DBLEND_INVSRCCOLOR:
            return GL_ONE_MINUS_SRC_COLOR;
        case D3DBLEND_SRCALPHA:
            return GL_SRC_ALPHA;
        case D3DBLEND_INVSRCALPHA:
            return GL_ONE_MINUS_SRC_ALPHA;
        case D3DBLEND_DESTALPHA:
            return GL_DST_ALPHA;
        case D3DBLEND_INVDESTALPHA:
            return GL_ONE_MINUS_DST_ALPHA;
        case D3DBLEND_DESTCOLOR:
            return GL_DST_COLOR;
        case D3DBLEND_INVDESTCOLOR:
            return GL_ONE_MINUS_DST_COLOR;
    }
    return GL_ONE;
}

GLenum BlendOpOf(DWORD v) {
    switch (v) {
        case D3DBLENDOP_SUBTRACT:
            return GL_FUNC_SUBTRACT;
        case D3DBLENDOP_REVSUBTRACT:
            return GL_FUNC_REVERSE_SUBTRACT;
        case D3DBLENDOP_MIN:
            return GL_MIN;
        case D3DBLENDOP_MAX:
            return GL_MAX;
    }
    return GL_FUNC_ADD;
}

// Direct3D numbers its comparisons from 1 in the same order as this table, so 4 (less or equal)
// reads entry 3, GL_LEQUAL. Anything outside 1 to 8 passes every test.
GLenum CompareOf(DWORD v) {
    static constexpr GLenum kFuncs[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                        GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return v >= 1 && v <= 8 ? kFuncs[v - 1] : GL_ALWAYS;
}

// Serves both minification and magnification; anisotropic is treated as linear, and the other
// values as nearest.
GLint FilterOf(DWORD v) {
    return v == D3DTEXF_LINEAR || v == D3DTEXF_ANISOTROPIC ? GL_LINEAR : GL_NEAREST;
}

// Plain wrapping has no case of its own and takes the final return, as does any unknown value.
GLint AddressOf(DWORD v) {
    switch (v) {
        case D3DTADDRESS_MIRROR:
            return GL_MIRRORED_REPEAT;
        case D3DTADDRESS_CLAMP:
            return GL_CLAMP_TO_EDGE;
        case D3DTADDRESS_BORDER:
            return GL_CLAMP_TO_BORDER;
        case D3DTADDRESS_MIRRORONCE:
            return GL_MIRROR_CLAMP_TO_EDGE;
    }
    return GL_REPEAT;
}

void ColorOf(const D3DCOLORVALUE& c, float out[4]) {
    out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
}

// Copied bytewise because a vertex may start at any address, while reading through a float pointer
// would need alignment.
float ReadFloat(const std::uint8_t* p) {
    float f;
    std::memcpy(&f, p, 4);
    return f;
}

// One combiner (colour or alpha) of a stage.
void SetCombiner(GlApi& gl, bool alpha, int stage, DWORD op, DWORD arg1, DWORD arg2) {
    // GL keeps separate names for the colour and alpha halves of a combiner, so these tables let
    // the rest of the function serve both. All settings go to the active texture unit, which the
    // caller must select first.
    const GLenum combine = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
    const GLenum scaleName = alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE;
    const GLenum sources[3] = {static_cast<GLenum>(alpha ? GL_SRC0_ALPHA : GL_SRC0_RGB),
                               static_cast<GLenum>(alpha ? GL_SRC1_ALPHA : GL_SRC1_RGB),
                               static_cast<GLenum>(alpha ? GL_SRC2_ALPHA : GL_SRC2_RGB)};
    const GLenum operands[3] = {static_cast<GLenum>(alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB),
                                static_cast<GLenum>(alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB),
                                static_cast<GLenum>(alpha ? GL_OPERAND2_ALPHA : GL_OPERAND2_RGB)};
    // The low four bits of an argument name its source. Stage 0 has no stage before it, so the
    // current colour there is the vertex colour.
    auto source = [&](DWORD arg) -> GLint {
        switch (arg & 0xF) {
            case D3DTA_DIFFUSE:
                return GL_PRIMARY_COLOR;
            case D3DTA_TEXTURE:
                return GL_TEXTURE;
            default:
                return stage == 0 ? GL_PRIMARY_COLOR : GL_PREVIOUS;  // CURRENT
        }
    };
    // Bit 0x10 asks for one minus the value and bit 0x20 for alpha copied to every channel. GL
    // takes alpha operands alone in the alpha combiner, so `alpha` forces that form. For example
    // 0x12, the complemented texture, becomes GL_ONE_MINUS_SRC_COLOR in the colour combiner.
    auto operand = [&](DWORD arg) -> GLint {
        const bool complement = (arg & 0x10) != 0, replicate = alpha || (arg & 0x20);
        if (replicate) return complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
        return complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
    };
    auto set = [&](int i, GLint src, GLint opd) {
        gl.TexEnvi(GL_TEXTURE_ENV, sources[i], src);
        gl.TexEnvi(GL_TEXTURE_ENV, operands[i], opd);
    };
    // The starting point is arg1 times arg2 with both slots loaded, so each case below changes
    // just what differs from that.
    GLint mode = GL_MODULATE;
    GLint scale = 1;
    set(0, source(arg1), operand(arg1));
    set(1, source(arg2), operand(arg2));
    switch (op) {
        case D3DTOP_SELECTARG1:
            mode = GL_REPLACE;
            break;
        // GL_REPLACE reads slot 0 and nothing else, so the second argument has to be moved there.
        case D3DTOP_SELECTARG2:
            mode = GL_REPLACE;
            set(0, source(arg2), operand(arg2));
            break;
        case D3DTOP_MODULATE:
            break;
        case D3DTOP_MODULATE2X:
            scale = 2;
            break;
        case D3DTOP_MODULATE4X:
            scale = 4;
            break;
        case D3DTOP_ADD:
            mode = GL_ADD;
            break;
        // Both APIs define this as arg1 + arg2 - 0.5, so 0.5 and 0.75 give 0.75; the 2X form
        // doubles that result.
        case D3DTOP_ADDSIGNED:
            mode = GL_ADD_SIGNED;
            break;
        case D3DTOP_ADDSIGNED2X:
            mode = GL_ADD_SIGNED;
            scale = 2;
            break;
        case D3DTOP_SUBTRACT:
            mode = GL_SUBTRACT;
            break;
        // GL_INTERPOLATE computes slot0 * slot2 + slot1 * (1 - slot2). The white comes from the
        // environment colour set in ApplyStages, so changing that colour would break this case.
        // With both arguments 0.5 the result is 0.5 + 0.5 * 0.5 = 0.75.
        case D3DTOP_ADDSMOOTH:
            // arg1 + arg2 - arg1 * arg2 = white * arg1 + arg2 * (1 - arg1).
            mode = GL_INTERPOLATE;
            set(0, GL_CONSTANT, alpha ? GL_SRC_ALPHA : GL_SRC_COLOR);
            set(1, source(arg2), operand(arg2));
            set(2, source(arg1), operand(arg1));
            break;
        // GL_DOT3_RGBA writes the dot product to alpha as well and overrides the alpha combiner,
        // so the alpha call has no mode to set.
        case D3DTOP_DOTPRODUCT3:
            if (!alpha) mode = GL_DOT3_RGBA;
            break;
        case D3DTOP_DISABLE:
            // Alpha off under a working colour stage: the alpha before passes.
            mode = GL_REPLACE;
            set(0, stage == 0 ? GL_PRIMARY_COLOR : GL_PREVIOUS, GL_SRC_ALPHA);
            break;
    }
    // Mode and scale are written on every call, because the unit would otherwise keep a factor of
    // 2 or 4 from an earlier draw.
    gl.TexEnvi(GL_TEXTURE_ENV, combine, mode);
    gl.TexEnvi(GL_TEXTURE_ENV, scaleName, scale);
}

}  // namespace

// Converts s.count vertices, starting at s.first, into scratch_ from element 0, so GL's vertex
// numbers start at zero. Each vertex takes one of three ways: pretransformed ones go to clip
// space, blended ones to world space, and the rest stay in model space. ApplyStates has to pick
// matrices that match the way taken.
void Device::ConvertVertices(const VertexLayout& l, const Source& s) {
    scratch_.resize(s.count);
    const D3DSURFACE_DESC& t = target_->desc();
    const float tw = static_cast<float>(t.Width), th = static_cast<float>(t.Height);
    const DWORD blend = renderStates_[D3DRS_VERTEXBLEND];
    const bool indexed = renderStates_[D3DRS_INDEXEDVERTEXBLENDENABLE] != 0;
    // Number of matrices that act on each vertex. The blend states for 1 to 3 weights have those
    // same values, so two weights mean three matrices. The disabled state is 0 and gives one
    // matrix, which matters when indexed blending is on. The result never exceeds 4, the size of
    // the weight and index arrays below.
    const int matrices = l.betas == 0               ? 0
                         : blend == D3DVBF_0WEIGHTS ? 1
                         : blend <= 3               ? static_cast<int>(blend) + 1
                                                    : 1;
    // When the last beta holds matrix indices it is not a weight: four betas then carry three
    // weights.
    const int weightsStored = l.betas - (l.lastBetaIndices ? 1 : 0);
    for (UINT i = 0; i < s.count; ++i) {
        const std::uint8_t* v = s.vertices + static_cast<std::size_t>(s.first + i) * s.stride;
        GlVertex& o = scratch_[i];
        // The position is at offset 0 in each vertex format, so it needs no offset from the
        // layout.
        float x = ReadFloat(v), y = ReadFloat(v + 4), z = ReadFloat(v + 8);
        o.normal[0] = o.normal[1] = o.normal[2] = 0.0f;
        // A negative offset means the format lacks the element; the normal then stays zero.
        if (l.normal >= 0)
            for (int k = 0; k < 3; ++k) o.normal[k] = ReadFloat(v + l.normal + 4 * k);
        if (l.pretransformed) {
            // Render-target pixels with Direct3D's pixel centres, z 0 to 1,
            // w from the reciprocal.
            float rhw = ReadFloat(v + 12);
            // A zero, negative, infinite or NaN reciprocal falls back to w = 1. The coordinates
            // below are multiplied by w so that GL's divide cancels it, while w still gives
            // perspective-correct interpolation.
            float w = std::isfinite(rhw) && rhw > 0.0f ? 1.0f / rhw : 1.0f;
            // On a target 640 wide, x = 0 gives 2 * 0.5 / 640 - 1 = -0.9984, the centre of the
            // first column.
            o.position[0] = (2.0f * (x + 0.5f) / tw - 1.0f) * w;
            // Y is not flipped: row 0 lands at GL's lowest row, which is where the top row of the
            // target is stored.
            o.position[1] = (2.0f * (y + 0.5f) / th - 1.0f) * w;
            // Takes z from 0..1 to GL's -1..1; ApplyStates sets a full depth range for these
            // vertices, which brings the same value back.
            o.position[2] = (2.0f * z - 1.0f) * w;
            o.position[3] = w;
        } else if (l.betas > 0 && matrices > 0 && (blend != D3DVBF_DISABLE || indexed)) {
            // Blended in world space, as Direct3D's software processing does.
            float weights[4] = {}, sum = 0.0f;
            for (int k = 0; k < matrices - 1; ++k) {
                // A weight the state asks for but the vertex does not store counts as zero, so no
                // bytes past the betas are read as weights.
                weights[k] = k < weightsStored ? ReadFloat(v + 12 + 4 * k) : 0.0f;
                sum += weights[k];
            }
            // The last weight is implied, so that the weights add up to one: 0.5 and 0.25 leave
            // 0.25 for the third matrix. With a single matrix it is 1.
            weights[matrices - 1] = 1.0f - sum;
            // Without vertex indices, weight k goes with world matrix k.
            std::uint8_t bones[4] = {0, 1, 2, 3};
            // The index bytes take the place of the last beta float; betas start at byte 12, right
            // after the position.
            if (indexed && l.lastBetaIndices) std::memcpy(bones, v + 12 + 4 * (l.betas - 1), 4);
            float p[3] = {}, n[3] = {};
            for (int k = 0; k < matrices; ++k) {
                const D3DMATRIX& m = world_[bones[k]];
                // Positions are row vectors, so row 3 of the matrix holds the translation. It is
                // added for the position but left out for the normal, which is a direction.
                for (int c = 0; c < 3; ++c) {
                    p[c] +=
                        weights[k] * (x * m.m[0][c] + y * m.m[1][c] + z * m.m[2][c] + m.m[3][c]);
                    n[c] += weights[k] * (o.normal[0] * m.m[0][c] + o.normal[1] * m.m[1][c] +
                                          o.normal[2] * m.m[2][c]);
                }
            }
            // The blend is already in world space, so the modelview matrix for these vertices
            // holds the view alone.
            o.position[0] = p[0], o.position[1] = p[1], o.position[2] = p[2], o.position[3] = 1.0f;
            std::memcpy(o.normal, n, sizeof n);
        } else {
            // Left in model space; the world matrix is applied by GL, through the modelview
            // matrix.
            o.position[0] = x, o.position[1] = y, o.position[2] = z, o.position[3] = 1.0f;
        }
        if (l.diffuse >= 0) {
            const std::uint8_t* c = v + l.diffuse;  // B, G, R, A
            o.color[0] = c[2], o.color[1] = c[1], o.color[2] = c[0], o.color[3] = c[3];
        } else {
            // Without a vertex colour the vertex counts as opaque white, so modulating with it
            // changes nothing.
            o.color[0] = o.color[1] = o.color[2] = o.color[3] = 0xFF;
        }
        // Every set is written, because scratch_ is reused and would otherwise show coordinates
        // from an earlier draw.
        for (int k = 0; k < kTexSets; ++k) {
            o.tex[k][0] = o.tex[k][1] = 0.0f;
            if (k >= l.texCount) continue;
            o.tex[k][0] = ReadFloat(v + l.tex[k]);
            // A one-component set keeps 0 as its second coordinate; components past the second are
            // not carried over.
            if (l.texSize[k] > 1) o.tex[k][1] = ReadFloat(v + l.tex[k] + 4);
        }
    }
}

// Sets GL's lights and material for the draw. Vertices in screen space are never lit, whatever the
// render state says, and their colours pass straight through.
void Device::ApplyLighting(const VertexLayout& l) {
    GlApi& gl = core_->gl;
    if (l.pretransformed || !renderStates_[D3DRS_LIGHTING]) {
        gl.Disable(GL_LIGHTING);
        gl.Disable(GL_COLOR_MATERIAL);
        return;
    }
    gl.Enable(GL_LIGHTING);
    // The colour is packed as 0xAARRGGBB: 0xFF804020 gives red 128 / 255 = 0.502, green 0.251,
    // blue 0.125 and alpha 1.
    DWORD a = renderStates_[D3DRS_AMBIENT];
    float ambient[4] = {((a >> 16) & 0xFF) / 255.0f, ((a >> 8) & 0xFF) / 255.0f,
                        (a & 0xFF) / 255.0f, (a >> 24) / 255.0f};
    gl.LightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    // Keeps the specular part apart until after texturing, so highlights are added on top and not
    // tinted by the texture.
    gl.LightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    const bool specular = renderStates_[D3DRS_SPECULARENABLE] != 0;
    float c[4];
    ColorOf(material_.Diffuse, c), gl.Materialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, c);
    ColorOf(material_.Ambient, c), gl.Materialfv(GL_FRONT_AND_BACK, GL_AMBIENT, c);
    ColorOf(material_.Emissive, c), gl.Materialfv(GL_FRONT_AND_BACK, GL_EMISSION, c);
    // A black specular material removes the highlights, so the lights below can be set the same
    // way in both cases.
    ColorOf(specular ? material_.Specular : D3DCOLORVALUE{0, 0, 0, 0}, c);
    gl.Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, c);
    // GL raises an error and ignores a shininess outside 0 to 128.
    gl.Materialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(material_.Power, 0.0f, 128.0f));

    // GL takes one material colour from the vertex: the vertex-colour cases
    // Direct3D uses most are exact, mixtures come close.
    auto fromVertex = [&](D3DRENDERSTATETYPE s) {
        // The diffuse test matters: without a vertex colour the colour array holds white, which
        // would replace the material's own colour.
        return renderStates_[D3DRS_COLORVERTEX] && l.diffuse >= 0 &&
               renderStates_[s] == D3DMCS_COLOR1;
    };
    // One GL mode can be tracked, so the first match wins: diffuse (with ambient if both ask),
    // then ambient, emissive and specular. Zero means that the material values set above stand.
    GLenum track = 0;
    if (fromVertex(D3DRS_DIFFUSEMATERIALSOURCE))
        track = fromVertex(D3DRS_AMBIENTMATERIALSOURCE) ? GL_AMBIENT_AND_DIFFUSE : GL_DIFFUSE;
    else if (fromVertex(D3DRS_AMBIENTMATERIALSOURCE))
        track = GL_AMBIENT;
    else if (fromVertex(D3DRS_EMISSIVEMATERIALSOURCE))
        track = GL_EMISSION;
    else if (specular && fromVertex(D3DRS_SPECULARMATERIALSOURCE))
        track = GL_SPECULAR;
    if (track) {
        // The mode is chosen before tracking is switched on; otherwise enabling it could copy the
        // current colour into the property tracked before.
        gl.ColorMaterial(GL_FRONT_AND_BACK, track);
        gl.Enable(GL_COLOR_MATERIAL);
    } else {
        gl.Disable(GL_COLOR_MATERIAL);
    }
    gl.Enable(GL_NORMALIZE);
    if (!renderStates_[D3DRS_NORMALIZENORMALS]) gl.Disable(GL_NORMALIZE);

    // Lights are given in world space: placed under the view matrix alone.
    gl.MatrixMode(GL_MODELVIEW);
    // GL transforms a light's position and spot direction by the modelview matrix current when
    // they are set, so this must come before the loop. Row-vector matrices stored by rows have the
    // memory layout GL expects, so no transpose is needed.
    gl.LoadMatrixf(&view_.m[0][0]);
    int unit = 0;
    // Slots are filled in order without gaps: enabled lights 0, 3 and 9 become GL lights 0, 1 and
    // 2.
    for (DWORD index : enabledLights_) {
        if (unit >= maxLights_) break;
        // An enabled index without an entry gets a zeroed light inserted here.
        const D3DLIGHT9& d = lights_[index];
        const GLenum light = GL_LIGHT0 + static_cast<GLenum>(unit++);
        gl.Enable(light);
        ColorOf(d.Diffuse, c), gl.Lightfv(light, GL_DIFFUSE, c);
        ColorOf(d.Specular, c), gl.Lightfv(light, GL_SPECULAR, c);
        ColorOf(d.Ambient, c), gl.Lightfv(light, GL_AMBIENT, c);
        if (d.Type == D3DLIGHT_DIRECTIONAL) {
            // A w of 0 marks the light as infinitely far away. GL wants the vector towards the
            // light, while Direct3D gives the way the light travels, hence the negation.
            float p[4] = {-d.Direction.x, -d.Direction.y, -d.Direction.z, 0.0f};
            gl.Lightfv(light, GL_POSITION, p);
            // A slot may have held a spot or a fading light in an earlier draw, so cutoff and
            // attenuation are put back to neutral values.
            gl.Lightf(light, GL_SPOT_CUTOFF, 180.0f);
            gl.Lightf(light, GL_CONSTANT_ATTENUATION, 1.0f);
            gl.Lightf(light, GL_LINEAR_ATTENUATION, 0.0f);
            gl.Lightf(light, GL_QUADRATIC_ATTENUATION, 0.0f);
            continue;
        }
        float p[4] = {d.Position.x, d.Position.y, d.Position.z, 1.0f};
        gl.Lightfv(light, GL_POSITION, p);
        // With three zero factors GL would divide by zero, so the light is then treated as having
        // no falloff.
        bool none = d.Attenuation0 == 0 && d.Attenuation1 == 0 && d.Attenuation2 == 0;
        gl.Lightf(light, GL_CONSTANT_ATTENUATION, none ? 1.0f : d.Attenuation0);
        gl.Lightf(light, GL_LINEAR_ATTENUATION, d.Attenuation1);
        gl.Lightf(light, GL_QUADRATIC_ATTENUATION, d.Attenuation2);
        if (d.Type == D3DLIGHT_SPOT) {
            float dir[3] = {d.Direction.x, d.Direction.y, d.Direction.z};
            gl.Lightfv(light, GL_SPOT_DIRECTION, dir);
            // Phi is the full cone in radians, and GL takes the half angle in degrees: 1.0472
            // becomes 30. The clamp keeps to 0 to 90, the range GL allows for a real cone.
            gl.Lightf(light, GL_SPOT_CUTOFF, std::clamp(d.Phi * 0.5f * 57.29578f, 0.0f, 90.0f));
            gl.Lightf(light, GL_SPOT_EXPONENT, std::clamp(d.Falloff, 0.0f, 128.0f));
        } else {
            // 180 is GL's special value for a light that shines in every direction.
            gl.Lightf(light, GL_SPOT_CUTOFF, 180.0f);
        }
    }
    // Slots not used this time may still be on from an earlier draw.
    for (; unit < maxLights_; ++unit) gl.Disable(GL_LIGHT0 + static_cast<GLenum>(unit));
}

// Sets up one texture unit per stage: texture, sampler, the two combiners and the coordinate
// array. It points into scratch_, so the vertices must already be converted and there must be at
// least one.
void Device::ApplyStages(const VertexLayout& l) {
    GlApi& gl = core_->gl;
    static const float kWhite[4] = {1, 1, 1, 1};
    bool on = true;
    for (int i = 0; i < textureUnits_; ++i) {
        const DWORD* s = stageStates_[i];
        // Two selectors have to move together: this one directs textures and combiners, the client
        // one directs the coordinate arrays.
        gl.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        gl.ClientActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        // A disabled stage ends the cascade: it and every later one are off.
        if (on && s[D3DTSS_COLOROP] == D3DTOP_DISABLE) on = false;
        if (!on) {
            gl.Disable(GL_TEXTURE_2D);
            gl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
            continue;
        }
        // Enabled even when no texture is set, because GL skips the combiner of a unit whose
        // texturing is off.
        gl.Enable(GL_TEXTURE_2D);
        GLuint name = textures_[i] ? textures_[i]->Name() : 0;
        if (name) {
            const DWORD* p = samplerStates_[i];
            textures_[i]->ApplySampler(
                FilterOf(p[D3DSAMP_MINFILTER]), FilterOf(p[D3DSAMP_MAGFILTER]),
                AddressOf(p[D3DSAMP_ADDRESSU]), AddressOf(p[D3DSAMP_ADDRESSV]));
        } else {
            // No texture reads opaque white.
            gl.BindTexture(GL_TEXTURE_2D, core_->whiteTexture);
        }
        // The settings made by SetCombiner take effect only in this mode.
        gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        gl.TexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, kWhite);
        SetCombiner(gl, false, i, s[D3DTSS_COLOROP], s[D3DTSS_COLORARG1], s[D3DTSS_COLORARG2]);
        SetCombiner(gl, true, i, s[D3DTSS_ALPHAOP], s[D3DTSS_ALPHAARG1], s[D3DTSS_ALPHAARG2]);
        // The low 16 bits choose the coordinate set, independent of the stage number, so two
        // stages can share one set.
        const int set = static_cast<int>(s[D3DTSS_TEXCOORDINDEX] & 0xFFFF);
        if (set < l.texCount && set < kTexSets) {
            gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
            gl.TexCoordPointer(2, GL_FLOAT, sizeof(GlVertex), scratch_[0].tex[set]);
        } else {
            // With the array off, GL uses the unit's current coordinate for the whole draw.
            gl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
    }
    // Unit 0 is made current again, so later texture calls that select no unit act on it.
    gl.ActiveTexture(GL_TEXTURE0);
    gl.ClientActiveTexture(GL_TEXTURE0);
}

// Sets the GL state for one draw, from scissor and matrices to the array pointers. GL keeps state
// between draws, so the tests switched on here have a matching branch that switches them off.
void Device::ApplyStates(const VertexLayout& l) {
    GlApi& gl = core_->gl;
    const D3DSURFACE_DESC& t = target_->desc();
    const DWORD* rs = renderStates_;
    // The scissor keeps pretransformed vertices inside the viewport, since their GL viewport spans
    // the whole target. Y needs no flip, as rows are stored top-down.
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(static_cast<GLint>(viewport_.X), static_cast<GLint>(viewport_.Y),
               static_cast<GLsizei>(viewport_.Width), static_cast<GLsizei>(viewport_.Height));
    gl.MatrixMode(GL_PROJECTION);
    if (l.pretransformed) {
        // ConvertVertices scaled these positions to the whole target, so the GL viewport must
        // cover the same area.
        gl.Viewport(0, 0, static_cast<GLsizei>(t.Width), static_cast<GLsizei>(t.Height));
        gl.DepthRange(0.0, 1.0);
        gl.LoadIdentity();
    } else {
        gl.Viewport(static_cast<GLint>(viewport_.X), static_cast<GLint>(viewport_.Y),
                    static_cast<GLsizei>(viewport_.Width), static_cast<GLsizei>(viewport_.Height));
        gl.DepthRange(viewport_.MinZ, viewport_.MaxZ);
        // Rows are stored top-down (y flipped), depth runs 0 to 1, and GL's
        // pixel centres lie half a pixel off Direct3D's.
        D3DMATRIX fix{};
        // Multiplied in after the projection, so these terms act on clip coordinates, where
        // offsets in row 3 are scaled by w and survive the divide as constants.
        fix.m[0][0] = 1.0f;
        fix.m[1][1] = -1.0f;
        // With the -1 in the next row, depth becomes 2z - w: after the divide 0 maps to -1 and 1
        // stays 1.
        fix.m[2][2] = 2.0f;
        fix.m[3][2] = -1.0f;
        fix.m[3][3] = 1.0f;
        // The viewport spans 2 units, so one pixel is 2 / width and half of one is 1 / width:
        // 0.00125 at a width of 800.
        fix.m[3][0] = 1.0f / static_cast<float>(viewport_.Width);
        fix.m[3][1] = 1.0f / static_cast<float>(viewport_.Height);
        // With row vectors the left matrix acts first, so the correction follows the projection.
        D3DMATRIX projection = Multiply(projection_, fix);
        gl.LoadMatrixf(&projection.m[0][0]);
    }
    // Must run before the modelview matrix is loaded below, because it loads the view matrix there
    // to place the lights.
    ApplyLighting(l);
    gl.MatrixMode(GL_MODELVIEW);
    if (l.pretransformed) {
        gl.LoadIdentity();
    } else {
        // Has to agree with the blending test in ConvertVertices. Those vertices are already in
        // world space, so a mismatch would apply the world matrix twice or not at all.
        const bool blended = l.betas > 0 && (rs[D3DRS_VERTEXBLEND] != D3DVBF_DISABLE ||
                                             rs[D3DRS_INDEXEDVERTEXBLENDENABLE]);
        D3DMATRIX modelView = blended ? view_ : Multiply(world_[0], view_);
        gl.LoadMatrixf(&modelView.m[0][0]);
    }

    // GL also writes no depth while the test is disabled, so this branch controls both.
    if (rs[D3DRS_ZENABLE] && depthAttached_) {
        gl.Enable(GL_DEPTH_TEST);
        gl.DepthFunc(CompareOf(rs[D3DRS_ZFUNC]));
        gl.DepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    } else {
        gl.Disable(GL_DEPTH_TEST);
    }
    if (rs[D3DRS_ALPHABLENDENABLE]) {
        gl.Enable(GL_BLEND);
        gl.BlendFunc(BlendOf(rs[D3DRS_SRCBLEND]), BlendOf(rs[D3DRS_DESTBLEND]));
        gl.BlendEquation(BlendOpOf(rs[D3DRS_BLENDOP]));
    } else {
        gl.Disable(GL_BLEND);
    }
    if (rs[D3DRS_ALPHATESTENABLE]) {
        gl.Enable(GL_ALPHA_TEST);
        // The reference is a byte, and GL compares against 0 to 1: 128 becomes 0.502.
        gl.AlphaFunc(CompareOf(rs[D3DRS_ALPHAFUNC]),
                     static_cast<float>(rs[D3DRS_ALPHAREF] & 0xFF) / 255.0f);
    } else {
        gl.Disable(GL_ALPHA_TEST);
    }
    // GL sees the rows flipped, so Direct3D's counter-clockwise faces are
    // GL's clockwise ones.
    if (rs[D3DRS_CULLMODE] == D3DCULL_CCW || rs[D3DRS_CULLMODE] == D3DCULL_CW) {
        gl.Enable(GL_CULL_FACE);
        gl.FrontFace(GL_CCW);
        // With counter-clockwise as front, clockwise faces are GL's back ones, so D3DCULL_CCW
        // selects GL_BACK.
        gl.CullFace(rs[D3DRS_CULLMODE] == D3DCULL_CCW ? GL_BACK : GL_FRONT);
    } else {
        gl.Disable(GL_CULL_FACE);
    }
    gl.PolygonMode(GL_FRONT_AND_BACK, rs[D3DRS_FILLMODE] == D3DFILL_POINT       ? GL_POINT
                                      : rs[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
                                                                                : GL_FILL);
    gl.ShadeModel(rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.Disable(GL_DITHER);

    gl.EnableClientState(GL_VERTEX_ARRAY);
    // The arrays are interleaved in scratch_, so each pointer starts in element 0 and steps by a
    // whole GlVertex. Four components are passed because pretransformed positions carry their own
    // w.
    gl.VertexPointer(4, GL_FLOAT, sizeof(GlVertex), scratch_[0].position);
    gl.EnableClientState(GL_COLOR_ARRAY);
    // GL scales unsigned bytes to 0 to 1, so 0xFF reads as full intensity.
    gl.ColorPointer(4, GL_UNSIGNED_BYTE, sizeof(GlVertex), scratch_[0].color);
    gl.EnableClientState(GL_NORMAL_ARRAY);
    gl.NormalPointer(GL_FLOAT, sizeof(GlVertex), scratch_[0].normal);
    ApplyStages(l);
}

// Common end of the four draw calls. The checks come before any GL work, so a call refused by them
// leaves GL as it was; the steps after them build on each other and must keep their order.
HRESULT Device::Draw(D3DPRIMITIVETYPE type, UINT primitives, const Source& source,
                     const std::vector<GLuint>* indices) {
    GLenum mode;
    UINT needed;
    if (primitives == 0 || !PrimitiveOf(type, primitives, &mode, &needed))
        return D3DERR_INVALIDCALL;
    // Only the fixed-function path with a flexible vertex format draws.
    const VertexLayout layout = ParseFvf(fvf_);
    // The format must parse and fit within the stride, or the reads for one vertex would run into
    // the next.
    if (!layout.valid || declaration_ || source.stride < layout.size || !source.vertices)
        return D3DERR_INVALIDCALL;
    // A count of zero would make `last` below wrap or point before the range, and would leave
    // scratch_ without the element that the array pointers use.
    if (source.count == 0) return D3DERR_INVALIDCALL;
    const std::size_t last = static_cast<std::size_t>(source.first) + source.count - 1;
    // The last vertex needs its own size, not a full stride: three vertices of 24 bytes with a
    // stride of 32 need 2 * 32 + 24 = 88 bytes, not 96.
    if (last * source.stride + layout.size > source.bytes) return D3DERR_INVALIDCALL;
    // DrawArrays reads `needed` vertices from scratch_, so exactly that many must have been
    // converted.
    if (!indices && source.count != needed) return D3DERR_INVALIDCALL;
    if (!BindTarget()) return D3DERR_INVALIDCALL;
    ConvertVertices(layout, source);
    ApplyStates(layout);
    GlApi& gl = core_->gl;
    // The list has 32-bit entries whatever the width of the original indices, hence the fixed
    // type.
    if (indices)
        gl.DrawElements(mode, static_cast<GLsizei>(indices->size()), GL_UNSIGNED_INT,
                        indices->data());
    else
        gl.DrawArrays(mode, 0, static_cast<GLsizei>(needed));
    return D3D_OK;
}

namespace {

// Indices read from memory, each checked to lie in [minIndex, minIndex + count).
bool ReadIndices(const std::uint8_t* data, std::size_t bytes, bool wide, UINT start, UINT n,
                 UINT minIndex, UINT count, std::vector<GLuint>* out) {
    const std::size_t size = wide ? 4 : 2;
    // Computed in std::size_t, so that start + n is not cut to 32 bits where that type is wider.
    if ((static_cast<std::size_t>(start) + n) * size > bytes) return false;
    out->resize(n);
    for (UINT i = 0; i < n; ++i) {
        const std::uint8_t* p = data + (static_cast<std::size_t>(start) + i) * size;
        // Indices are put together from little-endian bytes, which needs no alignment: 34 12 reads
        // as 0x1234. The top byte is cast before its shift to keep it out of the sign bit.
        std::uint32_t v = wide ? static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16) |
                                     static_cast<std::uint32_t>(p[3]) << 24
                               : static_cast<std::uint32_t>(p[0] | p[1] << 8);
        // The first test keeps the subtraction from wrapping, and the second avoids the sum
        // minIndex + count, which could overflow. With minIndex 100 and count 50, index 120 is
        // stored as 20 and 150 is refused.
        if (v < minIndex || v - minIndex >= count) return false;
        (*out)[i] = v - minIndex;
    }
    return true;
}

}  // namespace

// Works out the vertex count here, because the Source needs it before Draw can check the range.
HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT count) {
    Lock lock(core_->mutex);
    GLenum mode;
    UINT needed;
    if (!stream_ || !PrimitiveOf(type, count, &mode, &needed)) return D3DERR_INVALIDCALL;
    const auto& data = stream_->data();
    // Keeps the size subtraction below from wrapping. An offset exactly at the end passes, but
    // leaves zero bytes for Draw to check against.
    if (streamOffset_ > data.size()) return D3DERR_INVALIDCALL;
    Source s{data.data() + streamOffset_, data.size() - streamOffset_, streamStride_, startVertex,
             needed};
    return Draw(type, count, s, nullptr);
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int baseVertex, UINT minIndex,
                                     UINT vertexCount, UINT startIndex, UINT count) {
    Lock lock(core_->mutex);
    GLenum mode;
    UINT needed;
    if (!stream_ || !indices_ || !PrimitiveOf(type, count, &mode, &needed))
        return D3DERR_INVALIDCALL;
    const auto& data = stream_->data();
    // Added in 64 bits because baseVertex may be negative: -10 with minIndex 20 starts at vertex
    // 10, while a sum below zero is refused.
    long long first = static_cast<long long>(baseVertex) + minIndex;
    if (streamOffset_ > data.size() || first < 0 || first > 0xFFFFFFFFll) return D3DERR_INVALIDCALL;
    std::vector<GLuint> list;
    const auto& idx = indices_->data();
    // The list comes back relative to minIndex, and the Source below starts at baseVertex +
    // minIndex, so entry 0 meets the first converted vertex. The base must therefore not be added
    // to the indices again.
    if (!ReadIndices(idx.data(), idx.size(), indices_->format() == D3DFMT_INDEX32, startIndex,
                     needed, minIndex, vertexCount, &list))
        return D3DERR_INVALIDCALL;
    Source s{data.data() + streamOffset_, data.size() - streamOffset_, streamStride_,
             static_cast<UINT>(first), vertexCount};
    return Draw(type, count, s, &list);
}

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* vertices,
                                UINT stride) {
    Lock lock(core_->mutex);
    GLenum mode;
    UINT needed;
    if (!vertices || !PrimitiveOf(type, count, &mode, &needed)) return D3DERR_INVALIDCALL;
    // Caller memory holds exactly the vertices the primitives use.
    Source s{static_cast<const std::uint8_t*>(vertices), static_cast<std::size_t>(needed) * stride,
             stride, 0, needed};
    // Direct3D unbinds stream 0 after a draw from memory.
    HRESULT hr = Draw(type, count, s, nullptr);
    // Also done when Draw fails; a call refused for its arguments above returns earlier and leaves
    // the stream bound.
    if (stream_) stream_->Release(), stream_ = nullptr;
    return hr;
}

HRESULT Device::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount,
                                       UINT count, const void* indices, D3DFORMAT indexFormat,
                                       const void* vertices, UINT stride) {
    Lock lock(core_->mutex);
    GLenum mode;
    UINT needed;
    if (!vertices || !indices || !PrimitiveOf(type, count, &mode, &needed) ||
        (indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    const bool wide = indexFormat == D3DFMT_INDEX32;
    std::vector<GLuint> list;
    // The byte size is derived from the same count that is read, so the size test passes and the
    // check that matters here is the index range.
    if (!ReadIndices(static_cast<const std::uint8_t*>(indices),
                     static_cast<std::size_t>(needed) * (wide ? 4 : 2), wide, 0, needed, minIndex,
                     vertexCount, &list))
        return D3DERR_INVALIDCALL;
    // The size covers vertices 0 to minIndex + vertexCount - 1, because the pointer is to vertex 0
    // although conversion starts at minIndex. With minIndex 4, six vertices and a stride of 20,
    // that is 200 bytes.
    Source s{static_cast<const std::uint8_t*>(vertices),
             (static_cast<std::size_t>(minIndex) + vertexCount) * stride, stride, minIndex,
             vertexCount};
    HRESULT hr = Draw(type, count, s, &list);
    // The index list was copied and the draw is done, so nothing here still depends on either
    // buffer when its reference is dropped.
    if (stream_) stream_->Release(), stream_ = nullptr;
    if (indices_) indices_->Release(), indices_ = nullptr;
    return hr;
}

}  // namespace platform::d3d9
