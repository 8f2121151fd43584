#pragma once
// Draws the world with OpenGL: sky, terrain, every MeshRenderer (creatures posed from their
// animation), blob shadows, lit by the scene's sun and ambient light and faded by its fog.
//
//  - renderFrame gathers the frame's world once and draws every enabled camera on an active
//    object in increasing depth, each into its viewport. Without any camera the window shows a
//    view over the ground from above its south edge, so an unfinished scene still shows something.
//  - renderCamera draws one more view of the same frame (an overlay's own camera); call it after
//    renderFrame. The frame holds only what this frame's cameras can see: a view of your own
//    that looks elsewhere needs setCulling(false).
// Needs a current GL 3.3 core context between open and close.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

namespace vel {

class Camera;
class Engine;
struct Rect;

struct RenderStats {
    int cameras = 0;
    int meshes = 0;
    int creatures = 0;
    int culled = 0;  // meshes and creatures out of every camera's view
    int shadows = 0;
    size_t worldTriangles = 0;
    size_t terrainTriangles = 0;  // drawn by every view
    size_t uploadBytes = 0;       // sent to the GPU this frame
};

class SceneRenderer {
  public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Compiles the shaders; false with the compiler's complaint in `error`.
    bool open(std::string& error);
    void close();

    void renderFrame(Engine& engine, int width, int height);
    void renderCamera(Engine& engine, const Camera& camera, int width, int height);
    // A view of your own: eye position, world-to-view and view-to-clip matrices, into `pixels`
    // (origin top left) of a window of width x height.
    void renderView(Engine& engine, glm::vec3 eye, const glm::mat4& view, const glm::mat4& projection,
                    const Rect& pixels, int width, int height, bool drawSky = true);

    // Leave out what no enabled camera sees (on by default).
    void setCulling(bool on);

    const RenderStats& stats() const;

  private:
    void defaultView(Engine& engine, int width, int height, glm::vec3& eye, glm::mat4& view,
                     glm::mat4& projection);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vel
