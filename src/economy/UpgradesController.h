#pragma once
// UpgradesController: writes upgrade amounts into members of scene objects and assets by member path,
// so that a speed or a bonus follows the bought level without code of its own.
//
// DriveableUpgradeProperty holds the entries: a target (component, scene object or asset), a dotted
// member path inside it ("speed", "engine.power", "Item.2.radius"), the upgrade whose amount is written
// and whether it is written as an int32 (truncated towards zero) or a float. Applying goes through the
// entries in order and skips one without key, target or path; a path that does not reach a writable
// member logs its error as an exception (the texts of MemberPath.h) and ends the application of the
// remaining entries.
//
// The controller applies everything when enabled and again on every purchase announcement, whichever
// upgrade it names; it stays subscribed while disabled and leaves when destroyed. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Value.h"
#include "platform/engine/Component.h"
#include "platform/engine/Delegate.h"
#include "platform/engine/Ref.h"

namespace kitout {

class DriveableUpgradeProperty {
 public:
  class FieldWithUpgradeSettingsKey {
   public:
    Ref<Object> m_Target;
    std::string m_FieldPath;
    std::string m_UpgradeKeyName;
    bool m_IsInteger = false;

    Object* target() const { return m_Target.Get(); }
    void SetTarget(Object* t) { m_Target = t; }
    const std::string& fieldPath() const { return m_FieldPath; }
    void SetFieldPath(std::string path) { m_FieldPath = std::move(path); }
    const std::string& upgradeKeyName() const { return m_UpgradeKeyName; }
    void SetUpgradeKeyName(std::string key) { m_UpgradeKeyName = std::move(key); }
    bool IsInteger() const { return m_IsInteger; }
    void SetIsInteger(bool v) { m_IsInteger = v; }

    // Writes `val` at the entry's own target and path; false (with `error`) when the path is broken.
    bool SetValue(const Value& val, std::string* error = nullptr) const;
  };

  std::vector<FieldWithUpgradeSettingsKey> m_Fields;
  const std::vector<FieldWithUpgradeSettingsKey>& fields() const { return m_Fields; }
  void SetFields(std::vector<FieldWithUpgradeSettingsKey> f) { m_Fields = std::move(f); }

  // Writes `val` at `path` inside `target`: fields and properties by name, the int32 indexer "Item"
  // with its index as the next piece, records held by value written back into their holder.
  static bool SetValueRecursive(const Value& val, Object* target, std::string_view path, std::string* error = nullptr);
};

class UpgradesController : public Component {
 public:
  DriveableUpgradeProperty driveableProperty;

  // Writes every entry's current upgrade amount; false when a broken path ended it early.
  bool ApplyValues();

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void OnUpgraded(const std::string& upgrade, float amount, int32_t level);
  ListenerId m_subscription = 0;
};

}  // namespace kitout
