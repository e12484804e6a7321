/*
 * Shows which game comes next and how near it is. Refresh pulls the choice and the progress from
 * the catalogue into m_name, m_progress and m_allUnlocked, sets the images, and then has
 * WriteTexts build the labels from those fields. A language change reruns only WriteTexts, so it
 * works from the last Refresh and does not ask the catalogue again.
 */
#include "minigames/NextUnlockDisplay.h"

#include <algorithm>
#include <cmath>

#include "localization/LocalizationManager.h"
#include "minigames/MiniGamesData.h"
#include "minigames/ThemeNames.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace kitout {

void NextUnlockDisplay::Start() {
  if (LocalizationManager* texts = LocalizationManager::Instance())
    texts->languageChangedEvent.AddListener(this, &NextUnlockDisplay::OnLanguageChanged);
  // The event reports only later changes, so the first display has to be made here.
  Refresh();
}

void NextUnlockDisplay::OnDestroy() {
  if (LocalizationManager* texts = LocalizationManager::Instance())
    texts->languageChangedEvent.RemoveListener(this, &NextUnlockDisplay::OnLanguageChanged);
}

void NextUnlockDisplay::Refresh() {
  MiniGamesData* catalogue = MiniGamesData::Instance();
  if (!catalogue) return;
  // The catalogue picks its game first; the lines below read that choice and the percentage worked
  // out for it.
  catalogue->SetGameToUnlock();
  const MiniGamesData::Data* next = catalogue->CurrentGameToUnlock();
  if (!next) return;  // an empty catalogue: nothing to show
  catalogue->UpdateCurrentGameUnlockPercent();
  // When the game to unlock is also the last one unlocked, nothing is left ahead, and the bar is
  // shown full.
  m_allUnlocked = next == catalogue->LastGameUnLocked();
  m_name = next->Name();
  // The catalogue's own arithmetic, as its variables carry it (a fraction; 1 = reached).
  const float progress = m_allUnlocked ? 1.0f : catalogue->currentGameToUnlockPercent.Get(nullptr).ToFloat();
  // NaN would pass through clamp unchanged and has no valid rounding in WriteTexts, so a
  // non-finite value becomes 0.
  m_progress = std::isfinite(progress) ? std::clamp(progress, 0.0f, 1.0f) : 0.0f;
  if (Image* image = picture.Get()) image->SetSprite(m_allUnlocked ? catalogue->coinsRewardSprite : next->Sprite());
  if (Image* fill = progressFill.Get()) fill->SetFillAmount(m_progress);
  WriteTexts();
}

void NextUnlockDisplay::OnLanguageChanged(int32_t /*language*/) { WriteTexts(); }

void NextUnlockDisplay::WriteTexts() {
  if (Text* label = nameLabel.Get()) {
    std::string text = m_allUnlocked ? allUnlockedTag.LocalizedText() : nameFormatTag.LocalizedText();
    // Only the first "{0}" is replaced; a translation without it is shown as it stands.
    if (!m_allUnlocked)
      if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, LocalizedThemeName(m_name));
    label->SetText(std::move(text));
  }
  if (Text* label = percentLabel.Get())
    label->SetText(std::to_string(static_cast<int>(std::lround(m_progress * 100.0f))) + "%");
}

}  // namespace kitout
