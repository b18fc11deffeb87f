/*
 * Draws a scene and its interface into textures with OpenGL 3.3, then reads the picture back or
 * copies it to a window. Create makes a context without a screen and CreateInCurrentContext
 * borrows the caller's; both hand over to Build, which makes the shaders, meshes and buffers kept
 * in Gl. Draw renders in a fixed order: solid things, shadows, sprite cards, see-through things,
 * interface, post passes. The passes alternate between two pictures, and shown_ remembers the one
 * holding the result, which Present copies out. The context must be current for all of this,
 * destruction included.
 */
#include "platform/render/gl/OffscreenRenderer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <system_error>
#include <unordered_map>

namespace dz {

namespace {

// Locations 0 and 1 come from the mesh, as Upload sets them, and 2 to 9 from the copy being drawn,
// as PointInstances sets them; the numbers must agree in all three places. The mat4 takes
// locations 2 to 5. The turned normal may have any length here, and the fragment shader normalises
// it.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in mat4 model;
layout(location = 6) in vec3 normalColumn0;
layout(location = 7) in vec3 normalColumn1;
layout(location = 8) in vec3 normalColumn2;
layout(location = 9) in vec4 color;
uniform mat4 viewProjection;
out vec3 worldNormal;
out vec3 worldPosition;
out vec4 tint;
void main() {
    worldNormal = mat3(normalColumn0, normalColumn1, normalColumn2) * normal;
    tint = color;
    vec4 world = model * vec4(position, 1.0);
    worldPosition = world.xyz;
    gl_Position = viewProjection * world;
}
)";

// The ground (anything flat at height 0) is grained in tiles and patches so that speed and height read against
// it; far things fade into the sky's colour.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 worldNormal;
in vec3 worldPosition;
in vec4 tint;
uniform vec3 eye;
uniform vec3 sky;
uniform vec3 toSun;
out vec4 fragColor;
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
void main() {
    vec3 n = normalize(worldNormal);
    float diffuse = abs(dot(n, toSun));
    vec3 c = tint.rgb * (0.35 + 0.65 * diffuse);
    if (n.y > 0.9 && abs(worldPosition.y) < 0.05) {
        float tile = Hash(floor(worldPosition.xz / 2.0));
        float patch = Hash(floor(worldPosition.xz / 16.0) + vec2(17.0, 5.0));
        c *= 0.88 + 0.12 * tile + 0.14 * (patch - 0.5);
    }
    float far = max(length(worldPosition - eye) - 60.0, 0.0);
    float fog = min(1.0 - exp(-far / 700.0), 0.85);
    fragColor = vec4(mix(c, sky, fog), tint.a);
}
)";

// The sun's shadows: each solid thing standing above the ground pressed flat onto it along the sun's rays, just
// above the ground so that the ground's own depth lets it through and anything in front still hides it. Far
// shadows fade as the ground they lie on fades into the sky.
constexpr const char* kShadowVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 2) in mat4 model;
uniform mat4 viewProjection;
uniform vec3 toSun;
uniform vec3 eye;
out float fog;
void main() {
    vec4 world = model * vec4(position, 1.0);
    float height = max(world.y, 0.0);
    vec3 onGround = vec3(world.x - toSun.x / toSun.y * height, 0.03, world.z - toSun.z / toSun.y * height);
    float far = max(length(onGround - eye) - 60.0, 0.0);
    fog = min(1.0 - exp(-far / 700.0), 0.85);
    gl_Position = viewProjection * vec4(onGround, 1.0);
}
)";

// Black at this opacity darkens what lies below through blending. At 760 units from the eye far is
// 700, fog about 0.63, and some 37% of the strength is left; the cap of 0.85 on fog keeps 15%
// however far away.
constexpr const char* kShadowFragmentShader = R"(#version 330 core
in float fog;
uniform float strength;
out vec4 fragColor;
void main() {
    fragColor = vec4(0.0, 0.0, 0.0, strength * (1.0 - fog));
}
)";

// A sprite's picture on a flat card: the unit square from -1 to 1 made from the vertex number alone.
constexpr const char* kCardVertexShader = R"(#version 330 core
uniform mat4 viewProjection;
uniform mat4 model;
out vec2 at;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    at = vec2(corner.x, 1.0 - corner.y);
    gl_Position = viewProjection * model * vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Cards are drawn with depth writes on, so nearly clear pixels are discarded: otherwise a sprite's
// empty margin would hide things drawn after it.
constexpr const char* kCardFragmentShader = R"(#version 330 core
in vec2 at;
uniform sampler2D picture;
uniform vec4 tint;
out vec4 fragColor;
void main() {
    vec4 c = texture(picture, at) * tint;
    if (c.a < 0.02) {
        discard;
    }
    fragColor = c;
}
)";

// Turns pixels counted from the top left into clip space, where y points up. On a 640x360 screen
// (0, 0) becomes (-1, 1) and (320, 90) becomes (0, 0.5).
constexpr const char* kUiVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
layout(location = 3) in float picture;
uniform vec2 screen;
out vec2 atlasAt;
out vec4 tint;
out float fromPicture;
void main() {
    atlasAt = uv;
    tint = color;
    fromPicture = picture;
    gl_Position = vec4(position.x / screen.x * 2.0 - 1.0, 1.0 - position.y / screen.y * 2.0, 0.0, 1.0);
}
)";

// A picture's pixels are tinted; otherwise a negative atlas place marks a plain colour, and any other the glyph's
// coverage is the opacity.
constexpr const char* kUiFragmentShader = R"(#version 330 core
in vec2 atlasAt;
in vec4 tint;
in float fromPicture;
uniform sampler2D atlas;
uniform sampler2D picture;
out vec4 fragColor;
void main() {
    if (fromPicture > 0.5) {
        fragColor = texture(picture, atlasAt) * tint;
        return;
    }
    float coverage = atlasAt.x < 0.0 ? 1.0 : texture(atlas, atlasAt).r;
    fragColor = vec4(tint.rgb, tint.a * coverage);
}
)";

// A triangle that covers the screen, made from the vertex number alone.
constexpr const char* kPostVertexShader = R"(#version 330 core
out vec2 at;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    at = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Brightness scales first, then contrast stretches around the middle grey. With brightness 1.2 and
// contrast 1.5, a channel of 0.5 goes to 0.6 and then to 0.65; 1 and 1 leave the picture as it
// was.
constexpr const char* kBrightnessContrastShader = R"(#version 330 core
in vec2 at;
uniform sampler2D picture;
uniform float brightness;
uniform float contrast;
out vec4 fragColor;
void main() {
    vec3 c = texture(picture, at).rgb * brightness;
    fragColor = vec4(clamp((c - 0.5) * contrast + 0.5, 0.0, 1.0), 1.0);
}
)";

// One drawn copy of a unit mesh: its model matrix, the matrix that turns its normals, and its colour.
struct Instance {
    std::array<float, 16> model;
    // Three columns of three, each padded to four floats, so they start at floats 16, 20 and 24 of
    // the copy.
    std::array<float, 12> normal;
    std::array<float, 4> color;
};
// PointInstances counts its offsets in floats (16 + 12 + 4), so the struct must have no padding of
// its own.
static_assert(sizeof(Instance) == 32 * sizeof(float));

// An uploaded mesh. The vertex array remembers the layout of both the mesh's own attributes and
// the per-copy ones, and vertices is the number of corners to draw, not of floats.
struct Mesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLsizei vertices = 0;
};

// Triangles as position and normal pairs, six floats a vertex.
using Vertices = std::vector<float>;

void Push(Vertices& v, glm::vec3 p, glm::vec3 n)
{
    v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
}

// A cube from -1 to 1 on each axis, 36 vertices. For axis 0 and side 1 the normal is +x, and a and
// b are the y and z directions that span the face. Because a and b do not turn with the side,
// opposite faces wind in opposite directions, so the mesh relies on Draw keeping face culling off.
Vertices CubeVertices()
{
    Vertices v;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = side;
            glm::vec3 a(0.0f), b(0.0f);
            a[(axis + 1) % 3] = 1.0f;
            b[(axis + 2) % 3] = 1.0f;
            glm::vec3 c = n;
            std::array<glm::vec3, 4> q = {c - a - b, c + a - b, c + a + b, c - a + b};
            // Two triangles that share the diagonal from corner 0 to corner 2.
            for (int i : {0, 1, 2, 0, 2, 3}) {
                Push(v, q[static_cast<std::size_t>(i)], n);
            }
        }
    }
    return v;
}

// A sphere of radius 1 as rings from the top pole to the bottom one, six vertices a patch: 12
// rings of 24 segments give 1728. On a unit sphere a point is its own normal, so Push gets it
// twice. At the poles one triangle of a patch shrinks to practically nothing, which draws no
// pixels.
Vertices SphereVertices(int rings, int segments)
{
    auto point = [&](int ring, int seg) {
        float theta = static_cast<float>(M_PI) * static_cast<float>(ring) / static_cast<float>(rings);
        float phi = 2.0f * static_cast<float>(M_PI) * static_cast<float>(seg) / static_cast<float>(segments);
        return glm::vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
    };
    Vertices v;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            glm::vec3 p00 = point(r, s), p01 = point(r, s + 1), p10 = point(r + 1, s), p11 = point(r + 1, s + 1);
            for (glm::vec3 p : {p00, p10, p11, p00, p11, p01}) {
                Push(v, p, p);
            }
        }
    }
    return v;
}

// A cylinder of radius 1 standing on the y axis from -1 to 1, twelve vertices a segment: six for
// the wall and three for each cap.
Vertices CylinderVertices(int segments)
{
    Vertices v;
    auto rim = [&](int seg) {
        float phi = 2.0f * static_cast<float>(M_PI) * static_cast<float>(seg) / static_cast<float>(segments);
        return glm::vec3(std::cos(phi), 0.0f, std::sin(phi));
    };
    glm::vec3 up(0, 1, 0);
    for (int s = 0; s < segments; ++s) {
        glm::vec3 a = rim(s), b = rim(s + 1);
        for (glm::vec3 p : {a - up, b - up, b + up, a - up, b + up, a + up}) {
            // The normal points straight out at each rim point, so neighbouring segments agree
            // along their shared edge and the wall is shaded round. The caps repeat the rim points
            // with a flat normal to keep their edge sharp.
            Push(v, p, glm::vec3(p.x, 0.0f, p.z));
        }
        Push(v, up, up), Push(v, a + up, up), Push(v, b + up, up);
        Push(v, -up, -up), Push(v, b - up, -up), Push(v, a - up, -up);
    }
    return v;
}

// GL takes an offset into the bound buffer in the place of a pointer.
const void* BufferOffset(std::size_t bytes)
{
    return reinterpret_cast<const void*>(bytes); // NOLINT(performance-no-int-to-ptr)
}

// Puts a mesh into a buffer of its own and records the layout of locations 0 and 1 in a new vertex
// array. PointInstances later adds the per-copy attributes to the same vertex array.
Mesh Upload(const Vertices& v)
{
    Mesh m;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), BufferOffset(3 * sizeof(float)));
    // Six floats make one vertex: 216 floats of a cube are 36 vertices.
    m.vertices = static_cast<GLsizei>(v.size() / 6);
    return m;
}

GLuint Compile(GLenum kind, const char* source, std::string& error);

// Builds a program from two sources; on failure returns 0 with the reason in error. The second
// shader is not compiled when the first failed, so that the first reason is kept.
GLuint Link(const char* vertexSource, const char* fragmentSource, std::string& error)
{
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource, error) : 0;
    if (!vs || !fs) {
        // Covers both failures: GL ignores a delete of 0, and a vertex shader whose partner failed
        // is released.
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader attached to a program is only marked here; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        error = "the shader program did not link";
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

GLuint Compile(GLenum kind, const char* source, std::string& error)
{
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Starts zeroed, so the message is a valid string even if the driver writes no log; a log
        // longer than the array is cut.
        std::array<char, 1024> log{};
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string("shader did not compile: ") + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

// The GL and EGL objects of one renderer. Names start at 0, which GL's delete calls ignore, so the
// destructor can run after Build stopped at any step.
struct OffscreenRenderer::Gl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    // Two pictures to draw into: the scene and interface go into the first, each post pass reads one and
    // writes the other.
    std::array<GLuint, 2> framebuffers{};
    std::array<GLuint, 2> pictures{};
    GLuint postProgram = 0;
    // Uniform locations start at -1, a place GL silently ignores when it is set.
    GLint postBrightness = -1, postContrast = -1;
    GLuint postVao = 0;
    GLuint depthBuffer = 0;
    GLuint program = 0;
    GLint viewProjection = -1;
    GLint eye = -1;
    GLint sky = -1;
    GLint toSun = -1;
    GLuint shadowProgram = 0;
    GLint shadowViewProjection = -1, shadowToSun = -1, shadowEye = -1, shadowStrength = -1;
    // Where the shadows' copies start in the copy buffer, and their runs of one mesh each.
    struct Run {
        UnitMesh mesh;
        // Counted in copies from the start of the buffer, as PointInstances takes it.
        std::size_t first;
        std::size_t count;
    };
    std::vector<Run> shadowRuns;
    GLuint cardProgram = 0;
    GLint cardViewProjection = -1, cardModel = -1, cardTint = -1;
    GLuint cardVao = 0;
    // Textures of the sprites drawn so far, by the picture they were made from; one whose picture is gone is
    // deleted at the next drawing.
    struct Texture {
        // Weak, so the cache does not keep a picture alive, and so TextureOf can tell a new
        // picture at a reused address from the old one.
        std::weak_ptr<const void> picture;
        GLuint name = 0;
    };
    std::unordered_map<const void*, Texture> textures;
    GLuint instances = 0;
    GLuint uiProgram = 0;
    GLint uiScreen = -1;
    GLuint uiVao = 0;
    GLuint uiVbo = 0;
    GLuint atlas = 0;
    std::array<Mesh, 3> meshes{};
    // Coarser meshes for the shadows: a shadow's outline needs few sides, and software GL shades vertices on
    // one thread.
    std::array<Mesh, 3> shadowMeshes{};
    // Kept between frames so that its storage is reused.
    std::vector<Instance> staged;
    // Whether the GL objects above were made (in EGL's context, or in one a window made current).
    bool made = false;

    // Needs the context still current, whoever made it.
    ~Gl()
    {
        if (made) {
            for (std::array<Mesh, 3>* set : {&meshes, &shadowMeshes}) {
                for (Mesh& m : *set) {
                    glDeleteBuffers(1, &m.vbo);
                    glDeleteVertexArrays(1, &m.vao);
                }
            }
            glDeleteBuffers(1, &instances);
            glDeleteBuffers(1, &uiVbo);
            glDeleteVertexArrays(1, &uiVao);
            glDeleteTextures(1, &atlas);
            glDeleteProgram(uiProgram);
            for (auto& [key, texture] : textures) {
                glDeleteTextures(1, &texture.name);
            }
            glDeleteProgram(cardProgram);
            glDeleteVertexArrays(1, &cardVao);
            glDeleteProgram(program);
            glDeleteProgram(shadowProgram);
            glDeleteTextures(2, pictures.data());
            glDeleteProgram(postProgram);
            glDeleteVertexArrays(1, &postVao);
            glDeleteRenderbuffers(1, &depthBuffer);
            glDeleteFramebuffers(2, framebuffers.data());
        }
        if (context != EGL_NO_CONTEXT) {
            // EGL puts off destroying a context while it is current, so it is let go first. One
            // borrowed from a window is not in context and is left to its owner.
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(display, context);
        }
        // The display is not terminated: EGL gives every renderer of the process the same one, and ending it
        // with one renderer would pull it from under the others. Mesa's driver then stays loaded to the end.
    }
};

// Makes a context with no window and no surface: a display, the desktop GL API, a config, the
// context, then Build. Failures return nullptr with the reason in error, and Gl's destructor
// releases what was reached.
std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(int width, int height, std::string& error)
{
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        error = "a picture is from 1x1 to 8192x8192 pixels";
        return nullptr;
    }
    auto gl = std::make_unique<Gl>();
    // The platform is an extension of EGL itself, not of a display, so it is asked for with no
    // display before one is made.
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless) on this machine";
        return nullptr;
    }
    gl->display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (gl->display == EGL_NO_DISPLAY || !eglInitialize(gl->display, nullptr, nullptr)) {
        gl->display = EGL_NO_DISPLAY;
        error = "no EGL display without a screen";
        return nullptr;
    }
    if (!epoxy_has_egl_extension(gl->display, "EGL_KHR_surfaceless_context") || !eglBindAPI(EGL_OPENGL_API)) {
        error = "EGL cannot make an OpenGL context without a surface";
        return nullptr;
    }
    const EGLint configWanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // The call can succeed and still find no config, so the count is checked as well.
    if (!eglChooseConfig(gl->display, configWanted, &config, 1, &configs) || configs < 1) {
        config = nullptr; // KHR_no_config_context: a surfaceless context needs no config
    }
    const EGLint contextWanted[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    gl->context = eglCreateContext(gl->display, config, EGL_NO_CONTEXT, contextWanted);
    if (gl->context == EGL_NO_CONTEXT) {
        error = "no OpenGL 3.3 core context";
        return nullptr;
    }
    // The context stays current on this thread after the return, and Draw counts on that. If this
    // fails, made is still false, so the destructor makes no GL calls without a context.
    if (!eglMakeCurrent(gl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, gl->context)) {
        error = "the OpenGL context cannot be made current";
        return nullptr;
    }

    return Build(width, height, std::move(gl), error);
}

// The caller's GL 3.3 context must already be current and must outlive the renderer. Gl's own
// context stays EGL_NO_CONTEXT, so the destructor deletes the objects but leaves the context
// alone.
std::unique_ptr<OffscreenRenderer> OffscreenRenderer::CreateInCurrentContext(int width, int height, std::string& error)
{
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        error = "a picture is from 1x1 to 8192x8192 pixels";
        return nullptr;
    }
    return Build(width, height, std::make_unique<Gl>(), error);
}

namespace {

// The pictures' storage at a size: both colour textures and the depth buffer.
bool SizePictures(const std::array<GLuint, 2>& framebuffers, const std::array<GLuint, 2>& pictures, GLuint depthBuffer,
                  int width, int height)
{
    for (std::size_t i = 0; i < 2; ++i) {
        glBindTexture(GL_TEXTURE_2D, pictures[i]);
        // New storage under the same name, so the framebuffers keep their attachments. The
        // contents are undefined until the next Draw clears or overwrites them.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[i]);
        // On the first turn the depth buffer still has its old size, which GL 3 permits; that
        // framebuffer is checked again below once the depth buffer matches.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            return false;
        }
    }
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[0]);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

} // namespace

// Gives the pictures a new size and changes width_ and height_ only once the storage is there. The
// same size again succeeds at once, and a size out of range touches nothing.
bool OffscreenRenderer::Resize(int width, int height)
{
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        return false;
    }
    if (width == width_ && height == height_) {
        return true;
    }
    if (!SizePictures(gl_->framebuffers, gl_->pictures, gl_->depthBuffer, width, height)) {
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

// Blocks until the GL commands issued so far are done.
void OffscreenRenderer::Finish()
{
    glFinish();
}

// Copies the last drawn picture to the window, scaling to the nearest pixel if the sizes differ.
// It goes after Draw, which sets shown_: after an odd number of post passes that is the second
// picture, otherwise the first.
void OffscreenRenderer::Present(int windowWidth, int windowHeight)
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gl_->framebuffers[shown_]);
    // Framebuffer 0 is the window's own. Swapping it onto the screen is left to the caller.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, gl_->framebuffers[0]);
}

// The part Create and CreateInCurrentContext share; it needs a current context. Returning early
// destroys gl, which deletes whatever was made up to then.
std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Build(int width, int height, std::unique_ptr<Gl> gl,
                                                            std::string& error)
{
    // Set before the first object exists, so that a failure further down is cleaned up too.
    gl->made = true;
    glGenFramebuffers(2, gl->framebuffers.data());
    glGenTextures(2, gl->pictures.data());
    for (std::size_t i = 0; i < 2; ++i) {
        glBindTexture(GL_TEXTURE_2D, gl->pictures[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // GL's default filter expects mipmaps, and without them the texture would read as
        // incomplete. Nearest is exact here, as a post pass reads a picture of the same size as
        // the one it writes.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindFramebuffer(GL_FRAMEBUFFER, gl->framebuffers[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gl->pictures[i], 0);
        // The first framebuffer is checked further down, after its depth buffer is attached. The
        // second has none, since post passes use no depth.
        if (i == 1 && glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            error = "the offscreen framebuffer is incomplete";
            return nullptr;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, gl->framebuffers[0]);
    glGenRenderbuffers(1, &gl->depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, gl->depthBuffer);
    // The 8 stencil bits beside the depth are for the shadows, which mark the pixels they have
    // darkened.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, gl->depthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the offscreen framebuffer is incomplete";
        return nullptr;
    }

    // Each program is linked only if the one before it was, so error holds the first failure and
    // later steps do not overwrite it.
    gl->program = Link(kVertexShader, kFragmentShader, error);
    gl->uiProgram = gl->program ? Link(kUiVertexShader, kUiFragmentShader, error) : 0;
    gl->postProgram = gl->uiProgram ? Link(kPostVertexShader, kBrightnessContrastShader, error) : 0;
    gl->cardProgram = gl->postProgram ? Link(kCardVertexShader, kCardFragmentShader, error) : 0;
    gl->shadowProgram = gl->cardProgram ? Link(kShadowVertexShader, kShadowFragmentShader, error) : 0;
    if (!gl->program || !gl->uiProgram || !gl->postProgram || !gl->cardProgram || !gl->shadowProgram) {
        return nullptr;
    }
    gl->viewProjection = glGetUniformLocation(gl->program, "viewProjection");
    gl->eye = glGetUniformLocation(gl->program, "eye");
    gl->sky = glGetUniformLocation(gl->program, "sky");
    gl->toSun = glGetUniformLocation(gl->program, "toSun");
    gl->shadowViewProjection = glGetUniformLocation(gl->shadowProgram, "viewProjection");
    gl->shadowToSun = glGetUniformLocation(gl->shadowProgram, "toSun");
    gl->shadowEye = glGetUniformLocation(gl->shadowProgram, "eye");
    gl->shadowStrength = glGetUniformLocation(gl->shadowProgram, "strength");
    gl->cardViewProjection = glGetUniformLocation(gl->cardProgram, "viewProjection");
    gl->cardModel = glGetUniformLocation(gl->cardProgram, "model");
    gl->cardTint = glGetUniformLocation(gl->cardProgram, "tint");
    // Stays without attributes, since the card's corners come from gl_VertexID, but the core
    // profile refuses to draw with no vertex array bound. The same goes for postVao.
    glGenVertexArrays(1, &gl->cardVao);
    // Samplers are state of the program in use, so setting them once is enough: the font atlas on
    // unit 0 and a picture on unit 1. The card and post programs keep GL's default, unit 0.
    glUseProgram(gl->uiProgram);
    glUniform1i(glGetUniformLocation(gl->uiProgram, "atlas"), 0);
    glUniform1i(glGetUniformLocation(gl->uiProgram, "picture"), 1);
    glGenBuffers(1, &gl->instances);
    // Draw finds a mesh by its UnitMesh value, so those values must be valid places in the
    // three-element arrays.
    gl->meshes[static_cast<std::size_t>(UnitMesh::Cube)] = Upload(CubeVertices());
    gl->meshes[static_cast<std::size_t>(UnitMesh::Sphere)] = Upload(SphereVertices(12, 24));
    gl->meshes[static_cast<std::size_t>(UnitMesh::Cylinder)] = Upload(CylinderVertices(24));
    gl->shadowMeshes[static_cast<std::size_t>(UnitMesh::Cube)] = Upload(CubeVertices());
    // 192 vertices in place of 1728; the cylinder below has 96 in place of 288.
    gl->shadowMeshes[static_cast<std::size_t>(UnitMesh::Sphere)] = Upload(SphereVertices(4, 8));
    gl->shadowMeshes[static_cast<std::size_t>(UnitMesh::Cylinder)] = Upload(CylinderVertices(8));
    gl->uiScreen = glGetUniformLocation(gl->uiProgram, "screen");
    gl->postBrightness = glGetUniformLocation(gl->postProgram, "brightness");
    gl->postContrast = glGetUniformLocation(gl->postProgram, "contrast");
    glGenVertexArrays(1, &gl->postVao);
    glGenVertexArrays(1, &gl->uiVao);
    // The layout is recorded once. Draw refills the same buffer each frame and only has to bind
    // this vertex array again.
    glBindVertexArray(gl->uiVao);
    glGenBuffers(1, &gl->uiVbo);
    glBindBuffer(GL_ARRAY_BUFFER, gl->uiVbo);
    const auto uiStride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, uiStride, BufferOffset(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, uiStride, BufferOffset(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, uiStride, BufferOffset(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, uiStride, BufferOffset(offsetof(UiVertex, picture)));

    auto renderer = std::unique_ptr<OffscreenRenderer>(new OffscreenRenderer(width, height, std::move(gl)));
    renderer->font_ = UiFont::Load(UiFont::kDefaultFile);
    glGenTextures(1, &renderer->gl_->atlas);
    glBindTexture(GL_TEXTURE_2D, renderer->gl_->atlas);
    // Rows of one byte a pixel are packed without gaps; GL's default of rows aligned to 4 bytes
    // would read past the end of the one-pixel blank.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<unsigned char> blank(1, 0);
    // Without a font a single empty pixel takes the atlas's place, so the interface shader still
    // has a complete texture on unit 0.
    const unsigned char* pixels = renderer->font_ ? renderer->font_->Atlas().data() : blank.data();
    int side = renderer->font_ ? UiFont::kAtlasSize : 1;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return renderer;
}

OffscreenRenderer::OffscreenRenderer(int width, int height, std::unique_ptr<Gl> gl)
    : width_(width), height_(height), gl_(std::move(gl))
{
}

// Defined here because Gl is complete only in this file, and unique_ptr needs that to delete it.
OffscreenRenderer::~OffscreenRenderer() = default;

// The GL texture of a sprite's picture, made on first use and found again by the picture's
// address. Returns 0 when there is no picture or it has no pixels, and callers then leave the
// sprite out. Making a texture binds it on the active unit, so the caller picks the unit first; a
// cached one is returned without being bound.
GLuint OffscreenRenderer::TextureOf(const Sprite& sprite)
{
    std::weak_ptr<const void> identity = sprite.Identity();
    std::shared_ptr<const void> alive = identity.lock();
    if (!alive) {
        return 0;
    }
    auto found = gl_->textures.find(alive.get());
    // The address alone is not proof: a picture may be gone and another made in the same place.
    // The entry counts only while its weak pointer still leads to this very picture.
    if (found != gl_->textures.end() && found->second.picture.lock() == alive) {
        return found->second.name;
    }
    const SpritePixels* pixels = sprite.Pixels();
    if (pixels == nullptr) {
        return 0;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels->width, pixels->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels->rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (found != gl_->textures.end()) {
        // Reached when the entry belonged to an earlier picture at this address; its texture would
        // otherwise be lost when the entry is replaced below.
        glDeleteTextures(1, &found->second.name);
    }
    gl_->textures[alive.get()] = Gl::Texture{identity, name};
    return name;
}

// Draw calls this once at its start, while the context is current, so textures of vanished
// pictures last no longer than to the next frame.
void OffscreenRenderer::ForgetLostTextures()
{
    std::erase_if(gl_->textures, [](auto& entry) {
        if (entry.second.picture.expired()) {
            glDeleteTextures(1, &entry.second.name);
            return true;
        }
        return false;
    });
}

namespace {

// Points a mesh's per-copy attributes at the run of copies that starts at first in the bound copy buffer.
void PointInstances(std::size_t first)
{
    // The mesh's vertex array and the copy buffer must both be bound: the first records these
    // settings, and the second is the buffer they are tied to. The start is moved by shifting the
    // pointers because GL 3.3 has no instanced draw that takes a first copy.
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    // A copy is 128 bytes, so the colour (float 28) of copy 3 is at 3 * 128 + 28 * 4 = 496.
    auto at = [first](std::size_t floats) { return BufferOffset(first * sizeof(Instance) + floats * sizeof(float)); };
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(2 + column);
        glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, stride, at(std::size_t{column} * 4));
        // A divisor of 1 moves on once per copy instead of once per vertex.
        glVertexAttribDivisor(2 + column, 1);
    }
    for (GLuint column = 0; column < 3; ++column) {
        glEnableVertexAttribArray(6 + column);
        // Reads three floats out of four and so steps over each column's padding.
        glVertexAttribPointer(6 + column, 3, GL_FLOAT, GL_FALSE, stride, at(16 + std::size_t{column} * 4));
        glVertexAttribDivisor(6 + column, 1);
    }
    glEnableVertexAttribArray(9);
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, at(28));
    glVertexAttribDivisor(9, 1);
}

} // namespace

// Draws one frame into the first picture and runs the post passes over it. The return value has
// pixels only with readBack; otherwise it is an empty image and the frame waits for Present. ui
// may be nullptr for a scene without an interface.
RgbImage OffscreenRenderer::Draw(const SceneView& view, const UiView* ui, bool readBack)
{
    glBindFramebuffer(GL_FRAMEBUFFER, gl_->framebuffers[0]);
    glViewport(0, 0, width_, height_);
    glClearColor(kSkyColor.r, kSkyColor.g, kSkyColor.b, 1.0f);
    // Clearing depth obeys the depth mask, which is why the steps below that switch it off put it
    // back.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // The unit meshes do not wind their triangles consistently, so culling would drop some faces.
    glDisable(GL_CULL_FACE);
    ForgetLostTextures();
    glUseProgram(gl_->program);
    glm::mat4 viewProjection = view.projection * view.view;
    glUniformMatrix4fv(gl_->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(gl_->eye, view.eye.x, view.eye.y, view.eye.z);
    glUniform3f(gl_->sky, kSkyColor.r, kSkyColor.g, kSkyColor.b);
    glm::vec3 toSun = glm::normalize(kToSun);
    glUniform3f(gl_->toSun, toSun.x, toSun.y, toSun.z);

    std::vector<Instance>& staged = gl_->staged;
    staged.resize(view.items.size());
    for (std::size_t i = 0; i < view.items.size(); ++i) {
        const DrawItem& item = view.items[i];
        // The inverse transpose keeps normals square to a surface that is stretched unevenly:
        // under a scale of 2 along x, the normal (1, 1, 0) becomes (0.5, 1, 0).
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        Instance& copy = staged[i];
        std::copy_n(glm::value_ptr(item.model), 16, copy.model.begin());
        for (std::size_t c = 0; c < 3; ++c) {
            for (std::size_t r = 0; r < 3; ++r) {
                copy.normal[c * 4 + r] = normalMatrix[static_cast<glm::length_t>(c)][static_cast<glm::length_t>(r)];
            }
            copy.normal[c * 4 + 3] = 0.0f;
        }
        std::copy_n(glm::value_ptr(item.color), 4, copy.color.begin());
    }
    // Items before this place are solid and those from it on are see-through. The bound keeps a
    // count larger than the list from reading past its end.
    std::size_t opaque = std::min(view.opaqueCount, view.items.size());
    // Shadows are cast by solid things that reach above the ground (the ground itself, flat at height 0, does
    // not); their copies follow the scene's in the same buffer.
    std::vector<Gl::Run>& shadowRuns = gl_->shadowRuns;
    shadowRuns.clear();
    // Room for the case that every solid item casts a shadow, so the pushes below do not move the
    // storage.
    staged.reserve(view.items.size() + opaque);
    for (std::size_t i = 0; i < opaque; ++i) {
        const glm::mat4& m = view.items[i].model;
        // The highest point of the box around the item: its centre plus how far each axis reaches
        // up or down, as the unit meshes run from -1 to 1. A cube scaled by 0.5 at height 2 gives
        // 2.5; turned 45 degrees about z it gives about 2.71.
        float top = m[3].y + std::abs(m[0].y) + std::abs(m[1].y) + std::abs(m[2].y);
        if (top < kShadowCasterHeight) {
            continue;
        }
        // Skipped items add no copy, so a run carries on across them: cube, flat cube, cube,
        // sphere make a run of two cubes and a run of one sphere.
        if (shadowRuns.empty() || shadowRuns.back().mesh != view.items[i].mesh) {
            shadowRuns.push_back({view.items[i].mesh, staged.size(), 0});
        }
        staged.push_back(staged[i]);
        ++shadowRuns.back().count;
    }
    // This binding has to last until the final drawRuns, because PointInstances reads whichever
    // buffer is bound. Binding a vertex array does not change it; the interface, which does, comes
    // later.
    glBindBuffer(GL_ARRAY_BUFFER, gl_->instances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staged.size() * sizeof(Instance)), staged.data(),
                 GL_STREAM_DRAW);

    // Opaque runs of one mesh each make one draw; see-through ones, far to near, blend over them without
    // hiding what lies behind.
    auto drawRuns = [&](std::size_t from, std::size_t to) {
        std::size_t first = from;
        while (first < to) {
            std::size_t last = first;
            // Only neighbours are joined, so the order of the items is kept: cube, cube, sphere,
            // cube takes three draws. The see-through items depend on this for their far-to-near
            // order.
            while (last < to && view.items[last].mesh == view.items[first].mesh) {
                ++last;
            }
            const Mesh& mesh = gl_->meshes[static_cast<std::size_t>(view.items[first].mesh)];
            glBindVertexArray(mesh.vao);
            PointInstances(first);
            glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.vertices, static_cast<GLsizei>(last - first));
            first = last;
        }
    };
    glDisable(GL_BLEND);
    drawRuns(0, opaque);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (!shadowRuns.empty()) {
        // Each pixel darkened once, however many shadows overlap there (the stencil counts the first).
        glUseProgram(gl_->shadowProgram);
        glUniformMatrix4fv(gl_->shadowViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3f(gl_->shadowToSun, toSun.x, toSun.y, toSun.z);
        glUniform3f(gl_->shadowEye, view.eye.x, view.eye.y, view.eye.z);
        glUniform1f(gl_->shadowStrength, kShadowStrength);
        // Shadows are tested against depth but do not write it, so they hide nothing drawn later.
        glDepthMask(GL_FALSE);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, 0, 0xFF);
        // Only a pixel that passes both tests is counted, so a shadow hidden behind something
        // leaves the stencil at 0. The first visible one raises it to 1, and later ones then fail
        // the comparison with 0.
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        for (const Gl::Run& run : shadowRuns) {
            const Mesh& mesh = gl_->shadowMeshes[static_cast<std::size_t>(run.mesh)];
            glBindVertexArray(mesh.vao);
            PointInstances(run.first);
            glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.vertices, static_cast<GLsizei>(run.count));
        }
        glDisable(GL_STENCIL_TEST);
        glDepthMask(GL_TRUE);
        // drawRuns picks no program itself, so the scene's must be back in use before the
        // see-through items.
        glUseProgram(gl_->program);
    }
    // Cards come after the solid things and before the see-through ones, with depth testing and
    // writing both on.
    if (!view.cards.empty()) {
        glUseProgram(gl_->cardProgram);
        glUniformMatrix4fv(gl_->cardViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glBindVertexArray(gl_->cardVao);
        glActiveTexture(GL_TEXTURE0);
        for (const SpriteCard& card : view.cards) {
            GLuint texture = TextureOf(card.sprite);
            if (texture == 0) {
                continue;
            }
            glBindTexture(GL_TEXTURE_2D, texture);
            glUniformMatrix4fv(gl_->cardModel, 1, GL_FALSE, glm::value_ptr(card.model));
            glUniform4f(gl_->cardTint, card.color.r, card.color.g, card.color.b, card.color.a);
            // A strip of four corners, which the vertex shader makes from the numbers 0 to 3.
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        glUseProgram(gl_->program);
    }
    // See-through items are still hidden by what is in front of them, but without depth writes
    // they do not hide one another.
    glDepthMask(GL_FALSE);
    drawRuns(opaque, view.items.size());
    glDepthMask(GL_TRUE);

    if (ui != nullptr && !ui->vertices.empty()) {
        // The interface lies over the whole scene and its triangles cover each other by drawing
        // order alone. Blending is still on from the steps above.
        glDisable(GL_DEPTH_TEST);
        glUseProgram(gl_->uiProgram);
        glUniform2f(gl_->uiScreen, static_cast<float>(width_), static_cast<float>(height_));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, gl_->atlas);
        glBindVertexArray(gl_->uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, gl_->uiVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui->vertices.size() * sizeof(UiVertex)),
                     ui->vertices.data(), GL_STREAM_DRAW);
        // Everything between pictures in one draw; each picture with its own texture, in drawing order.
        std::size_t drawn = 0;
        // Draws the vertices from drawn up to end and moves drawn along; an end at or before drawn
        // does nothing. With 30 vertices and a picture run of 6 starting at 12, the calls draw 0
        // to 12, 12 to 18 and 18 to 30.
        auto drawUpTo = [&](std::size_t end) {
            end = std::min(end, ui->vertices.size());
            if (end > drawn) {
                glDrawArrays(GL_TRIANGLES, static_cast<GLint>(drawn), static_cast<GLsizei>(end - drawn));
                drawn = end;
            }
        };
        for (const UiPictureRun& run : ui->pictures) {
            // Runs are expected in rising order. One that starts in a stretch already drawn, or
            // past the last vertex, is passed over.
            if (run.first < drawn || run.first >= ui->vertices.size()) {
                continue;
            }
            drawUpTo(run.first);
            // The font atlas stays bound to the first unit; a picture is made and bound on the second.
            glActiveTexture(GL_TEXTURE1);
            GLuint texture = TextureOf(run.sprite);
            glBindTexture(GL_TEXTURE_2D, texture);
            glActiveTexture(GL_TEXTURE0);
            if (texture != 0) {
                drawUpTo(run.first + run.count);
            } else {
                // The picture has no texture, so its vertices are stepped over rather than drawn
                // with nothing bound.
                drawn = std::min(run.first + run.count, ui->vertices.size());
            }
        }
        drawUpTo(ui->vertices.size());
        glEnable(GL_DEPTH_TEST);
    }
    // Post passes replace pixels and must not mix with what the other picture held before.
    glDisable(GL_BLEND);

    std::size_t shown = 0;
    if (!view.post.empty()) {
        glDisable(GL_DEPTH_TEST);
        glUseProgram(gl_->postProgram);
        glBindVertexArray(gl_->postVao);
        glActiveTexture(GL_TEXTURE0);
        for (const PostPass& pass : view.post) {
            // A texture cannot be read while it is drawn into, so each pass writes the picture it
            // does not read: 0 to 1, then 1 to 0. Three passes end in picture 1.
            std::size_t into = 1 - shown;
            glBindFramebuffer(GL_FRAMEBUFFER, gl_->framebuffers[into]);
            glBindTexture(GL_TEXTURE_2D, gl_->pictures[shown]);
            glUniform1f(gl_->postBrightness, pass.brightness);
            glUniform1f(gl_->postContrast, pass.contrast);
            // The vertex numbers 0, 1 and 2 become (-1, -1), (3, -1) and (-1, 3), a triangle whose
            // overhang is clipped to the full screen.
            glDrawArrays(GL_TRIANGLES, 0, 3);
            shown = into;
        }
        glEnable(GL_DEPTH_TEST);
    }
    shown_ = shown;
    // glReadPixels below reads from the bound framebuffer, so the one with the finished picture is
    // bound even when the last pass drew elsewhere.
    glBindFramebuffer(GL_FRAMEBUFFER, gl_->framebuffers[shown]);
    if (!readBack) {
        return RgbImage{};
    }
    glFinish();

    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL hands rows over from the bottom up, so the image has to be built with that order in mind.
    return RgbImage::FromRgbaBottomUp(width_, height_, rgba);
}

} // namespace dz
