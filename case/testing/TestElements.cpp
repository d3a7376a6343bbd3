#include "case/testing/TestElements.h"

KS_CLASS_IMPL(TOwnedTestElement, .Name = "OwnedTestElement")
KS_CLASS_IMPL(TPlainTestElement, .Name = "PlainTestElement")
