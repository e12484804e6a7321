/*
 * Checks object lifetime helpers against a live engine: a lazily found singleton, objects kept
 * across scene loads, and a component that destroys others. Destruction and scene changes take
 * effect later, so the tests call Step or FlushDeferred before they look at the outcome. Some
 * tests also replace the engine, to show that cached pointers and remembered names do not leak
 * into the next run.
 */
#include <gtest/gtest.h>

#include "core/DestroyComponents.h"
#include "core/DontDestroyOnLoad.h"
#include "core/LazySingleton.h"
#include "support/EngineFixture.h"

namespace kitout {
namespace {

class Hub final : public LazySingleton<Hub> {};
class Plain final : public Component {};

class SingletonTest : public test::EngineFixture {};

TEST_F(SingletonTest, LazySingletonFindsActiveInstanceAndSearchesAgainAfterDestruction) {
  EXPECT_EQ(Hub::Instance(), nullptr);  // never created
  EXPECT_EQ(SceneObject::Find("Hub"), nullptr);

  // The inactive Hub is created first, so a search that ignored the active flag would return it
  // instead of First.
  SceneObject* inactive = SceneObject::Create("Inactive");
  inactive->SetActive(false);
  inactive->AddComponent<Hub>();
  Hub* first = SceneObject::Create("First")->AddComponent<Hub>();
  Hub* second = SceneObject::Create("Second")->AddComponent<Hub>();
  EXPECT_EQ(Hub::Instance(), first);

  Object::Destroy(first->Owner());
  Step();
  EXPECT_EQ(Hub::Instance(), second);  // not the dead object
}

TEST_F(SingletonTest, CachedInstanceDoesNotOutliveItsEngineRun) {
  Hub* hub = SceneObject::Create("Hub")->AddComponent<Hub>();
  EXPECT_EQ(Hub::Instance(), hub);
  // The cached Hub dies with this engine; returning it afterwards would hand out a dangling
  // pointer.
  m_engine.reset();
  m_engine = std::make_unique<Engine>();
  EXPECT_EQ(Hub::Instance(), nullptr);
}

TEST_F(SingletonTest, DontDestroyOnLoadKeepsObjectsAndRemovesLaterDuplicatesByName) {
  struct Case {
    bool destroyIfPresent;
    bool secondSurvives;
  };
  for (const Case c : {Case{true, false}, Case{false, true}}) {
    // A fresh engine per case also has to forget the kept names: the first case ends with one, the
    // second expects none.
    m_engine.reset();
    m_engine = std::make_unique<Engine>();
    engine().Scenes().RegisterSceneBuilder("Menu", [c](Scene&) {
      SceneObject* o = SceneObject::Create("Audio");
      auto* keep = o->AddComponent<DontDestroyOnLoad>();
      keep->destroyIfPresent = c.destroyIfPresent;
    });
    engine().Scenes().RegisterSceneBuilder("Level", [](Scene&) { SceneObject::Create("LevelThing"); });
    ASSERT_TRUE(engine().Scenes().LoadScene("Menu"));
    engine().FlushDeferred();
    ASSERT_TRUE(engine().Scenes().LoadScene("Level"));  // the kept object survives this load
    engine().FlushDeferred();
    ASSERT_NE(engine().Scenes().KeptSceneIfAny(), nullptr);
    // Only Audio is in the kept scene; LevelThing belongs to the loaded scene and is not counted.
    EXPECT_EQ(engine().Scenes().KeptSceneIfAny()->RootCount(), 1u);
    ASSERT_TRUE(engine().Scenes().LoadScene("Menu"));  // a second copy is created
    engine().FlushDeferred();
    EXPECT_EQ(engine().Scenes().KeptSceneIfAny()->RootCount(), c.secondSurvives ? 2u : 1u);
    EXPECT_EQ(DontDestroyOnLoad::Names().size(), c.destroyIfPresent ? 1u : 0u);
  }
}

TEST_F(SingletonTest, DestroyComponentsDestroysListedComponentsAndEmptiesTheList) {
  SceneObject* o = SceneObject::Create("Thing");
  Plain* a = o->AddComponent<Plain>();
  Plain* b = o->AddComponent<Plain>();
  Plain* keep = o->AddComponent<Plain>();
  auto* destroyer = o->AddComponent<DestroyComponents>();
  // The null entry must be skipped, and the third Plain is left out of the list to show that it
  // survives.
  destroyer->behaviours = {a, b, nullptr};
  destroyer->DestroyBehaviours();
  EXPECT_TRUE(destroyer->behaviours.empty());
  Step();
  EXPECT_EQ(o->GetComponents<Plain>(), (std::vector<Plain*>{keep}));
}

}  // namespace
}  // namespace kitout
