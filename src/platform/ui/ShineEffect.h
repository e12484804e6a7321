#pragma once
// ShineEffect: a band of light that sweeps across the graphic on the same object. This model runs the
// sweep (Location goes from 0 to 1 over duration, then waits loopDelay and starts again when looping);
// the front-end draws the band at Location while the component is enabled.
#include "platform/engine/Component.h"
#include "platform/render/Color.h"

namespace kitout {

class ShineEffect final : public Component {
 public:
  const Color& GetColor() const { return m_color; }
  void SetColor(const Color& c) { m_color = c; }
  float Width() const { return m_width; }
  void SetWidth(float w) { m_width = w; }
  float Rotation() const { return m_rotation; }
  void SetRotation(float degrees) { m_rotation = degrees; }
  float Duration() const { return m_duration; }
  void SetDuration(float seconds) { m_duration = seconds > 0.0f ? seconds : 0.0f; }
  float LoopDelay() const { return m_loopDelay; }
  void SetLoopDelay(float seconds) { m_loopDelay = seconds > 0.0f ? seconds : 0.0f; }
  bool Loop() const { return m_loop; }
  void SetLoop(bool v) { m_loop = v; }
  bool PlayOnEnable() const { return m_playOnEnable; }
  void SetPlayOnEnable(bool v) { m_playOnEnable = v; }

  // Sweep position 0..1.
  float Location() const { return m_location; }
  void SetLocation(float l) { m_location = l < 0.0f ? 0.0f : (l > 1.0f ? 1.0f : l); }
  bool IsPlaying() const { return m_playing; }
  void Play();
  void Stop();

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  Color m_color{1.0f, 1.0f, 1.0f, 0.6f};
  float m_width = 0.25f;
  float m_rotation = 0.0f;
  float m_duration = 1.0f;
  float m_loopDelay = 1.0f;
  float m_location = 0.0f;
  float m_elapsed = 0.0f;
  bool m_loop = true;
  bool m_playOnEnable = true;
  bool m_playing = false;
};

}  // namespace kitout
