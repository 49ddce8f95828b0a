// The main window's add and change commands for segments, pumps and consumers, the group change and the terrain
// heights, served by the data-entry dialogs.
#pragma once

class MainWindow;

// Creates the dialogs once, owned by `window`, and installs the commands as its editor hooks. Each command puts
// the dialog in add or change mode, shows it modally and, after OK, writes the record.
void InstallDataEntryDialogs(MainWindow& window);
