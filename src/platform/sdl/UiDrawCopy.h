#pragma once
// A copy of one ImGui frame's draw data that the render thread can draw while the game's thread
// starts on the next ImGui frame. Take and release on the thread that owns the ImGui context;
// data() may be read on any thread until the next take.
#include <imgui.h>

#include <memory>
#include <vector>

namespace vel {

class UiDrawCopy {
  public:
    UiDrawCopy() = default;
    UiDrawCopy(const UiDrawCopy&) = delete;
    UiDrawCopy& operator=(const UiDrawCopy&) = delete;

    void take(const ImDrawData& source);
    ImDrawData* data() { return data_.Valid ? &data_ : nullptr; }
    // Frees the copied lists (before the ImGui context goes).
    void release();

  private:
    ImDrawData data_;
    std::vector<std::unique_ptr<ImDrawList>> lists_;  // reused from frame to frame
    std::vector<ImDrawList*> pointers_;
};

}  // namespace vel
