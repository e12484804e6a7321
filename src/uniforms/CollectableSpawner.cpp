/*
 * Answers the uniform-selected event by scattering item copies over the chunks' spawn points.
 * OnUniformSelected collects selectors, chunks and catalogue, and CheckData must accept them
 * before Fill runs, because Fill and Place index and dereference without tests of their own. Fill
 * takes the chosen uniform out of _uniforms, decides how many chunks to serve and hands each point
 * to Place, which makes the copy and stamps the item on it. _uniforms carries over from one
 * selection to the next, while m_order is rewritten for each chunk.
 */
#include "uniforms/CollectableSpawner.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/Extensions.h"
#include "gameflow/ChunkPlaceHolderController.h"
#include "platform/data/Concat.h"
#include "platform/engine/Find.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/script/ItemPickup.h"
#include "uniforms/UniformEvents.h"
#include "uniforms/UniformSelector.h"

namespace kitout {

// Integer half-to-even rounding: p = 10 gives 660, so k = 6 with rest 60 and becomes 7; p = 75
// gives 4950, so k = 49 with rest exactly 50 and, being odd, becomes 50.
int32_t CollectableSpawner::ChosenCount(int32_t p) {
  if (p <= 0) return 0;
  // The product is widened to 64 bits because 66p leaves the int32_t range once p passes about
  // 32.5 million.
  const int64_t scaled = int64_t{p} * kChosenSharePercent;  // 100 × the exact product
  int64_t k = scaled / 100;
  const int64_t rest = scaled % 100;
  if (rest > 50 || (rest == 50 && k % 2 == 1)) ++k;
  return static_cast<int32_t>(k);
}

void CollectableSpawner::Awake() {
  if (EventManager* bus = EventManager::Instance())
    bus->RegisterForEvent<&CollectableSpawner::OnUniformSelected>(onUniformSelectedEventName, this);
  else
    Fail(Concat({"there is no EventManager in the scene; it cannot hear '", onUniformSelectedEventName, "'"}));
}

void CollectableSpawner::Fail(const std::string& what) const {
  Log::Error(Concat({"CollectableSpawner '", Owner()->Name(), "': ", what}), Owner());
}

// The checks build on each other: the catalogue is tested before it is searched, and each offered
// type is looked up before the later dereferences of GetUniform, which therefore have no null
// test.
bool CollectableSpawner::CheckData(const std::string& chosen, const UniformsData* catalogue,
                                   const std::vector<UniformSelector*>& selectors) const {
  if (!catalogue) {
    Fail("there is no UniformsData asset; nothing is placed");
    return false;
  }
  // Holds pointers into the selectors' own strings, so nothing is copied, and the list is good
  // only while the selectors live.
  std::vector<const std::string*> offered;  // distinct types, in selector order
  for (const UniformSelector* s : selectors) {
    if (!catalogue->GetUniform(s->uniformType)) {
      Fail(Concat({"selector '", s->Owner()->Name(), "' offers '", s->uniformType,
                   "', which the uniforms catalogue does not list; nothing is placed"}));
      return false;
    }
    if (std::none_of(offered.begin(), offered.end(), [&](const std::string* t) { return *t == s->uniformType; }))
      offered.push_back(&s->uniformType);
  }
  // Repeated types count once, so two selectors offering the same uniform still fail here. Two
  // distinct types guarantee that something remains in _uniforms after Fill removes the chosen
  // entry.
  if (offered.size() < 2) {
    Fail(Concat({"the scene's selectors offer ", std::to_string(offered.size()),
                 " uniform type(s); at least two are needed; nothing is placed"}));
    return false;
  }
  if (std::none_of(offered.begin(), offered.end(), [&](const std::string* t) { return *t == chosen; })) {
    Fail(Concat({"the chosen uniform '", chosen, "' is not offered by any selector; nothing is placed"}));
    return false;
  }
  const UniformsData::Uniform& mine = *catalogue->GetUniform(chosen);
  if (mine.Count() == 0) {
    Fail(Concat({"the chosen uniform '", chosen, "' has no items; nothing is placed"}));
    return false;
  }
  for (const std::string* type : offered) {
    const UniformsData::Uniform& u = *catalogue->GetUniform(*type);
    // Fill uses one index for the chosen uniform and the others alike and wraps it at the chosen
    // count, so a shorter uniform would be read past its end.
    if (u.Count() < mine.Count()) {
      Fail(Concat({"uniform '", u.type, "' has ", std::to_string(u.Count()), " items, fewer than the ",
                   std::to_string(mine.Count()), " of the chosen uniform '", chosen, "'; nothing is placed"}));
      return false;
    }
    // Only the first mine.Count() items of any uniform can be placed.
    for (int32_t i = 0; i < mine.Count(); ++i) {
      const ItemHolder& holder = u.Item(i);
      const Item* item = holder.Get();
      if (!item || !item->itemTemplate) {
        Fail(Concat({"item ", std::to_string(i), " of uniform '", u.type, "' (uuid ", std::to_string(holder.uuid), ") ",
                     item ? "has no template" : "is not in the inventory catalogue", "; nothing is placed"}));
        return false;
      }
    }
  }
  return true;
}

void CollectableSpawner::OnUniformSelected(const BaseEvent& event) {
  const std::string* chosen = uniforms::ChosenUniformType(event, "CollectableSpawner", Owner());
  if (!chosen) return;
  const std::vector<UniformSelector*> selectors = FindObjectsOfType<UniformSelector>();
  const std::vector<ChunkPlaceHolderController*> chunks = FindObjectsOfType<ChunkPlaceHolderController>();
  const UniformsData* catalogue = UniformsData::Instance();
  if (!CheckData(*chosen, catalogue, selectors)) return;
  // Copies one catalogue entry per selector, duplicates included, so a type offered by two
  // selectors gives PickRandom two entries to draw from.
  for (const UniformSelector* s : selectors) _uniforms.push_back(*catalogue->GetUniform(s->uniformType));
  Fill(*chosen, chunks);
}

void CollectableSpawner::Fill(const std::string& chosen, const std::vector<ChunkPlaceHolderController*>& chunks) {
  // Step 3: the chosen type is among the selectors (checked), so one entry is found and removed.
  auto it = std::find_if(_uniforms.begin(), _uniforms.end(),
                         [&](const UniformsData::Uniform& u) { return u.type == chosen; });
  // The entry is moved out before the erase, which would otherwise destroy it; `others` then names
  // what is left in the same vector.
  const UniformsData::Uniform mine = std::move(*it);
  _uniforms.erase(it);
  const std::vector<UniformsData::Uniform>& others = _uniforms;

  // Step 4: with many items per other uniform, only as many chunks as there are other uniforms.
  size_t n = chunks.size();
  // With 5 items in the first other uniform, 4 chunks and 3 others, n is 3; with 10 chunks the
  // test fails and all 10 are served. others[0] exists because CheckData demands two distinct
  // types.
  if (static_cast<size_t>(others[0].Count()) >= chunks.size()) n = std::min(chunks.size(), others.size());

  int32_t index = 0;
  for (size_t c = 0; c < n; ++c) {
    ChunkPlaceHolderController& chunk = *chunks[c];
    const auto p = static_cast<int32_t>(chunk.PlaceHolderSpawnPoints().size());
    const int32_t k = ChosenCount(p);
    // The scratch list keeps its capacity from chunk to chunk; same draws as Extensions::GetRandomList.
    m_order.resize(static_cast<size_t>(p));
    for (int32_t i = 0; i < p; ++i) m_order[static_cast<size_t>(i)] = i;
    Extensions::Shuffle(m_order);
    for (int32_t i = 0; i < p; ++i) {
      // The split is by position in the shuffled list: with p = 10 and k = 7, positions 0 to 6
      // take the chosen uniform and 7 to 9 each draw another one.
      const UniformsData::Uniform& from = i < k ? mine : Extensions::PickRandom(others);
      Place(chunk, m_order[static_cast<size_t>(i)], from.Item(index));
    }
    // Advances once per chunk, not per point, so all points of a chunk share one item index; a
    // chosen uniform of 3 items gives chunks 0, 1, 2, 0 and so on.
    if (++index == mine.Count()) index = 0;
  }
}

void CollectableSpawner::Place(ChunkPlaceHolderController& chunk, int32_t point, const ItemHolder& holder) {
  const Item* item = holder.Get();
  SceneObject* copy = chunk.InstantiateItem(point, item->itemTemplate);
  // When no copy comes back, the point is skipped and the fill goes on.
  if (!copy) return;
  if (auto* pickup = copy->GetComponent<ItemPickup>()) pickup->item.uuid = holder.uuid;
}

}  // namespace kitout
