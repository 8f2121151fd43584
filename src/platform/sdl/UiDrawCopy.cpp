/*
 * Copies a frame's ImGui draw lists into lists owned here, which stay allocated between takes, and
 * points the copied ImDrawData at them.
 */
#include "platform/sdl/UiDrawCopy.h"

namespace vel {

void UiDrawCopy::take(const ImDrawData& source) {
    data_ = source;
    pointers_.clear();
    for (int i = 0; i < source.CmdListsCount; ++i) {
        if (lists_.size() <= static_cast<size_t>(i))
            lists_.push_back(std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData()));
        const ImDrawList& from = *source.CmdLists[i];
        ImDrawList& to = *lists_[static_cast<size_t>(i)];
        to.CmdBuffer = from.CmdBuffer;
        to.IdxBuffer = from.IdxBuffer;
        to.VtxBuffer = from.VtxBuffer;
        to.Flags = from.Flags;
        pointers_.push_back(&to);
    }
    // Set only after the loop, because push_back can move the array this points into.
    data_.CmdLists = pointers_.data();
    data_.CmdListsCount = static_cast<int>(pointers_.size());
}

void UiDrawCopy::release() {
    lists_.clear();
    pointers_.clear();
    data_ = ImDrawData();
}

}  // namespace vel
