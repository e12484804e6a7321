/*
 * Puts a finish marker, a progress bar and pickup bubbles into the overlay windows for one run.
 * The uniform choice starts it: OnUniformSet stores the type and the runner's starting z, then
 * requests the marker and the bar. From then on the bar pulls its values through callbacks, while
 * OnEquip pushes a bubble per pickup. RunEnded joins the component's own flag with the level's end
 * state, and RunProgress depends on it.
 */
#include "gameflow/RunOverlays.h"

#include <algorithm>

#include "core/EventManager.h"
#include "gameflow/GameManager.h"
#include "gameflow/RoadManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/script/Character.h"
#include "platform/script/CharacterEquipment.h"
#include "platform/script/Inventory.h"
#include "ui/GameplayWindows.h"
#include "ui/UIAtlasController.h"
#include "ui/WindowManager.h"
#include "uniforms/UniformEvents.h"
#include "uniforms/UniformsData.h"

namespace kitout {

namespace {

// The atlas picture of a piece, nullptr without an atlas or such a picture.
// The picture's name is built in one buffer kept for the run: a piece picked up makes no string.
SpritePtr PiecePicture(const std::string& uniformType, int32_t itemUuid) {
  static std::string name;
  const UIAtlasController* atlas = UIAtlasController::Instance();
  if (!atlas || !UniformsData::PiecePictureNameInto(name, uniformType, itemUuid)) return nullptr;
  return atlas->GetSprite(name);
}

}  // namespace

void RunOverlays::Awake() {
  m_onEquip = Inventory::Current().eventOnEquip.Add(this, &RunOverlays::OnEquip);
  // Without an event manager at this point no choice arrives, so m_uniformType stays empty and
  // OnEquip ignores the pickups.
  if (EventManager* bus = EventManager::Instance())
    bus->RegisterForEvent<&RunOverlays::OnUniformSet>(onUniformSet, this);
}

void RunOverlays::OnDestroy() {
  EventManager::UnRegisterForEvent<&RunOverlays::OnUniformSet>(onUniformSet, this);
  // Looks the inventory up again and tolerates its absence, since it may be gone before this
  // component is.
  if (Inventory* inventory = Inventory::Find()) inventory->eventOnEquip.Remove(m_onEquip);
}

Transform* RunOverlays::Runner() const {
  if (Transform* t = runner.Get()) return t;
  const Character* player = Character::Player();
  return player ? player->GetTransform() : nullptr;
}

bool RunOverlays::RunEnded() const { return m_ended || GameManager::GamePlayEnded(); }

// Switching the marker off hands it back to its pool, so the reference is dropped too: the pooled
// object may serve someone else next.
void RunOverlays::EndRun() {
  m_ended = true;
  if (SceneObject* marker = m_marker.Get()) marker->SetActive(false);
  m_marker = Ref<SceneObject>();
}

// Progress is measured along z from where the runner stood at the choice. With a start of 10, a
// finish of 110 and the runner at 60 it gives 0.5. A finish at or behind the start gives 0, which
// also avoids dividing by zero.
float RunOverlays::RunProgress() const {
  if (RunEnded()) return 1.0f;
  const Transform* t = Runner();
  const float finish = RoadManager::GetFinishPosition().z;
  if (!t || finish <= m_startZ) return 0.0f;
  // The cap at 0.999 reserves 1 for the end of the run, so a runner already past the finish line
  // does not complete the bar early.
  return std::clamp((t->Position().z - m_startZ) / (finish - m_startZ), 0.0f, 0.999f);
}

std::string RunOverlays::WornText() const {
  const UniformsData* catalogue = UniformsData::Instance();
  const Character* player = Character::Player();
  const CharacterEquipment* equipment = player ? player->GetComponent<CharacterEquipment>() : nullptr;
  if (!catalogue || !equipment) return {};
  const int32_t worn = catalogue->ValidateItems(m_uniformType, equipment->Slots());
  return std::to_string(worn) + "/" + std::to_string(catalogue->GetUniformItemsCount(m_uniformType));
}

void RunOverlays::OnUniformSet(const BaseEvent& event) {
  const std::string* chosen = uniforms::ChosenUniformType(event, "RunOverlays", Owner());
  if (!chosen) return;
  m_uniformType = *chosen;
  // A new choice opens a new run, with progress measured from the runner's present position.
  m_ended = false;
  Transform* t = Runner();
  m_startZ = t ? t->Position().z : 0.0f;

  RoadManager* road = RoadManager::instance.Get();
  // The finish chunk is laid after the level's chunks, so the road's last child is taken as the
  // finish.
  Transform* finish = road ? road->GetTransform()->GetChild(road->GetTransform()->ChildCount() - 1) : nullptr;
  WindowUISprites* markers = WindowManager::GetWindow<WindowUISprites>();
  const UniformsData* catalogue = UniformsData::Instance();
  const UniformsData::Uniform* uniform = catalogue ? catalogue->GetUniform(m_uniformType) : nullptr;
  // A marker that is still up is kept, so a second choice does not add another one.
  if (markers && finish && !m_marker && uniform && uniform->Count() > 0)
    m_marker = markers->AddImageAtWorldPosition(PiecePicture(m_uniformType, uniform->Item(0).uuid), markerColor,
                                                finish);

  if (WindowCircularBars* bars = WindowManager::GetWindow<WindowCircularBars>(); bars && t) {
    // The bar's callbacks may outlive this component. They hold a Ref instead of a bare this, and
    // once it is empty they report progress 1, which lets the bar complete.
    const Ref<RunOverlays> self(this);
    CircularBarData data;
    data.Progress = [self] { return self ? self->RunProgress() : 1.0f; };
    data.UpdateRate = barUpdateRate;
    data.TargetPosition = t;
    data.UpdateText = [self] { return self ? self->WornText() : std::string(); };
    data.IsVisible = [] { return true; };
    data.showTextBubble = true;
    bars->AddCircularBar(std::move(data));
  }
}

void RunOverlays::OnEquip(SceneObject* character, int32_t itemUuid) {
  Transform* t = Runner();
  if (m_uniformType.empty() || !t || character != t->Owner()) return;
  WindowBubbleImages* bubbles = WindowManager::GetWindow<WindowBubbleImages>();
  const UniformsData* catalogue = UniformsData::Instance();
  if (!bubbles || !catalogue) return;
  // The piece is judged against the chosen uniform, but its picture comes from the uniform it
  // belongs to, so a wrong piece shows its own picture under the cross.
  const bool right = catalogue->ValidateItem(m_uniformType, itemUuid);
  UI_BubbleElementController::BubbleImageData data;
  const UniformsData::Uniform* uniform = catalogue->GetUniformOfItem(itemUuid);
  data.targetImageSprite = uniform ? PiecePicture(uniform->type, itemUuid) : nullptr;
  data.displayCross = !right;
  data.lifeTime = bubbleLifeTime;
  data.v2_offset = bubbleOffset;
  data.bubbleImageColor = right ? rightColor : wrongColor;
  data.TargetPosition = t;
  bubbles->AddBubbleImageElement(data);
}

void RunOverlays::Update() {
  // The level can be decided without a call to EndRun, so this polls for it while a marker is up.
  // The bar needs no such help, as RunProgress checks the same state.
  if (m_marker && GameManager::GamePlayEnded()) EndRun();
}

}  // namespace kitout
