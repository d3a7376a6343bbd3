#include "foundation/events/References.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
const TKsClassInfo kBaseClass("TBaseThing", nullptr);
const TKsClassInfo kDerivedClass("TDerivedThing", &kBaseClass);
const TKsClassInfo kOtherClass("TOtherThing", nullptr);

using TLog = std::vector<std::string>;

// A data object in miniature: publisher and subscriber at once, recording what it hears.
class TThing : public IReferenceNotificationController,
               public IReferenceNotificationSubscriber,
               public IReferenceNotificationPublisherEvents {
 public:
  TThing(std::string name, TKsObjectClass cls, TLog& log) : name_(std::move(name)), cls_(cls), log_(log) {}
  TKsObject* NotificationObject() override { return reinterpret_cast<TKsObject*>(static_cast<void*>(this)); }
  TKsObjectClass NotificationClass() const override { return cls_; }
  void HandleReferenceNotification(TKsObject* controller, TNotificationType n) override {
    auto* from = reinterpret_cast<TThing*>(static_cast<void*>(controller));
    log_.push_back(name_ + "<" + from->name_ + ":" + std::to_string(n));
    if (onNotify) onNotify();
  }
  void LastSubscriberRemoved() override { log_.push_back(name_ + " last removed"); }

  TReferenceNotificationPublisher publisher{this};
  std::function<void()> onNotify;

 private:
  std::string name_;
  TKsObjectClass cls_;
  TLog& log_;
};

using P = TReferenceNotificationPublisher;

TEST(ReferencesTest, DirectAndGloballyPausedNotifications) {
  TLog log;
  TThing a("A", &kBaseClass, log), b("B", &kDerivedClass, log), pub("P", &kOtherClass, log);
  pub.publisher.ReferenceSubscribe(&a);
  pub.publisher.ReferenceSubscribe(&b);
  pub.publisher.ReferenceSubscribe(&a);  // once only
  EXPECT_EQ(pub.publisher.SubscriberCount(), 2);

  pub.publisher.ReferenceNotify(ntObjectChange);
  EXPECT_EQ(log.size(), 2u);
  log.clear();

  P::PauseNotifications();
  P::PauseNotifications();
  pub.publisher.ReferenceNotify(ntObjectChange);
  pub.publisher.ReferenceNotify(ntObjectChange);  // same notification: queued once
  pub.publisher.ReferenceUnsubscribe(&b);         // B left: its queued one is dropped
  P::UnpauseNotifications();
  EXPECT_TRUE(log.empty());  // still paused once
  P::UnpauseNotifications();
  EXPECT_EQ(log, (TLog{"A<P:2"}));
  log.clear();
  P::UnpauseNotifications();  // unmatched: nothing happens
  pub.publisher.ReferenceNotify(ntFree);
  EXPECT_EQ(log, (TLog{"A<P:1"}));
}

TEST(ReferencesTest, ClassPausesCoverDerivedClasses) {
  TLog log;
  // Subscribers outlive their publishers here; the object layer unsubscribes on destruction.
  TThing base("Base", &kBaseClass, log), derived("Derived", &kDerivedClass, log), other("Other", &kOtherClass, log),
      pub("P", &kOtherClass, log);
  for (TThing* t : {&base, &derived, &other}) pub.publisher.ReferenceSubscribe(t);

  pub.publisher.ReferenceNotify(ntObjectChange);  // fills the not-paused cache for Derived
  log.clear();
  P::PauseNotificationsForSubscriberClasses({&kBaseClass});
  pub.publisher.ReferenceNotify(ntObjectChange);
  EXPECT_EQ(log, (TLog{"Other<P:2"}));  // only the unpaused class hears it now
  log.clear();
  P::UnpauseNotificationsForSubscriberClasses({&kBaseClass});
  EXPECT_EQ(log.size(), 2u);  // both held-back notifications come out
  log.clear();

  // Two classes unpaused at once both reach zero and deliver.
  P::PauseNotificationsForSubscriberClasses({&kDerivedClass, &kOtherClass});
  pub.publisher.ReferenceNotify(ntObjectChange);
  EXPECT_EQ(log, (TLog{"Base<P:2"}));
  log.clear();
  P::UnpauseNotificationsForSubscriberClasses({&kDerivedClass, &kOtherClass});
  EXPECT_EQ(log.size(), 2u);
  log.clear();

  // A publisher-class pause holds back everything the class publishes, until the class's
  // own notifications are asked for.
  TThing pub2("Q", &kDerivedClass, log);
  pub2.publisher.ReferenceSubscribe(&other);
  P::PauseNotificationsForPublisherClasses({&kBaseClass});
  pub2.publisher.ReferenceNotify(ntObjectChange);
  pub.publisher.ReferenceNotify(ntObjectChange);  // publisher of another class: delivered
  EXPECT_EQ(log.size(), 3u);
  log.clear();
  P::HandleNotificationsForClass(&kBaseClass);  // not exactly the publisher's class
  EXPECT_TRUE(log.empty());
  P::HandleNotificationsForClass(&kDerivedClass);
  EXPECT_EQ(log, (TLog{"Other<Q:2"}));
  P::UnpauseNotificationsForPublisherClasses({&kBaseClass});
}

TEST(ReferencesTest, DestructionAndLastSubscriber) {
  TLog log;
  TThing a("A", &kBaseClass, log), b("B", &kBaseClass, log);
  {
    TThing pub("P", &kOtherClass, log);
    pub.publisher.ReferenceSubscribe(&a);
    pub.publisher.ReferenceSubscribe(&b);
    pub.publisher.ReferenceUnsubscribe(&a);
    EXPECT_TRUE(log.empty());
    pub.publisher.ReferenceUnsubscribe(&b);
    pub.publisher.ReferenceUnsubscribe(&b);  // not there: no second call
    EXPECT_EQ(log, (TLog{"P last removed"}));
    log.clear();
    pub.publisher.ReferenceSubscribe(&a);
  }  // freed: A hears ntFree
  EXPECT_EQ(log, (TLog{"A<P:1"}));

  struct TCase {
    std::function<void(TReferenceNotificationPublisher&)> op;
    const char* message;
  };
  TThing pub("P", &kOtherClass, log);
  pub.publisher.ReferenceSubscribe(&a);
  a.onNotify = [&] { pub.publisher.ReferenceUnsubscribe(&a); };
  try {
    pub.publisher.NotifyDestroying();
    FAIL() << "no exception";
  } catch (const EReferenceNotificationError& e) {
    EXPECT_STREQ(e.what(), "Cannot unsubscribe from reference notification publisher during destruction");
  }
  a.onNotify = nullptr;
  const TCase cases[] = {
      {[&](auto& p) { p.ReferenceSubscribe(&b); },
       "Cannot subscribe to reference notification publisher during destruction"},
      {[&](auto& p) { p.ReferenceNotify(ntObjectChange); },
       "Cannot send notification from reference notification publisher during destruction"},
  };
  for (const auto& c : cases) {
    try {
      c.op(pub.publisher);
      ADD_FAILURE() << "no exception for " << c.message;
    } catch (const EReferenceNotificationError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_THROW(TReferenceNotificationPublisher(nullptr), EReferenceNotificationError);
}

// A handler that unsubscribes another subscriber (which may then be freed) stops that one
// from being called in the same pass; post-notification actions run after the pass.
TEST(ReferencesTest, HandlersChangingTheListAndPostActions) {
  TLog log;
  auto a = std::make_unique<TThing>("A", &kBaseClass, log);
  auto b = std::make_unique<TThing>("B", &kBaseClass, log);
  TThing pub("P", &kOtherClass, log);
  TThing* first = a.get() < b.get() ? a.get() : b.get();
  std::unique_ptr<TThing>& second = a.get() < b.get() ? b : a;
  pub.publisher.ReferenceSubscribe(a.get());
  pub.publisher.ReferenceSubscribe(b.get());
  first->onNotify = [&] {
    pub.publisher.ReferenceUnsubscribe(second.get());
    second.reset();
    P::RegisterPostNotificationAction([&] {
      log.push_back("post");
      P::RegisterPostNotificationAction([&] { log.push_back("post2"); });
    });
  };
  pub.publisher.ReferenceNotify(ntObjectChange);
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1], "post");
  EXPECT_EQ(log[2], "post2");
}

// A subscriber's exception reaches the caller of the unpause; what was not delivered stays
// queued and comes out at the next delivery.
TEST(ReferencesTest, FailingSubscriberKeepsTheRestQueued) {
  TLog log;
  TThing s("S", &kBaseClass, log), p1("P1", &kOtherClass, log), p2("P2", &kOtherClass, log);
  p1.publisher.ReferenceSubscribe(&s);
  p2.publisher.ReferenceSubscribe(&s);
  P::PauseNotifications();
  p1.publisher.ReferenceNotify(ntObjectChange);
  p2.publisher.ReferenceNotify(ntObjectChange);
  s.onNotify = [] { throw Exception("subscriber failed"); };
  EXPECT_THROW(P::UnpauseNotifications(), Exception);
  s.onNotify = nullptr;
  P::PauseNotifications();
  P::UnpauseNotifications();
  EXPECT_EQ(log, (TLog{"S<P1:2", "S<P2:2"}));
}
}  // namespace
