#include "foundation/events/Events.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <string>

namespace {
constexpr std::uint32_t kListLockTimeoutMs = 10000;

// Change brackets, per change type, shared by every change event.
struct TChangeState {
  std::shared_mutex Lock;
  std::int32_t Counter[kPSChangeTypeCount] = {};
  std::uint8_t Pending = 0;  // bit t: dispatch when the bracket of type t closes
};

TChangeState& ChangeState() {
  static TChangeState state;
  return state;
}

std::mutex dispatcherMutex;
std::shared_ptr<TKsEventDispatcher> dispatcher;
}  // namespace

void TKsEvent::Dispatch() {
  if (!CanDispatch()) return;
  std::shared_ptr<TKsEvent> self = weak_from_this().lock();
  if (!self) throw EKsEventError("An event must be held by a shared pointer to be dispatched");
  TThreadPool::Default().QueueTask([self] {
    if (auto d = CurrentEventDispatcher()) d->DispatchEvent(self);
  });
}

void TKsPSChangeEvent::BeginChange(bool notifyAtEnd) {
  auto& s = ChangeState();
  std::unique_lock lock(s.Lock);
  const std::uint8_t bit = static_cast<std::uint8_t>(1u << FPSChangeType);
  if (s.Counter[FPSChangeType] == 0) s.Pending = notifyAtEnd ? (s.Pending | bit) : (s.Pending & ~bit);
  ++s.Counter[FPSChangeType];
}

void TKsPSChangeEvent::EndChange() {
  auto& s = ChangeState();
  bool dispatchNow = false;
  {
    std::unique_lock lock(s.Lock);
    // An EndChange without its BeginChange is ignored: a negative count would silence
    // every later event of the type.
    if (s.Counter[FPSChangeType] == 0) return;
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << FPSChangeType);
    if (--s.Counter[FPSChangeType] == 0 && (s.Pending & bit)) {
      s.Pending &= static_cast<std::uint8_t>(~bit);
      dispatchNow = true;
    }
  }
  if (dispatchNow) Dispatch();
}

bool TKsPSChangeEvent::CanDispatch() const {
  auto& s = ChangeState();
  std::shared_lock lock(s.Lock);
  return s.Counter[FPSChangeType] == 0;
}

TKsEventDispatcher::TKsEventDispatcher() {
  if (!IsMainThread()) throw EKsEventError("Unexpected TKsEventDispatcher creation in alternate thread!");
}

TKsEventDispatcher::~TKsEventDispatcher() {
  // Deliveries hold the dispatcher, so none runs any more; the lists only hold pointers.
  for (auto& list : FResponderList) list.clear();
  FRegistrations.clear();
}

void TKsEventDispatcher::Lock() {
  const TWaitResult r = FResponderListLock.Acquire(kListLockTimeoutMs);
  if (r != wrSignaled) throw EKsEventError("FResponderListLock Failure: " + std::to_string(static_cast<int>(r)));
}

bool TKsEventDispatcher::IsListed(const std::vector<IKsEventResponder*>& list, IKsEventResponder* r) const {
  return std::find(list.begin(), list.end(), r) != list.end();
}

void TKsEventDispatcher::AddEventResponder(IKsEventResponder* responder, std::initializer_list<TEventType> events) {
  if (!IsMainThread()) throw EKsEventError("Unexpected AddEventResponder() in alternate thread!");
  if (!responder) return;
  Lock();
  std::lock_guard guard(FResponderListLock, std::adopt_lock);
  auto add = [&](TEventType k) {
    auto& list = FResponderList[k];
    if (IsListed(list, responder)) return;
    list.push_back(responder);
    TRegistration& reg = FRegistrations[responder];
    if (reg.Lists++ == 0) reg.Generation = FNextGeneration++;
  };
  if (std::find(events.begin(), events.end(), etAll) != events.end()) {
    add(etAll);
    return;
  }
  for (TEventType k : events)
    if (k < kEventTypeCount) add(k);
}

void TKsEventDispatcher::RemoveEventResponder(IKsEventResponder* responder) {
  if (!IsMainThread()) throw EKsEventError("Unexpected RemoveEventResponder() in alternate thread!");
  Lock();
  std::unique_lock guard(FResponderListLock, std::adopt_lock);
  for (auto& list : FResponderList) {
    auto it = std::find(list.begin(), list.end(), responder);
    if (it != list.end()) list.erase(it);
  }
  auto reg = FRegistrations.find(responder);
  if (reg == FRegistrations.end()) return;
  // No call starts from now on; one already running on a pool thread ends before the
  // window that owns the responder may go away.
  reg->second.Generation = 0;
  reg->second.Lists = 0;
  FCallEnded.wait(guard, [&] { return FRegistrations[responder].Running == 0; });
  FRegistrations.erase(responder);
}

void TKsEventDispatcher::DispatchEvent(const std::shared_ptr<IKsEvent>& evt) {
  if (IsMainThread()) throw EKsEventError("Unexpected DispatchEvent() in main thread!");
  if (!evt) return;
  const TEventType k = evt->GetEventType();
  std::vector<TCopied> copy;
  {
    Lock();
    std::lock_guard guard(FResponderListLock, std::adopt_lock);
    auto take = [&](TEventType list) {
      for (IKsEventResponder* r : FResponderList[list]) copy.push_back({r, FRegistrations[r].Generation});
    };
    if (k != etAll && k < kEventTypeCount) {
      take(k);
      take(etAll);
    } else {
      for (int list = 0; list < kEventTypeCount; ++list) take(static_cast<TEventType>(list));
    }
  }
  for (const TCopied& c : copy) {
    {
      Lock();
      std::lock_guard guard(FResponderListLock, std::adopt_lock);
      auto reg = FRegistrations.find(c.Responder);
      // Gone, or removed and registered again since the copy: not the responder we copied.
      if (reg == FRegistrations.end() || reg->second.Generation != c.Generation) continue;
      ++reg->second.Running;
    }
    struct TCallEnd {
      TKsEventDispatcher* d;
      IKsEventResponder* r;
      ~TCallEnd() {
        d->FResponderListLock.lock();
        --d->FRegistrations[r].Running;
        d->FResponderListLock.unlock();
        d->FCallEnded.notify_all();
      }
    } callEnd{this, c.Responder};
    c.Responder->HandleEvent(evt);
  }
}

IKsEventResponders& GetEventResponders() {
  std::lock_guard lock(dispatcherMutex);
  if (!dispatcher) dispatcher = std::make_shared<TKsEventDispatcher>();
  return *dispatcher;
}

std::shared_ptr<TKsEventDispatcher> CurrentEventDispatcher() {
  std::lock_guard lock(dispatcherMutex);
  return dispatcher;
}

void FreeEventDispatcher() {
  std::shared_ptr<TKsEventDispatcher> old;
  {
    std::lock_guard lock(dispatcherMutex);
    old.swap(dispatcher);
  }
}
