#include "objects/auxfile/AuxFileRequests.h"

#include <map>
#include <mutex>

#include "objects/auxfile/LocalStreamHolder.h"

namespace {
struct TRequestTable {
  std::mutex lock;
  std::map<std::uintptr_t, std::unique_ptr<TAuxFileLoadRequest>> waiting;
  std::uintptr_t next = 1;
  HWND window = 0;
};
TRequestTable& Table() {
  static TRequestTable table;
  return table;
}

std::uintptr_t Store(std::unique_ptr<TAuxFileLoadRequest> request) {
  TRequestTable& t = Table();
  std::lock_guard guard(t.lock);
  const std::uintptr_t number = t.next++;
  t.waiting.emplace(number, std::move(request));
  return number;
}

std::unique_ptr<TAuxFileLoadRequest> Make(std::uint8_t kind, const std::string& fileName, void* target,
                                          std::uint8_t option1, TCreateIfNotFoundOption create,
                                          const std::vector<TKsObjectClass>* types, std::uint8_t option2,
                                          std::uint8_t option3) {
  auto r = std::make_unique<TAuxFileLoadRequest>();
  r->Kind = kind;
  r->FileName = LocalStreamHolder().GetRealFileName(fileName);
  r->Target = target;
  r->Option1 = option1;
  r->Create = create;
  if (types != nullptr) r->Types = *types;
  r->Option2 = option2;
  r->Option3 = option3;
  return r;
}

HWND Window() {
  std::lock_guard guard(Table().lock);
  return Table().window;
}

bool Post(HWND caller, std::unique_ptr<TAuxFileLoadRequest> request) {
  const HWND window = Window();
  if (window == 0) return false;
  const std::uintptr_t number = Store(std::move(request));
  if (PostMessage(window, KsMsgAuxFileLoadRequest, number, static_cast<std::intptr_t>(caller))) return true;
  TakeAuxFileLoadRequest(number);
  return false;
}
}  // namespace

void SetAuxFileRequestWindow(HWND window) {
  std::lock_guard guard(Table().lock);
  Table().window = window;
}

bool PostAuxFileLoadRequest(HWND caller, const std::string& fileName, void* target, std::uint8_t option1,
                            TCreateIfNotFoundOption create, const std::vector<TKsObjectClass>* types,
                            std::uint8_t option2, std::uint8_t option3) {
  return Post(caller, Make(0, fileName, target, option1, create, types, option2, option3));
}

std::intptr_t SendAuxFileLoadRequest(const std::string& fileName, void* target, std::uint8_t option1,
                                     TCreateIfNotFoundOption create, const std::vector<TKsObjectClass>* types,
                                     std::uint8_t option2, std::uint8_t option3) {
  const HWND window = Window();
  if (window == 0) return 0;
  const std::uintptr_t number = Store(Make(0, fileName, target, option1, create, types, option2, option3));
  const std::intptr_t answer = SendMessage(window, KsMsgAuxFileLoadRequest, number, 0);
  TakeAuxFileLoadRequest(number);  // a receiver that did not take it leaves nothing behind
  return answer;
}

bool ReadAuxFileFromStringGridAsync(HWND caller, const std::string& fileName, TKsGenericDataModel* model,
                                    TCreateIfNotFoundOption create, const std::vector<TKsObjectClass>* types) {
  return Post(caller, Make(1, fileName, model, 0, create, types, 0, 0));
}

std::unique_ptr<TAuxFileLoadRequest> TakeAuxFileLoadRequest(std::uintptr_t requestNumber) {
  TRequestTable& t = Table();
  std::lock_guard guard(t.lock);
  const auto it = t.waiting.find(requestNumber);
  if (it == t.waiting.end()) return nullptr;
  auto request = std::move(it->second);
  t.waiting.erase(it);
  return request;
}
