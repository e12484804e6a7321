#pragma once
// CollectableSpawner: when the player chooses a uniform, fills the spawn points of the road's chunks
// with copies of uniform pieces: about two thirds of each chunk's points get one piece of the chosen
// uniform, the rest the same piece of other uniforms on offer, and successive chunks go through the
// chosen uniform's pieces in catalogue order.
//
// The fill, with chosen = the event's uniform type:
//   1. the active UniformSelectors and ChunkPlaceHolderControllers of the loaded scenes are found
//      (chunks in the order of the search, which is the road's order);
//   2. each selector's uniform is appended to _uniforms (kept for the component's lifetime, never
//      cleared: a second choice adds the selectors again);
//   3. the first entry of the chosen type is taken out as the chosen uniform; the rest are the others;
//   4. n = the number of chunks, or, when the first other uniform has at least as many items as there
//      are chunks, the smaller of the chunks and the number of other uniforms; nothing when n is 0;
//   5. for the first n chunks, with index starting at 0: p = the chunk's spawn points,
//      k = ChosenCount(p); the point indices are shuffled; the first k get item `index` of the chosen
//      uniform, each other one item `index` of an other uniform picked at random anew; index then
//      advances, back to 0 at the chosen uniform's item count;
//   6. copies are made by ChunkPlaceHolderController::InstantiateItem (on the spawn point).
//
// Data the fill relies on is checked before anything changes; broken data is logged as one error
// naming this object (and the selector or uniform at fault) and nothing is filled: at least two
// uniform types offered by the scene's selectors, the chosen type among them, every selector's type
// in the catalogue, the chosen uniform with at least one item, every other uniform with at least as
// many items as the chosen one, and every item that can be placed known to the inventory with a
// template. Copies carrying an ItemPickup are set to their item, so one template can serve several.
//
// Registers for the event when created and never unregisters (the bus drops it once it is freed).
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "uniforms/UniformsData.h"

namespace kitout {

class BaseEvent;
class ChunkPlaceHolderController;
class UniformSelector;

class CollectableSpawner : public Component {
 public:
  static constexpr int32_t kChosenSharePercent = 66;  // 0.66 of the points

  std::string onUniformSelectedEventName;

  // The number of a chunk's `p` spawn points that get the chosen uniform's piece: p × 0.66 rounded to
  // the nearest integer. Computed in exact decimals (66p / 100 in integers, no binary fraction), so
  // p = 25 gives exactly 16.5; halves go to the even neighbour (16), the engine's rule for rounding
  // designer numbers to integers. A double product rounded the same way gives the same k for every p
  // up to 100000; a single-precision one already differs at p = 325. Negative p counts as 0.
  static int32_t ChosenCount(int32_t p);

  void OnUniformSelected(const BaseEvent& event);

  const std::vector<UniformsData::Uniform>& Uniforms() const { return _uniforms; }

 protected:
  void Awake() override;

 private:
  // Checks the data rules; false (and one logged error) when the fill cannot go on.
  bool CheckData(const std::string& chosen, const UniformsData* catalogue,
                 const std::vector<UniformSelector*>& selectors) const;
  void Fill(const std::string& chosen, const std::vector<ChunkPlaceHolderController*>& chunks);
  void Place(ChunkPlaceHolderController& chunk, int32_t point, const ItemHolder& holder);
  void Fail(const std::string& what) const;

  std::vector<UniformsData::Uniform> _uniforms;
  std::vector<int32_t> m_order;  // scratch: the shuffled point indices of one chunk
};

}  // namespace kitout
