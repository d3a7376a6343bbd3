// The OPF reference of areas and super areas (the cost of energy and losses is measured at an
// existing reference, the load, an injection group or a bus): its type as text and the check
// of a reference object typed by the user.
#pragma once

#include <cstdint>
#include <string>

class TPowerSystem;
class TSuperAreaArea;

// 0 "Existing", 1 "Load", 2 "Injection Group", 3 "Bus"; any other value is "Existing".
std::string OPFReferenceTypeToString(std::uint8_t refType);
// By the first letter of the trimmed text (B, E, I, L); anything else leaves refType.
void OPFReferenceTypeFromString(const std::string& text, std::uint8_t& refType);
// Accepts text as the reference object (trimmed into refObject) or rejects it (refObject
// unchanged); offers to switch the type when the object found is of the other kind. Values
// applied from files and scripts are taken as typed.
bool ValidateOPFReferenceObject(TPowerSystem& ps, const std::string& text, std::uint8_t& refType,
                                std::string& refObject);
// Member records by area number; 0 when either is none or the numbers are equal.
int CompareSuperAreaAreasByNumber(const TSuperAreaArea* item1, const TSuperAreaArea* item2);
