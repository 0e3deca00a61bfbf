#pragma once

// What the desktop's host is made of, where the browser's differs.

#include "host/desktop/user_folder.h"
#include "host/folders.h"

namespace isles::host {

/// The application's files, in the program's folder.
using ApplicationFiles = DiskApplicationFolder;
/// The player's, in a folder of the player's own.
using UserFiles = DiskUserFolder;

/// Whatever the device asks of SDL before the window opens: on the desktop, nothing more.
struct DeviceHints {};

}  // namespace isles::host
