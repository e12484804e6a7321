/*
 * Connects the level scene's labels and finish to data that changes during play. A number label
 * polls its variable and rewrites its text when the rounded value differs from the one last
 * written; an event label listens on the bus from Awake to OnDestroy and writes the text that
 * arrives. The launcher asks the catalogue for the chosen mini-game, places an instance relative
 * to the road's finish and remembers the outcome.
 */
#include "gameflow/LevelSceneComponents.h"

#include <cmath>

#include "core/BaseEvent.h"
#include "core/EventManager.h"
#include "gameflow/RoadManager.h"
#include "minigames/MiniGamesDataAsset.h"
#include "platform/data/Concat.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/script/Variable.h"
#include "platform/ui/Text.h"

namespace kitout {

Text* LevelNumberLabel::Target() {
  if (label) return label.Get();
  return Owner()->GetComponent<Text>();
}

void LevelNumberLabel::Start() { Refresh(); }

void LevelNumberLabel::Update() {
  const Variable* v = variable.Find(Owner());
  if (!v || v->type != VariableType::Number) return;
  // The rounded value is compared, so a change from 2.6 to 3.1 leaves the text alone: both show 3.
  if (static_cast<int32_t>(std::lround(v->number)) != m_shown) Refresh();
}

void LevelNumberLabel::Refresh() {
  Text* text = Target();
  if (!text) {
    Log::Error(Concat({"LevelNumberLabel '", Owner()->Name(), "': no Text to write"}), Owner());
    return;
  }
  const std::optional<double> number = variable.Get(Owner()).NumberOrNone();
  // A variable without a number is written as 0 here; Update does not trigger a write for one.
  m_shown = number ? static_cast<int32_t>(std::lround(*number)) : 0;
  std::string out = formatTag.tagId.empty() ? format : formatTag.LocalizedText();
  const size_t at = out.find("{0}");
  // The first "{0}" is replaced, 3 being its length; a format without it is written unchanged.
  if (at != std::string::npos) out.replace(at, 3, std::to_string(m_shown));
  text->SetText(std::move(out));
}

void EventText::Awake() {
  if (EventManager* bus = EventManager::Instance())
    bus->RegisterForEvent<&EventText::OnEvent>(eventName, this);
  else
    Log::Error(Concat({"EventText '", Owner()->Name(), "': there is no EventManager in the scene; it cannot hear '",
                       eventName, "'"}),
               Owner());
}

void EventText::OnDestroy() { EventManager::UnRegisterForEvent<&EventText::OnEvent>(eventName, this); }

void EventText::OnEvent(const BaseEvent& event) {
  const auto* text = dynamic_cast<const StringEvent*>(&event);
  if (!text) {
    Log::Error(Concat({"EventText '", Owner()->Name(), "': '", eventName, "' carries no text"}), Owner());
    return;
  }
  Text* target = label ? label.Get() : Owner()->GetComponent<Text>();
  if (target) target->SetText(text->argument);
}

void MiniGameLauncher::Launch() {
  if (Launched()) return;
  const MiniGamesDataAsset* catalogue = MiniGamesDataAsset::Instance();
  const MiniGamesDataAsset::MiniGameData* game = catalogue ? catalogue->CurrentMiniGameData() : nullptr;
  if (!game) {
    // A failure also counts as launched, so the error is logged once and not at each call.
    m_failed = true;
    Log::Error(Concat({"MiniGameLauncher '", Owner()->Name(), "': no mini-game has been chosen"}), Owner());
    return;
  }
  SceneObject* placed = game->GetInstance();
  if (!placed) {
    m_failed = true;
    Log::Error(Concat({"MiniGameLauncher '", Owner()->Name(), "': the mini-game '", game->name, "' has no template"}),
               Owner());
    return;
  }
  // With the default offset, a finish at z = 120 puts the mini-game at z = 130.
  placed->GetTransform()->SetPosition(RoadManager::GetFinishPosition() + offset);
  m_instance = placed;
}

}  // namespace kitout
