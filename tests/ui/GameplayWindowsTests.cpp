// The windows around a level: pooled overlays that grow only when empty and take their elements back,
// panels and labels driven by events, auto-closing windows that restart their wait, and the script
// actions that refill the message and set the reward window's placement.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/EventManager.h"
#include "localization/LocalizedElement.h"
#include "platform/script/EventDispatcher.h"
#include "platform/ui/RectTransform.h"
#include "platform/data/Resources.h"
#include "ui/UiFixture.h"
#include "ui/GameplayWindows.h"
#include "ui/WindowManager.h"

namespace kitout {
namespace {

// Builds one window per test, fills its public fields, initialises it directly or through the
// manager, then steps time and reads the window's pool, panels or labels. The fixture points the
// resources at a temporary folder, so pooled elements come from small JSON templates that a test
// writes and loads back before Initialize uses them. Windows reached through script actions or
// dispatched events are registered with MakeManager first. Waits are checked by stepping to just
// before and just after the moment they should end. The last test switches the resources to the
// shipped content instead.
class GameplayWindowsTest : public test::UiFixture {
 protected:
  // The base runs first because Install is handed the fixture's engine and temporary folder.
  void SetUp() override {
    UiFixture::SetUp();
    Resources::Install(engine(), tempDir());
  }

  // Creates the parent folders first, since an output stream does not make them and would write
  // nothing. The stream is a temporary, so the file is flushed and closed when the statement ends,
  // before a template load can read it.
  void Write(const std::string& relativePath, const std::string& text) {
    const auto path = tempDir() / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }

  // The component list is spliced as it stands between the brackets of a single object, so it must
  // be comma-separated JSON objects without brackets of its own. The suffix is added for writing
  // but left out for loading: "UI/Bar" is written as UI/Bar.template.json and loaded as "UI/Bar".
  template <class C>
  TemplateOf<C> MakeTemplate(const std::string& path, const std::string& components) {
    Write(path + ".template.json", R"({"objects": [{"name": "Element", "components": [)" + components + "]}]}");
    return TemplateOf<C>::From(Resources::Current().LoadTemplate(path));
  }

  // The RectTransform is added here because the tests fetch it again to fill the windows' panel
  // fields, and add label components to the same object.
  SceneObject* MakePanel(const std::string& name) {
    SceneObject* o = SceneObject::Create(name);
    o->AddComponent<RectTransform>();
    return o;
  }

  ActionContext context;
};

// The pool starts with two bars. Three requests while no bar has finished must empty it and build
// a third, and once the work is done all three must be back, including the one made on demand.
TEST_F(GameplayWindowsTest, CircularBarsGrowOnlyWhenEmptyAndTakeEveryBarBack) {
  WindowCircularBars* window = MakeWindow<WindowCircularBars>("Bars");
  window->circle = MakeTemplate<UI_BarController>("UI/Bar", R"({"type": "RectTransform"}, {"type": "UI_BarController"})");
  ASSERT_TRUE(window->circle);
  window->Initialize();
  ASSERT_EQ(window->_barControllersQueue.size(), 2u);
  for (const auto& bar : window->_barControllersQueue) {
    EXPECT_FALSE(bar->Owner()->ActiveSelf());
    EXPECT_EQ(bar->GetTransform()->Parent(), window->GetTransform());
  }

  bool done = false;
  std::vector<UI_BarController*> shown;
  for (int i = 0; i < 3; ++i) {
    CircularBarData data;
    // The three bars share one flag by reference, so the test decides when they finish: progress
    // stays at 0 until the flag is set, then reads 1 for them all on the next frames.
    data.Progress = [&done] { return done ? 1.0f : 0.0f; };
    // The front is noted before the request because the request takes it out of the queue. On the
    // third pass the queue is already empty, so null is stored, which shows that the bar then used
    // was not a pooled one.
    shown.push_back(window->_barControllersQueue.empty() ? nullptr : window->_barControllersQueue.front().Get());
    window->AddCircularBar(data);
  }
  EXPECT_TRUE(window->_barControllersQueue.empty());
  EXPECT_EQ(window->GetTransform()->ChildCount(), 3u);  // the third request made a new bar
  EXPECT_EQ(shown[2], nullptr);
  Step(2);
  EXPECT_TRUE(window->_barControllersQueue.empty()) << "bars report only when their work is done";

  done = true;
  Step(2);
  ASSERT_EQ(window->_barControllersQueue.size(), 3u);
  // A queue of three could also hold one bar returned twice and lack another. Comparing the three
  // possible pairs rules that out.
  EXPECT_NE(window->_barControllersQueue[0].Get(), window->_barControllersQueue[1].Get());
  EXPECT_NE(window->_barControllersQueue[1].Get(), window->_barControllersQueue[2].Get());
  EXPECT_NE(window->_barControllersQueue[0].Get(), window->_barControllersQueue[2].Get());
  for (const auto& bar : window->_barControllersQueue) EXPECT_FALSE(bar->Owner()->ActiveSelf());

  // The next request reuses the oldest idle bar rather than making one.
  UI_BarController* oldest = window->_barControllersQueue.front().Get();
  window->AddCircularBar(CircularBarData{});
  EXPECT_TRUE(oldest->Owner()->ActiveSelf());
  EXPECT_EQ(window->GetTransform()->ChildCount(), 3u);
}

// The pool begins with one bubble, so the first request uses it and the second finds the queue
// empty and makes another: two children, none idle. After both lives end the queue holds two, so
// the extra bubble joins the pool rather than being destroyed.
TEST_F(GameplayWindowsTest, BubblePoolStartsAtItsMinimumAndGrowsWhenEmpty) {
  WindowBubbleImages* window = MakeWindow<WindowBubbleImages>("Bubbles");
  EXPECT_EQ(window->minBubbleImages, 1);
  window->bubble = MakeTemplate<UI_BubbleElementController>(
      "UI/Bubble", R"({"type": "RectTransform"}, {"type": "UI_BubleImageController"}, {"type": "UI_BubbleElementController"})");
  window->Initialize();
  ASSERT_EQ(window->_bubbleElements.size(), 1u);
  UI_BubbleElementController* first = window->_bubbleElements.front().Get();
  UI_BubbleElementController::BubbleImageData data;
  data.lifeTime = 0.5f;
  window->AddBubbleImageElement(data);
  window->AddBubbleImageElement(data);
  EXPECT_TRUE(window->_bubbleElements.empty());
  EXPECT_EQ(window->GetTransform()->ChildCount(), 2u);
  EXPECT_TRUE(first->Owner()->ActiveSelf());
  EXPECT_FLOAT_EQ(first->_data.lifeTime, 0.5f);
  // 180 frames are three seconds, well beyond the 0.5 s life time plus the tweens on either side
  // of it.
  Step(180, 1.0f / 60.0f);  // life time, appearing, shrinking, switch-off
  EXPECT_EQ(window->_bubbleElements.size(), 2u);
  EXPECT_FALSE(first->Owner()->ActiveSelf());
}

// A bubble goes back to its pool as it starts shrinking; taken again before its switch-off ran, it
// stays on through its new life, and the pool keeps every bubble it made.
TEST_F(GameplayWindowsTest, ABubbleTakenAgainWhileShrinkingStaysOnAndInThePool) {
  WindowBubbleImages* window = MakeWindow<WindowBubbleImages>("Bubbles");
  window->bubble = MakeTemplate<UI_BubbleElementController>(
      "UI/Bubble", R"({"type": "RectTransform"}, {"type": "UI_BubleImageController"}, {"type": "UI_BubbleElementController"})");
  window->Initialize();
  UI_BubbleElementController* only = window->_bubbleElements.front().Get();
  UI_BubbleElementController::BubbleImageData data;
  data.lifeTime = 0.5f;
  window->AddBubbleImageElement(data);
  // Life time and appearing (0.5 s + the tween time): it hides and is back in the pool.
  for (int i = 0; i < 200 && window->_bubbleElements.empty(); ++i) Step(1, 1.0f / 60.0f);
  // The loop above gives up after 200 frames, about 3.3 s, so a bubble that does not come back
  // fails here instead of hanging the run.
  ASSERT_EQ(window->_bubbleElements.size(), 1u);
  Step(3, 1.0f / 60.0f);  // shrinking
  // The bubble is idle for the pool but still shrinking on screen, 3 frames or 0.05 s in. Taking
  // it now leaves the old hide pending, and that hide must not act on the new life.
  window->AddBubbleImageElement(data);
  EXPECT_EQ(window->_bubbleElements.size(), 0u);
  EXPECT_EQ(window->GetTransform()->ChildCount(), 1u) << "the idle bubble was reused";
  Step(60, 1.0f / 60.0f);  // past the old switch-off
  EXPECT_TRUE(only->Owner()->ActiveSelf()) << "the old hide switched the new bubble off";
  // Three more seconds let the second life run out, so the bubble must be returned and switched
  // off once more. One entry in the queue also shows that the interrupted hide did not add it
  // twice.
  Step(180, 1.0f / 60.0f);
  EXPECT_EQ(window->_bubbleElements.size(), 1u);
  EXPECT_FALSE(only->Owner()->ActiveSelf());
}

// Disabling the marker object is what hands it back, so the test needs no call on the window for
// it. The still case runs the same steps to show that the scale stays at 1 when no pulse was asked
// for.
TEST_F(GameplayWindowsTest, MarkerPulsesOnlyWhenAskedAndReturnsToThePoolWhenDisabled) {
  struct Case {
    bool canTween;
    bool pulses;
  } const cases[] = {{true, true}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.canTween ? "pulse" : "still");
    WindowUISprites* window = MakeWindow<WindowUISprites>("Sprites");
    window->imageSprite = MakeTemplate<ImageAtWorldPosition>(
        "UI/Marker", R"({"type": "RectTransform"}, {"type": "Image"}, {"type": "ImageAtWorldPosition"})");
    window->Initialize();
    ASSERT_EQ(window->_spritesQueue.size(), 2u);
    // The template names component types without any fields, so the image reference is wired by
    // hand on the pooled markers before one of them is taken and coloured.
    for (const auto& m : window->_spritesQueue) m->image = m->GetComponent<Image>();
    SceneObject* target = SceneObject::Create("Target");

    SceneObject* marker = window->AddImageAtWorldPosition(nullptr, colors::kRed, target->GetTransform(), c.canTween);
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->ActiveSelf());
    EXPECT_EQ(window->_spritesQueue.size(), 1u);
    auto* image = marker->GetComponent<ImageAtWorldPosition>();
    EXPECT_EQ(image->_target.Get(), target->GetTransform());
    EXPECT_EQ(image->image->GetColor(), colors::kRed);

    // 24 frames are 0.4 s. The bounds below are loose on purpose: they prove that the marker is
    // growing without tying the test to the exact easing curve.
    Step(24, 1.0f / 60.0f);  // about half the pulse
    const float scale = marker->GetTransform()->LocalScale().x;
    if (c.pulses) {
      EXPECT_GT(scale, 1.1f);
      EXPECT_LT(scale, 1.5f);
    } else {
      EXPECT_FLOAT_EQ(scale, 1.0f);
    }

    // One marker is still idle at this point, so the returned one makes two and must stand at the
    // back of the queue. The scale is checked before any frame runs: the reset belongs to the
    // disabling itself, and the ten later frames show that no tween writes to it again.
    marker->SetActive(false);
    ASSERT_EQ(window->_spritesQueue.size(), 2u);
    EXPECT_EQ(window->_spritesQueue.back().Get(), image);
    EXPECT_FLOAT_EQ(marker->GetTransform()->LocalScale().x, 1.0f);
    Step(10);
    EXPECT_FLOAT_EQ(marker->GetTransform()->LocalScale().x, 1.0f) << "the pulse is stopped";
  }
}

// Init is called after Open and picks the panel from the result, so both results are run on a
// window of their own. Close is followed by no step: the window and both panels must be off as
// soon as it returns.
TEST_F(GameplayWindowsTest, EndPanelShowsExactlyOneOutcomeAndCloseHidesBoth) {
  for (const bool won : {true, false}) {
    SCOPED_TRACE(won ? "won" : "lost");
    WindowEndGameplay* window = MakeWindow<WindowEndGameplay>("End");
    SceneObject* win = MakePanel("Win");
    SceneObject* lose = MakePanel("Lose");
    window->WinPanel = win->GetComponent<RectTransform>();
    window->LosePanel = lose->GetComponent<RectTransform>();
    window->Initialize();
    window->Open();
    window->Init(won);
    EXPECT_EQ(win->ActiveSelf(), won);
    EXPECT_EQ(lose->ActiveSelf(), !won);
    window->Close();
    EXPECT_FALSE(window->IsOpen());
    EXPECT_FALSE(win->ActiveSelf());
    EXPECT_FALSE(lose->ActiveSelf());
  }
}

// Initialize fires the reset event once and an Open and Close pair fires it once more, hence the
// counts 1 and 2. The event manager exists and the event name is set before Initialize, so the
// raised text can reach the label; an event with another name leaves the label as it was.
TEST_F(GameplayWindowsTest, OverlayShowsTheCallerTextAndResetsOnClose) {
  SceneObject::Create("Events")->AddComponent<EventManager>();
  WindowMainGameplay* window = MakeWindow<WindowMainGameplay>("Gameplay");
  window->onMiniGameCallerTextEventName = "CallerText";
  SceneObject* label = MakePanel("Caller");
  window->callerTextLabel = label->AddComponent<RichTextRightToLeft>();
  SceneObject* steps = MakePanel("Steps");
  window->stepsPanel = steps->GetComponent<RectTransform>();
  int resets = 0, textsSet = 0;
  window->onResetElements.AddListener([&resets] { ++resets; });
  window->onMiniGameCallerTextSet.AddListener([&textsSet] { ++textsSet; });
  window->Initialize();
  EXPECT_EQ(resets, 1);

  EventManager::Instance()->RaiseEvent("CallerText", std::string("Fire on Main Street!"), "text");
  EXPECT_EQ(window->callerTextLabel->GetText(), "Fire on Main Street!");
  EXPECT_EQ(textsSet, 1);
  EventManager::Instance()->RaiseEvent("OtherEvent", std::string("ignored"), "text");
  EXPECT_EQ(window->callerTextLabel->GetText(), "Fire on Main Street!");

  window->SetPanelObjectState(false);
  EXPECT_FALSE(steps->ActiveSelf());
  window->SetPanelObjectState(true);
  EXPECT_TRUE(steps->ActiveSelf());

  window->Open();
  window->Close();
  EXPECT_EQ(resets, 2);
}

// The second message replaces the wait as well as the text. It is set at 0.6 s with a wait of 1 s,
// so it is due at 1.6 s: at 1.2 s the first message's end at 1.0 s has passed and the window is
// still open, and at 1.7 s it has closed.
TEST_F(GameplayWindowsTest, MessageClosesAfterTheLastMessagesWait) {
  WindowMessage* window = MakeWindow<WindowMessage>("Message");
  window->messageText = MakePanel("Text")->AddComponent<RichText>();
  window->Initialize();
  window->CloseImmediate();
  window->SetMessage("first", 1.0f);
  window->Open();
  window->OpenEnded();
  ASSERT_TRUE(window->IsOpen());
  Step(6, 0.1f);
  window->SetMessage("second", 1.0f);
  EXPECT_EQ(window->messageText->GetText(), "second");
  EXPECT_TRUE(Logged("second"));
  Step(6, 0.1f);  // past the first message's wait
  EXPECT_TRUE(window->IsOpen());
  Step(5, 0.1f);
  EXPECT_FALSE(window->IsOpen());
}

// The event comes at 0 s and again at 2.5 s. At 5.0 s the first wait would have ended two seconds
// ago, but only 2.5 s have passed since the second event; 0.6 s later that makes 3.1 s and the
// window is closed.
TEST_F(GameplayWindowsTest, CheckmarkOpensOnItsEventAndClosesThreeSecondsLater) {
  WindowCheckmark* window = MakeWindow<WindowCheckmark>("Check");
  window->eventname = "Unlocked";
  MakeManager();
  EXPECT_FALSE(window->IsOpen());
  EventDispatcher::Instance()->Dispatch("Unlocked");
  EXPECT_TRUE(window->IsOpen());
  Step(25, 0.1f);
  EventDispatcher::Instance()->Dispatch("Unlocked");  // restarts the wait
  Step(25, 0.1f);
  EXPECT_TRUE(window->IsOpen());
  Step(6, 0.1f);
  EXPECT_FALSE(window->IsOpen());
}

// The action is given no window, so the manager must know the message window before it runs. The
// second call comes at 1.0 s and restarts the 2 s wait: the window is still open at 2.5 s, when
// the first wait is over, and closed at 3.1 s.
TEST_F(GameplayWindowsTest, ShowMessageActionHidesRefillsAndReopensAShownMessage) {
  WindowMessage* window = MakeWindow<WindowMessage>("Message");
  window->messageText = MakePanel("Text")->AddComponent<RichText>();
  MakeManager();
  ActionShowAutoCloseMessage show;
  show.autoCloseTime = 2.0f;
  show.messageTagID.tagId = "NO_SUCH_TAG";
  EXPECT_TRUE(show.InstantExecute(context));
  EXPECT_TRUE(window->IsOpen());
  EXPECT_EQ(window->messageText->GetText(), "NO_SUCH_TAG") << "a missing tag shows itself";

  Step(10, 0.1f);
  int hidden = 0;
  // Set after the first showing, so the count covers what the second call does. The window is open
  // both before and after that call, so this callback is the evidence that it was hidden in
  // between.
  window->SetOnComplete([&hidden] { ++hidden; });
  show.messageTagID.tagId = "OTHER_TAG";
  EXPECT_TRUE(show.InstantExecute(context));
  EXPECT_EQ(hidden, 1) << "hidden at once before the refill";
  EXPECT_TRUE(window->IsOpen());
  EXPECT_EQ(window->messageText->GetText(), "OTHER_TAG");
  Step(15, 0.1f);
  EXPECT_TRUE(window->IsOpen());
  Step(6, 0.1f);
  EXPECT_FALSE(window->IsOpen());
}

TEST_F(GameplayWindowsTest, CloseMessageActionHidesAtOnce) {
  WindowMessage* window = MakeWindow<WindowMessage>("Message");
  MakeManager();
  ActionCloseAutoCloseMessage close;
  EXPECT_TRUE(close.InstantExecute(context));  // nothing shown: nothing happens
  window->SetMessage("shown", 5.0f);
  window->Open();
  ASSERT_TRUE(window->IsOpen());
  EXPECT_TRUE(close.InstantExecute(context));
  EXPECT_FALSE(window->IsOpen());
  // Six seconds go past the message's 5 s wait, so a wait that survived the early close gets its
  // chance to act on a window that is already hidden.
  Step(60, 0.1f);  // the left-over wait ends on the hidden window
  EXPECT_FALSE(window->IsOpen());
}

// The placement is written into the window's showInterstitial by an action that finds the window
// through the manager. The closing event is then counted for both ways of closing: CloseImmediate
// leaves the count at 0, and Close raises it to 1 with the window's own object as the invoker.
TEST_F(GameplayWindowsTest, RewardWindowTakesItsPlacementAndAnnouncesItsClosing) {
  WindowMonetaryReward* window = MakeWindow<WindowMonetaryReward>("Reward");
  window->onWindowClosed = "RewardClosed";
  MakeManager();
  ActionWindowMonetaryRewardSetRVPlacement action;
  action.rewardedVideoPlacementName = RewardedVideoName::Double_Salary;
  EXPECT_TRUE(action.InstantExecute(context));
  EXPECT_EQ(window->showInterstitial.rewardedVideo, RewardedVideoName::Double_Salary);

  SceneObject* invoker = nullptr;
  int closings = 0;
  EventDispatcher::Instance()->Subscribe("RewardClosed", nullptr, [&](SceneObject* o) {
    invoker = o;
    ++closings;
  });
  window->Open();
  EXPECT_TRUE(window->IsOpen());
  window->CloseImmediate();
  EXPECT_EQ(closings, 0) << "an immediate close runs no Closed";
  window->Open();
  window->Close();
  EXPECT_EQ(closings, 1);
  EXPECT_EQ(invoker, window->Owner());
}

TEST_F(GameplayWindowsTest, ShopShowsTheWalletWhenItHasOne) {
  for (const bool hasWallet : {true, false}) {
    SCOPED_TRACE(hasWallet ? "wallet" : "none");
    WindowShop* window = MakeWindow<WindowShop>("Shop");
    SceneObject* wallet = MakePanel("Wallet");
    // The wallet starts switched off, so finding it on can only be the window's doing. In the
    // second pass the field stays unset, and the window must still open and leave the panel alone.
    wallet->SetActive(false);
    if (hasWallet) window->_WalletObject = wallet;
    window->Initialize();
    window->Open();
    EXPECT_TRUE(window->IsOpen());
    EXPECT_EQ(wallet->ActiveSelf(), hasWallet);
  }
}

// The shipped window templates build, carry their window and show only tags the texts table has in
// English and Spanish.
TEST_F(GameplayWindowsTest, ShippedWindowTemplatesBuildWithTranslatedLabels) {
  Resources::Install(engine(), KITOUT_SOURCE_DIR "/content");
  // Fetched after Install, so that the table is looked up with the shipped content in place rather
  // than the temporary folder.
  const LocalizationData* texts = LocalizationData::Instance();
  ASSERT_NE(texts, nullptr);
  struct Case {
    const char* path;
    // A component type cannot be stored in a table, so each row carries a lambda that asks for its
    // own. The lambdas capture nothing, which is what lets them convert to plain function
    // pointers.
    bool (*hasWindow)(const SceneObject*);
    size_t labels;
  } const cases[] = {
      {"UI/Windows/Gameplay Overlay", [](const SceneObject* o) { return o->GetComponent<WindowMainGameplay>() != nullptr; }, 1},
      {"UI/Windows/Reward Window", [](const SceneObject* o) { return o->GetComponent<WindowMonetaryReward>() != nullptr; }, 3},
      {"UI/Windows/Shop Window", [](const SceneObject* o) { return o->GetComponent<WindowShop>() != nullptr; }, 3},
      {"UI/Windows/Message Window", [](const SceneObject* o) { return o->GetComponent<WindowMessage>() != nullptr; }, 0},
      {"UI/Windows/End Gameplay Window", [](const SceneObject* o) { return o->GetComponent<WindowEndGameplay>() != nullptr; }, 4},
      {"UI/Windows/Checkmark Window", [](const SceneObject* o) { return o->GetComponent<WindowCheckmark>() != nullptr; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Template* source = Resources::Current().LoadTemplate(c.path);
    // Load errors are reported before the null check, so that a broken template shows its cause
    // and not just a missing pointer.
    for (const auto& m : log().Messages(LogLevel::Error)) ADD_FAILURE() << m;
    ASSERT_NE(source, nullptr);
    SceneObject* root = Instantiate(*source, nullptr);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(c.hasWindow(root));
    // The argument includes inactive children, so labels on parts that start hidden count towards
    // the row's number and have their tags checked too.
    const auto labels = root->GetComponentsInChildren<LocalizedElement>(true);
    EXPECT_EQ(labels.size(), c.labels);
    for (const LocalizedElement* label : labels) {
      EXPECT_TRUE(texts->HasLocalizedEntry(label->key.tagId, 9)) << label->key.tagId;
      EXPECT_TRUE(texts->HasLocalizedEntry(label->key.tagId, 10)) << label->key.tagId;
    }
  }
  for (const auto& m : log().Messages(LogLevel::Error)) ADD_FAILURE() << m;
}

}  // namespace
}  // namespace kitout
