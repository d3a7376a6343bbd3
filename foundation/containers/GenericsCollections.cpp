#include "foundation/containers/GenericsCollections.h"

void detail::RaiseArgumentOutOfRange() { throw EArgumentOutOfRangeException("Argument out of range"); }

void detail::RaiseDuplicatesNotAllowed() { throw EListError("Duplicates not allowed"); }

void detail::RaiseItemNotFound() { throw EListError("Item not found"); }

void detail::RaiseInvalidClassTypecast() { throw EInvalidCast("Invalid class typecast"); }
