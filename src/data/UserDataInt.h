// A masked whole number for the player's currencies: the stored record holds the amount split
// into two parts, so the plain amount never shows in the saved profile.
#pragma once
#include <cstdint>

namespace plat {
class Random;
}

namespace data {

struct UserDataInt {
  int value = 0;
  int randValue = 0;

  // A fresh currency entry holding 0: randValue drawn from 100 to 9999, value its negative.
  static UserDataInt CreateMasked(plat::Random& random);

  // The amount it stands for: value + randValue.
  int Get() const { return static_cast<int>(static_cast<int64_t>(value) + randValue); }
  // Changes the amount by delta (only value moves). The amount stops at the ends of the int
  // range instead of wrapping.
  void Add(int delta);
  // Whether value + randValue fits an int (the check made when a stored entry is read).
  static bool SumFits(int64_t value, int64_t randValue);
};

}  // namespace data
