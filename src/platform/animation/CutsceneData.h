#pragma once
// CutsceneData: a cutscene timeline written as designer data (an *.asset.json of type "Cutscene"):
// tracks of timed clips; animation tracks name clip assets. Cutscene() builds the run-time
// CutsceneAsset on first use (see AnimationClipData for why it waits).
#include <string>
#include <vector>

#include "platform/animation/AnimationClipData.h"
#include "platform/animation/CutscenePlayer.h"
#include "platform/data/DataAsset.h"

namespace kitout {

class CutsceneData final : public DataAsset {
 public:
  struct ClipData {
    float start = 0.0f;
    float duration = 1.0f;
    float clipIn = 0.0f;
    AnimationClipData* clip = nullptr;  // animation tracks only
  };
  struct TrackData {
    std::string name;
    CutsceneAsset::TrackKind kind = CutsceneAsset::TrackKind::Animation;
    std::vector<ClipData> clips;
  };

  std::string name;  // empty: the resource path
  std::vector<TrackData> tracks;

  // The timeline these fields describe. A clip of negative duration is reported and left out.
  CutsceneAssetPtr Cutscene() const;
  void OnAfterLoad() override { m_cutscene.reset(); }

 private:
  mutable CutsceneAssetPtr m_cutscene;
};

}  // namespace kitout
