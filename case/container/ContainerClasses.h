// Registration of the case container: its data-model class and the key-field rules of the
// classes it finds itself.
#pragma once

class TKsClassRegistry;

void RegisterContainerClasses(TKsClassRegistry& registry);
