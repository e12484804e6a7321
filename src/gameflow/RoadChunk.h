#pragma once
// RoadChunk: the root component of a road chunk template. The road manager lays chunks one after
// another along +z and reads `length` from the template itself (TemplateOf<RoadChunk>::RootField), so
// laying a road never builds a chunk only to measure it.
#include "platform/data/Color.h"
#include "platform/engine/Component.h"

namespace kitout {

class RoadChunk : public Component {
 public:
  // Extent along the forward axis (+z), in scene units.
  float length = 20.0f;
  // Only for drawing the chunk's outline in editors.
  Color gizmosColor{0.0f, 1.0f, 0.0f, 1.0f};
};

}  // namespace kitout
