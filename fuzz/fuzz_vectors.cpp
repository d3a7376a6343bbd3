// Typed vectors read from streams (every element class, the self-sorting real vector, keyed
// loads) and the integer and range lists read from delimited text.
#include <cstdint>
#include <string>

#include "foundation/containers/DataList.h"
#include "foundation/containers/KsVector.h"
#include "fuzz/FuzzSupport.h"

namespace {

template <class V>
void LoadVector(ksfuzz::TInput& in, bool useSetSize, int setSize) {
  TMemoryStream s;
  in.Fill(s);
  V v(0);
  v.Load(s, useSetSize, setSize);
  v.Store(s, true);  // what was read can be written back
}

// Sorted mode with a direction and a duplicates rule taken from the input.
void LoadSorted(ksfuzz::TInput& in, std::uint8_t mode) {
  TKsDVector v(0);
  v.SetSortDirection(mode & 1 ? sdHighToLow : sdLowToHigh);
  v.SetDuplicates(static_cast<TDuplicates>((mode >> 1) % 3));
  v.SetKeepSorted(true);
  TMemoryStream s;
  in.Fill(s);
  v.Load(s, false, 0);
}

template <class V>
void LoadWithKey(ksfuzz::TInput& in) {
  // The count and keys are the caller's; only the values come from the stream.
  const int count = in.Byte();
  TKsIVector keys(0);
  for (int k = in.Byte(); k > 0; --k) keys.Add(static_cast<std::int8_t>(in.Byte()));
  TMemoryStream s;
  in.Fill(s);
  V v(0);
  v.LoadWithKey(s, count, keys);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ksfuzz::TInput in(data, size);
  const std::uint8_t which = in.Byte();
  const std::uint8_t mode = in.Byte();
  const bool useSetSize = (mode & 0x80) != 0;
  const int setSize = mode & 0x7F;
  try {
    switch (which % 12) {
      case 0:
        LoadVector<TKsIVector>(in, useSetSize, setSize);
        break;
      case 1:
        LoadVector<TKsWVector>(in, useSetSize, setSize);
        break;
      case 2:
        LoadVector<TKsByteVector>(in, useSetSize, setSize);
        break;
      case 3:
        LoadVector<TKsBVector>(in, useSetSize, setSize);
        break;
      case 4:
        LoadVector<TKsDVector>(in, useSetSize, setSize);
        break;
      case 5:
        LoadVector<TKsSVector>(in, useSetSize, setSize);
        break;
      case 6:
        LoadVector<TKsDCVector>(in, useSetSize, setSize);
        break;
      case 7:
        LoadSorted(in, mode);
        break;
      case 8:
        LoadWithKey<TKsWVector>(in);
        break;
      case 9:
        LoadWithKey<TKsSVector>(in);
        break;
      case 10: {
        TIntegerList list;
        list.ReadFromDelimString(in.RestText(), static_cast<char>(mode));
        list.DeleteDuplicates();
        break;
      }
      default: {
        TIntegerRangeList list(in.RestText(), (mode & 1) != 0);
        list.Display();
        list.CountIntegers();
        list.AddFromDelimString(in.RestText(), true);
        list.RemoveFromDelimString(in.RestText(), (mode & 2) != 0);
        break;
      }
    }
  } catch (const Exception&) {
    // A refused input: the readers' own errors are their answer.
  }
  return 0;
}
