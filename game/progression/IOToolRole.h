#pragma once

namespace game {

// Role properties by level, prices, and unlocking, upgrading and choosing roles. Products are
// single-precision and truncated toward zero.
class IOToolRole {
 public:
  IOToolRole() = delete;
  static int GetPropertyLife(int roleIndex, int roleLevel);
  static int GetPropertyAttack(int roleIndex, int roleLevel);
  static int GetPropertyDefense(int roleIndex, int roleLevel);
  // Price of buying role `index`.
  static int GetUnlockCoin(int index);
  // Price of raising a role from `level` to `level` + 1.
  static int GetUpGradeCoin(int level);
  // Unlocks the role, announces it and writes the record.
  static void UnlockRole(int index);
  // Raises the role one level (no limit checked here), announces it and writes the record.
  static void UpgradeLevel(int index);
  static void ChangeRole(int index);
};

}  // namespace game
