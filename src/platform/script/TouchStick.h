#pragma once
// TouchStick: the on-screen stick that steers the player on touch screens. It floats: the first touch
// that begins while the stick holds none becomes its finger and marks the centre; the direction is the
// drag from there divided by `radius` (in screen pixels), cut to length 1, and zero inside `deadZone`
// (a fraction of the radius). When the finger lifts, the direction returns to zero. Without touches, a
// drag with the left mouse button counts as one (desktop builds and tests).
//
// Whether the stick is used at all: Automatic on mobile platforms only, ForcedOn always, ForcedOff
// never. While it is not in use it reads nothing and its children are switched off; `knob`, when
// set, is moved by the deflection × `knobRange` (local units of its parent).
//
// The direction is computed from the frame's input when first asked in a frame, so a character that
// updates before the stick reads the same value as one that updates after it. Main thread only.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace kitout {

class RectTransform;

enum class TouchStickMode : int32_t { Automatic = 0, ForcedOn = 1, ForcedOff = 2 };

class TouchStick final : public Component {
 public:
  // Designer data.
  TouchStickMode mode = TouchStickMode::Automatic;
  float radius = 120.0f;
  float deadZone = 0.1f;
  float knobRange = 60.0f;
  Ref<RectTransform> knob;

  // True on the phone and tablet builds.
  static constexpr bool kMobilePlatform =
#if defined(__ANDROID__) || defined(KITOUT_MOBILE)
      true;
#else
      false;
#endif

  // The last enabled stick of the run (kept in the run's CharacterSystem), or nullptr.
  static TouchStick* Current();
  // The current stick when it is in use, else nullptr.
  static TouchStick* InUse();

  bool IsInUse() const;
  bool IsForcedOn() const { return mode == TouchStickMode::ForcedOn; }
  // This frame's direction: x right, y up, length at most 1.
  glm::vec2 Direction();
  bool IsPressed();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Refresh();
  void Release();
  void ShowChildren(bool show);

  glm::vec2 m_origin{0.0f};
  glm::vec2 m_direction{0.0f};
  uint64_t m_frame = ~uint64_t{0};
  int32_t m_finger = kNoFinger;
  bool m_shown = true;
  static constexpr int32_t kNoFinger = -2, kMouseFinger = -1;
};

}  // namespace kitout
