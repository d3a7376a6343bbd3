#include "case/branches/BusShuntWrapper.h"

KS_CLASS_IMPL(TBusShuntWrapper, .Name = "BusShunt", .PrettyName = "Bus Shunt", .Path = "Network")

// The bus's case once the bus answers it.
IKsDataModel* TBusShuntWrapper::getDataModel() const { return nullptr; }
