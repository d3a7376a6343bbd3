#include "ui/core/HelpAddress.h"

#include <atomic>

#include "foundation/numtext/NumberFormat.h"
#include "platform/FileUtils.h"
#include "platform/OpenUrl.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"
#include "ui/core/MessageLogCaptions.h"

namespace {

constexpr const char* kStartPage = "Default.htm";
constexpr const char* kMainFormUnitTag = "frmMain";

std::string& HelpLocation() {
  static std::string location;
  return location;
}

std::atomic<THelpLocationDialog> locationDialog{nullptr};

bool StartsWithText(const std::string& s, std::string_view prefix) {
  return s.size() >= prefix.size() && SameText(std::string_view(s).substr(0, prefix.size()), prefix);
}

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

std::string GetApplicationHelpFile() { return HelpLocation(); }
void SetApplicationHelpFile(const std::string& location) { HelpLocation() = location; }
void SetHelpLocationDialog(THelpLocationDialog dialog) { locationDialog.store(dialog); }

bool IsWebHelpLocation(const std::string& location) {
  const std::string t = TrimLeft(location);
  return StartsWithText(t, "http://") || StartsWithText(t, "https://");
}

std::string FileUrlFromPath(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const std::string absolute = ExpandFileName(NativePath(path));
  std::string url = "file://";
  for (const unsigned char c : absolute) {
    if (IsUnreserved(c) || c == '/') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

std::string HelpStartPageAddress(const std::string& location) {
  if (IsWebHelpLocation(location)) {
    std::string folder = Trim(location);
    if (folder.back() != '/') folder += '/';
    return folder + kStartPage;
  }
  if (Trim(location).empty()) return std::string();
  const std::string page = NativePath(ExtractFilePath(location) + kStartPage);
  if (!FileExists(page)) return std::string();
  return FileUrlFromPath(page);
}

std::string AddHelpContext(const std::string& address, const std::string& context) {
  if (context == "0") return address;
  return address + "#cshid=" + context;
}

std::string HelpLocationWithSeparator(const std::string& entered) {
  if (IsWebHelpLocation(entered)) return entered.empty() || entered.back() == '/' ? entered : entered + "/";
  // Local folders end in the platform's separator (either one is taken as a separator).
  if (!entered.empty() && (entered.back() == '/' || entered.back() == '\\')) return entered;
  return entered + PathDelim;
}

bool ShowHelpByContext(const std::string& location, int context) {
  OpenHelpPage(location, IntToStrWidth(context, -1));
  return true;
}

void ShowModelHelp(const std::string& modelName) {
  OpenHelpPage(GetApplicationHelpFile(), "TSModels_" + modelName);
}

void OpenHelpPage(const std::string& location, const std::string& context) {
  std::string current = location;
  for (;;) {
    const std::string address = HelpStartPageAddress(current);
    if (!address.empty()) {
      OpenURLInDefaultBrowser(AddHelpContext(address, context));
      return;
    }
    if (!AskForAnotherHelpLocation()) return;
    current = GetApplicationHelpFile();
  }
}

bool AskForAnotherHelpLocation() {
  const std::string text = UnitMsgCaption(kMainFormUnitTag, "KsT_Msg_UnableOpenHelpFile") +
                           GetApplicationHelpFile() + "\n" +
                           UnitMsgCaption(kMainFormUnitTag, "KsT_Msg_WouldLikeBrowseAnotherHTML");
  if (ShowMessageDialog(text, mtInformation, mbYes | mbNo, 0, mrNo, false) != mrYes) return false;
  ShowHelpLocationDialog();
  return true;
}

void ShowHelpLocationDialog() {
  THelpLocationDialog dialog = locationDialog.load();
  std::string entered;
  if (dialog && dialog(kWebHelpAddress, entered)) SetApplicationHelpFile(HelpLocationWithSeparator(entered));
}

void OpenURLInDefaultBrowser(const std::string& address) {
  // A browser that cannot be started is not reported.
  OpenUrl(address);
}
