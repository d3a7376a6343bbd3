// Text case files: the MATPOWER and IEEE common data format readers on arbitrary lines, and
// the writers on whatever case a read left (a failed read raises the case halt, nothing else).
#include <cstdint>
#include <string>
#include <vector>

#include "case/base/CaseErrors.h"
#include "case/base/CaseModel.h"
#include "case/container/PowerSystem.h"
#include "caseio/text/IEEECDFReader.h"
#include "caseio/text/IEEECDFWriter.h"
#include "caseio/text/MatPowerReader.h"
#include "caseio/text/MatPowerWriter.h"
#include "foundation/Foundation.h"
#include "fuzz/FuzzSupport.h"
#include "objects/core/ObjectsCore.h"
#include "objects/options/SolutionOptions.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RegisterFoundation();
  RegisterObjectsCore();
  RegisterCase();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ksfuzz::TInput in(data, size);
  const std::uint8_t which = in.Byte();
  std::vector<std::string> lines;
  std::string line;
  for (char c : in.Rest()) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  std::string msg;
  TTavSolutionOptions::setPerUnitBase(100, msg);
  TPowerSystem ps("fuzz");
  try {
    if (which % 2 == 0)
      ReadMatPowerCase(lines, ps);
    else
      ReadIEEECommonFormatCase(lines, ps);
  } catch (const ECaseHalt&) {
  }
  MatPowerCaseText("fuzz.m", ps);
  IEEECommonFormatCaseText(ps);
  return 0;
}
