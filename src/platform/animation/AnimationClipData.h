#pragma once
// AnimationClipData: an animation clip written as designer data (an *.asset.json of type
// "AnimationClip"). Its tracks are the clip's tracks (see AnimationClip for paths and properties).
// Clip() builds the run-time clip once, when it is first asked for, so assets that refer to each
// other may be read in any order; OnAfterLoad drops a clip built before the fields were complete.
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/data/DataAsset.h"
#include "platform/tween/Curve.h"

namespace kitout {

class AnimationClipData final : public DataAsset {
 public:
  struct TrackData {
    std::string path;
    std::string property;
    Curve curve;
  };

  std::string name;  // empty: the resource path
  float length = 1.0f;
  bool loop = false;
  std::vector<TrackData> tracks;

  // The clip these fields describe; shared by every controller and cutscene that names this asset.
  AnimationClipPtr Clip() const;
  void OnAfterLoad() override { m_clip.reset(); }

 private:
  mutable AnimationClipPtr m_clip;
};

}  // namespace kitout
