/*
 * Converts the settings record to and from JSON through its single field list. Equality compares
 * that JSON, so only listed fields count.
 */
#include "data/UserEtcInfo.h"

namespace data {

bool operator==(const UserEtcInfo& a, const UserEtcInfo& b) { return a.ToJson() == b.ToJson(); }

OrderedJson UserEtcInfo::ToJson() const { return WriteRecord(*this); }

// Only numbers: the text is always valid.
std::string UserEtcInfo::ToJsonText() const { return ToJson().dump(); }

std::optional<UserEtcInfo> UserEtcInfo::FromJsonText(std::string_view text, std::string* why) {
  return ReadRecord<UserEtcInfo>(text, "EtcUserInfo", why);
}

}  // namespace data
