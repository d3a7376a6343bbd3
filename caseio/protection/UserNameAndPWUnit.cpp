#include "caseio/protection/UserNameAndPWUnit.h"

#include <openssl/sha.h>

#include <algorithm>
#include <ctime>

#include "foundation/math/StreamCodecs.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"

namespace {

// UTF-16 code units of a UTF-8 text; malformed bytes count as U+FFFD.
std::u16string ToUtf16(const std::string& text) {
  std::u16string out;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::uint32_t cp = 0xFFFD;
    std::size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 6 && i + 1 < n) {
      cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
      len = 2;
    } else if ((c >> 4) == 14 && i + 2 < n) {
      cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
           (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
      len = 3;
    } else if ((c >> 3) == 30 && i + 3 < n) {
      cp = ((c & 0x07u) << 18) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 12) |
           ((static_cast<unsigned char>(text[i + 2]) & 0x3Fu) << 6) |
           (static_cast<unsigned char>(text[i + 3]) & 0x3Fu);
      len = 4;
    }
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp > 0xFFFF ? 0xFFFD : cp));
    }
    i += len;
  }
  return out;
}

class THeadlessIdentification : public IUserIdentification {
 public:
  bool Ask(std::string&, TSHA1Digest&) override { return false; }
  void ShowMessage(const std::string&) override {}
};

THeadlessIdentification gHeadless;
IUserIdentification* gAsker = &gHeadless;

double Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::tm day = local;
  day.tm_hour = 12;  // noon keeps daylight-saving shifts away from the day boundary
  day.tm_min = day.tm_sec = 0;
  const std::time_t t = std::mktime(&day);
  // Days from 30 December 1899 to 1 January 1970 are 25569.
  return static_cast<double>((t / 86400) + 25569);
}

constexpr std::int64_t kDigestBytes = 20;

}  // namespace

TSHA1Digest DigestOfPassword(const std::string& password) {
  TSHA1Digest d{};
  if (password.empty()) return d;
  const std::u16string units = ToUtf16(password);
  std::string bytes;
  bytes.reserve(units.size() * 2);
  for (char16_t u : units) {
    bytes.push_back(static_cast<char>(u & 0xFF));
    bytes.push_back(static_cast<char>(u >> 8));
  }
  bytes.resize(units.size());  // the first n bytes only, as stored digests were made
  SHA1(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), d.data());
  return d;
}

void ClearDigest(TSHA1Digest& digest) { digest.fill(0); }
bool IsEmptyDigest(const TSHA1Digest& digest) {
  return std::all_of(digest.begin(), digest.end(), [](std::uint8_t b) { return b == 0; });
}
bool DigestsEqual(const TSHA1Digest& a, const TSHA1Digest& b) { return a == b; }

std::uint8_t UserProtectionBlockForm(std::int32_t version, std::int32_t magic) {
  if (magic == 17000) return version >= 265 ? 3 : 2;
  if (version < 135) return 0;
  if (version < 143) return 1;
  if (version < 265) return 2;
  return 3;
}

TUserNameAndPW::TUserNameAndPW() : LimitDate(Today()) {}

std::string TUserNameAndPW::GetUserName(std::int32_t index) const {
  if (index < 0 || index >= static_cast<std::int32_t>(UserNameList.size())) return {};
  return UserNameList[static_cast<std::size_t>(index)];
}

bool TUserNameAndPW::FoundUserName(const std::string& name) const {
  return std::find(UserNameList.begin(), UserNameList.end(), name) != UserNameList.end();
}

namespace {

// Reads the block; names go to the list when one is given. Every count and length is
// checked against what remains before anything is allocated.
void ReadBlock(TStream& s, std::uint8_t form, std::vector<std::string>* names, TSHA1Digest* digest,
               double* limitDate, bool* useLimitDate) {
  if (form == 0) return;
  const bool utf8 = form >= 3;
  auto need = [&](std::int64_t n) {
    if (n < 0 || s.Remaining() < n) throw EReadError("User protection block cut short");
  };
  need(4);
  const auto n = s.ReadValue<std::int32_t>();
  const std::int64_t leastPerName = utf8 ? 4 : 2;
  if (n < 0) throw EReadError("Negative user name count");
  need(static_cast<std::int64_t>(n) * leastPerName);
  for (std::int32_t i = 0; i < n; ++i) {
    std::string name = ReadStringFromStream(s, utf8);
    if (names) names->push_back(std::move(name));
  }
  need(4);
  const auto len = s.ReadValue<std::int32_t>();
  if (len < 0) throw EReadError("Negative digest length");
  need(len);
  // Longer digests than SHA-1's are not written by anyone we know: keep 20, skip the rest.
  const std::int64_t kept = std::min<std::int64_t>(len, kDigestBytes);
  TSHA1Digest scratch{};
  TSHA1Digest& into = digest ? *digest : scratch;
  if (kept > 0) s.ReadBuffer(into.data(), kept);
  if (len > kept) s.Seek(len - kept, TSeekOrigin::soCurrent);
  if (form >= 2) {
    need(9);
    const auto date = s.ReadValue<double>();
    const auto use = s.ReadValue<std::uint8_t>();
    if (limitDate) *limitDate = date;
    if (useLimitDate) *useLimitDate = use != 0;
  }
}

}  // namespace

void TUserNameAndPW::ReadInfo(TStream& s, std::uint8_t form) {
  if (form == 0) return;
  UserNameList.clear();
  ReadBlock(s, form, &UserNameList, &PWDigest, &LimitDate, &UseLimitDate);
}

void TUserNameAndPW::ClassReadInfo(TStream& s, std::uint8_t form) {
  ReadBlock(s, form, nullptr, nullptr, nullptr, nullptr);
}

void TUserNameAndPW::WriteInfo(TStream& s, std::uint8_t form) const {
  if (form == 0) return;
  const bool utf8 = form >= 3;
  s.WriteValue<std::int32_t>(static_cast<std::int32_t>(UserNameList.size()));
  for (const std::string& name : UserNameList) WriteStringToStream(s, name, utf8);
  s.WriteValue<std::int32_t>(static_cast<std::int32_t>(kDigestBytes));
  s.WriteBuffer(PWDigest.data(), kDigestBytes);
  if (form >= 2) {
    s.WriteValue<double>(LimitDate);
    s.WriteValue<std::uint8_t>(UseLimitDate ? 1 : 0);
  }
}

IUserIdentification& UserIdentification() { return *gAsker; }
void SetUserIdentification(IUserIdentification* asker) { gAsker = asker ? asker : &gHeadless; }

bool AskUserIdentification(std::string& name, TSHA1Digest& digest) {
  name.clear();
  ClearDigest(digest);
  return UserIdentification().Ask(name, digest);
}

bool CheckCaseUserIdentification(TUserNameAndPW& protection) {
  const TSHA1Digest stored = protection.PWDigest;
  if (IsEmptyDigest(stored)) return true;
  for (;;) {
    std::string name;
    TSHA1Digest entered{};
    if (!AskUserIdentification(name, entered)) return false;
    if (!protection.FoundUserName(name)) {
      UserIdentification().ShowMessage(kMsgUserNameDoesNotMatch);
      continue;
    }
    if (DigestsEqual(entered, stored)) {
      protection.SetCurrentUserName(name);
      return true;
    }
    UserIdentification().ShowMessage(kMsgPasswordDoesNotMatch);
  }
}
