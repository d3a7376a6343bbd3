// Help pages: the start page "Default.htm" of a local or web help folder, addressed by a
// help context as "#cshid=" + context, opened in the user's browser. When the local page
// is missing the user may name another location.
#pragma once

#include <string>

// The application's help location: a web folder ("http://" or "https://") or a local path
// whose folder holds the start page. Main thread.
std::string GetApplicationHelpFile();
void SetApplicationHelpFile(const std::string& location);

// Shows the dialog in which the user names another help location, preset to preset; true
// with the entered text when accepted. The window layer installs it; without it nobody is
// asked.
using THelpLocationDialog = bool (*)(const std::string& preset, std::string& entered);
void SetHelpLocationDialog(THelpLocationDialog dialog);

// The maker's web help folder offered when asking for another location.
constexpr const char* kWebHelpAddress = "https://help.vequor.example/WebHelp/";

bool IsWebHelpLocation(const std::string& location);
// "file://" and the absolute path, percent-encoded.
std::string FileUrlFromPath(const std::string& path);
// The start page's address for the location; empty when a local start page does not exist.
std::string HelpStartPageAddress(const std::string& location);
// The address with the "#cshid=" fragment, unless the context is "0".
std::string AddHelpContext(const std::string& address, const std::string& context);
// An entered location with the folder separator its kind needs at the end.
std::string HelpLocationWithSeparator(const std::string& entered);

bool ShowHelpByContext(const std::string& location, int context);
void ShowModelHelp(const std::string& modelName);
void OpenHelpPage(const std::string& location, const std::string& context);
bool AskForAnotherHelpLocation();
void ShowHelpLocationDialog();
void OpenURLInDefaultBrowser(const std::string& address);

// Answers of the help viewer to the help manager.
class TKsHelpViewer {
 public:
  std::string GetViewerName() const { return "KsHelpViewer"; }
  int UnderstandsKeyword(const std::string&) const { return 0; }
  bool CanShowTableOfContents() const { return true; }
  void ShowTableOfContents() const { ShowHelpByContext(GetApplicationHelpFile(), 0); }
  int UnderstandsTopic(const std::string&) const { return 0; }
  bool UnderstandsContext(int, const std::string&) const { return true; }
  void DisplayHelpByContext(int ContextID, const std::string& HelpFileName) const {
    ShowHelpByContext(HelpFileName, ContextID);
  }
};
