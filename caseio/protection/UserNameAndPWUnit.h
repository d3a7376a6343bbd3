// The case's own access protection: allowed user names and the SHA-1 digest of a password,
// carried in the binary case file's header, and the identification asked when a protected
// case is opened. The password text is never kept; only its digest.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TStream;

using TSHA1Digest = std::array<std::uint8_t, 20>;

// SHA-1 of the first n bytes of the password's UTF-16LE form, n being its count of UTF-16
// code units: the digests already stored in case files were made that way. An empty
// password is never hashed; its digest is all zero.
TSHA1Digest DigestOfPassword(const std::string& password);
void ClearDigest(TSHA1Digest& digest);
bool IsEmptyDigest(const TSHA1Digest& digest);
bool DigestsEqual(const TSHA1Digest& a, const TSHA1Digest& b);

// Form of the user-protection block in a case file of this version and magic (0: none).
std::uint8_t UserProtectionBlockForm(std::int32_t version, std::int32_t magic);

class TUserNameAndPW {
 public:
  TUserNameAndPW();

  std::vector<std::string> UserNameList;
  TSHA1Digest PWDigest{};
  double LimitDate = 0;  // days since 30 December 1899
  bool UseLimitDate = false;

  std::string GetUserName(std::int32_t index) const;
  bool HasEmptyPassword() const { return IsEmptyDigest(PWDigest); }
  // Exact and case-sensitive.
  bool FoundUserName(const std::string& name) const;
  void SetCurrentUserName(const std::string& name) { fCurrentUserName = name; }
  const std::string& GetCurrentUserName() const { return fCurrentUserName; }

  // The block of the given form (0 reads and writes nothing). Counts and lengths are checked
  // against the bytes that remain; a damaged block raises EReadError.
  void ReadInfo(TStream& s, std::uint8_t form);
  static void ClassReadInfo(TStream& s, std::uint8_t form);
  void WriteInfo(TStream& s, std::uint8_t form) const;

 private:
  std::string fCurrentUserName;
};

// How identification reaches the user. The default has no one to ask: it answers Cancel, so
// a protected case opened headless or under automation is refused (file error 42).
class IUserIdentification {
 public:
  virtual ~IUserIdentification() = default;
  // Enter mode of the identification dialog; false on Cancel.
  virtual bool Ask(std::string& name, TSHA1Digest& digest) = 0;
  virtual void ShowMessage(const std::string& text) = 0;
};
IUserIdentification& UserIdentification();
// Installs the asker (null puts the headless one back); the caller keeps ownership.
void SetUserIdentification(IUserIdentification* asker);

inline constexpr const char* kMsgUserNameDoesNotMatch =
    "User name does not match user names list in file. Try again or click Cancel to stop";
inline constexpr const char* kMsgPasswordDoesNotMatch =
    "Password does not match password in file. Try again or click Cancel to stop";

bool AskUserIdentification(std::string& name, TSHA1Digest& digest);
// True when the case is not protected or the user identified; false on Cancel.
bool CheckCaseUserIdentification(TUserNameAndPW& protection);
