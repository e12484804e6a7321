#include "platform/ui/ShineEffect.h"

#include "platform/engine/Time.h"

namespace kitout {

void ShineEffect::OnEnable() {
  if (m_playOnEnable) Play();
}

void ShineEffect::Play() {
  m_playing = true;
  m_elapsed = 0.0f;
  m_location = 0.0f;
}

void ShineEffect::Stop() {
  m_playing = false;
  m_location = 0.0f;
}

void ShineEffect::Update() {
  if (!m_playing) return;
  // Interface effects run on real time so they keep moving while the game is paused.
  m_elapsed += Time::UnscaledDeltaTime();
  if (m_duration <= 0.0f || m_elapsed >= m_duration) {
    m_location = 1.0f;
    if (!m_loop) {
      m_playing = false;
      return;
    }
    if (m_elapsed >= m_duration + m_loopDelay) {
      m_elapsed = 0.0f;
      m_location = 0.0f;
    }
    return;
  }
  m_location = m_elapsed / m_duration;
}

}  // namespace kitout
