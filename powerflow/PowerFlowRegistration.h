// Installs the power flow's operations into the table the case elements call through.
#pragma once

void RegisterPowerFlow();
