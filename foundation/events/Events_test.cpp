#include "foundation/events/Events.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/MainQueue.h"
#include "platform/UiServices.h"

namespace {
// Every call of every responder, in call order.
struct TCallLog {
  std::mutex m;
  std::vector<std::string> calls;
  void Add(const std::string& s) {
    std::lock_guard l(m);
    calls.push_back(s);
  }
  std::vector<std::string> Take() {
    std::lock_guard l(m);
    return std::exchange(calls, {});
  }
};

class TRecorder : public IKsEventResponder {
 public:
  TRecorder(std::string name, TCallLog& log) : name_(std::move(name)), log_(log) {}
  void HandleEvent(const std::shared_ptr<IKsEvent>& evt) override {
    std::string s = name_ + ":" + std::to_string(evt->GetEventType());
    if (auto ps = std::dynamic_pointer_cast<IKsPSChangeEvent>(evt)) s += "/" + std::to_string(ps->GetPSChangeType());
    log_.Add(s);
  }

 private:
  std::string name_;
  TCallLog& log_;
};

class TTestEvent : public TKsEvent {
 public:
  explicit TTestEvent(TEventType t) : type_(t) {}
  TEventType GetEventType() const override { return type_; }

 private:
  TEventType type_;
};

// Delivers on a thread other than the main one, as the pool does, and waits for it.
void DeliverOffMain(TKsEventDispatcher& d, std::shared_ptr<IKsEvent> evt) {
  std::thread t([&] { d.DispatchEvent(evt); });
  t.join();
}

class EventsTest : public ::testing::Test {
 protected:
  void SetUp() override { SetMainThread(); }
  TCallLog log;
};

TEST_F(EventsTest, ListsAndDeliveryOrder) {
  TKsEventDispatcher d;
  TRecorder a("A", log), b("B", log), c("C", log), never("N", log);
  d.AddEventResponder(&a, {etPSChange});
  d.AddEventResponder(&a, {etPSChange});  // already there: one entry
  d.AddEventResponder(&b, {etPSChange, etAll});  // etAll anywhere: the etAll list only
  d.AddEventResponder(&c, {etObjChange, etPSChange});
  d.RemoveEventResponder(&never);  // never added: changes nothing

  struct TCase {
    std::shared_ptr<IKsEvent> evt;
    std::vector<std::string> expected;
  } cases[] = {
      {std::make_shared<TKsPSChangeEvent>(pscAUXRead), {"A:1/1", "C:1/1", "B:1/1"}},
      {std::make_shared<TTestEvent>(etClassChange), {"B:2"}},
      {std::make_shared<TTestEvent>(etObjChange), {"C:3", "B:3"}},
      // etAll reaches every list in order, a responder once per list it is in
      {std::make_shared<TTestEvent>(etAll), {"B:0", "A:0", "C:0", "C:0"}},
  };
  for (auto& tc : cases) {
    DeliverOffMain(d, tc.evt);
    EXPECT_EQ(log.Take(), tc.expected) << "event type " << int(tc.evt->GetEventType());
  }

  d.RemoveEventResponder(&c);
  DeliverOffMain(d, std::make_shared<TKsPSChangeEvent>(pscSolution));
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"A:1/0", "B:1/0"}));
}

TEST_F(EventsTest, WrongThreadFailsWithItsMessage) {
  TKsEventDispatcher d;
  TRecorder a("A", log);
  try {
    d.DispatchEvent(std::make_shared<TKsPSChangeEvent>(pscSolution));
    FAIL() << "no exception";
  } catch (const EKsEventError& e) {
    EXPECT_STREQ(e.what(), "Unexpected DispatchEvent() in main thread!");
  }
  std::string addError;
  std::thread t([&] {
    try {
      d.AddEventResponder(&a, {etAll});
    } catch (const EKsEventError& e) {
      addError = e.what();
    }
  });
  t.join();
  EXPECT_EQ(addError, "Unexpected AddEventResponder() in alternate thread!");
}

// Events raised through the pool, against the process's dispatcher.
class PooledEventsTest : public EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    GetEventResponders().AddEventResponder(&rec, {etPSChange});
  }
  void TearDown() override { GetEventResponders().RemoveEventResponder(&rec); }
  std::vector<std::string> Delivered() {
    TThreadPool::Default().WaitIdle();
    return log.Take();
  }
  TRecorder rec{"R", log};
};

TEST_F(PooledEventsTest, ChangeBracketsDispatchOnceAtTheOutermostEnd) {
  auto evt = std::make_shared<TKsPSChangeEvent>(pscAUXRead);
  evt->BeginChange(true);
  evt->BeginChange(false);  // inner bracket does not change the flag
  evt->Dispatch();          // dropped: a bracket of the type is open
  std::make_shared<TKsPSChangeEvent>(pscAUXRead)->Dispatch();  // any event of the type
  evt->EndChange();
  EXPECT_TRUE(Delivered().empty());
  evt->EndChange();
  EXPECT_EQ(Delivered(), (std::vector<std::string>{"R:1/1"}));

  // A bracket of one change type does not hold back the other type.
  evt->BeginChange(false);
  std::make_shared<TKsPSChangeEvent>(pscSolution)->Dispatch();
  EXPECT_EQ(Delivered(), (std::vector<std::string>{"R:1/0"}));
  evt->EndChange();
  EXPECT_TRUE(Delivered().empty());  // opened with false: nothing at the end

  evt->EndChange();  // unmatched: ignored, later events still flow
  evt->Dispatch();
  EXPECT_EQ(Delivered(), (std::vector<std::string>{"R:1/1"}));
}

// A responder that raises ends its event's delivery; the worker survives and the failure
// reaches the message log on the main thread.
TEST_F(PooledEventsTest, ResponderExceptionStaysOnThePoolThread) {
  struct TThrower : IKsEventResponder {
    void HandleEvent(const std::shared_ptr<IKsEvent>&) override { throw Exception("responder failed"); }
  } thrower;
  struct TLogCapture : IUiServices {
    std::vector<std::string> lines;
    TModalResult ShowMessageDialog(const std::string&, TMsgDlgType, TMsgDlgButtons, int, TModalResult r,
                                   bool) override {
      return r;
    }
    void AddToMessageLogWithColors(const std::string& t, TColor, TColor, bool) override { lines.push_back(t); }
    std::string GetVersionText(bool) override { return {}; }
    bool AskFileName(bool, const std::string&, const std::string&, const std::string&, std::string&) override {
      return false;
    }
  } capture;
  GetEventResponders().RemoveEventResponder(&rec);
  GetEventResponders().AddEventResponder(&thrower, {etPSChange});
  GetEventResponders().AddEventResponder(&rec, {etAll});  // after the thrower: not reached

  std::make_shared<TKsPSChangeEvent>(pscSolution)->Dispatch();
  EXPECT_TRUE(Delivered().empty());
  SetUiServices(&capture);
  ProcessMainQueue();
  SetUiServices(nullptr);
  ASSERT_EQ(capture.lines.size(), 1u);
  EXPECT_NE(capture.lines[0].find("responder failed"), std::string::npos);
  GetEventResponders().RemoveEventResponder(&thrower);
}

// A window removed while an event is on its way is not called; removal waits for a call
// that is already running on it.
TEST_F(EventsTest, RemovedResponderIsNotCalled) {
  TKsEventDispatcher d;
  struct TGate : IKsEventResponder {
    std::mutex m;
    std::condition_variable cv;
    bool inside = false, open = false, finished = false;
    void HandleEvent(const std::shared_ptr<IKsEvent>&) override {
      std::unique_lock l(m);
      inside = true;
      cv.notify_all();
      cv.wait(l, [&] { return open; });
      finished = true;
    }
    void WaitInside() {
      std::unique_lock l(m);
      cv.wait(l, [&] { return inside; });
    }
    void Open() {
      std::lock_guard l(m);
      open = true;
      cv.notify_all();
    }
  } gate;
  TRecorder late("L", log);
  d.AddEventResponder(&gate, {etPSChange});
  d.AddEventResponder(&late, {etPSChange});

  std::thread delivery([&] { d.DispatchEvent(std::make_shared<TKsPSChangeEvent>(pscSolution)); });
  gate.WaitInside();  // the copy of the lists is taken; the gate is being called
  d.RemoveEventResponder(&late);
  d.AddEventResponder(&late, {etPSChange});  // a new registration is not the copied one
  std::thread opener([&] { gate.Open(); });
  d.RemoveEventResponder(&gate);
  {
    std::lock_guard l(gate.m);
    EXPECT_TRUE(gate.finished);
  }
  opener.join();
  delivery.join();
  EXPECT_TRUE(log.Take().empty());
}
}  // namespace
