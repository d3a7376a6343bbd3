// Expansions of a folder's class list (a .def of KS_OBJECT_CLASS(class, parent, factory)
// lines): the kind enumeration, the array of class objects in kind order and the checks that
// each line says what the class declares. A folder's ObjectClasses.h/.cpp include its list
// with these macros; RegisterXxxClasses adds the array to a registry at start-up.
#pragma once

#include <type_traits>

#include "objects/core/KsObject.h"

#define KS_FACTORY_New true
#define KS_FACTORY_None false

// Inside an enumeration: one enumerator per class.
#define KS_CLASS_LIST_KIND(Cls, Parent, Factory) Cls,
// Inside an array initializer: the class objects.
#define KS_CLASS_LIST_OBJECT(Cls, Parent, Factory) &Cls::ClassObject,
// At namespace scope: the line's parent and factory agree with the class.
#define KS_CLASS_LIST_CHECK(Cls, Parent, Factory)                                                  \
  static_assert(std::is_same_v<Cls::inherited, Parent>, #Cls ": the list names another parent");  \
  static_assert(KsHasFactory<Cls>() == KS_FACTORY_##Factory, #Cls ": the list's factory column is " \
                                                             "wrong (New: default-constructible)");

// Whether the class object can make a default object (what KS_CLASS_IMPL installs).
template <class C>
constexpr bool KsHasFactory() {
  return std::is_default_constructible_v<C> && !std::is_abstract_v<C>;
}
