// Case-change events: code that changes the case raises them; windows register as
// responders and are told on a pool thread, and move their own window work to the main
// thread without waiting.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/SysUtils.h"
#include "platform/Threads.h"

enum TEventType : std::uint8_t { etAll = 0, etPSChange = 1, etClassChange = 2, etObjChange = 3 };
constexpr int kEventTypeCount = 4;

enum TPSChangeType : std::uint8_t { pscSolution = 0, pscAUXRead = 1 };
constexpr int kPSChangeTypeCount = 2;

class EKsEventError : public Exception {
  using Exception::Exception;
};

// Events are shared: create them with std::make_shared so Dispatch can keep one alive
// until its delivery has run.
class IKsEvent {
 public:
  virtual ~IKsEvent() = default;
  virtual void Dispatch() = 0;
  virtual TEventType GetEventType() const = 0;
  virtual void BeginChange(bool notifyAtEnd) = 0;
  virtual void EndChange() = 0;
  virtual bool CanDispatch() const = 0;
};

class IKsPSChangeEvent : public virtual IKsEvent {
 public:
  virtual TPSChangeType GetPSChangeType() const = 0;
};

class IKsEventResponder {
 public:
  virtual ~IKsEventResponder() = default;
  // Runs on a pool thread, never the main thread, and must not wait for the main thread
  // (removal waits for a call under way). Window work is posted to the window's own
  // message target (platform/MainQueue.h): messages for a target that is gone are dropped,
  // so a destroyed window never receives them.
  virtual void HandleEvent(const std::shared_ptr<IKsEvent>& evt) = 0;
};

class IKsEventResponders {
 public:
  virtual ~IKsEventResponders() = default;
  virtual void AddEventResponder(IKsEventResponder* responder, std::initializer_list<TEventType> events) = 0;
  virtual void RemoveEventResponder(IKsEventResponder* responder) = 0;
};

class IKsEventDispatcher {
 public:
  virtual ~IKsEventDispatcher() = default;
  virtual void DispatchEvent(const std::shared_ptr<IKsEvent>& evt) = 0;
};

class TKsEvent : public virtual IKsEvent, public std::enable_shared_from_this<TKsEvent> {
 public:
  // Delivers the event on a pool task when CanDispatch; returns at once.
  void Dispatch() final;
  void BeginChange(bool) override {}
  void EndChange() override {}
  bool CanDispatch() const override { return true; }
};

// The case changed as a whole. Change brackets of one change type are shared by every
// event of that type: a Dispatch inside an open bracket is dropped, and the outermost
// EndChange dispatches once when the bracket was opened with notifyAtEnd.
class TKsPSChangeEvent : public TKsEvent, public IKsPSChangeEvent {
 public:
  explicit TKsPSChangeEvent(TPSChangeType changeType) : FPSChangeType(changeType) {}
  TEventType GetEventType() const override { return etPSChange; }
  TPSChangeType GetPSChangeType() const override { return FPSChangeType; }
  void BeginChange(bool notifyAtEnd) override;
  void EndChange() override;
  bool CanDispatch() const override;

 private:
  TPSChangeType FPSChangeType;
};

// Responders are raw pointers owned by their windows. A responder removed (by
// RemoveEventResponder) is never called afterwards: a delivery checks each responder's
// registration just before calling it, and removal waits for a call already running on it.
class TKsEventDispatcher final : public IKsEventDispatcher, public IKsEventResponders {
 public:
  TKsEventDispatcher();  // main thread only
  ~TKsEventDispatcher() override;
  TKsEventDispatcher(const TKsEventDispatcher&) = delete;
  TKsEventDispatcher& operator=(const TKsEventDispatcher&) = delete;

  void AddEventResponder(IKsEventResponder* responder, std::initializer_list<TEventType> events) override;
  void RemoveEventResponder(IKsEventResponder* responder) override;
  // Never on the main thread. A responder's exception ends the delivery of this event.
  void DispatchEvent(const std::shared_ptr<IKsEvent>& evt) override;

 private:
  struct TRegistration {
    std::uint64_t Generation = 0;
    int Lists = 0;    // how many lists hold the responder
    int Running = 0;  // HandleEvent calls under way
  };
  struct TCopied {
    IKsEventResponder* Responder;
    std::uint64_t Generation;
  };

  void Lock();
  bool IsListed(const std::vector<IKsEventResponder*>& list, IKsEventResponder* r) const;

  std::vector<IKsEventResponder*> FResponderList[kEventTypeCount];
  std::unordered_map<IKsEventResponder*, TRegistration> FRegistrations;
  std::uint64_t FNextGeneration = 1;
  TOSMutex FResponderListLock;
  std::condition_variable_any FCallEnded;
};

// The process's dispatcher, made on first use (on the main thread, by the first window
// that registers) and kept to the end of the program or FreeEventDispatcher.
IKsEventResponders& GetEventResponders();
// The dispatcher when one exists (pool tasks hold it while delivering).
std::shared_ptr<TKsEventDispatcher> CurrentEventDispatcher();
// Releases the process's dispatcher (main thread, at program end); deliveries under way keep it.
void FreeEventDispatcher();
