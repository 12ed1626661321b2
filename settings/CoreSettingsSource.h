#pragma once

// Lets the core read the settings file and the BIC table of this layer.
void InstallCoreSettings();
