#pragma once
// Each part of the game that adds automation commands or state roots registers them here.
void RegisterModuleCommands();
