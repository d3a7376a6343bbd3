// The option sets as objects of the case model, so that an auxiliary file's DATA section
// (for instance "DATA (Tav_Solution_Options, [MaxItr])") sets the live options of the run.
#pragma once

// Registers one case-object family per option class (idempotent).
void RegisterOptionSetFamilies();
