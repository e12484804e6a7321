/*
 * Registers the scene catalogue, the rotation asset, the script action and the unlock displays
 * under their text names, then hands the same registry to the session types. One call to this
 * function therefore covers both groups. Nested records come before the asset class they belong
 * to, and both assets also expose their shared instance by name.
 */
#include "minigames/MinigamesTypes.h"

#include "minigames/ActionLoadNextMinigame.h"
#include "minigames/MiniGamesData.h"
#include "minigames/MiniGamesDataAsset.h"
#include "minigames/MinigameSessionTypes.h"
#include "minigames/NextUnlockDisplay.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "minigames/ThemeUnlockPopup.h"
#include "platform/data/TypeRegistry.h"

namespace kitout {

void RegisterMinigamesTypes(TypeRegistry& r) {
  using D = MiniGamesData::Data;
  using L = MiniGamesData::DataList;
  r.Record<D>("MiniGamesData.Data")
      .Field("name", &D::name)
      .Field("sceneName", &D::sceneName)
      .Field("sprite", &D::sprite)
      .Field("templateName", &D::templateName)
      .Field("unlockLevel", &D::unlockLevel);
  r.Record<L>("MiniGamesData.DataList").Field("version", &L::version).Field("dataList", &L::dataList);
  // Instance is passed by address and not called, so registering the class does not itself fetch
  // the asset.
  r.Class<MiniGamesData, DataAsset>("MiniGamesData")
      .Field("randomLevels", &MiniGamesData::randomLevels)
      .Field("menuScene", &MiniGamesData::menuScene)
      .Field("currentDataVersion", &MiniGamesData::currentDataVersion)
      .Field("coinsRewardSprite", &MiniGamesData::coinsRewardSprite)
      .Field("dataMultipleList", &MiniGamesData::dataMultipleList)
      .Field("currentGameToUnlockSprite", &MiniGamesData::currentGameToUnlockSprite)
      .Field("currentGameToUnlockPercent", &MiniGamesData::currentGameToUnlockPercent)
      .Field("previousGameToUnlockPercent", &MiniGamesData::previousGameToUnlockPercent)
      .Field("currentGameToUnlockName", &MiniGamesData::currentGameToUnlockName)
      .Field("allUnlocked", &MiniGamesData::allUnlocked)
      .Method("StartNewLevel", &MiniGamesData::StartNewLevel)
      .Method("LoadNextGame", &MiniGamesData::LoadNextGame)
      .Method("LoadMenu", &MiniGamesData::LoadMenu)
      .Method("SetGameToUnlock", &MiniGamesData::SetGameToUnlock)
      .Method("UpdateCurrentGameUnlockPercent", &MiniGamesData::UpdateCurrentGameUnlockPercent)
      .StaticValue("Instance", &MiniGamesData::Instance);

  using M = MiniGamesDataAsset::MiniGameData;
  using U = MiniGamesDataAsset::UniformTypeData;
  // The member is template_ because "template" is a C++ keyword; the text name has no such limit
  // and drops the underscore.
  r.Record<M>("MiniGamesDataAsset.MiniGameData")
      .Field("name", &M::name)
      .Field("callerText", &M::callerText)
      .Field("template", &M::template_);
  // The cached choice, _currentMiniGame, has no entry, so it stays at -1 until LoadNext sets it.
  // The value of uniformType is also part of the storage key: "Police" is kept under
  // "MiniGameIndex-Police", so renaming a type in the asset starts its rotation again at 0 and
  // leaves the old position unused.
  r.Record<U>("MiniGamesDataAsset.UniformTypeData")
      .Field("uniformType", &U::uniformType)
      .Field("miniGameData", &U::miniGameData);
  // The base given here is DataAsset, although the C++ class names SingletonDataAsset as its
  // direct base. The two indices of the current choice are not registered, being state of a single
  // run.
  r.Class<MiniGamesDataAsset, DataAsset>("MiniGamesDataAsset")
      .Field("uniformTypeDataList", &MiniGamesDataAsset::uniformTypeDataList)
      .Field("onMiniGameCallerTextSetEventName", &MiniGamesDataAsset::onMiniGameCallerTextSetEventName)
      .Method("SetCurrentMiniGame", &MiniGamesDataAsset::SetCurrentMiniGame)
      .StaticValue("Instance", &MiniGamesDataAsset::Instance);

  // Registered with IAction as its base and without fields, so the action has nothing to configure
  // beyond its type name.
  r.Record<ActionLoadNextMinigame, IAction>("ActionLoadNextMinigame");
  r.Class<NextUnlockDisplay>("NextUnlockDisplay")
      .Field("picture", &NextUnlockDisplay::picture)
      .Field("nameLabel", &NextUnlockDisplay::nameLabel)
      .Field("progressFill", &NextUnlockDisplay::progressFill)
      .Field("percentLabel", &NextUnlockDisplay::percentLabel)
      .Field("nameFormatTag", &NextUnlockDisplay::nameFormatTag)
      .Field("allUnlockedTag", &NextUnlockDisplay::allUnlockedTag)
      .Method("Refresh", &NextUnlockDisplay::Refresh);
  r.Class<ThemeUnlockPopup>("ThemeUnlockPopup")
      .Field("titleTag", &ThemeUnlockPopup::titleTag)
      .Field("buttonTag", &ThemeUnlockPopup::buttonTag)
      .Field("priority", &ThemeUnlockPopup::priority)
      .Method("RequestForCurrentLevel", &ThemeUnlockPopup::RequestForCurrentLevel);

  // Needed for the spawners, controllers and tap bars: no other call here registers them.
  RegisterMinigameSessionTypes(r);
}

}  // namespace kitout
