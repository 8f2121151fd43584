/*
 * Lists the picture's fields for scene files and keeps the fill amount within 0..1. Loading writes
 * the private value directly, so onCreate() passes it through clampFill(), the same function the
 * setter uses.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/ReflectionBuilder.h"

namespace vel {

template <>
struct EnumNames<ImageType> {
    static constexpr std::pair<ImageType, const char*> list[] = {{ImageType::Simple, "Simple"},
                                                                 {ImageType::Filled, "Filled"}};
};
template <>
struct EnumNames<FillMethod> {
    static constexpr std::pair<FillMethod, const char*> list[] = {{FillMethod::Horizontal, "Horizontal"},
                                                                  {FillMethod::Vertical, "Vertical"},
                                                                  {FillMethod::Radial360, "Radial360"}};
};

// A static member, unlike the reflection block below, can name the private fillAmount_.
void Image::reflectFields(TypeBuilder<Image>& r) {
    r.field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("imageType", &Image::type)  // "type" names the component in scene files
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount_)
        .field("raycastTarget", &Image::raycastTarget);
}

VEL_REFLECT(Image) {
    Image::reflectFields(r);
}

float Image::clampFill(float amount) {
    // Any comparison with NaN is false, so the negated test catches it where `amount < 0` would
    // not. -0.2 gives 0 and 1.7 gives 1.
    if (!(amount >= 0.0f)) return 0.0f;  // also NaN
    return std::min(amount, 1.0f);
}

// The scene file writes the raw value; hold it within 0..1 before anyone reads it.
void Image::onCreate() {
    fillAmount_ = clampFill(fillAmount_);
}

}  // namespace vel
