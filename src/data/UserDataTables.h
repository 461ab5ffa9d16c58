// The two game tables the profile reads, as plain lists in table order.
#pragma once
#include <utility>
#include <vector>

namespace data {

// Character numbers of the characters that every new player owns (acquired for free).
std::vector<int> FreeCharacterNumbers();
// Grade table rows: (grade, cumulative experience at which it begins), in file order.
std::vector<std::pair<int, int>> GradeExpRows();

}  // namespace data
