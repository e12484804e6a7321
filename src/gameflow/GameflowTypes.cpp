/*
 * Describes the level, road and level-scene types to the type registry under text names. A class
 * entry ties names to member pointers for fields and methods, and to static functions for values
 * that need no object. Entries cover a chosen part of a type: private state, such as the number a
 * label last showed, is left out.
 */
#include "gameflow/GameflowTypes.h"

#include "gameflow/ChunkPlaceHolderController.h"
#include "gameflow/GameManager.h"
#include "gameflow/LevelSceneComponents.h"
#include "gameflow/LevelsDatabase.h"
#include "gameflow/LevelsManager.h"
#include "gameflow/PushAside.h"
#include "gameflow/RoadChunk.h"
#include "gameflow/RoadManager.h"
#include "gameflow/RunOverlays.h"
#include "gameflow/Waypoint.h"
#include "gameflow/WaypointRider.h"
#include "platform/data/TypeRegistry.h"

namespace kitout {

// Names are string literals separate from the members they stand for: renaming a C++ member leaves
// its registered name as it was, and whatever looks the name up depends on that string, including
// spellings such as StarGamePlay. A new member stays unknown to the registry until it is added
// here.
void RegisterGameflowTypes(TypeRegistry& r) {
  r.Class<LevelNumberLabel>("LevelNumberLabel")
      .Field("label", &LevelNumberLabel::label)
      .Field("variable", &LevelNumberLabel::variable)
      .Field("format", &LevelNumberLabel::format)
      .Field("formatTag", &LevelNumberLabel::formatTag)
      .Method("Refresh", &LevelNumberLabel::Refresh);
  // OnEvent is not listed; the component hands it to the event bus itself in Awake.
  r.Class<EventText>("EventText").Field("eventName", &EventText::eventName).Field("label", &EventText::label);
  r.Class<RunOverlays>("RunOverlays")
      .Field("onUniformSet", &RunOverlays::onUniformSet)
      .Field("runner", &RunOverlays::runner)
      .Field("bubbleLifeTime", &RunOverlays::bubbleLifeTime)
      .Field("bubbleOffset", &RunOverlays::bubbleOffset)
      .Field("rightColor", &RunOverlays::rightColor)
      .Field("wrongColor", &RunOverlays::wrongColor)
      .Field("markerColor", &RunOverlays::markerColor)
      .Field("barUpdateRate", &RunOverlays::barUpdateRate)
      .Method("EndRun", &RunOverlays::EndRun);
  r.Class<PushAside>("PushAside")
      .Field("pushSpeed", &PushAside::pushSpeed)
      .Field("sideWhenCentred", &PushAside::sideWhenCentred);
  // Launch may be called repeatedly: the component's own record of a placed or failed launch makes
  // later calls return at once.
  r.Class<MiniGameLauncher>("MiniGameLauncher")
      .Field("offset", &MiniGameLauncher::offset)
      .Method("Launch", &MiniGameLauncher::Launch);
  // PlayerWon takes a bool, which the caller has to supply. The three phase values come from
  // static functions over class-level flags, so reading them needs no GameManager in the scene.
  r.Class<GameManager>("GameManager")
      .Field("OnAwake", &GameManager::OnAwake)
      .Field("OnStart", &GameManager::OnStart)
      .Field("OnAfterStart", &GameManager::OnAfterStart)
      .Field("OnGameLoopStart", &GameManager::OnGameLoopStart)
      .Field("OnGamePlayStart", &GameManager::OnGamePlayStart)
      .Field("OnGamePlayEnd", &GameManager::OnGamePlayEnd)
      .Field("OnPlayerWon", &GameManager::OnPlayerWon)
      .Field("OnPlayerLose", &GameManager::OnPlayerLose)
      .Method("StartGameLoop", &GameManager::StartGameLoop)
      .Method("StarGamePlay", &GameManager::StarGamePlay)
      .Method("EndGamePlay", &GameManager::EndGamePlay)
      .Method("PlayerWon", &GameManager::PlayerWon)
      .Method("LoadNextLevel", &GameManager::LoadNextLevel)
      .Method("Restart", &GameManager::Restart)
      .Method("ReturnToMenu", &GameManager::ReturnToMenu)
      .StaticValue("Instance", &GameManager::Instance)
      .StaticValue("GameLoopStarted", &GameManager::GameLoopStarted)
      .StaticValue("GamePlayStarted", &GameManager::GamePlayStarted)
      .StaticValue("GamePlayEnded", &GameManager::GamePlayEnded);
  r.Class<LevelsManager>("LevelsManager")
      .Field("onLevelChanged", &LevelsManager::onLevelChanged)
      .Method("IncreaseLevel", &LevelsManager::IncreaseLevel)
      .StaticValue("Instance", &LevelsManager::Instance)
      .StaticValue("CurrentLevel", &LevelsManager::CurrentLevel);
  // The element type of the levels field registered just below.
  r.Record<LevelsDatabase::Level>("LevelsDatabase.Level").Field("chunks", &LevelsDatabase::Level::chunks);
  // DataAsset is given as the second type argument, as this is an asset and not a scene component.
  // Its CurrentLevel reads the variable "level" truncated toward zero, a separate counter from the
  // one behind the LevelsManager value of the same name.
  r.Class<LevelsDatabase, DataAsset>("LevelsDatabase")
      .Field("colors", &LevelsDatabase::colors)
      .Field("levels", &LevelsDatabase::levels)
      .StaticValue("Instance", &LevelsDatabase::Instance)
      .StaticValue("CurrentLevel", &LevelsDatabase::CurrentLevel);
  r.Class<RoadChunk>("RoadChunk")
      .Field("length", &RoadChunk::length)
      .Field("gizmosColor", &RoadChunk::gizmosColor);
  r.Class<RoadManager>("RoadManager")
      .Field("DEBUG", &RoadManager::DEBUG)
      .Field("levelToPlay", &RoadManager::levelToPlay)
      .Field("level", &RoadManager::level)
      .Field("initialChunk", &RoadManager::initialChunk)
      .Field("finishChunk", &RoadManager::finishChunk)
      .Field("previousChunk", &RoadManager::previousChunk)
      .Field("finishPos", &RoadManager::finishPos)
      .Field("spawnPos", &RoadManager::spawnPos)
      .Field("levelChunks", &RoadManager::levelChunks)
      .Method("SpawnLevel", &RoadManager::SpawnLevel)
      .Method("RetryLevel", &RoadManager::RetryLevel)
      .Method("ClearLevel", &RoadManager::ClearLevel);
  // InstantiateItem is not registered, so it stays a C++ call; the registry sees just the list of
  // points.
  r.Class<ChunkPlaceHolderController>("ChunkPlaceHolderController")
      .Field("placeHolderSpawnPoints", &ChunkPlaceHolderController::placeHolderSpawnPoints);
  r.Class<WaypointRider>("WaypointRider")
      .Field("_targetWaypoint", &WaypointRider::_targetWaypoint)
      .Field("_waypoints", &WaypointRider::_waypoints)
      .Field("movementSpeed", &WaypointRider::movementSpeed);
  // Registered by name alone, with no fields or methods.
  r.Class<Waypoint>("Waypoint");
  r.Class<WaypointManager>("WaypointManager");
}

}  // namespace kitout
