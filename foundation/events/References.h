// Reference notification: an object that holds a reference to another subscribes to it and
// is told when it is freed or changed. Notifications can be paused globally or per class
// (subscriber or publisher classes, derived classes included) and are then queued and let
// out when the pause ends. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "foundation/fields/KsObjectClass.h"
#include "platform/SysUtils.h"

enum TNotificationType : std::uint8_t { ntInvalid = 0, ntFree = 1, ntObjectChange = 2 };

class EReferenceNotificationError : public Exception {
  using Exception::Exception;
};

class IReferenceNotificationSubscriber {
 public:
  virtual ~IReferenceNotificationSubscriber() = default;
  virtual void HandleReferenceNotification(TKsObject* controller, TNotificationType notification) = 0;
  // Class of the subscribing object, for the subscriber-class pauses.
  virtual TKsObjectClass NotificationClass() const = 0;
};

// What a publisher needs of its controlling object.
class IReferenceNotificationController {
 public:
  virtual ~IReferenceNotificationController() = default;
  // The object subscribers are told about.
  virtual TKsObject* NotificationObject() = 0;
  // Its class: the publisher class of its notifications.
  virtual TKsObjectClass NotificationClass() const = 0;
};

// Subscribe and unsubscribe, offered by a controlling object and carried out by its publisher.
class IReferenceNotificationPublisher {
 public:
  virtual ~IReferenceNotificationPublisher() = default;
  virtual void ReferenceSubscribe(IReferenceNotificationSubscriber* obj) = 0;
  virtual void ReferenceUnsubscribe(IReferenceNotificationSubscriber* obj) = 0;
};

// A controlling object that implements this is told when its last subscriber leaves.
class IReferenceNotificationPublisherEvents {
 public:
  virtual ~IReferenceNotificationPublisherEvents() = default;
  virtual void LastSubscriberRemoved() = 0;
};

class TReferenceNotificationPublisher {
 public:
  explicit TReferenceNotificationPublisher(IReferenceNotificationController* controller);
  // Sends ntFree to every subscriber unless NotifyDestroying already did; a subscriber's
  // exception cannot leave a destructor, so owners that want it call NotifyDestroying first.
  ~TReferenceNotificationPublisher();
  TReferenceNotificationPublisher(const TReferenceNotificationPublisher&) = delete;
  TReferenceNotificationPublisher& operator=(const TReferenceNotificationPublisher&) = delete;

  // Marks the publisher destroying and sends ntFree to every subscriber.
  void NotifyDestroying();
  void ReferenceSubscribe(IReferenceNotificationSubscriber* obj);
  void ReferenceUnsubscribe(IReferenceNotificationSubscriber* obj);
  void ReferenceNotify(TNotificationType notification);
  bool IsSubscribed(IReferenceNotificationSubscriber* obj) const;
  int SubscriberCount() const { return FList_DONTUSE ? static_cast<int>(FList_DONTUSE->size()) : 0; }

  // Process-wide pauses; every pause must be matched by its unpause.
  static void PauseNotifications();
  static void UnpauseNotifications();
  static void PauseNotificationsForSubscriberClasses(std::initializer_list<TKsObjectClass> classes);
  static void UnpauseNotificationsForSubscriberClasses(std::initializer_list<TKsObjectClass> classes);
  static void PauseNotificationsForPublisherClasses(std::initializer_list<TKsObjectClass> classes);
  static void UnpauseNotificationsForPublisherClasses(std::initializer_list<TKsObjectClass> classes);
  // Lets out the held-back notifications of publishers of exactly this class.
  static void HandleNotificationsForClass(TKsObjectClass cls);
  // Runs after the current (or next) direct notification pass.
  static void RegisterPostNotificationAction(std::function<void()> proc);

 private:
  using TSubscriberList = std::vector<IReferenceNotificationSubscriber*>;  // sorted by identity
  TSubscriberList& GetSubscriberList();
  void NotifySubscribers(TNotificationType notification);

  bool FDestroying = false;
  std::unique_ptr<TSubscriberList> FList_DONTUSE;
  IReferenceNotificationController* FControllerObj;
};
