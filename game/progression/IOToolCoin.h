#pragma once

namespace game {

// Earning and spending coins on the player's record.
class IOToolCoin {
 public:
  IOToolCoin() = delete;
  // Adds coins and announces them.
  static void GetCoin(int value);
  // Takes coins without a check: callers compare the price with the coins first.
  static void MinusCoin(int value);
};

}  // namespace game
