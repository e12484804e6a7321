#pragma once
// ScoreBoard: a displayed board of rows (top row first) that the ScoreBoardManager writes. When
// enabled with `_updateWhenEnabled` it asks the manager to refresh its rows every `_updateFrecuency`
// seconds while the fight goes on; each enabling starts one more such refresh, and disabling the
// board does not stop them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace kitout {

class Image;
class Text;

// One row of a board: its label (for the editor), its text and the image behind it.
struct ScoreText {
  std::string name;
  Ref<Text> scoreTextUIElement;
  Ref<Image> backGroundImage;
  int32_t maxCharsForName = 10;
};

class ScoreBoard : public Component {
 public:
  std::vector<ScoreText> _scoreTexts;
  bool _updateWhenEnabled = false;
  float _updateFrecuency = 0.5f;

  // Has the manager write the rows now, or one frame later.
  void UpdateScoreBoard(bool updateInNextFrame);

 protected:
  void OnEnable() override;

 private:
  Routine WriteNextFrame();
};

}  // namespace kitout
