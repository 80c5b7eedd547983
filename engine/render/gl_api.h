/*
 * Declares the GL entry points as function pointers, all generated from one table. The GL header
 * is included with prototypes switched off, so it supplies the types and constants while the
 * callable names come from engine::gl. The table is expanded here to declare the pointers and in
 * the source file to define and load them, so the three can't drift apart. Load() has to succeed
 * before any pointer is called, because until then they are null.
 */
#pragma once
// The OpenGL ES 3.0 functions the renderer uses, loaded through SDL_GL_GetProcAddress into
// engine::gl (so nothing links libGLESv2 and the names cannot clash with a system GL).
// Include only in the GL backend's sources.
#ifndef GL_GLES_PROTOTYPES
#define GL_GLES_PROTOTYPES 0
#endif
#include <GLES3/gl3.h>

#include <string>

// Each row pairs a function's pointer type with its name without the gl prefix; loading puts the
// prefix back, so DrawArrays is looked up as glDrawArrays. To use another GL function, add one row
// here. Every row is mandatory, since Load() fails on the first name it cannot find. The compiler
// does not check that the two columns match: the loaded address is cast to whatever type the row
// gives, so a wrong type would build and then call the function with the wrong signature. Each row
// but the last needs its trailing backslash to stay in the macro.
#define TT_GL_FUNCTIONS(X)                                            \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                            \
  X(PFNGLATTACHSHADERPROC, AttachShader)                              \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                  \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                  \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                        \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                      \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)          \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                  \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)        \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)              \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                        \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                      \
  X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                                \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                        \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                    \
  X(PFNGLBUFFERDATAPROC, BufferData)                                  \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                            \
  X(PFNGLCLEARPROC, Clear)                                            \
  X(PFNGLCLEARCOLORPROC, ClearColor)                                  \
  X(PFNGLCLEARDEPTHFPROC, ClearDepthf)                                \
  X(PFNGLCOLORMASKPROC, ColorMask)                                    \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                            \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                            \
  X(PFNGLCREATESHADERPROC, CreateShader)                              \
  X(PFNGLCULLFACEPROC, CullFace)                                      \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                            \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                            \
  X(PFNGLDELETESHADERPROC, DeleteShader)                              \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                          \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                  \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                                    \
  X(PFNGLDEPTHMASKPROC, DepthMask)                                    \
  X(PFNGLDISABLEPROC, Disable)                                        \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                                  \
  X(PFNGLDRAWELEMENTSPROC, DrawElements)                              \
  X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)            \
  X(PFNGLENABLEPROC, Enable)                                          \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)        \
  X(PFNGLFINISHPROC, Finish)                                          \
  X(PFNGLFRONTFACEPROC, FrontFace)                                    \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                  \
  X(PFNGLGENTEXTURESPROC, GenTextures)                                \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                        \
  X(PFNGLGETERRORPROC, GetError)                                      \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                    \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                              \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                      \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                                \
  X(PFNGLGETSTRINGPROC, GetString)                                    \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                  \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                                \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                                \
  X(PFNGLREADBUFFERPROC, ReadBuffer)                                  \
  X(PFNGLREADPIXELSPROC, ReadPixels)                                  \
  X(PFNGLSCISSORPROC, Scissor)                                        \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                              \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                  \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                            \
  X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                          \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                    \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                    \
  X(PFNGLUNIFORM2FPROC, Uniform2f)                                    \
  X(PFNGLUNIFORM3FPROC, Uniform3f)                                    \
  X(PFNGLUNIFORM4FPROC, Uniform4f)                                    \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                      \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                  \
  X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                \
  X(PFNGLVIEWPORTPROC, Viewport)

namespace engine::gl {

// One row becomes, for example, extern PFNGLCLEARPROC Clear; in this namespace. The semicolon is
// part of the macro, which is why the expansion below has none.
#define TT_GL_DECLARE(type, name) extern type name;
// These are only declarations. The storage is in the source file, so all users share one set of
// pointers, and a single Load() serves every one of them.
TT_GL_FUNCTIONS(TT_GL_DECLARE)
#undef TT_GL_DECLARE

// Loads every function from the current context; false (with the missing name) when one is absent.
bool Load(std::string& error);
// True once a Load() has found every function. Nothing sets it back, so it says that the pointers
// were filled at some point, not that a GL context is current now.
bool Loaded();

}  // namespace engine::gl
