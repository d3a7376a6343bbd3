// Auxiliary-file reads handed to the main window (window message 1141) rather than run at
// once: grids and dialogs ask for a read that the main window carries out later. A request
// waits in a table under a number that the message carries; the receiver takes it out, so a
// request that no window ever takes is freed at program end instead of leaking.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "objects/datamodel/KsGenericDataModel.h"
#include "platform/MainQueue.h"

constexpr std::uint32_t KsMsgAuxFileLoadRequest = 1141;

struct TAuxFileLoadRequest {
  std::uint8_t Kind = 0;  // 1 from ReadAuxFileFromStringGridAsync, 0 from the two helpers
  std::string FileName;   // resolved through the named streams
  void* Target = nullptr;  // the data model (kind 1) or the caller's target object
  std::uint8_t Option1 = 0;
  TCreateIfNotFoundOption Create = cinfPromptUser;
  std::optional<std::vector<TKsObjectClass>> Types;  // the classes to read; none: all
  std::uint8_t Option2 = 0;
  std::uint8_t Option3 = 0;
};

// The main window that receives the requests (0: none; requests are then not made).
void SetAuxFileRequestWindow(HWND window);
// Posted with the calling window as the second parameter; false when there is no receiver.
bool PostAuxFileLoadRequest(HWND caller, const std::string& fileName, void* target, std::uint8_t option1,
                            TCreateIfNotFoundOption create, const std::vector<TKsObjectClass>* types,
                            std::uint8_t option2, std::uint8_t option3);
// Sent at once (second parameter 0); the receiver's answer, 0 without a receiver.
std::intptr_t SendAuxFileLoadRequest(const std::string& fileName, void* target, std::uint8_t option1,
                                     TCreateIfNotFoundOption create, const std::vector<TKsObjectClass>* types,
                                     std::uint8_t option2, std::uint8_t option3);
bool ReadAuxFileFromStringGridAsync(HWND caller, const std::string& fileName, TKsGenericDataModel* model,
                                    TCreateIfNotFoundOption create, const std::vector<TKsObjectClass>* types);
// The receiver's side: the request a message's first parameter names (null when unknown or
// already taken).
std::unique_ptr<TAuxFileLoadRequest> TakeAuxFileLoadRequest(std::uintptr_t requestNumber);
