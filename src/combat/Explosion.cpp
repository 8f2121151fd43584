/*
 * Answers a collision with the player by up to three separate steps; a missing sound source, child
 * or mesh skips only its own step.
 */
#include "combat/Explosion.h"

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collision.h"
#include "platform/render/MeshRenderer.h"

namespace vel {

VEL_REFLECT(Explosion) {
    r.op("Disable", &Explosion::Disable);
}

void Explosion::Disable() {
    object().setActive(false);
}

void Explosion::onCollisionEnter(const Collision& collision) {
    // The tag is read at the root, so a hit by a nested part of the player counts too.
    if (!collision.object || !collision.object->transform().root()->object()->compareTag("Player")) return;
    if (auto* sound = getComponent<AudioSource>()) sound->play();
    if (transform().childCount() > 0) transform().child(0)->object()->setActive(true);
    if (auto* mesh = getComponent<MeshRenderer>()) mesh->setEnabled(false);
}

}  // namespace vel
