// The caption file in its binary and its XML form.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "foundation/captions/CaptionFile.h"
#include "foundation/captions/CaptionLists.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ksfuzz::TScratchFile file("KsLang_EN.BIN");
  ksfuzz::TInput in(data, size);
  const std::uint8_t which = in.Byte();
  file.Write(in.Rest());
  TKsCaptionList list;
  bool singleLanguage = false;
  std::string message;
  std::int32_t version = 0;
  try {
    if (which % 2 == 0)
      ReadBinaryCaptionFile(file.Path(), list, singleLanguage, message, version);
    else
      ReadXMLCaptionFile(file.Path(), list, singleLanguage, message, version);
  } catch (const Exception&) {
    // The readers report by result; an escaping error of our own is still no crash.
  }
  return 0;
}
