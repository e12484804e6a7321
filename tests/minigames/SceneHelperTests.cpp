// Scene changes behind the colour fade: the callback waits for the scene it asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minigames/SceneHelper.h"
#include "platform/script/SceneTransition.h"
#include "platform/ui/Image.h"
#include "support/GameContentFixture.h"

namespace kitout::test {
namespace {

class SceneHelperTest : public GameContentFixture {
 protected:
  void SetUp() override {
    GameContentFixture::SetUp();
    for (const char* name : {"Shop", "Street"})
      engine().Scenes().RegisterSceneBuilder(name, [name](Scene& s) { SceneObject::CreateInScene(std::string(name) + " Root", &s); });
  }
};

TEST_F(SceneHelperTest, ALoadOfAnotherSceneIsIgnoredAndTheWaitGoesOn) {
  int done = 0;
  SceneObject* transition = SceneHelper::LoadSceneFade("Street", LoadSceneMode::Single, 0.5f, Color{1, 0, 0, 1}, [&] {
    ++done;
    EXPECT_NE(SceneObject::Find("Street Root"), nullptr);
  });
  ASSERT_NE(transition, nullptr);
  EXPECT_EQ(transition->GetComponentInChildren<Image>()->GetColor(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(SceneHelper::sceneName(), "Street");
  // Another scene loads additively meanwhile: not the one waited for.
  ASSERT_TRUE(engine().Scenes().LoadScene("Shop", LoadSceneMode::Additive));
  Step();
  EXPECT_NE(SceneObject::Find("Shop Root"), nullptr);
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(SceneHelper::IsWaiting());
  Step(60);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(SceneHelper::IsWaiting());
  // Later loads of the same scene run nothing more.
  ASSERT_TRUE(engine().Scenes().LoadScene("Street"));
  Step();
  EXPECT_EQ(done, 1);
}

TEST_F(SceneHelperTest, ALaterCallReplacesTheSceneAndCallbackWaitedFor) {
  std::vector<std::string> calls;
  SceneHelper::LoadSceneFade("Shop", LoadSceneMode::Single, 0.5f, Color{0, 0, 0, 1}, [&] { calls.push_back("shop"); });
  SceneHelper::LoadSceneFade("Street", LoadSceneMode::Single, 0.5f, Color{0, 0, 0, 1}, [&] { calls.push_back("street"); });
  Step(60);
  // Both fades ran their loads; only the last request's callback runs, once.
  EXPECT_EQ(calls, std::vector<std::string>{"street"});
  EXPECT_FALSE(SceneHelper::IsWaiting());
}

TEST_F(SceneHelperTest, AFadeWithoutAnImageRunsUntintedAndNoCallbackIsFine) {
  m_contentRoot = GameflowDataDir() / "Road";  // no transition template there
  NextRun();
  engine().Scenes().RegisterSceneBuilder("Street", [](Scene& s) { SceneObject::CreateInScene("Street Root", &s); });
  SceneObject* transition = SceneHelper::LoadSceneFade("Street", LoadSceneMode::Single, 0.2f, Color{0, 0, 0, 1});
  ASSERT_NE(transition, nullptr);
  Step(30);
  EXPECT_NE(SceneObject::Find("Street Root"), nullptr);
  EXPECT_FALSE(SceneHelper::IsWaiting());
}

TEST_F(SceneHelperTest, TheWaitDoesNotOutliveTheRun) {
  SceneHelper::LoadSceneFade("Street", LoadSceneMode::Single, 0.5f, Color{0, 0, 0, 1}, [] { FAIL(); });
  NextRun();
  EXPECT_FALSE(SceneHelper::IsWaiting());
  EXPECT_EQ(SceneHelper::sceneName(), "");
}

}  // namespace
}  // namespace kitout::test
