#include "data/UserEtcInfo.h"

namespace data {

bool operator==(const UserEtcInfo& a, const UserEtcInfo& b) { return a.ToJson() == b.ToJson(); }

OrderedJson UserEtcInfo::ToJson() const {
  JsonWriter w;
  Fields(*this, w);
  return w.Take();
}

// Only numbers: the text is always valid.
std::string UserEtcInfo::ToJsonText() const { return ToJson().dump(); }

std::optional<UserEtcInfo> UserEtcInfo::FromJsonText(std::string_view text, std::string* why) {
  std::optional<OrderedJson> j = ParseProfileJson(text, why);
  if (!j) return std::nullopt;
  UserEtcInfo e;
  StrictReader r(*j, "EtcUserInfo");
  Fields(e, r);
  if (!r.ok()) {
    if (why) *why = r.error();
    return std::nullopt;
  }
  return e;
}

}  // namespace data
