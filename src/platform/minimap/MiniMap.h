#pragma once
// The minimap: a top-down camera that follows the player and draws into a corner of the screen,
// with the icons of the minimap items over it. It sits on the minimap's camera object together
// with a Camera (orthographic, its viewport the corner); activating and deactivating that object
// shows and hides the minimap. The camera's height is kept in the progress store under
// "MinimapCameraHeight" once changed.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace vel {

class Camera;

struct MiniMapIcon {
    std::string icon;
    glm::vec4 color{1.0f};
    glm::vec2 position{0.0f};  // centre, screen pixels from the top left
    float size = 0.0f;         // pixels
};

class MiniMap : public Component {
    VEL_COMPONENT(MiniMap)
  public:
    static constexpr const char* kHeightKey = "MinimapCameraHeight";

    Handle<Object> target;  // followed; found by targetTag while empty
    std::string targetTag = "Player";
    float height = 60.0f;           // above the target
    float viewSize = 60.0f;         // world units across the map's height
    bool rotateWithTarget = false;  // turn the map so that the target's heading points up
    float minHeight = 10.0f, maxHeight = 200.0f;

    // Changes the camera height (held within minHeight..maxHeight) and keeps it in the store.
    void setHeight(float newHeight);
    void ZoomIn() { setHeight(height - 10.0f); }
    void ZoomOut() { setHeight(height + 10.0f); }

    // The visible items' icons where they fall inside the map, for a screen of `screenSize`.
    std::vector<MiniMapIcon> icons(glm::vec2 screenSize) const;

    void onCreate() override;
    void onLateUpdate() override;

  private:
    Camera* camera() const;
};

}  // namespace vel
