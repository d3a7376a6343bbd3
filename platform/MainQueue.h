// The main thread's asynchronous queue: posted messages (a number and two parameters) for
// message targets, and queued calls. Any thread posts; whoever owns the main loop pumps it
// with ProcessMainQueue (later the Qt event loop, woken through SetMainQueueWakeup).
#pragma once

#include <cstdint>
#include <functional>

// A message as its target receives it.
struct TMessage {
  std::uint32_t Msg = 0;
  std::uintptr_t WParam = 0;
  std::intptr_t LParam = 0;
  std::intptr_t Result = 0;
};

// Window messages of the system are numbered from here.
constexpr std::uint32_t WM_USER = 1024;

// Handle of a message target (a hidden window); 0 is none.
using HWND = std::uintptr_t;

// Registers a message target whose handler runs on the main thread for every message
// posted to it. Must be called on the main thread.
HWND AllocateHWnd(std::function<void(TMessage&)> handler);
// Unregisters the target; messages still queued for it are dropped, never delivered.
void DeallocateHWnd(HWND wnd);
// Queues a message for the target; false when the target does not exist. Any thread.
bool PostMessage(HWND wnd, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam);
// Delivers a message at once: runs the target's handler on the calling thread (the main
// thread) and answers the result it leaves in the message; 0 when the target does not exist.
std::intptr_t SendMessage(HWND wnd, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam);
// Removes every queued message with that number for the target (a window's pending
// redraw or timer requests, say); returns how many were removed. Any thread.
int RemovePendingMessages(HWND wnd, std::uint32_t messageId);
// The default treatment of a message nobody handles: result 0.
void DefWindowProc(TMessage& message);

// Queues a call to run on the main thread without waiting for it. Any thread.
void QueueToMainThread(std::function<void()> call);

// Runs everything queued so far on the calling (main) thread, in order; returns the count.
// Calls queued while pumping wait for the next pump.
int ProcessMainQueue();
// Called (on the posting thread) after each post, so an event loop can schedule a pump.
void SetMainQueueWakeup(std::function<void()> wakeup);
