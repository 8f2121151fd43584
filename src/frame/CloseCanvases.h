#pragma once
// Closes a canvas after its panel's closing animation; plays the opening animation on request.
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace vel {

class Canvas;

class CloseCanvases : public Component {
    VEL_COMPONENT(CloseCanvases)
  public:
    float TimeToClose = 2.0f;
    Handle<Canvas> ObjToClose;
    Handle<Object> MyPanel;
    std::string AnimPlayName = "Out";
    std::string AnimPlayIn = "In";

    void CloseNw();
    void PlayAnim();
    void onStart() override { TimeToClose = 1.0f; }

  private:
    Routine Wait_Close();
};

}  // namespace vel
