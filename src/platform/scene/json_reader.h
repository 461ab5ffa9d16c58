// Reads JSON text (templates, designer values) into a Json value in one pass over the bytes:
// no token buffer, numbers converted where they stand, each array's elements gathered first and
// moved into a list of the right size. It takes what a strict JSON reader takes (RFC 8259 with
// UTF-8 checked, an optional byte order mark at the start) and gives the same values: whole
// numbers without a sign as unsigned, with one as signed, ones too large as fractions, and a
// number beyond the largest fraction refused. A key given twice in one object is refused (a
// designer's second value would silently replace the first). Nesting is read without recursion
// and refused past kMaxJsonDepth levels, so neither the reader nor whatever later walks the value
// runs out of stack.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace plat {

// The deepest nesting of lists and objects a text may have (the game's templates use a few dozen).
inline constexpr size_t kMaxJsonDepth = 256;

// The value of `text`, or nothing with `error` set to "parse error at line L, column C: what".
std::optional<nlohmann::json> ReadJson(std::string_view text, std::string& error);

}  // namespace plat
