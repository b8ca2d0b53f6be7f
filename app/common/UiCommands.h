#pragma once
// Automation commands of the widget tree: click, press, release, ui, text, input_text.
void RegisterUiCommands();
