#include "objects/core/KsObjectContext.h"

#include <gtest/gtest.h>

#include <thread>

#include "objects/core/KsSupplementalData.h"
#include "objects/core/ObjectClasses.h"

namespace {

// A second context keeps settings, services and classes of its own while in force; the
// process default is untouched, and other threads keep seeing the default.
TEST(KsObjectContext, ASecondContextIsSeparateWhileInForce) {
  TKsObjectContext& process = KsObjectContext();
  const bool messages = process.Settings.ShowPutDataMessages;
  TKsObjectContext second;
  RegisterObjectsCoreClasses(second.Classes);
  {
    const TKsObjectContextScope scope(second);
    EXPECT_EQ(&KsObjectContext(), &second);
    KsSettings().ShowPutDataMessages = !messages;
    EXPECT_EQ(FindKsObjectClassByName("SupplementalData", false), &TKsSupplementalData::ClassObject);
    bool otherThreadSawDefault = false;
    std::thread([&] { otherThreadSawDefault = &KsObjectContext() == &process; }).join();
    EXPECT_TRUE(otherThreadSawDefault);
  }
  EXPECT_EQ(&KsObjectContext(), &process);
  EXPECT_EQ(process.Settings.ShowPutDataMessages, messages);
  EXPECT_NE(second.Settings.ShowPutDataMessages, messages);
}

}  // namespace
