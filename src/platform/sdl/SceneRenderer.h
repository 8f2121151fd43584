#pragma once
// Draws the world with OpenGL: sky, terrain, every MeshRenderer (creatures posed from their
// animation), blob shadows, lit by the scene's sun and ambient light and faded by its fog.
//
//  - prepareFrame, on the game's thread, copies the frame out of the engine: every enabled
//    camera on an active object in increasing depth with its viewport, and what they can see.
//    Without any camera the window shows a view over the ground from above its south edge, so
//    an unfinished scene still shows something.
//  - drawFrame draws that copy where the GL context is current; it reads nothing of the engine,
//    so the game may run its next step meanwhile. It first sends the copy to the GPU and keeps
//    what the drawing still needs, then calls `copied`: from then on the next prepareFrame may
//    run while this frame is drawn. Never call prepareFrame between a drawFrame's start and its
//    `copied`.
// open, drawFrame and close need a current GL 3.3 core context.
#include <functional>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

namespace vel {

class Engine;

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

    void prepareFrame(Engine& engine, int width, int height);
    void drawFrame(const std::function<void()>& copied = {});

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
