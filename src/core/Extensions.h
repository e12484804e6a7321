#pragma once
// Shared helpers: shuffles and random picks over the engine's one random source (integer ranges
// include the lower bound and exclude the upper one), and helpers that fill interface elements (each
// does nothing when its target is missing).
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/data/Color.h"
#include "platform/engine/Assert.h"
#include "platform/engine/Fwd.h"
#include "platform/engine/Random.h"

namespace kitout {

class Text;
class RichText;
class Graphic;
class Button;
class RectTransform;
class Camera;

class Extensions {
 public:
  // In place: i runs from the length down to 2; each step swaps the element at a uniform j in
  // [0, i) with the one at i - 1.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    for (size_t i = list.size(); i > 1; --i) {
      const auto j = static_cast<size_t>(Random::Range(0, static_cast<int32_t>(i)));
      std::swap(list[j], list[i - 1]);
    }
  }

  // 0, 1, ..., count - 1, shuffled (empty for count <= 0).
  static std::vector<int32_t> GetRandomList(int32_t count) {
    std::vector<int32_t> list;
    if (count <= 0) return list;
    list.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) list.push_back(i);
    Shuffle(list);
    return list;
  }

  // The element at a uniform index in [0, length). An empty sequence is a programming error.
  template <class T>
  static const T& PickRandom(std::span<const T> items) {
    KITOUT_ASSERT(!items.empty(), "PickRandom called on an empty sequence");
    return items[static_cast<size_t>(Random::Range(0, static_cast<int32_t>(items.size())))];
  }
  template <class T>
  static const T& PickRandom(const std::vector<T>& items) {
    return PickRandom(std::span<const T>(items));
  }
  template <class T, size_t N>
  static const T& PickRandom(const T (&items)[N]) {
    return PickRandom(std::span<const T>(items, N));
  }

  // Sets the label's text, then shows the label's object exactly when the text is not empty.
  static void TrySetText(Text* label, const std::string& text);
  static void TrySetText(RichText* label, const std::string& text);
  static void TrySetColor(Graphic* graphic, const Color& color);
  static void TrySetActive(SceneObject* object, bool active);
  // Removes every click listener added at run time (designer wiring stays), then adds `action` if given.
  static void SetButtonAction(Button* button, const std::function<void()>& action);
  // Text and colour on the first plain and the first rich label of the button or its active children
  // (either may be absent), the action as SetButtonAction, then shows the button exactly when it has
  // an action or a text.
  static void SetButtonDetails(Button* button, const std::string& text, const std::function<void()>& action,
                               const Color& fontColor);
  // Places `element` over the world position seen by `camera`: its anchored position becomes the
  // viewport position scaled to the root element's size, relative to the root's centre.
  static void SetPositionInCanvas(RectTransform* element, const glm::vec3& worldPosition, const Camera* camera,
                                  const RectTransform* root);
};

}  // namespace kitout
