#pragma once

// `view` (the camera rig's output pose) and `audio` (the sound events since the last call): what
// a shell needs each frame to show and play the game.
void RegisterViewCommands();
