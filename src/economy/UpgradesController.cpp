/*
 * Copies the current amounts of upgrades into members of other objects. Enabling the component
 * runs one pass over the entries and subscribes to the manager's announcement, whose handler
 * ignores its arguments and runs the same pass again. Amounts are read afresh in each pass, so the
 * only state kept between passes is the subscription id, where 0 means not subscribed.
 */
#include "economy/UpgradesController.h"

#include <cmath>

#include "economy/UpgradesManager.h"
#include "platform/data/MemberPath.h"
#include "platform/engine/Log.h"

namespace kitout {

bool DriveableUpgradeProperty::SetValueRecursive(const Value& val, Object* target, std::string_view path,
                                                 std::string* error) {
  return SetMemberValue(target, path, val, error);
}

bool DriveableUpgradeProperty::FieldWithUpgradeSettingsKey::SetValue(const Value& val, std::string* error) const {
  return SetValueRecursive(val, m_Target.Get(), m_FieldPath, error);
}

bool UpgradesController::ApplyValues() {
  UpgradesManager* manager = UpgradesManager::Instance();
  for (const auto& entry : driveableProperty.m_Fields) {
    if (entry.m_UpgradeKeyName.empty() || !entry.m_Target || entry.m_FieldPath.empty()) continue;
    // Without a manager the amount is 0, and that zero is still written.
    const float amount = manager ? manager->GetUpgradeValue(entry.m_UpgradeKeyName) : 0.0f;
    Value value;
    if (entry.m_IsInteger) {
      const float truncated = std::trunc(amount);
      // The self-comparison rejects NaN and the bound keeps the cast within int32; otherwise 0 is
      // written. So 3.9 gives 3, -3.9 gives -3 and 3e9 gives 0.
      value = (truncated == truncated && std::fabs(truncated) < 2147483648.0f) ? static_cast<int32_t>(truncated) : 0;
    } else {
      value = amount;
    }
    std::string error;
    if (!entry.SetValue(value, &error)) {
      Log::Exception(error, this);
      // Entries before the broken one keep their new values.
      return false;
    }
  }
  return true;
}

void UpgradesController::OnEnable() {
  ApplyValues();
  // One subscription for the controller's life, however often it is enabled; the delegate drops it
  // by itself should the controller be freed without OnDestroy.
  if (m_subscription != 0) return;
  // With no manager the id stays 0, so the next enable tries again.
  if (UpgradesManager* manager = UpgradesManager::Instance())
    m_subscription = manager->OnUpgraded.Add(this, [this](const std::string& u, float a, int32_t l) { OnUpgraded(u, a, l); });
}

void UpgradesController::OnDestroy() {
  if (m_subscription == 0) return;
  if (UpgradesManager* manager = UpgradesManager::Instance()) manager->OnUpgraded.Remove(m_subscription);
  m_subscription = 0;
}

void UpgradesController::OnUpgraded(const std::string& /*upgrade*/, float /*amount*/, int32_t /*level*/) { ApplyValues(); }

}  // namespace kitout
