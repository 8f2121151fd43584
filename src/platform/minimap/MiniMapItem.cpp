/*
 * Registers an item's icon settings, plus show and hide operations that flip only visible, which
 * MiniMap::icons checks on each call.
 */
#include "platform/minimap/MiniMapItem.h"

#include "platform/ReflectionBuilder.h"

namespace vel {

VEL_REFLECT(MiniMapItem) {
    r.field("icon", &MiniMapItem::icon)
        .field("iconColor", &MiniMapItem::iconColor)
        .field("size", &MiniMapItem::size)
        .field("visible", &MiniMapItem::visible);
    r.op("ShowItem", &MiniMapItem::ShowItem).op("HideItem", &MiniMapItem::HideItem);
}

}  // namespace vel
