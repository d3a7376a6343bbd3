// The settings store file: loaded, walked key by key, read as the keyboard shortcuts kept in
// it, and written back.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/Settings.h"
#include "ui/core/KsShortCuts.h"

namespace {

// Reads every key and value, breadth first, so that deep files take no stack; the paths
// of the keys in the order visited.
std::vector<std::string> Walk(TSettingsStore& store) {
  std::vector<std::string> pending{""};
  for (std::size_t at = 0; at < pending.size() && at < 10000; ++at) {
    const std::string path = pending[at];
    for (const std::string& name : store.ValueNames(path)) {
      std::string text;
      int number = 0;
      store.ReadString(path, name, text);
      store.ReadInteger(path, name, number);
    }
    for (const std::string& sub : store.SubKeyNames(path))
      if (sub.find('\\') == std::string::npos) pending.push_back(path + "\\" + sub);
  }
  return pending;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ksfuzz::TScratchFile file("settings.ini");
  file.Write(std::string_view(reinterpret_cast<const char*>(data), size));
  {
    TSettingsStore store(file.Path());
    const std::vector<std::string> keys = Walk(store);
    // Any key may be where the shortcuts are kept.
    for (std::size_t k = 0; k < keys.size() && k < 64; ++k) {
      TKsShortCutActionList shortcuts;
      shortcuts.ReadFromRegistry(keys[k], store);
    }
    store.WriteInteger("Fuzz", "Touched", 1);  // makes Flush write the whole tree back
    if (!store.Flush()) std::abort();
  }
  // What was written reads back.
  TSettingsStore again(file.Path());
  int touched = 0;
  if (!again.ReadInteger("Fuzz", "Touched", touched) || touched != 1) std::abort();
  Walk(again);
  return 0;
}
