#include "core/State.h"

#include "platform/data/Instantiate.h"

namespace kitout {

std::unique_ptr<StateBase> StateBase::Clone() const {
  std::unique_ptr<Object> copy = CloneObject(*this);
  // CloneObject makes an object of this object's own registered class, so it is a state.
  return std::unique_ptr<StateBase>(static_cast<StateBase*>(copy.release()));
}

}  // namespace kitout
