#pragma once
// EnableByUniformType: runs designer callbacks in scenes that react when a given uniform is the chosen
// one. It listens to the uniform-selected event from its creation to its destruction, and when it is
// created after the choice it reacts at once to the mini-game catalogue's current uniform. Types are
// compared exactly; on a match onSameUniformType runs, otherwise nothing happens. Main thread only.
#include <string>
#include <string_view>

#include "platform/data/CallbackList.h"
#include "platform/engine/Component.h"

namespace kitout {

class BaseEvent;

class EnableByUniformType : public Component {
 public:
  std::string onUniformSet;  // the uniform-selected event
  std::string uniformType;   // UniformTypeAttribute
  CallbackList<> onSameUniformType;

  void OnUniformSet(const BaseEvent& event);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Compare(std::string_view chosen);
};

}  // namespace kitout
