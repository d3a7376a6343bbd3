// The simple identity strings of branches that are parts of larger objects: a section of a
// multi-section line named through its line, a winding of a three-winding transformer named
// through the transformer's terminal buses. Two process-wide switches, set while auxiliary
// files are written with the matching save options, turn these forms on.
#pragma once

#include <cstdint>
#include <string>

class TTRLine;

bool UseSpecialObjectIDsForMSLineSections();
void SetUseSpecialObjectIDsForMSLineSections(bool value);
bool UseSpecialObjectIDsFor3Windings();
void SetUseSpecialObjectIDsFor3Windings(bool value);

// "Branch A B 'circuit' 'section'" with A and B the line's terminals on the side of the
// branch's from and to buses (B first when nearIsFrom is false); the key-field form of the
// branch when it is no section.
std::string WhoAmISimpleSpecialMSLine(const TTRLine& branch, std::uint8_t keyFieldStatus, bool nearIsFrom);
// "Branch own next third circuit" over the transformer's terminal buses; the key-field form
// when the branch is no winding of a transformer with a tertiary winding.
std::string WhoAmISimpleSpecial3WXF(const TTRLine& branch, std::uint8_t keyFieldStatus);
// The simple identity of a branch under the two switches (secondary: key-field status 1,
// and the winding form then does not ask for a tertiary winding); empty when neither form
// applies and the object default stands.
std::string BranchSpecialSimpleString(const TTRLine& branch, bool secondary);
