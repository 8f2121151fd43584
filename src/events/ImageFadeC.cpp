/*
 * Blends an image's colour linearly: Fade sets up the state and onUpdate advances it until the
 * elapsed share reaches 1.
 */
#include "events/ImageFadeC.h"

#include <algorithm>
#include <glm/common.hpp>

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/ui/Image.h"

namespace vel {

VEL_REFLECT(ImageFadeC) {
    r.field("from", &ImageFadeC::from).field("to", &ImageFadeC::to).field("duration", &ImageFadeC::duration);
}

void ImageFadeC::Fade(glm::vec4 fromColor, glm::vec4 toColor, float seconds) {
    from = fromColor;
    to = toColor;
    duration = seconds;
    elapsed_ = 0.0f;
    fading_ = true;
    // A duration of 0 or less ends here, before onUpdate would divide by it.
    apply(duration > 0.0f ? 0.0f : 1.0f);
    if (duration <= 0.0f) fading_ = false;
}

void ImageFadeC::onUpdate() {
    if (!fading_) return;
    elapsed_ += engine().time().deltaTime;
    // With duration 2, 0.5 seconds gives 0.25; the cap stops a long frame overshooting.
    const float k = std::min(elapsed_ / duration, 1.0f);
    apply(k);
    if (k >= 1.0f) fading_ = false;
}

void ImageFadeC::apply(float k) {
    if (Image* image = getComponent<Image>()) image->color = glm::mix(from, to, k);
}

}  // namespace vel
