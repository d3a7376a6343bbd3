# Writes the field-number names of foundation/fields/FieldTypeTable.def as one enumeration,
# so code names a field by its table row (ksfield::BusNum) and never types its number.
# A name that is not an identifier is made one: a character that cannot appear in one
# becomes "_" ("ShiftDelay/Advance" -> ShiftDelay_Advance) and a leading digit gets "F"
# ("3WXFNum" -> F3WXFNum); a name that repeats keeps its first row.
# Run at configure time (include) with KS_FIELD_TABLE and KS_FIELD_NAMES_OUT set; the file
# is rewritten only when its text changes.
file(STRINGS "${KS_FIELD_TABLE}" rows REGEX "^KS_FIELD\\(")
set(body "")
set(seen ";")
foreach(row IN LISTS rows)
  if(NOT row MATCHES "^KS_FIELD\\((-?[0-9]+), \"([^\"]*)\"")
    continue()
  endif()
  set(number "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "[^A-Za-z0-9_]" "_" name "${CMAKE_MATCH_2}")
  if(name MATCHES "^[0-9]")
    set(name "F${name}")
  endif()
  if(name STREQUAL "" OR seen MATCHES ";${name};")
    continue()
  endif()
  string(APPEND seen "${name};")
  string(APPEND body "  ${name} = ${number},\n")
endforeach()
set(text "// Generated from foundation/fields/FieldTypeTable.def by cmake/KsFieldNames.cmake; do not edit.
#pragma once

#include \"foundation/fields/KsObjectClass.h\"

namespace ksfield {
enum : TSGFieldType {
${body}};
}  // namespace ksfield
")
if(EXISTS "${KS_FIELD_NAMES_OUT}")
  file(READ "${KS_FIELD_NAMES_OUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${KS_FIELD_NAMES_OUT}" "${text}")
