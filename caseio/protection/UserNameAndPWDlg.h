// The logic of the user identification dialog, free of any toolkit: enter mode asks for one
// name and the password, set mode edits the allowed names and the password. Only the
// digest of the password leaves the dialog, never its text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "caseio/protection/UserNameAndPWUnit.h"

constexpr int MinUserNameLength = 4, MaxUserNameLength = 32;
constexpr int MinPasswordLength = 4, MaxPasswordLength = 64;

// Shown in both password boxes of set mode when a password exists: longer than any valid
// password, so it never passes for one.
std::string PasswordFiller();

class TUserNameAndPWDlgModel {
 public:
  explicit TUserNameAndPWDlgModel(bool setMode);

  bool SetMode() const { return setMode_; }
  void SetUNameAndPW(const std::vector<std::string>& names, const std::string& currentUser,
                     const TSHA1Digest& digest, double date, bool useDate);
  void GetUNameAndPW(std::vector<std::string>& names, std::string& name, TSHA1Digest& digest, double& date,
                     bool& useDate) const;

  // The edits as the window shows them.
  std::string UserName;
  std::string Password1, Password2;
  bool Password1Modified = false, Password2Modified = false;
  double Date = 0;
  bool UseDate = false;
  // The names of the combo box (set mode), and the one selected (-1: none).
  std::vector<std::string> ComboItems;
  std::int32_t ComboIndex = -1;
  bool AddDeleteEnabled = false;

  // Events of the window.
  void UserNameChanged();
  void PasswordEntered(int box);  // 1 or 2: the filler never survives editing
  void AddUserName();
  void DeleteUserName();
  void RemovePassword();
  void ClearAll();
  // The first failing OK rule's message, or nothing when OK may close the dialog.
  std::optional<std::string> ValidateEntries() const;

 private:
  void RefillCombo();

  bool setMode_;
  std::optional<std::vector<std::string>> names_;  // the working list, set mode only
  TSHA1Digest digest_{};
};
