#include "foundation/events/References.h"

#include <algorithm>
#include <deque>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace {
struct TPausedNotification {
  IReferenceNotificationSubscriber* TheSubscriber;
  TKsObject* TheController;
  TKsObjectClass TheControllerClass;
  TNotificationType TheNotification;
  auto Key() const { return std::tie(TheSubscriber, TheController, TheControllerClass, TheNotification); }
  bool operator<(const TPausedNotification& o) const { return Key() < o.Key(); }
};

using TUnsubscribedWhilePaused = std::pair<TKsObject*, IReferenceNotificationSubscriber*>;

// Pause counts per class; a pause of a class covers every class derived from it.
class TClassPauseCounter {
 public:
  void PauseClass(TKsObjectClass c) {
    ++counts_[c];
    ClearCaches();
  }
  bool UnpauseClass(TKsObjectClass c) {
    ClearCaches();
    auto it = counts_.find(c);
    if (it == counts_.end()) return false;
    if (--it->second != 0) return false;
    counts_.erase(it);
    return true;
  }
  bool IsClassPaused(TKsObjectClass c) {
    if (paused_.count(c)) return true;
    if (notPaused_.count(c)) return false;
    if (counts_.empty()) return false;
    std::vector<TKsObjectClass> walked;
    for (TKsObjectClass k = c; k != nullptr; k = k->ClassParent()) {
      walked.push_back(k);
      if (counts_.count(k)) {
        paused_.insert(walked.begin(), walked.end());
        return true;
      }
    }
    notPaused_.insert(walked.begin(), walked.end());
    return false;
  }

 private:
  void ClearCaches() {
    paused_.clear();
    notPaused_.clear();
  }
  std::unordered_map<TKsObjectClass, std::int32_t> counts_;
  std::unordered_set<TKsObjectClass> paused_, notPaused_;
};

struct TPairHash {
  std::size_t operator()(const TUnsubscribedWhilePaused& p) const {
    return std::hash<const void*>()(p.first) * 31 + std::hash<const void*>()(p.second);
  }
};

struct TNotificationState {
  std::int32_t PauseCount = 0;
  std::deque<TPausedNotification> PausedNotifications;
  std::set<TPausedNotification> QueuedNotificationSet;
  std::unordered_set<TUnsubscribedWhilePaused, TPairHash> UnsubscribedWhilePausedSet;
  std::deque<std::function<void()>> PostNotificationActions;
  TClassPauseCounter SubscriberClassPauses;
  TClassPauseCounter PublisherClassPauses;
};

TNotificationState& State() {
  static TNotificationState state;
  return state;
}

void Queue(const TPausedNotification& n) {
  auto& s = State();
  if (s.QueuedNotificationSet.insert(n).second) s.PausedNotifications.push_back(n);
}

void DeliverPausedNotifications(TKsObjectClass forClass) {
  auto& s = State();
  if (s.PauseCount > 0 && forClass == nullptr) return;
  std::deque<TPausedNotification> kept;
  auto dropped = [&](const TPausedNotification& n) {
    return s.UnsubscribedWhilePausedSet.count({n.TheController, n.TheSubscriber}) != 0;
  };
  try {
    while (!s.PausedNotifications.empty()) {
      const TPausedNotification n = s.PausedNotifications.front();
      s.PausedNotifications.pop_front();
      if (dropped(n)) {
        // Forget it entirely, so a later subscription of the same pair can queue again.
        s.QueuedNotificationSet.erase(n);
        continue;
      }
      const bool held = s.SubscriberClassPauses.IsClassPaused(n.TheSubscriber->NotificationClass()) ||
                        s.PublisherClassPauses.IsClassPaused(n.TheControllerClass);
      if (held && n.TheControllerClass != forClass) {
        kept.push_back(n);
        continue;
      }
      s.QueuedNotificationSet.erase(n);
      n.TheSubscriber->HandleReferenceNotification(n.TheController, n.TheNotification);
    }
  } catch (...) {
    // Whatever this pass did not reach stays queued behind what it held back; the record
    // of unsubscriptions stays too, so none of those reaches a subscriber that left.
    kept.insert(kept.end(), s.PausedNotifications.begin(), s.PausedNotifications.end());
    s.PausedNotifications.swap(kept);
    throw;
  }
  // A handler may have unsubscribed a pair this pass had already held back.
  std::erase_if(kept, [&](const TPausedNotification& n) {
    if (!dropped(n)) return false;
    s.QueuedNotificationSet.erase(n);
    return true;
  });
  s.UnsubscribedWhilePausedSet.clear();
  kept.insert(kept.end(), s.PausedNotifications.begin(), s.PausedNotifications.end());
  s.PausedNotifications.swap(kept);
}
}  // namespace

TReferenceNotificationPublisher::TReferenceNotificationPublisher(IReferenceNotificationController* controller)
    : FControllerObj(controller) {
  if (!controller) throw EReferenceNotificationError("Controller must support IInterface.");
}

TReferenceNotificationPublisher::~TReferenceNotificationPublisher() {
  if (!FDestroying) {
    try {
      NotifyDestroying();
    } catch (...) {
      // A destructor cannot pass it on; the subscribers before the failing one were told.
    }
  }
}

void TReferenceNotificationPublisher::NotifyDestroying() {
  if (FDestroying) return;
  FDestroying = true;
  NotifySubscribers(ntFree);
}

TReferenceNotificationPublisher::TSubscriberList& TReferenceNotificationPublisher::GetSubscriberList() {
  if (!FList_DONTUSE) FList_DONTUSE = std::make_unique<TSubscriberList>();
  return *FList_DONTUSE;
}

bool TReferenceNotificationPublisher::IsSubscribed(IReferenceNotificationSubscriber* obj) const {
  return FList_DONTUSE && std::binary_search(FList_DONTUSE->begin(), FList_DONTUSE->end(), obj);
}

void TReferenceNotificationPublisher::ReferenceSubscribe(IReferenceNotificationSubscriber* obj) {
  if (FDestroying)
    throw EReferenceNotificationError("Cannot subscribe to reference notification publisher during destruction");
  if (!obj) throw EReferenceNotificationError("Subscribing object must support IReferenceNotificationSubscriber");
  auto& list = GetSubscriberList();
  auto it = std::lower_bound(list.begin(), list.end(), obj);
  if (it == list.end() || *it != obj) list.insert(it, obj);
}

void TReferenceNotificationPublisher::ReferenceUnsubscribe(IReferenceNotificationSubscriber* obj) {
  if (FDestroying)
    throw EReferenceNotificationError("Cannot unsubscribe from reference notification publisher during destruction");
  if (!obj) throw EReferenceNotificationError("Unsubscribing object must support IReferenceNotificationSubscriber");
  auto& s = State();
  if (s.PauseCount > 0 || s.SubscriberClassPauses.IsClassPaused(obj->NotificationClass()) ||
      s.PublisherClassPauses.IsClassPaused(FControllerObj->NotificationClass()))
    s.UnsubscribedWhilePausedSet.insert({FControllerObj->NotificationObject(), obj});
  if (!FList_DONTUSE) return;
  auto& list = *FList_DONTUSE;
  auto it = std::lower_bound(list.begin(), list.end(), obj);
  if (it == list.end() || *it != obj) return;
  list.erase(it);
  if (list.empty()) {
    FList_DONTUSE.reset();
    if (auto* events = dynamic_cast<IReferenceNotificationPublisherEvents*>(FControllerObj))
      events->LastSubscriberRemoved();
  }
}

void TReferenceNotificationPublisher::ReferenceNotify(TNotificationType notification) {
  if (FDestroying)
    throw EReferenceNotificationError("Cannot send notification from reference notification publisher during destruction");
  NotifySubscribers(notification);
}

void TReferenceNotificationPublisher::NotifySubscribers(TNotificationType notification) {
  auto& s = State();
  if (FList_DONTUSE) {
    TKsObject* const k = FControllerObj->NotificationObject();
    const TKsObjectClass kClass = FControllerObj->NotificationClass();
    // Handlers may unsubscribe (and free) other subscribers: walk a copy and skip those gone.
    const TSubscriberList subscribers = *FList_DONTUSE;
    const bool allPaused = s.PauseCount > 0 || s.PublisherClassPauses.IsClassPaused(kClass);
    for (IReferenceNotificationSubscriber* sub : subscribers) {
      if (!IsSubscribed(sub)) continue;
      if (allPaused || s.SubscriberClassPauses.IsClassPaused(sub->NotificationClass()))
        Queue({sub, k, kClass, notification});
      else
        sub->HandleReferenceNotification(k, notification);
    }
  }
  while (!s.PostNotificationActions.empty()) {
    std::function<void()> action = std::move(s.PostNotificationActions.front());
    s.PostNotificationActions.pop_front();
    action();
  }
}

void TReferenceNotificationPublisher::PauseNotifications() { ++State().PauseCount; }

void TReferenceNotificationPublisher::UnpauseNotifications() {
  auto& s = State();
  if (s.PauseCount <= 0) return;
  --s.PauseCount;
  DeliverPausedNotifications(nullptr);
}

void TReferenceNotificationPublisher::PauseNotificationsForSubscriberClasses(
    std::initializer_list<TKsObjectClass> classes) {
  for (TKsObjectClass c : classes) State().SubscriberClassPauses.PauseClass(c);
}

void TReferenceNotificationPublisher::UnpauseNotificationsForSubscriberClasses(
    std::initializer_list<TKsObjectClass> classes) {
  bool reachedZero = false;
  for (TKsObjectClass c : classes) reachedZero = State().SubscriberClassPauses.UnpauseClass(c) || reachedZero;
  if (reachedZero) DeliverPausedNotifications(nullptr);
}

void TReferenceNotificationPublisher::PauseNotificationsForPublisherClasses(
    std::initializer_list<TKsObjectClass> classes) {
  for (TKsObjectClass c : classes) State().PublisherClassPauses.PauseClass(c);
}

void TReferenceNotificationPublisher::UnpauseNotificationsForPublisherClasses(
    std::initializer_list<TKsObjectClass> classes) {
  bool reachedZero = false;
  for (TKsObjectClass c : classes) reachedZero = State().PublisherClassPauses.UnpauseClass(c) || reachedZero;
  if (reachedZero) DeliverPausedNotifications(nullptr);
}

void TReferenceNotificationPublisher::HandleNotificationsForClass(TKsObjectClass cls) {
  DeliverPausedNotifications(cls);
}

void TReferenceNotificationPublisher::RegisterPostNotificationAction(std::function<void()> proc) {
  State().PostNotificationActions.push_back(std::move(proc));
}
