#include "platform/Locale.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Every record ever published stays alive until exit, so a reference handed out earlier never
// dangles when the settings change; changes are rare, so the list stays short.
struct TUserLocaleStore {
  std::mutex lock;
  std::vector<std::unique_ptr<const TFormatSettings>> records;
  std::atomic<const TFormatSettings*> current{nullptr};

  TUserLocaleStore() {
    records.push_back(std::make_unique<const TFormatSettings>());
    current.store(records.back().get(), std::memory_order_release);
  }
};

TUserLocaleStore& Store() {
  static TUserLocaleStore store;
  return store;
}

}  // namespace

const TFormatSettings& UserFormatSettings() {
  return *Store().current.load(std::memory_order_acquire);
}

void SetUserFormatSettings(const TFormatSettings& settings) {
  TUserLocaleStore& store = Store();
  std::lock_guard<std::mutex> guard(store.lock);
  store.records.push_back(std::make_unique<const TFormatSettings>(settings));
  store.current.store(store.records.back().get(), std::memory_order_release);
}

const TFormatSettings& UsFormatSettings() {
  static const TFormatSettings us;  // the defaults are the "en-US" conventions
  return us;
}
