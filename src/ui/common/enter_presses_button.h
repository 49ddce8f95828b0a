// Enter on a focused push button presses it, in every window of the program.
#pragma once

// Installs, once for the application, the filter that makes Enter (and the keypad's Enter) press the push button
// that has the keyboard focus, as Space does, in dialogs and in plain windows alike; the key then goes nowhere
// else. Enter in a field is left to the field (the dialogs move on to the next field).
void InstallEnterPressesButtons();
