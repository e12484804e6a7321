#pragma once
// NextUnlockDisplay: the menu's view of the next scene of the catalogue to unlock. When it starts it
// asks the catalogue (MiniGamesData) for the next game to unlock and the progress towards it (which
// the catalogue also writes into its script variables), then shows:
//   picture       the next game's picture, or the catalogue's coins picture once everything is unlocked
//   nameLabel     nameFormatTag's text with "{0}" replaced by the next game's name in the player's
//                 language (ThemeNames.h), or allUnlockedTag's
//                 text once everything is unlocked
//   progressFill  filled by the progress towards the next unlock (0..1)
//   percentLabel  the same progress as a whole percentage, "40%"
// The texts follow the language when it changes. Parts that are not set are skipped.
// Main thread only.
#include <cstdint>
#include <string>

#include "localization/LocalizationData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace kitout {

class Image;
class Text;

class NextUnlockDisplay final : public Component {
 public:
  Ref<Image> picture;
  Ref<Text> nameLabel;
  Ref<Image> progressFill;
  Ref<Text> percentLabel;
  LocalizationData::LocalizationTagId nameFormatTag;
  LocalizationData::LocalizationTagId allUnlockedTag;

  // Asks the catalogue again and shows the result.
  void Refresh();
  // The progress shown, 0..1.
  float Progress() const { return m_progress; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnLanguageChanged(int32_t language);
  void WriteTexts();

  float m_progress = 0.0f;
  bool m_allUnlocked = false;
  std::string m_name;
};

}  // namespace kitout
