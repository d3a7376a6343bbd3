// Identity strings of objects: tagged, simple, unquoted and label forms.
#include <cctype>

#include "foundation/text/StringClassUnit.h"
#include "objects/core/KsObject.h"
#include "objects/core/KsObjectInternal.h"
#include "objects/core/KsObjectSettings.h"
#include "objects/core/KsObjectText.h"

namespace {
std::string OpenTag(int k) { return "<KEY" + std::to_string(k) + ">"; }
std::string CloseTag(int k) { return "</KEY" + std::to_string(k) + ">"; }

std::string KeyText(const TKsObject& obj, TSGFieldTypeRec key) {
  return ks_detail::Trim(obj.SGGetField(key.TheField, key.busloc, 6, 4));
}

std::string Quoted(const std::string& text) {
  std::string r = "'";
  for (char c : text) {
    r += c;
    if (c == '\'') r += '\'';
  }
  return r + "'";
}

// Primary (or secondary, falling back to primary) keys followed by the extra keys.
std::vector<TSGFieldTypeRec> IdentityKeys(const TKsObject& obj, bool secondary, int excludeExtra = 0) {
  const TKsObjectClassInfo& cls = obj.KsClass();
  int count = 0;
  TSGFieldTypeRecArray keys{};
  if (secondary) keys = cls.getKeyFieldsSecondary(count);
  if (!secondary || count == 0) keys = cls.getKeyFields(count);
  std::vector<TSGFieldTypeRec> result(keys.begin(), keys.begin() + count);
  if (excludeExtra >= 0)
    if (const auto extra = cls.getExtraKeyFields())
      for (int j = 0; j < extra->Count() - excludeExtra; ++j)
        result.push_back(TSGFieldTypeRec{extra->item(j)->TheField, extra->item(j)->busloc});
  return result;
}

std::string Tagged(const TKsObject& obj, bool secondary, bool includeObjectName) {
  std::string s = includeObjectName ? obj.objectName() : std::string();
  int k = 0;
  for (const TSGFieldTypeRec& key : IdentityKeys(obj, secondary)) {
    ++k;
    s += OpenTag(k) + KeyText(obj, key) + CloseTag(k);
  }
  return s;
}

std::string Simple(const TKsObject& obj, bool secondary, int excludeExtra = 0) {
  std::string s = obj.objectName();
  for (const TSGFieldTypeRec& key : IdentityKeys(obj, secondary, excludeExtra)) {
    s += ' ';
    s += Quoted(KeyText(obj, key));
  }
  return s;
}

std::string Unquoted(const TKsObject& obj, bool secondary, bool forceQuotes) {
  std::string s;
  for (const TSGFieldTypeRec& key : IdentityKeys(obj, secondary)) {
    const std::string text = KeyText(obj, key);
    s += " ";
    s += forceQuotes || text.find(' ') != std::string::npos ? "'" + text + "'" : text;
  }
  return s;
}
}  // namespace

std::string TKsObject::WhoAmI(bool IncludeObjectName) const { return Tagged(*this, false, IncludeObjectName); }
std::string TKsObject::WhoAmISecondary(bool IncludeObjectName) const { return Tagged(*this, true, IncludeObjectName); }

std::string TKsObject::whoAmI(TIDType IDby, bool IncludeObjectName) const { return whoAmI(IDby, IncludeObjectName, 0); }

std::string TKsObject::whoAmI(TIDType IDby, bool IncludeObjectName, int option) const {
  const std::string s = whoAmI(IDby, option);
  return IncludeObjectName ? ObjectNameForWhoAmI() + " " + s : s;
}

std::string TKsObject::whoAmI(TIDType, int) const { return WhoAmI(false); }
std::string TKsObject::whoAmI(std::int32_t, TIDType idBy, int option) const { return whoAmI(idBy, option); }

std::string TKsObject::whoAmINoSpaces(TIDType IDBy, bool IncludeObjectName) const {
  std::string s = whoAmI(IDBy, IncludeObjectName);
  std::string r;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == ' ') continue;
    // No-break space: U+00A0 in UTF-8, or the single byte of the ANSI code page.
    if (static_cast<unsigned char>(s[i]) == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xA0) {
      ++i;
      continue;
    }
    if (static_cast<unsigned char>(s[i]) == 0xA0) continue;
    r += s[i];
  }
  return r;
}

int TKsObject::whoAmINumericCompare(const TKsObject& other) const {
  const int byName = objectName().compare(other.objectName());
  if (byName != 0) return byName < 0 ? -1 : 1;
  int a = 0, b = 0;
  if (!StringClass::isInteger(ks_detail::Trim(whoAmI(idNum, false)), a) ||
      !StringClass::isInteger(ks_detail::Trim(other.whoAmI(idNum, false)), b))
    return 0;
  return a > b ? 1 : (a < b ? -1 : 0);
}

std::string TKsObject::WhoAmISimpleString() const { return Simple(*this, false); }
std::string TKsObject::WhoAmISimpleStringSecondary() const { return Simple(*this, true); }
std::string TKsObject::WhoAmISimpleStringNoExtraKeys(int excludeExtrapos) const {
  return Simple(*this, false, excludeExtrapos);
}
std::string TKsObject::WhoAmISimpleStringNoObjectNameAndUnnecessaryQuotes(bool ForceQuotes) const {
  return Unquoted(*this, false, ForceQuotes);
}
std::string TKsObject::WhoAmISimpleStringSecondaryNoObjectNameAndUnnecessaryQuotes() const {
  return Unquoted(*this, true, false);
}

std::string TKsObject::WhoAmIByKeyFieldStatus(TAuxDataKeyTypes how) const {
  if (how == adktSecondary) return WhoAmISimpleStringSecondary();
  if (how == adktLabel) {
    const std::string byLabel = WhoAmIByLabel();
    if (!ks_detail::Trim(byLabel).empty()) return byLabel;
  }
  return WhoAmISimpleString();
}

std::string TKsObject::WhoAmIByLabel() const {
  IKsDataModel* model = getDataModel();
  IKsLabelManager* labels = model ? model->objectLabels() : nullptr;
  if (labels == nullptr) return {};
  const std::string label = labels->getPrimaryLabelForObjectAsString(*this, "'", false);
  return label.empty() ? std::string() : ks_detail::Upper(objectName()) + " " + label;
}

std::string TKsObject::ConvertWhoAmIToWhoAmISimpleString(const std::string& S) {
  const std::size_t lt = S.find('<');
  if (lt == std::string::npos) return {};
  std::string result = ks_detail::Trim(std::string_view(S).substr(0, lt));
  const std::string rest = ks_detail::Trim(std::string_view(S).substr(lt));
  for (int k = 1;; ++k) {
    const std::string open = OpenTag(k);
    const std::size_t p = rest.find(open);
    if (p == std::string::npos) break;
    const std::size_t from = p + open.size();
    const std::size_t q = rest.find(CloseTag(k), from);
    const std::string text = rest.substr(from, q == std::string::npos ? std::string::npos : q - from);
    result += " '" + ks_detail::Trim(text) + "'";
  }
  return result;
}
