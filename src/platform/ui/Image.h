#pragma once
// A picture on the UI, tinted by `color`. A filled image shows only `fillAmount` of itself
// (health bars, the boost meter, the loading bar): horizontally from the left, vertically from
// the bottom, or as a clockwise sweep from the top.
#include <glm/vec4.hpp>
#include <string>

#include "platform/Component.h"

namespace vel {

template <class T>
class TypeBuilder;

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Component {
    VEL_COMPONENT(Image)
  public:
    std::string sprite;  // picture name; empty: a plain rectangle in `color`
    glm::vec4 color{1.0f};
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool raycastTarget = true;  // takes clicks (a button's picture)

    float fillAmount() const { return fillAmount_; }
    // Held within 0..1: a value outside is clamped, and one that is not a number reads 0.
    void setFillAmount(float amount) { fillAmount_ = clampFill(amount); }

    void onCreate() override;

    static float clampFill(float amount);

    // Lists the fields for the scene loader (the fill amount is private to keep it clamped).
    static void reflectFields(TypeBuilder<Image>& r);

  private:
    float fillAmount_ = 1.0f;
};

}  // namespace vel
