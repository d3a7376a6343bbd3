// Renumbering and renaming the internal buses of the case from text files: the dummy buses
// of multi-section lines and the star buses of three-winding transformers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TMSLine;
class TPowerSystem;
class T3WXFormer;

// One wanted dummy bus of a multi-section line (a plain record: nothing looks it up as an
// object of the model).
struct TDummyBusObject {
  std::int32_t NewNumber = 0;
  std::string NewName;
  bool KeepExistingName = false;  // keep the bus's present name, ignore NewName
};
using TDummyBusList = std::vector<TDummyBusObject>;

// The dummy-bus file: a header line (from bus, to bus, circuit) names a multi-section line,
// the lines after it give its dummy buses' new numbers (and names) from its from end. A
// bus field is a number or "name_kV". error is set when any line or bus was refused (each
// refusal is a log line). delimiters: the field separators.
void ReadMSLineDummyBusRenumberFile(const std::string& fileName, TPowerSystem& ps, bool& error,
                                    const std::string& delimiters);
// Renumbers the line's dummy buses from the list (as many entries as dummy buses).
void ApplyDummyBusRenumbering(TPowerSystem& ps, const TDummyBusList& entries, TMSLine& line, bool& error);

// The star-bus file: primary, secondary, tertiary bus, circuit, new number, new name.
void Read3WXFormerStarBusRenumberFile(const std::string& fileName, TPowerSystem& ps, bool& error,
                                      const std::string& delimiters);
void RenumberStarBus(TPowerSystem& ps, std::int32_t newNumber, const std::string& newName, T3WXFormer& xf,
                     bool& error);
