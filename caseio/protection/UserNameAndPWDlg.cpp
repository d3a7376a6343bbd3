#include "caseio/protection/UserNameAndPWDlg.h"

#include <algorithm>

#include "foundation/captions/CaptionLookup.h"

namespace {

constexpr const char* kUnit = "UserNameAndPWDlg";

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
    if (ca >= 'a' && ca <= 'z') ca = static_cast<unsigned char>(ca - 32);
    if (cb >= 'a' && cb <= 'z') cb = static_cast<unsigned char>(cb - 32);
    if (ca != cb) return false;
  }
  return true;
}

// Length in UTF-16 code units, as the limits count.
int Utf16Length(const std::string& s) {
  int n = 0;
  for (unsigned char c : s) {
    if ((c & 0xC0) != 0x80) n += (c >= 0xF0) ? 2 : 1;
  }
  return n;
}

std::string LengthMessage(const char* key, int least, int most) {
  return GetMSGCaption(kUnit, std::string(key) + ":1") + std::to_string(least) + "-" + std::to_string(most) +
         GetMSGCaption(kUnit, std::string(key) + ":2");
}

}  // namespace

std::string PasswordFiller() {
  std::string s;
  for (int i = 0; i < 9; ++i) s += "0123456789";
  return s;
}

TUserNameAndPWDlgModel::TUserNameAndPWDlgModel(bool setMode) : setMode_(setMode) {}

void TUserNameAndPWDlgModel::SetUNameAndPW(const std::vector<std::string>& names, const std::string& currentUser,
                                           const TSHA1Digest& digest, double date, bool useDate) {
  ComboItems = names;
  ComboIndex = -1;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (SameIgnoringCase(names[i], currentUser)) {
      ComboIndex = static_cast<std::int32_t>(i);
      UserName = names[i];
      break;
    }
  UserNameChanged();
  names_ = names;
  if (IsEmptyDigest(digest)) {
    Password1.clear();
    Password2.clear();
    Password1Modified = Password2Modified = true;
  } else {
    Password1 = Password2 = PasswordFiller();
    Password1Modified = Password2Modified = false;
  }
  digest_ = digest;
  Date = date;
  UseDate = useDate;
}

void TUserNameAndPWDlgModel::GetUNameAndPW(std::vector<std::string>& names, std::string& name, TSHA1Digest& digest,
                                           double& date, bool& useDate) const {
  if (names_) names = *names_;
  name = UserName;
  if (Password1Modified || Password2Modified)
    digest = Password1.empty() ? TSHA1Digest{} : DigestOfPassword(Password1);
  else
    digest = digest_;
  date = Date;
  useDate = UseDate;
}

void TUserNameAndPWDlgModel::UserNameChanged() {
  const int n = Utf16Length(UserName);
  AddDeleteEnabled = n >= MinUserNameLength && n <= MaxUserNameLength;
}

void TUserNameAndPWDlgModel::PasswordEntered(int box) {
  if (box == 1) {
    Password1.clear();
    Password1Modified = true;
  } else {
    Password2.clear();
    Password2Modified = true;
  }
}

void TUserNameAndPWDlgModel::RefillCombo() { ComboItems = names_ ? *names_ : std::vector<std::string>{}; }

void TUserNameAndPWDlgModel::AddUserName() {
  if (UserName.empty() || !names_) return;
  for (const auto& n : *names_)
    if (SameIgnoringCase(n, UserName)) return;
  names_->push_back(UserName);
  RefillCombo();
  ComboIndex = static_cast<std::int32_t>(ComboItems.size()) - 1;
}

void TUserNameAndPWDlgModel::DeleteUserName() {
  if (!names_) return;
  auto it = std::find_if(names_->begin(), names_->end(), [&](const std::string& n) { return SameIgnoringCase(n, UserName); });
  if (it != names_->end()) names_->erase(it);
  RefillCombo();
  ComboIndex = ComboItems.empty() ? -1 : 0;
  UserName = ComboItems.empty() ? std::string() : ComboItems[0];
  UserNameChanged();
}

void TUserNameAndPWDlgModel::RemovePassword() {
  Password1.clear();
  Password2.clear();
  Password1Modified = Password2Modified = true;
}

void TUserNameAndPWDlgModel::ClearAll() {
  RemovePassword();
  UserName.clear();
  if (names_) names_->clear();
  ComboItems.clear();
  ComboIndex = -1;
  UserNameChanged();
}

std::optional<std::string> TUserNameAndPWDlgModel::ValidateEntries() const {
  if (setMode_ && (Password1Modified || Password2Modified) && Password1 != Password2)
    return GetMSGCaption(kUnit, "KsT_Msg_PasswordDoesNotMatch");
  const int pw = Utf16Length(Password1);
  if (Password1Modified && !Password1.empty() && (pw < MinPasswordLength || pw > MaxPasswordLength))
    return LengthMessage("KsT_Msg_PasswordHasToBeCharactersLong", MinPasswordLength, MaxPasswordLength);
  const int un = Utf16Length(UserName);
  const bool nameOK = (un >= MinUserNameLength && un <= MaxUserNameLength) ||
                      (UserName.empty() && names_ && !names_->empty()) || (UserName.empty() && Password1.empty());
  if (!nameOK) return LengthMessage("KsT_Msg_UserNameHasToBeCharactersLong", MinUserNameLength, MaxUserNameLength);
  return std::nullopt;
}
