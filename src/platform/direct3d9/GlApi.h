/*
 * Gathers the OpenGL calls of the Direct3D layer in one table of function pointers. A single macro
 * list names them, and expanding it inside the struct gives each name a pointer of the matching
 * type. The pointers start null, so Load has to succeed, with a context current, before anything
 * is called through the table. Adding an entry point to the list is enough to declare its pointer.
 */
#pragma once
// Inside the Direct3D 9 layer: the OpenGL entry points it uses, looked up
// through the window system once a context is current.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

namespace platform::d3d9 {

// Entry points named without their "gl" prefix.
#define QEL_GL_FUNCTIONS(X)                                                                        \
    X(GetError)                                                                                    \
    X(GetString) X(GetIntegerv) X(Enable) X(Disable) X(Clear) X(ClearColor) X(ClearDepth)          \
        X(ClearStencil) X(ColorMask) X(DepthMask) X(StencilMask) X(Scissor) X(Viewport) X(         \
            DepthRange) X(BlendFunc) X(BlendEquation) X(AlphaFunc) X(DepthFunc) X(CullFace)        \
            X(FrontFace) X(PolygonMode) X(ShadeModel) X(MatrixMode) X(LoadMatrixf) X(LoadIdentity) \
                X(Lightfv) X(Lightf) X(LightModelfv) X(LightModeli) X(Materialfv) X(Materialf)     \
                    X(ColorMaterial) X(Normal3f) X(Color4ub) X(GenTextures) X(DeleteTextures) X(   \
                        BindTexture) X(TexImage2D) X(TexSubImage2D) X(CompressedTexImage2D)        \
                        X(TexParameteri) X(TexParameterfv) X(TexEnvi) X(TexEnvfv) X(ActiveTexture) \
                            X(ClientActiveTexture) X(EnableClientState) X(DisableClientState)      \
                                X(VertexPointer) X(ColorPointer) X(NormalPointer)                  \
                                    X(TexCoordPointer) X(DrawArrays) X(DrawElements) X(ReadPixels) \
                                        X(PixelStorei) X(Finish) X(GenFramebuffers)                \
                                            X(DeleteFramebuffers) X(BindFramebuffer)               \
                                                X(FramebufferTexture2D) X(FramebufferRenderbuffer) \
                                                    X(CheckFramebufferStatus) X(GenRenderbuffers)  \
                                                        X(DeleteRenderbuffers) X(BindRenderbuffer) \
                                                            X(RenderbufferStorage)                 \
                                                                X(BlitFramebuffer) X(DrawBuffer)   \
                                                                    X(ReadBuffer)

struct GlApi {
// X(Clear) becomes a member Clear of type decltype(&::glClear), set to null. decltype reads the
// declared type and makes no reference to the symbol itself. It does need a prototype, which is
// why GL_GLEXT_PROTOTYPES is defined before the GL headers: without it glext.h gives the pointer
// types but does not declare functions such as glGenFramebuffers.
#define QEL_GL_DECLARE(name) decltype(&::gl##name) name = nullptr;
    QEL_GL_FUNCTIONS(QEL_GL_DECLARE)
#undef QEL_GL_DECLARE

    // Looks every entry point up in the current context; false when one
    // is missing.
    bool Load();
};

}  // namespace platform::d3d9
