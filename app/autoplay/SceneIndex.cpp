/*
 * Rebuild walks the scenes once and files weak references by name, by component and by name
 * ending; the look-ups then answer from those lists until the next Rebuild or Clear.
 * FindActiveBelow uses no index: it walks the live hierarchy under a root, so it needs no earlier
 * Rebuild. The two tap functions turn a button or a world point into a screen point, and write the
 * output only when they return true.
 */
#include "autoplay/SceneIndex.h"

#include <iterator>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/script/ItemPickup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "uniforms/PlayerCharacterCustom.h"

namespace kitout::autoplay {
namespace {

constexpr std::string_view kMiniGameSuffix = " Mini Game";

// The length test comes first because the unsigned subtraction would wrap for a shorter text.
// "Door Kick Mini Game" has 19 characters and the suffix 10, so the comparison starts at position
// 9.
bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

void SceneIndex::Clear() {
  // Keeps the buckets and capacities: the index is rebuilt often and must not churn the heap.
  for (auto& [name, list] : m_byName) list.clear();
  m_pickups.clear();
  m_buttons.clear();
  m_miniGames.clear();
  m_runner = nullptr;
}

void SceneIndex::Rebuild(Engine& engine) {
  Clear();
  engine.Scenes().ForEachObject(
      [&](SceneObject* o) {
        auto it = m_byName.find(std::string_view(o->Name()));
        // A string is made for the map only when the name is new; repeats are found by view.
        if (it == m_byName.end()) it = m_byName.emplace(o->Name(), std::vector<Ref<SceneObject>>{}).first;
        it->second.push_back(o);
        if (auto* p = o->GetComponent<ItemPickup>()) m_pickups.push_back(p);
        if (auto* b = o->GetComponent<Button>()) m_buttons.push_back(b);
        if (EndsWith(o->Name(), kMiniGameSuffix)) m_miniGames.push_back(o);
        if (!m_runner.Get())
          if (auto* r = o->GetComponent<PlayerCharacterCustom>()) m_runner = r;
        return true;
      },
      true);
}

PlayerCharacterCustom* SceneIndex::Runner() const { return m_runner.Get(); }

SceneObject* SceneIndex::FindActive(std::string_view name) const {
  const auto it = m_byName.find(name);
  if (it == m_byName.end()) return nullptr;
  // Activity is tested now, not at Rebuild, so an object switched on since the walk is found.
  // References whose object is gone give null and are passed over.
  for (const Ref<SceneObject>& r : it->second)
    if (SceneObject* o = r.Get(); o && o->ActiveInHierarchy()) return o;
  return nullptr;
}

// The reference points into the index, so the next Rebuild or Clear changes the list under a
// caller still looping over it. An unknown name gives the empty member list, not a temporary.
const std::vector<Ref<SceneObject>>& SceneIndex::All(std::string_view name) const {
  const auto it = m_byName.find(name);
  return it == m_byName.end() ? m_none : it->second;
}

SceneObject* SceneIndex::FindAny(std::string_view name) const {
  const auto it = m_byName.find(name);
  if (it == m_byName.end()) return nullptr;
  for (const Ref<SceneObject>& r : it->second)
    if (SceneObject* o = r.Get()) return o;
  return nullptr;
}

SceneObject* SceneIndex::FindActiveBelow(SceneObject* root, std::string_view name) {
  if (!root || !root->ActiveInHierarchy()) return nullptr;
  SceneObject* found = nullptr;
  root->VisitHierarchy(
      [&](SceneObject* o) {
        if (o->Name() == name) found = o;
        return found == nullptr;
      },
      false);
  return found;
}

bool ButtonTapPoint(Button* button, glm::vec2& point) {
  if (!button || !button->Owner()->ActiveInHierarchy() || !button->Enabled() || !button->IsInteractable())
    return false;
  UiSystem* ui = UiSystem::Find();
  if (!ui) return false;
  // The camera that shows the button's canvas comes with its graphics in the draw list. Raycast
  // rebuilds that list, so the candidate points are gathered first.
  glm::vec2 candidates[4];
  size_t count = 0;
  for (const UiDrawItem& item : ui->DrawOrder()) {
    Component* owner = nullptr;
    UiSystem::HandlerOf(item.graphic, &owner);
    // Several graphics can lead to the same button; each offers its own centre as a candidate, up
    // to four.
    if (owner != button || !item.graphic->Rect()) continue;
    const auto corners = item.graphic->Rect()->GetWorldCorners();
    const glm::vec2 p = RectTransformUtility::WorldToScreenPoint(item.camera, (corners[0] + corners[2]) * 0.5f);
    if (p.x < 0.0f || p.y < 0.0f || p.x >= static_cast<float>(Screen::Width()) ||
        p.y >= static_cast<float>(Screen::Height()))
      continue;
    candidates[count++] = p;
    if (count == std::size(candidates)) break;
  }
  for (size_t i = 0; i < count; ++i) {
    Component* hit = nullptr;
    UiSystem::HandlerOf(ui->Raycast(candidates[i]), &hit);
    // Something else on top takes the hit at this centre, but another graphic of the button may
    // still be reachable.
    if (hit != button) continue;
    point = candidates[i];
    return true;
  }
  return false;
}

bool WorldTapPoint(const glm::vec3& world, glm::vec2& point) {
  const Camera* camera = Camera::Main();
  if (!camera) return false;
  const glm::vec3 s = camera->WorldToScreenPoint(world);
  if (s.z <= 0.0f) return false;
  point = {s.x, s.y};
  return true;
}

}  // namespace kitout::autoplay
